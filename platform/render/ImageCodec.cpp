/*
 * Stands between callers and an installed pair of codec functions, and checks pictures before and
 * after decoding. Decode reads the size from the PNG header first, so an oversized picture is
 * refused before the decoder runs, then compares the decoder's result with that size. Install has
 * to come before Decode or EncodePNG can succeed.
 */
#include "platform/render/ImageCodec.h"

#include <string>

#include "platform/log/Log.h"

namespace {
// Shared by the whole program; null means no codec is installed.
ImageCodec::DecodeFn g_decode = nullptr;
ImageCodec::EncodeFn g_encode = nullptr;
}  // namespace

void ImageCodec::Install(DecodeFn decode, EncodeFn encode) {
    g_decode = decode;
    g_encode = encode;
}

// True only when both directions are installed, though Decode and EncodePNG each need just their
// own function.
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
    // Exactly 64 MB still passes. The shift by 20 turns bytes into whole megabytes for the log,
    // rounding down.
    if (size > kMaxBytes) {
        Log::Warning("ImageCodec: refused a picture of " + std::to_string(size >> 20) + " MB (at most " +
                     std::to_string(kMaxBytes >> 20) + " MB)");
        return false;
    }
    uint32_t w = 0, h = 0;
    if (!PngSize(data, size, w, h)) {
        Log::Warning("ImageCodec: not a PNG picture");
        return false;
    }
    // The comparison stays unsigned, so a declared side above the int range is refused instead of
    // turning negative.
    if (w < 1 || h < 1 || w > uint32_t(kMaxSide) || h > uint32_t(kMaxSide)) {
        Log::Warning("ImageCodec: refused a picture of " + std::to_string(w) + "x" + std::to_string(h) +
                     " (sides of 1 to " + std::to_string(kMaxSide) + " pixels)");
        return false;
    }
    // A decoder may fail part way, so whatever it has written is cleared before the caller sees
    // it.
    if (!g_decode(data, size, width, height, pixels)) {
        pixels.clear();
        width = height = 0;
        return false;
    }
    // A decoder that disagrees with the header it was shown gives nothing.
    if (uint32_t(width) != w || uint32_t(height) != h || pixels.size() != size_t(w) * size_t(h)) {
        Log::Warning("ImageCodec: the picture decoded to another size than its header says");
        pixels.clear();
        width = height = 0;
        return false;
    }
    return true;
}

bool ImageCodec::PngSize(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height) {
    // Signature, then the first chunk, which must be IHDR: length 13, type, width, height.
    static const uint8_t kHead[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                    0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // 16 fixed bytes plus two 4-byte sides: 24 bytes are the least that can be read here.
    if (!data || size < sizeof kHead + 8) return false;
    for (size_t i = 0; i < sizeof kHead; ++i)
        if (data[i] != kHead[i]) return false;
    // PNG stores numbers with the highest byte first: 0, 0, 1, 44 reads as 256 + 44 = 300.
    auto be32 = [&](size_t at) {
        return (uint32_t(data[at]) << 24) | (uint32_t(data[at + 1]) << 16) | (uint32_t(data[at + 2]) << 8) |
               uint32_t(data[at + 3]);
    };
    width = be32(16);
    height = be32(20);
    return true;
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
