/*
 * Keeps a surface, a software renderer on it and a drawer as one set that is built and torn down
 * together. Render first calls Ensure, which reuses the set when the list's size is unchanged and
 * rebuilds it otherwise, then clears and draws. The pixels stay readable until the next Render or
 * a rebuild; with no surface, the readers give empty, zero or null.
 */
#include "platform/sdl/SoftwareSurface.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "platform/log/Log.h"
#include "platform/render/Rasterizer.h"
#include "platform/sdl/SdlDrawer.h"

SoftwareSurface::SoftwareSurface(SdlFonts* fonts, bool ownRasterizer) : _fonts(fonts), _own(ownRasterizer) {}

SoftwareSurface::~SoftwareSurface() {
    Destroy();
}

// The order runs from user to used: the drawer works through the renderer, and the renderer draws
// into the surface. The pointers are cleared because Ensure tests them and may call this again.
void SoftwareSurface::Destroy() {
    _drawer.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    _renderer = nullptr;
    _surface = nullptr;
}

bool SoftwareSurface::Ensure(int w, int h) {
    w = w > 0 ? w : 1;
    h = h > 0 ? h : 1;
    if (_surface && _surface->w == w && _surface->h == h) return true;
    // The old set goes before the size check, so after a refused list width() is 0 and reads come
    // back empty instead of showing a stale frame. A side of 8192 is accepted, 8193 is not.
    Destroy();
    if (w > kMaxSide || h > kMaxSide) {
        Log::Error("Software surface: " + std::to_string(w) + "x" + std::to_string(h) + " is larger than " +
                   std::to_string(kMaxSide) + " pixels a side; not drawn");
        return false;
    }
    _surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!_surface) {
        Log::Error(std::string("Software surface: ") + SDL_GetError());
        return false;
    }
    _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_renderer) {
        Log::Error(std::string("Software renderer: ") + SDL_GetError());
        // Without this the surface would stay behind with no renderer, and the next Ensure of the
        // same size would return true with a null drawer.
        Destroy();
        return false;
    }
    _drawer = std::make_unique<SdlDrawer>(_renderer, _fonts, _own ? _surface : nullptr);
    return true;
}

bool SoftwareSurface::Render(const DrawList& list) {
    if (!Ensure(list.width(), list.height())) return false;
    // Start from opaque black like a fresh screen; cameras clear their own viewports.
    SDL_FillRect(_surface, nullptr, 0xFF000000u);
    _drawer->Draw(list);
    return true;
}

int SoftwareSurface::width() const {
    return _surface ? _surface->w : 0;
}
int SoftwareSurface::height() const {
    return _surface ? _surface->h : 0;
}

void SoftwareSurface::ReadArgb(std::vector<uint32_t>& out) const {
    out.clear();
    if (!_surface) return;
    out.resize(size_t(_surface->w) * size_t(_surface->h));
    // Copied row by row because the surface's pitch may exceed width * 4; the output has no such
    // padding.
    for (int y = 0; y < _surface->h; ++y)
        std::memcpy(out.data() + size_t(y) * size_t(_surface->w),
                    static_cast<const uint8_t*>(_surface->pixels) + RowOffset(y, _surface->pitch),
                    size_t(_surface->w) * 4);
}

void SoftwareSurface::ReadPixels(std::vector<Color32>& out) const {
    out.clear();
    if (!_surface) return;
    out.resize(size_t(_surface->w) * size_t(_surface->h));
    for (int y = 0; y < _surface->h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(_surface->pixels) + RowOffset(y, _surface->pitch));
        Color32* dst = out.data() + size_t(y) * size_t(_surface->w);
        for (int x = 0; x < _surface->w; ++x) dst[x] = Rasterizer::Unpack(row[x]);
    }
}

const void* SoftwareSurface::pixels() const {
    return _surface ? _surface->pixels : nullptr;
}
int SoftwareSurface::pitch() const {
    return _surface ? _surface->pitch : 0;
}

void SoftwareSurface::EndFrame(const std::vector<uint64_t>& released) {
    // There is no drawer before the first successful Ensure, hence no texture of its own to let
    // go.
    if (_drawer) _drawer->EndFrame(released);
}
