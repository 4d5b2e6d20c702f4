#pragma once
#include <optional>
#include <string>
#include <vector>

// Named resources from the assets/ folder ("My/lang" → assets/My/lang.txt, .json or as named).
class Resources {
public:
    // The assets folder: $TURF_ASSETS, else the folder beside the executable, else the source tree's.
    static const std::string& Root();
    static void SetRoot(const std::string& folder);
    // Full path of the first existing file for `name` with one of the extensions; empty if none.
    static std::string Find(const std::string& name,
                            const std::vector<std::string>& extensions = {"", ".txt", ".json"});
    static std::optional<std::string> LoadText(const std::string& name);
    static std::optional<std::vector<unsigned char>> LoadBytes(const std::string& name,
                                                               const std::vector<std::string>& extensions = {
                                                                   "", ".png"});
};

// Reads a whole file; nothing when it cannot be read.
std::optional<std::string> ReadTextFile(const std::string& path);
bool WriteTextFile(const std::string& path, const std::string& text);
