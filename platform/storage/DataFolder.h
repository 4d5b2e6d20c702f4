#pragma once
#include <string>

// The folder where the game keeps its files besides the settings store (pictures of territories
// and maps). Empty when there is none — a memory-only run — and then no picture is kept.
class DataFolder {
public:
    static const std::string& Path();
    static void SetPath(const std::string& folder);
    // Path() + "/" + name, or empty when there is no folder.
    static std::string File(const std::string& name);
};
