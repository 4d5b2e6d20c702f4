#pragma once
#include <string>
#include <vector>

#include "platform/render/RenderBackend.h"
#include "platform/sdl/SoftwareSurface.h"

class SdlFonts;

// Headless rendering: every frame is drawn into a CPU surface (our rasteriser for geometry,
// textures and upright text, SDL for turned text), so tests and demos can save PNGs without a
// display.
class SoftwareBackend : public RenderBackend {
public:
    SoftwareBackend(int width, int height, SdlFonts* fonts, bool ownRasterizer = true);

    int Width() const override { return _width; }
    int Height() const override { return _height; }
    void Resize(int width, int height);
    void Present(const DrawList& frame) override;
    void RenderToTexture(const DrawList& list, RenderTexture& target) override;

    // The last presented frame, RGBA rows from the top.
    void ReadFrame(std::vector<Color32>& out, int& width, int& height) const;
    bool hasFrame() const { return _presented; }

private:
    int _width, _height;
    SoftwareSurface _screen;
    SoftwareSurface _offscreen;
    bool _presented = false;
};
