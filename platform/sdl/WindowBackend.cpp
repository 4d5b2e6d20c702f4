/*
 * Shows draw lists in an SDL window, by one of two paths chosen once in Open. With a hardware
 * renderer, the list is drawn into _target and copied to the window; when the renderer itself
 * works on the CPU, _screen draws the frame and _picture carries it over. Open must succeed before
 * frames can appear. Present compares each list with the remembered one and skips the drawing when
 * nothing changed, which works because both paths keep the finished frame in a texture. Lists for
 * render textures take a separate CPU surface in either case.
 */
#include "platform/sdl/WindowBackend.h"

#include <SDL.h>

#include "platform/log/Log.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/sdl/SdlDrawer.h"

namespace {

// The accelerated renderer draws on the CPU itself: OpenGL on Mesa's software rasterisers.
bool RendererIsSoftware(SDL_Renderer* renderer) {
    // The variable overrides detection: "cpu" or "gpu" decides at once, and other values fall
    // through to it.
    if (const char* choice = SDL_getenv("TURF_WINDOW_DRAW")) {
        if (SDL_strcmp(choice, "cpu") == 0) return true;
        if (SDL_strcmp(choice, "gpu") == 0) return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    // The prefix also covers "opengles2". glGetString needs a current context, so without one the
    // renderer counts as hardware.
    if (SDL_strncmp(info.name, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext()) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01) : nullptr;  // GL_RENDERER
    if (!name) return false;
    const char* n = reinterpret_cast<const char*>(name);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "SWR", "Software"})
        if (SDL_strstr(n, soft)) return true;
    return false;
}

}  // namespace

WindowBackend::WindowBackend(SdlFonts* fonts)
    : _fonts(fonts), _offscreen(fonts, true), _screen(fonts, true) {}

// Textures belong to the renderer and the renderer to the window, so they are released in that
// order, after the drawer that uses the renderer.
WindowBackend::~WindowBackend() {
    _drawer.reset();
    if (_picture) SDL_DestroyTexture(_picture);
    if (_target) SDL_DestroyTexture(_target);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
}

// On failure, whatever was already created stays in the members, and the destructor releases it.
bool WindowBackend::Open(const std::string& title, int width, int height, bool visible) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    _window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!_window) {
        Log::Error(std::string("Window: ") + SDL_GetError());
        return false;
    }
    // Presenting waits for the display's refresh, so the game loop does not spin faster than it shows.
    _renderer = SDL_CreateRenderer(
        _window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
    if (!_renderer) {
        Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() +
                     "); using SDL's software one");
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!_renderer) {
        Log::Error(std::string("Renderer: ") + SDL_GetError());
        return false;
    }
    // The null surface leaves this drawer without our own rasteriser, so its drawing goes through
    // SDL's renderer.
    _drawer = std::make_unique<SdlDrawer>(_renderer, _fonts, nullptr);
    _cpuFrames = RendererIsSoftware(_renderer);
    SyncSize();
    Log::Info(std::string("Window renderer: ") + rendererName() +
              (_cpuFrames ? ", frames drawn by the game" : ""));
    return EnsureTarget();
}

const char* WindowBackend::rendererName() const {
    SDL_RendererInfo info;
    if (_renderer && SDL_GetRendererInfo(_renderer, &info) == 0) return info.name;
    return "none";
}

void WindowBackend::SyncSize() {
    if (!_renderer) return;
    // With a render target set, SDL would report that texture's size instead of the window's.
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_GetRendererOutputSize(_renderer, &_width, &_height);
}

bool WindowBackend::EnsureTarget() {
    if (_target && _targetW == _width && _targetH == _height) return true;
    if (_target) SDL_DestroyTexture(_target);
    // A new texture holds no frame yet, so the remembered list must not let Present skip the next
    // drawing. This also runs in the CPU path, where a resize then forces a redraw.
    _memo.Forget();
    _target =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, _width, _height);
    if (!_target) {
        Log::Error(std::string("Window frame texture: ") + SDL_GetError());
        return false;
    }
    _targetW = _width;
    _targetH = _height;
    return true;
}

bool WindowBackend::UploadPicture() {
    // The texture follows the size of the drawn frame, not of the window; the copy in Present
    // stretches it if the two differ.
    if (!_picture || _pictureW != _screen.width() || _pictureH != _screen.height()) {
        if (_picture) SDL_DestroyTexture(_picture);
        _picture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     _screen.width(), _screen.height());
        if (!_picture) {
            Log::Error(std::string("Window picture texture: ") + SDL_GetError());
            return false;
        }
        _pictureW = _screen.width();
        _pictureH = _screen.height();
    }
    return SDL_UpdateTexture(_picture, nullptr, _screen.pixels(), _screen.pitch()) == 0;
}

void WindowBackend::Present(const DrawList& frame) {
    if (!_renderer || !EnsureTarget()) return;
    SDL_Texture* shown = _cpuFrames ? _picture : _target;
    if (_presented && shown && _memo.Same(frame)) {
        ++_skippedFrames;
        // The window has lost its contents though the list is the same, so the kept texture is
        // shown again without redrawing.
        if (_exposed) {
            SDL_RenderCopy(_renderer, shown, nullptr, nullptr);
            SDL_RenderPresent(_renderer);
            _exposed = false;
        }
    } else {
        ++_drawnFrames;
        if (_cpuFrames) {
            if (!_screen.Render(frame) || !UploadPicture()) return;
            // UploadPicture may have replaced the texture, so the pointer taken at the top can be
            // null or already destroyed.
            shown = _picture;
        } else {
            SDL_SetRenderTarget(_renderer, _target);
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
            SDL_RenderClear(_renderer);
            _drawer->Draw(frame);
            // Back to the window, or the copy below would be aimed at the texture it reads from.
            SDL_SetRenderTarget(_renderer, nullptr);
        }
        SDL_RenderCopy(_renderer, shown, nullptr, nullptr);
        SDL_RenderPresent(_renderer);
        // Remembered only once the frame is on screen; a failure above returns earlier and leaves
        // the memo alone.
        _memo.Remember(frame);
        _presented = true;
        _exposed = false;
    }
    // Runs for skipped frames too, so textures released while the picture stands still are passed
    // on to the three drawers.
    std::vector<uint64_t> released = Texture::TakeReleasedIds();
    _drawer->EndFrame(released);
    _offscreen.EndFrame(released);
    _screen.EndFrame(released);
}

void WindowBackend::RenderToTexture(const DrawList& list, RenderTexture& target) {
    if (!_offscreen.Render(list)) return;
    // _offscreenPixels is a member so that its memory can be reused from call to call.
    _offscreen.ReadPixels(_offscreenPixels);
    if (int(_offscreenPixels.size()) == target.width() * target.height())
        target.StorePixels(_offscreenPixels.data(), target.width(), target.height());
}

bool WindowBackend::ReadFrame(std::vector<Color32>& out, int& width, int& height) {
    // In the CPU path _target is never drawn into, so the pixels come from _screen.
    if (_cpuFrames && _presented) {
        _screen.ReadPixels(out);
        width = _screen.width();
        height = _screen.height();
        return !out.empty();
    }
    if (!_target || !_presented) return false;
    width = _targetW;
    height = _targetH;
    out.resize(size_t(width) * size_t(height));
    // Reads the kept texture and not the window, whose contents are undefined after a present. For
    // a 1280x720 frame that is 921600 pixels in rows of 5120 bytes. The target is reset before the
    // result is checked, so a failed read leaves the renderer aimed at the window as well.
    SDL_SetRenderTarget(_renderer, _target);
    int rc = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), width * 4);
    SDL_SetRenderTarget(_renderer, nullptr);
    if (rc != 0) {
        Log::Error(std::string("Reading the window's frame: ") + SDL_GetError());
        return false;
    }
    return true;
}
