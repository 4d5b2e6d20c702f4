/*
 * Decodes, measures, cleans and encodes UTF-8 text. Decode alone judges whether a sequence is well
 * formed; Boundaries, PrefixBytes and Sanitize advance by the length it reports, so they agree on
 * where characters start. A malformed byte gives U+FFFD with length 1, which lets a scan pick up
 * again at the very next byte.
 */
#include "platform/ui/Utf8.h"

namespace {
// Reads the sequence length from the lead byte's high bits: 0xE2 >> 4 is 0xE, so 3. Continuation
// bytes (0x80 to 0xBF) and 0xF8 upwards cannot start a sequence and give 0.
size_t SequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 0;
}
}  // namespace

char32_t Utf8::Decode(std::string_view s, size_t i, size_t* length) {
    if (i >= s.size()) {
        if (length) *length = 0;
        return 0;
    }
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = SequenceLength(c);
    if (n == 0 || i + n > s.size()) {
        if (length) *length = 1;
        return 0xFFFD;
    }
    // The mask strips the length marker from the lead byte, then each continuation byte adds six
    // bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    char32_t cp = n == 1 ? c : (n == 2 ? c & 0x1F : (n == 3 ? c & 0x0F : c & 0x07));
    for (size_t k = 1; k < n; ++k) {
        unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) {
            // Length 1 even when later bytes were already read, so a valid character starting
            // inside the broken sequence is still found.
            if (length) *length = 1;
            return 0xFFFD;
        }
        cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too: an overlong form
    // would let a character through that a check on the shortest form refuses.
    static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 AF decodes to 0x2F, below the 0x80 that two bytes must reach, so it is refused.
    if (cp < kShortest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        if (length) *length = 1;
        return 0xFFFD;
    }
    if (length) *length = n;
    return cp;
}

std::vector<size_t> Utf8::Boundaries(std::string_view s) {
    std::vector<size_t> out;
    out.reserve(s.size() + 1);
    size_t i = 0;
    while (i < s.size()) {
        out.push_back(i);
        size_t n = 1;
        Decode(s, i, &n);
        i += n ? n : 1;
    }
    out.push_back(s.size());
    return out;
}

size_t Utf8::PrefixBytes(std::string_view s, size_t maxCodePoints) {
    size_t i = 0;
    for (size_t k = 0; k < maxCodePoints && i < s.size(); ++k) {
        size_t n = 1;
        Decode(s, i, &n);
        i += n ? n : 1;
    }
    return i;
}

// Picks the shortest form for the value, the one Decode accepts: U+00E9 becomes C3 A9.
void Utf8::Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

bool Utf8::IsCjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FA1F);
}

std::string Utf8::Sanitize(std::string_view s, bool keepNewlines) {
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        size_t n = 1;
        char32_t cp = Decode(s, i, &n);
        bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0);  // C0, DEL and C1
        // U+FFFD with length 1 is Decode's failure mark; a real U+FFFD in the text takes three
        // bytes and is kept.
        if (cp != 0xFFFD || n > 1)
            if (!control || (keepNewlines && cp == '\n')) out.append(s.substr(i, n));
        i += n ? n : 1;
    }
    return out;
}
