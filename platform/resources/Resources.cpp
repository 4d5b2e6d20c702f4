/*
 * Locates the assets folder, turns resource names into paths under it, and reads or writes whole
 * files. The root is one static string shared by Root and SetRoot; while it is empty, the next
 * Root call searches again. Both loaders go through Find, so they follow the same name rules.
 */
#include "platform/resources/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log/Log.h"

namespace fs = std::filesystem;

namespace {
std::string& RootSlot() {
    static std::string root;
    return root;
}

std::string ExecutableFolder() {
    std::error_code ec;
    auto p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.parent_path().string();
}

// Compares whole path parts, so My/../x is refused while My/a..b passes.
bool SafeName(const std::string& name) {
    // Resource names are ours, but never let one climb out of the assets folder.
    if (name.empty() || name[0] == '/') return false;
    for (auto& part : fs::path(name))
        if (part == "..") return false;
    return true;
}
}  // namespace

const std::string& Resources::Root() {
    auto& root = RootSlot();
    if (!root.empty()) return root;
    std::error_code ec;
    // The override is taken without looking for My inside it; a bad value only warns and the
    // search goes on.
    if (const char* env = std::getenv("TURF_ASSETS"); env && *env) {
        if (fs::is_directory(env, ec)) {
            root = env;
            return root;
        }
        Log::Warning(std::string("Resources: TURF_ASSETS is not a folder (") + env +
                     "); looking for the assets beside the game");
    }
    std::string exe = ExecutableFolder();
    // Next to a build, or under the prefix the game was installed to (bin/../share/turfline).
    for (const std::string& candidate :
         {exe + "/assets", exe + "/../assets", exe + "/../../assets", exe + "/../share/turfline/assets"}) {
        // Requiring the My subfolder keeps an unrelated folder named assets from being picked.
        // With an empty exe the candidates would start at the filesystem root, so they are
        // skipped.
        if (!exe.empty() && fs::is_directory(candidate + "/My", ec)) {
            root = fs::weakly_canonical(candidate, ec).string();
            Log::Debug("Resources: assets from " + root);
            return root;
        }
    }
#ifdef TURF_SOURCE_DIR
    root = std::string(TURF_SOURCE_DIR) + "/assets";
#else
    root = "assets";
#endif
    // The fallback is kept even when missing, so the search and this error are not repeated on
    // each lookup.
    if (!fs::is_directory(root, ec))
        Log::Error("Resources: no assets folder (last looked at " + root +
                   "); texts, names, maps and sounds will be missing");
    return root;
}

void Resources::SetRoot(const std::string& folder) {
    RootSlot() = folder;
}

// Extension order decides ties: with the defaults, My/lang is tried as it stands, then as
// My/lang.txt, then as My/lang.json. A folder does not count as a match.
std::string Resources::Find(const std::string& name, const std::vector<std::string>& extensions) {
    if (!SafeName(name)) {
        Log::Warning("Resources: refusing resource name " + name);
        return {};
    }
    std::error_code ec;
    for (auto& ext : extensions) {
        std::string p = Root() + "/" + name + ext;
        if (fs::is_regular_file(p, ec)) return p;
    }
    return {};
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
    std::string p = Find(name);
    if (p.empty()) return std::nullopt;
    return ReadTextFile(p);
}

std::optional<std::vector<unsigned char>> Resources::LoadBytes(const std::string& name,
                                                               const std::vector<std::string>& extensions) {
    std::string p = Find(name, extensions);
    if (p.empty()) return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Binary mode keeps line endings as stored. An empty file gives an empty string, not nullopt.
std::optional<std::string> ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool WriteTextFile(const std::string& path, const std::string& text) {
    std::error_code ec;
    auto parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    // Write next to the target, then rename, so a crash never leaves half a file.
    std::string tmp = path + ".tmp";
    {
        // The inner scope closes the stream before the rename; a failed open or flush returns with
        // the old target untouched.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        if (!out.flush()) return false;
    }
    fs::rename(tmp, path, ec);
    return !ec;
}
