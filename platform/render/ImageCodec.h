#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/Color32.h"

// PNG encoding and decoding for textures. The SDL layer installs SDL_image's codec at start-up
// (Platform::Init, or SdlImageCodec::Install() in tests); without it loading and saving images
// fails with a log line.
class ImageCodec {
public:
    // Decoded pixels are RGBA rows from the top down.
    using DecodeFn = bool (*)(const uint8_t* data, size_t size, int& width, int& height,
                              std::vector<Color32>& pixels);
    using EncodeFn = bool (*)(int width, int height, const Color32* pixels, std::vector<uint8_t>& png);

    static void Install(DecodeFn decode, EncodeFn encode);
    static bool Available();
    static bool Decode(const uint8_t* data, size_t size, int& width, int& height,
                       std::vector<Color32>& pixels);
    static bool EncodePNG(int width, int height, const Color32* pixels, std::vector<uint8_t>& png);
};
