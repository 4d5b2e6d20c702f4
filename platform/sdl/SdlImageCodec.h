#pragma once

// PNG for ImageCodec (textures' LoadImage / EncodeToPNG): written by SDL_image; read by libpng
// straight into the pixels when the picture is 8-bit RGBA (all the game writes), by SDL_image
// otherwise.
class SdlImageCodec {
public:
    // Safe to call more than once; needs no window.
    static void Install();
};
