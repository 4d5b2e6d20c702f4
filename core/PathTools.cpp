/*
 * Joins path parts and cuts a path down to its folder, working on the text alone without touching
 * the disk.
 */
#include "core/PathTools.h"

#include <filesystem>

std::string PathTools::Combine(const std::vector<std::string>& paths) {
    if (paths.empty()) return {};
    if (paths.size() == 1) return paths.front();
    std::filesystem::path joined;
    for (const std::string& p : paths) joined /= p;
    return joined.string();
}

std::string PathTools::ExtractFolder(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return path;
    // The length includes the slash: for "a/b.png" it is found at 1, so two characters remain.
    return path.substr(0, slash + 1);
}
