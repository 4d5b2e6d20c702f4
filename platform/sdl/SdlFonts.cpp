/*
 * Settles on one font face in the constructor, then answers measuring and drawing requests from it
 * through a cache of fonts opened per pixel size. The face in the assets is tried first and must
 * pass a probe; failing that, fontconfig picks one. _path and _index hold the outcome, and Face
 * opens each new size from them. Rendering, line metrics and caret positions go through Face, so
 * they agree on the same font. Without a face, measuring falls back to fractions of the pixel size
 * and RenderLine gives null.
 */
#include "platform/sdl/SdlFonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace {

// Fontconfig answers with the nearest face it has even when the family is not installed, so
// requireFamily checks the names of the match. That check is a prefix test against WenQuanYi Micro
// Hei, whatever `family` holds, so "WenQuanYi Micro Hei Mono" passes too. With no match the result
// is empty and `index` stays as the caller set it.
std::string FontconfigMatch(const char* family, int& index, bool requireFamily) {
    std::string result;
    if (!FcInit()) return result;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pat) return result;
    // FcFontMatch expects a pattern that has been through both substitutions: the first applies
    // configured aliases, such as those for sans-serif, the second fills in what is still unset.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    if (match) {
        FcChar8* file = nullptr;
        FcChar8* fam = nullptr;
        int idx = 0;
        bool familyOk = !requireFamily;
        // A face lists its family in several languages, and under a Chinese locale the Chinese
        // name comes first: look through every name, not only the first.
        for (int n = 0; !familyOk && FcPatternGetString(match, FC_FAMILY, n, &fam) == FcResultMatch; ++n)
            familyOk = fam && std::string(reinterpret_cast<char*>(fam)).find("WenQuanYi Micro Hei") == 0;
        if (familyOk && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            // `file` points into `match`, so the path is copied before the pattern is destroyed.
            result = reinterpret_cast<char*>(file);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &idx) == FcResultMatch) index = idx;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return result;
}

// Byte offsets of each code point start, plus the end.
std::vector<size_t> CodePointStarts(std::string_view s) {
    std::vector<size_t> out;
    for (size_t i = 0; i < s.size();) {
        out.push_back(i);
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xE5 >> 4 is 14, so three bytes. A stray continuation
        // byte such as 0x9C fits no case and counts as one, so malformed text still moves forward.
        // "0%" followed by E5 9C B0 gives starts 0, 1, 2 and the end 5.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        i = std::min(s.size(), i + len);
    }
    // Empty text gives just {0}, so size() - 1 is the number of code points.
    out.push_back(s.size());
    return out;
}

}  // namespace

std::string SdlFonts::AssetFace() {
    for (const char* ext : {".ttf", ".ttc", ".otf"}) {
        std::string p = Resources::Find("fonts/game", {ext});
        if (!p.empty()) return p;
    }
    return {};
}

std::string SdlFonts::SystemFace(int& faceIndex) {
    faceIndex = 0;
    std::string p = FontconfigMatch("WenQuanYi Micro Hei", faceIndex, true);
    if (!p.empty()) return p;
    Log::Warning(
        "Fonts: WenQuanYi Micro Hei not found (install fonts-wqy-microhei); Chinese text will not show");
    return FontconfigMatch("sans-serif", faceIndex, false);
}

std::string SdlFonts::Locate(int& faceIndex) {
    faceIndex = 0;
    std::string p = AssetFace();
    return p.empty() ? SystemFace(faceIndex) : p;
}

// `why` must be empty on entry, since the result is whether it still is. Measuring comes before
// drawing, so a face with giant glyphs is turned down before a surface is allocated for them. At
// 32 px the limits are 4 * 32 = 128 px for height and line spacing, and 14 * 128 = 1792 px for the
// width of the ten-character probe.
bool SdlFonts::Usable(const std::string& path, int faceIndex, std::string& why) {
    TTF_Font* f = TTF_OpenFontIndex(path.c_str(), 32, faceIndex);
    if (!f) {
        why = std::string("it does not open: ") + TTF_GetError();
        return false;
    }
    int w = 0, h = 0;
    const char* probe = "Turf 0% \xe5\x9c\xb0\xe7\x9b\x98";  // Latin, digits and Chinese
    constexpr int kMax = 32 * kMaxLineRatio;
    if (TTF_FontLineSkip(f) <= 0 || TTF_FontHeight(f) <= 0) {
        why = "it has no usable line height";
    } else if (TTF_FontLineSkip(f) > kMax || TTF_FontHeight(f) > kMax) {
        why = "its lines are " + std::to_string(TTF_FontHeight(f)) + " px tall and " +
              std::to_string(TTF_FontLineSkip(f)) + " px apart at 32 px";
    } else if (TTF_SizeUTF8(f, probe, &w, &h) != 0 || w <= 0) {
        why = std::string("it cannot measure text: ") + TTF_GetError();
    } else if (h > kMax || w > 14 * kMax) {
        why =
            "its glyphs are out of proportion (" + std::to_string(w) + "x" + std::to_string(h) + " at 32 px)";
    } else if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, probe, SDL_Color{255, 255, 255, 255}); !s) {
        why = std::string("it cannot draw text: ") + TTF_GetError();
    } else {
        SDL_FreeSurface(s);
    }
    TTF_CloseFont(f);
    return why.empty();
}

SdlFonts::SdlFonts() {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("SDL_ttf did not start: ") + TTF_GetError());
        return;
    }
    _index = 0;
    _path = AssetFace();
    if (std::string why; !_path.empty() && !Usable(_path, _index, why)) {
        Log::Warning("Fonts: the game's face " + _path + " is damaged (" + why + "); using the system's");
        _path.clear();
    }
    if (_path.empty()) _path = SystemFace(_index);
    if (_path.empty()) Log::Error("Fonts: no font face found; text is measured approximately and not drawn");
}

SdlFonts::~SdlFonts() {
    for (auto& [size, f] : _faces)
        if (f) TTF_CloseFont(f);
    _faces.clear();
}

// The cache owns the returned font, so callers must not close it; it lives until this object is
// destroyed. Sizes are clamped before the lookup, so 600 and 900 share the entry for 512.
TTF_Font* SdlFonts::Face(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto it = _faces.find(pixelSize);
    if (it != _faces.end()) return it->second;
    TTF_Font* f = nullptr;
    if (!_path.empty()) {
        f = TTF_OpenFontIndex(_path.c_str(), pixelSize, _index);
        if (!f && !_openFailureLogged) {
            Log::Error("Fonts: cannot open " + _path + ": " + TTF_GetError());
            _openFailureLogged = true;  // once, not for every size asked for
        } else if (f)
            TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    }
    // A failed open is stored as null too, so that size is not tried again on each call.
    _faces[pixelSize] = f;
    return f;
}

SDL_Surface* SdlFonts::RenderLine(const std::string& utf8, int px) {
    TTF_Font* f = Face(px);
    if (!f || utf8.empty()) return nullptr;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return nullptr;
    // The same clamp as in Face, so the limit fits the size really opened: px 900 opens at 512 and
    // may be 4 * 512 + 16 = 2064 px tall. The 16 spare pixels count at tiny sizes, where four
    // times the size is very little.
    const int size = std::clamp(px, 1, 512);
    if (w > kMaxLineWidth || h > kMaxLineRatio * size + 16) {
        if (!_oversizeLogged)
            Log::Warning("Fonts: a line at " + std::to_string(size) + " px would be " + std::to_string(w) +
                         "x" + std::to_string(h) + " px with " + _path + "; such lines are not drawn");
        _oversizeLogged = true;
        return nullptr;
    }
    return TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
}

float SdlFonts::LineHeight(int px) {
    TTF_Font* f = Face(px);
    return f ? float(TTF_FontLineSkip(f)) : float(px) * 1.2f;
}

float SdlFonts::Ascent(int px) {
    TTF_Font* f = Face(px);
    return f ? float(TTF_FontAscent(f)) : float(px) * 0.95f;
}

float SdlFonts::MeasureWidth(std::string_view utf8, int px) {
    TTF_Font* f = Face(px);
    // Half the pixel size per code point: five of them at 20 px give 50.
    if (!f) return float(px) * 0.5f * float(CodePointStarts(utf8).size() - 1);
    if (utf8.empty()) return 0.f;
    // A string_view need not end in a zero byte, which SDL_ttf relies on, hence the copy.
    std::string s(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0.f;
    return float(w);
}

std::vector<float> SdlFonts::CaretOffsets(std::string_view utf8, int px) {
    std::vector<size_t> starts = CodePointStarts(utf8);
    std::vector<float> out;
    out.reserve(starts.size());
    // Each caret is the width of the whole text before it, not a sum of single glyphs, so it
    // follows the line as drawn. The result has one entry more than there are code points, and the
    // first is 0.
    for (size_t k = 0; k < starts.size(); ++k) out.push_back(MeasureWidth(utf8.substr(0, starts[k]), px));
    // Kerning can pull a caret back a hair; carets never move left.
    for (size_t k = 1; k < out.size(); ++k) out[k] = std::max(out[k], out[k - 1]);
    return out;
}
