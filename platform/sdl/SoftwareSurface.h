#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/render/Color32.h"
#include "platform/render/DrawList.h"

struct SDL_Surface;
struct SDL_Renderer;
class SdlDrawer;
class SdlFonts;

// A CPU image that draw lists are drawn into: an ARGB8888 SDL surface with our own rasteriser
// for triangles and upright text, and SDL's software renderer on it for the rest (everything,
// when our rasteriser is turned off). Resizes itself to each list.
class SoftwareSurface {
public:
    // Largest side drawn; bigger lists are refused (an error), not allocated.
    static constexpr int kMaxSide = 8192;
    // Byte offset of row y in pixels `pitch` bytes apart; wide enough for any surface.
    static size_t RowOffset(int y, int pitch) { return size_t(y) * size_t(pitch); }

    explicit SoftwareSurface(SdlFonts* fonts, bool ownRasterizer = true);
    ~SoftwareSurface();
    SoftwareSurface(const SoftwareSurface&) = delete;
    SoftwareSurface& operator=(const SoftwareSurface&) = delete;

    // False if the surface or renderer could not be made (logged).
    bool Render(const DrawList& list);
    int width() const;
    int height() const;
    // RGBA rows from the top, as textures store them.
    void ReadPixels(std::vector<Color32>& out) const;
    // ARGB words, rows from the top (pitch = width).
    void ReadArgb(std::vector<uint32_t>& out) const;
    void EndFrame(const std::vector<uint64_t>& releasedTextures);
    // The ARGB8888 rows of the last frame, `pitch` bytes apart (null before the first).
    const void* pixels() const;
    int pitch() const;
    bool ownRasterizer() const { return _own; }

private:
    bool Ensure(int width, int height);
    void Destroy();

    SdlFonts* _fonts;
    bool _own;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlDrawer> _drawer;
};
