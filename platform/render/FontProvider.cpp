/*
 * Supplies the font metrics in force: the provider given to SetActive, or a built-in approximation
 * when there is none. The approximation decodes UTF-8 one code point at a time and sums fixed
 * advances into caret offsets, whose last entry is the text width.
 */
#include "platform/render/FontProvider.h"

#include <cstdint>

namespace {

// Reads one code point; malformed bytes count as one character each.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that cannot
    // start a character.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + size_t(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return c;
    }
    // Keeps the lead byte's payload bits: C3 A9 starts as 3, then becomes (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        if (i + size_t(k) >= s.size()) {
            ++i;
            return c;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
    }
    i += size_t(extra) + 1;
    return cp;
}

// Headless stand-in: fixed advances, wide for CJK and full-width forms.
class ApproximateFont : public FontProvider {
public:
    float LineHeight(int px) override { return float(px) * 1.2f; }
    float Ascent(int px) override { return float(px) * 0.95f; }
    float MeasureWidth(std::string_view utf8, int px) override { return CaretOffsets(utf8, px).back(); }
    std::vector<float> CaretOffsets(std::string_view utf8, int px) override {
        // The leading 0 keeps back() valid for empty text.
        std::vector<float> out{0.f};
        float x = 0.f;
        for (size_t i = 0; i < utf8.size();) {
            uint32_t cp = NextCodePoint(utf8, i);
            bool wide = (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
                        (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFF60);
            // At 10 px, a Latin letter followed by a CJK one gives offsets 0, 5, 15.
            x += float(px) * (wide ? 1.f : 0.5f);
            out.push_back(x);
        }
        return out;
    }
};

ApproximateFont g_approximate;
FontProvider* g_active = nullptr;

}  // namespace

FontProvider& FontProvider::Active() {
    return g_active ? *g_active : g_approximate;
}
void FontProvider::SetActive(FontProvider* provider) {
    // Only the pointer is kept, so the provider must outlive its use; null restores the
    // approximation.
    g_active = provider;
}
