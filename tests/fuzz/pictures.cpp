// Saved pictures as the gallery reads them back: arbitrary bytes (corrupt, cut short, declaring
// huge sides) either decode to a picture within the limits whose pixels fill its sides, or give
// nothing; never a crash, an overflow or an allocation the header alone asked for.
#include <cstdlib>
#include <vector>

#include "platform/log/Log.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Texture2D.h"
#include "platform/sdl/SdlImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = [] {
        Log::SetConsoleEnabled(false);
        SdlImageCodec::Install();
        return true;
    }();
    (void)installed;
    int w = -1, h = -1;
    std::vector<Color32> pixels;
    const bool decoded = ImageCodec::Decode(data, size, w, h, pixels);
    if (decoded) {
        if (w < 1 || h < 1 || w > ImageCodec::kMaxSide || h > ImageCodec::kMaxSide) std::abort();
        if (pixels.size() != size_t(w) * size_t(h)) std::abort();
    }
    // The texture the gallery makes agrees with the decoder.
    Texture2D texture(1, 1);
    std::vector<uint8_t> bytes(data, data + size);
    if (texture.LoadImage(bytes) != decoded) std::abort();
    if (decoded && (texture.width() != w || texture.height() != h)) std::abort();
    return 0;
}
