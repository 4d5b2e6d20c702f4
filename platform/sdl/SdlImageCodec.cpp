#include "platform/sdl/SdlImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/log/Log.h"
#include "platform/render/ImageCodec.h"

namespace {

bool Decode(const uint8_t* data, size_t size, int& width, int& height, std::vector<Color32>& pixels) {
    // ImageCodec has checked the size and the PNG header; only the PNG reader sees the bytes.
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) return false;
    SDL_Surface* loaded = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    if (!loaded) {
        Log::Warning(std::string("Image decode failed: ") + IMG_GetError());
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    width = rgba->w;
    height = rgba->h;
    pixels.resize(size_t(width) * size_t(height));
    SDL_LockSurface(rgba);
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + size_t(y) * size_t(width),
                    static_cast<uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), size_t(width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool Encode(int width, int height, const Color32* pixels, std::vector<uint8_t>& png) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(pixels), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    // Grow a memory stream: SDL_RWFromMem cannot grow, so write through a dynamic buffer.
    struct Sink {
        std::vector<uint8_t>* out;
    };
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(s);
        return false;
    }
    Sink sink{&png};  // the stream is closed before this returns
    png.clear();
    rw->hidden.unknown.data1 = &sink;
    rw->size = [](SDL_RWops* ops) -> Sint64 {
        return Sint64(static_cast<Sink*>(ops->hidden.unknown.data1)->out->size());
    };
    rw->seek = [](SDL_RWops* ops, Sint64, int whence) -> Sint64 {
        auto* out = static_cast<Sink*>(ops->hidden.unknown.data1)->out;
        return whence == RW_SEEK_END || whence == RW_SEEK_CUR ? Sint64(out->size()) : 0;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ops, const void* ptr, size_t size, size_t num) -> size_t {
        auto* out = static_cast<Sink*>(ops->hidden.unknown.data1)->out;
        const uint8_t* p = static_cast<const uint8_t*>(ptr);
        out->insert(out->end(), p, p + size * num);
        return num;
    };
    rw->close = [](SDL_RWops* ops) -> int {
        SDL_FreeRW(ops);
        return 0;
    };
    int rc = IMG_SavePNG_RW(s, rw, 1);
    SDL_FreeSurface(s);
    if (rc != 0) {
        Log::Error(std::string("PNG encode failed: ") + IMG_GetError());
        png.clear();
        return false;
    }
    return !png.empty();
}

}  // namespace

void SdlImageCodec::Install() {
    static bool initialised = false;
    if (!initialised) {
        if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
            Log::Warning(std::string("SDL_image: PNG support did not initialise: ") + IMG_GetError());
        initialised = true;
    }
    ImageCodec::Install(&Decode, &Encode);
}
