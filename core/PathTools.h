#pragma once
#include <string>
#include <vector>

// Small path helpers for file names built from parts.
class PathTools {
public:
    // Joins the parts with the system's separator; an absolute part starts the path over. No
    // parts give the empty string, one part itself.
    static std::string Combine(const std::vector<std::string>& paths);
    // Everything up to and including the last "/" (a/b/c.png gives a/b/); a name without "/"
    // comes back unchanged.
    static std::string ExtractFolder(const std::string& path);
};
