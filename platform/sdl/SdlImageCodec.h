#pragma once

// PNG through SDL_image for ImageCodec (textures' LoadImage / EncodeToPNG).
class SdlImageCodec {
public:
    // Safe to call more than once; needs no window.
    static void Install();
};
