#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/render/FrameMemo.h"
#include "platform/render/RenderBackend.h"
#include "platform/sdl/SoftwareSurface.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
class SdlDrawer;
class SdlFonts;

// A desktop window drawn with SDL's accelerated renderer (SDL_RenderGeometry for every
// triangle). The frame is drawn into a target texture and copied to the window, so the last
// frame can always be read back. When the accelerated renderer is itself a CPU rasteriser (a
// machine without a GPU driver, Xvfb), our own rasteriser draws the frame instead, a few times
// cheaper, and the window only gets the finished picture. A frame that would draw exactly what
// the last one drew is not
// drawn again (a still menu costs no drawing); the window shows the last one, and gets it copied
// again when it was covered. Render textures are drawn on the CPU, as headless.
class WindowBackend : public RenderBackend {
public:
    WindowBackend(SdlFonts* fonts);
    ~WindowBackend() override;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    // False (logged) when no window or renderer could be made.
    bool Open(const std::string& title, int width, int height, bool visible = true);
    SDL_Window* window() const { return _window; }
    const char* rendererName() const;
    // Whether frames are drawn by our rasteriser and handed over as one picture.
    bool drawsOnCpu() const { return _cpuFrames; }

    int Width() const override { return _width; }
    int Height() const override { return _height; }
    // Follows the window's drawable size (after a resize event).
    void SyncSize();
    void Present(const DrawList& frame) override;
    // The window's contents were lost (uncovered, shown again): the next Present puts them back.
    void Expose() { _exposed = true; }
    // Frames drawn and frames skipped as unchanged so far.
    int drawnFrames() const { return _drawnFrames; }
    int skippedFrames() const { return _skippedFrames; }
    void RenderToTexture(const DrawList& list, RenderTexture& target) override;

    // The last presented frame, RGBA rows from the top.
    bool ReadFrame(std::vector<Color32>& out, int& width, int& height);

private:
    bool EnsureTarget();

    SdlFonts* _fonts;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _target = nullptr;
    int _width = 0, _height = 0;
    int _targetW = 0, _targetH = 0;
    std::unique_ptr<SdlDrawer> _drawer;
    SoftwareSurface _offscreen;
    std::vector<Color32> _offscreenPixels;
    // Drawing on the CPU: the frame's surface and the streaming texture that shows it.
    bool _cpuFrames = false;
    SoftwareSurface _screen;
    SDL_Texture* _picture = nullptr;
    int _pictureW = 0, _pictureH = 0;
    bool UploadPicture();
    FrameMemo _memo;
    bool _exposed = false;
    int _drawnFrames = 0, _skippedFrames = 0;
    bool _presented = false;
};
