#pragma once
#include <string>

// A run of two or more Latin letters: an English word on a Chinese screen.
inline bool HasLatinWord(const std::string& s) {
    int run = 0;
    for (char c : s) {
        run = ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) ? run + 1 : 0;
        if (run >= 2) return true;
    }
    return false;
}
