#include "platform/render/ImageCodec.h"

#include "platform/log/Log.h"

namespace {
ImageCodec::DecodeFn g_decode = nullptr;
ImageCodec::EncodeFn g_encode = nullptr;
}  // namespace

void ImageCodec::Install(DecodeFn decode, EncodeFn encode) {
    g_decode = decode;
    g_encode = encode;
}

bool ImageCodec::Available() {
    return g_decode && g_encode;
}

bool ImageCodec::Decode(const uint8_t* data, size_t size, int& width, int& height,
                        std::vector<Color32>& pixels) {
    if (!g_decode) {
        Log::Error("ImageCodec: no image decoder installed (Platform::Init installs it)");
        return false;
    }
    if (!data || size == 0) {
        Log::Warning("ImageCodec: no image data to decode");
        return false;
    }
    return g_decode(data, size, width, height, pixels);
}

bool ImageCodec::EncodePNG(int width, int height, const Color32* pixels, std::vector<uint8_t>& png) {
    if (!g_encode) {
        Log::Error("ImageCodec: no PNG encoder installed (Platform::Init installs it)");
        return false;
    }
    if (width <= 0 || height <= 0 || !pixels) {
        Log::Warning("ImageCodec: nothing to encode");
        return false;
    }
    return g_encode(width, height, pixels, png);
}
