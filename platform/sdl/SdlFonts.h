#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/FontProvider.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

// The game's one font face (Latin and Chinese in one, since SDL_ttf has no fallback between
// faces), opened once per pixel size. Found as assets/fonts/game.ttf (.ttc, .otf) when present,
// else WenQuanYi Micro Hei through fontconfig, else any sans face fontconfig offers. The asset
// face is outside data: one that does not open, measure and draw is passed over (one log line)
// for the system's.
class SdlFonts : public FontProvider {
public:
    SdlFonts();
    ~SdlFonts() override;
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    bool ok() const { return !_path.empty(); }
    const std::string& path() const { return _path; }
    // Null when the face could not be opened at that size.
    TTF_Font* Face(int pixelSize);

    // One line drawn white on clear (SDL_ttf's blended surface; the caller frees it). Null when
    // there is no face, or when the line would come out far taller than its size or wider than
    // any screen: a damaged face's giant glyphs would otherwise take gigabytes (one log line).
    SDL_Surface* RenderLine(const std::string& utf8, int pixelSize);
    static constexpr int kMaxLineWidth = 8192;
    // A line's height at most this many times its pixel size.
    static constexpr int kMaxLineRatio = 4;

    float LineHeight(int pixelSize) override;
    float Ascent(int pixelSize) override;
    float MeasureWidth(std::string_view utf8, int pixelSize) override;
    std::vector<float> CaretOffsets(std::string_view utf8, int pixelSize) override;

    // Where the face would be loaded from (empty when nothing is found).
    static std::string Locate(int& faceIndex);
    // The game's own face in the assets (empty when there is none).
    static std::string AssetFace();
    // The system's face through fontconfig (empty when there is none).
    static std::string SystemFace(int& faceIndex);
    // Whether the face opens and measures and draws a line of Latin and Chinese; `why` says what failed.
    static bool Usable(const std::string& path, int faceIndex, std::string& why);

private:
    std::string _path;
    int _index = 0;
    std::map<int, TTF_Font*> _faces;
    bool _openFailureLogged = false, _oversizeLogged = false;
};
