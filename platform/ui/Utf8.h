#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// UTF-8 helpers for text layout and editing: code point boundaries, decoding, CJK tests.
class Utf8 {
public:
    // Byte offsets of every code point start, plus the end (code points + 1 entries).
    // Malformed bytes (overlong forms and surrogates too) count as one code point each.
    static std::vector<size_t> Boundaries(std::string_view s);
    static size_t Length(std::string_view s) { return Boundaries(s).size() - 1; }
    // Bytes taken by the first `maxCodePoints` code points (all of `s` when it is shorter); a
    // cut there never splits a code point. Stops scanning at the limit.
    static size_t PrefixBytes(std::string_view s, size_t maxCodePoints);
    static std::string_view Truncate(std::string_view s, size_t maxCodePoints) {
        return s.substr(0, PrefixBytes(s, maxCodePoints));
    }
    // Code point starting at byte `i` (and its byte length).
    static char32_t Decode(std::string_view s, size_t i, size_t* length = nullptr);
    static void Append(std::string& out, char32_t cp);
    // Ideographs, kana, hangul and full-width forms: a line may break on either side of them.
    static bool IsCjk(char32_t cp);
    // Drops malformed bytes (overlong forms, surrogates and values past U+10FFFF included) and
    // control characters, C1 too (keeps none of \n, \r, \t unless asked for \n).
    static std::string Sanitize(std::string_view s, bool keepNewlines = false);
};
