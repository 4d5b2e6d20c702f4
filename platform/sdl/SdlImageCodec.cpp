#include "platform/sdl/SdlImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/log/Log.h"
#include "platform/render/ImageCodec.h"

namespace {

// Rows of RGBA pixels from a surface of that format, straight into `pixels`: one copy, and no
// pass filling the vector first.
void CopyRows(const SDL_Surface* rgba, std::vector<Color32>& pixels) {
    const size_t w = size_t(rgba->w), h = size_t(rgba->h);
    const auto* bytes = static_cast<const uint8_t*>(rgba->pixels);
    pixels.clear();
    if (size_t(rgba->pitch) == w * sizeof(Color32)) {
        const auto* first = reinterpret_cast<const Color32*>(bytes);
        pixels.assign(first, first + w * h);
        return;
    }
    pixels.reserve(w * h);
    for (size_t y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const Color32*>(bytes + y * size_t(rgba->pitch));
        pixels.insert(pixels.end(), row, row + w);
    }
}

// The bytes libpng reads, and the first error it reports.
struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t at;
    char error[160];
};

void ReadBytes(png_structp png, png_bytep out, size_t count) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > src->size - src->at) png_error(png, "the picture ends early");
    std::memcpy(out, src->data + src->at, count);
    src->at += count;
}

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    auto* src = static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(src->error, sizeof src->error, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// libpng reports errors by jumping back to the setjmp, over its own frames and ReadBytes: this
// frame holds only plain values, and what it fills lives in the caller, so the jump leaves
// nothing half-built. The pixels are allocated once the header has passed libpng's checks.
bool ReadRgbaRows(png_structp png, png_infop info, PngSource& src, uint32_t w, uint32_t h,
                  std::vector<Color32>& pixels, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &src, ReadBytes);
    png_set_user_limits(png, ImageCodec::kMaxSide, ImageCodec::kMaxSide);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, type = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &type, &interlace, nullptr, nullptr);
    if (width != w || height != h || depth != 8 || type != PNG_COLOR_TYPE_RGBA ||
        interlace != PNG_INTERLACE_NONE || png_get_rowbytes(png, info) != size_t(w) * sizeof(Color32))
        png_error(png, "the header read differently the second time");
    pixels.resize(size_t(w) * size_t(h));
    rows.resize(h);
    for (uint32_t y = 0; y < h; ++y) rows[y] = reinterpret_cast<png_bytep>(pixels.data() + size_t(y) * w);
    png_read_image(png, rows.data());
    // Like SDL_image, the chunks after the pixels are not read: a missing end marker is no fault.
    return true;
}

enum class Direct { Read, Failed, OtherFormat };

// A picture of 8-bit RGBA rows, not interlaced — every one the game writes — is read by libpng (the
// library SDL_image reads PNG with) straight into `pixels`. Its rows are the pixels as they stand,
// just as SDL_image gives them, without SDL_image's own zero-filled surface and the copy out of it.
Direct ReadRgbaDirect(const uint8_t* data, size_t size, int& width, int& height,
                      std::vector<Color32>& pixels) {
    uint32_t w = 0, h = 0;
    // The header's bit depth, colour type and interlace method follow the sides.
    if (!ImageCodec::PngSize(data, size, w, h) || size < 29 || data[24] != 8 ||
        data[25] != PNG_COLOR_TYPE_RGBA || data[28] != PNG_INTERLACE_NONE)
        return Direct::OtherFormat;
    PngSource src{data, size, 0, {}};
    std::vector<png_bytep> rows;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool read = info && ReadRgbaRows(png, info, src, w, h, pixels, rows);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!read) {
        pixels.clear();
        Log::Warning(std::string("Image decode failed: ") + (src.error[0] ? src.error : "out of memory"));
        return Direct::Failed;
    }
    width = int(w);
    height = int(h);
    return Direct::Read;
}

bool Decode(const uint8_t* data, size_t size, int& width, int& height, std::vector<Color32>& pixels) {
    // ImageCodec has checked the size and the PNG header; only the PNG reader sees the bytes.
    if (Direct d = ReadRgbaDirect(data, size, width, height, pixels); d != Direct::OtherFormat)
        return d == Direct::Read;
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) return false;
    SDL_Surface* loaded = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    if (!loaded) {
        Log::Warning(std::string("Image decode failed: ") + IMG_GetError());
        return false;
    }
    // Grey, palette, RGB or 16-bit pictures: SDL_image reads them, and they are converted to RGBA
    // unless they come out that way already.
    SDL_Surface* rgba = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!rgba) return false;
    }
    width = rgba->w;
    height = rgba->h;
    SDL_LockSurface(rgba);
    CopyRows(rgba, pixels);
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
