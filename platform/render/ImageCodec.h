#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/Color32.h"

// PNG encoding and decoding for textures. The SDL layer installs its codec at start-up
// (Platform::Init, or SdlImageCodec::Install() in tests); without it loading and saving images
// fails with a log line.
class ImageCodec {
public:
    // Decoded pixels are RGBA rows from the top down; a failed decode leaves none.
    using DecodeFn = bool (*)(const uint8_t* data, size_t size, int& width, int& height,
                              std::vector<Color32>& pixels);
    using EncodeFn = bool (*)(int width, int height, const Color32* pixels, std::vector<uint8_t>& png);

    // Pictures come from outside (the data folder, assets): only a PNG whose header declares
    // sides of 1 to kMaxSide pixels, in a file of at most kMaxBytes, is handed to the decoder.
    // The largest picture the game writes is half the largest window's side.
    static constexpr int kMaxSide = 4096;
    static constexpr size_t kMaxBytes = size_t(64) << 20;

    static void Install(DecodeFn decode, EncodeFn encode);
    static bool Available();
    static bool Decode(const uint8_t* data, size_t size, int& width, int& height,
                       std::vector<Color32>& pixels);
    // The sides a PNG header declares; false when the bytes do not begin with one.
    static bool PngSize(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height);
    static bool EncodePNG(int width, int height, const Color32* pixels, std::vector<uint8_t>& png);
};
