#pragma once
#include "platform/render/Texture.h"

class Camera;

// An off-screen image a camera renders into (its targetTexture); its pixels are read back with
// Texture2D::ReadPixels while it is the active render texture.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24);

    int depth() const { return _depth; }
    // Kept for symmetry with the usual engine API: textures are always ready here.
    bool Create() { return true; }
    void Release() {}

    Color32 GetPixel32(int x, int yFromBottom) const;
    // Written by the backend after a camera pass; rows top-down.
    void StorePixels(const Color32* topDown, int width, int height);
    // Direct access for the built-in rasteriser.
    std::vector<Color32>& Pixels() { return MutablePixels(); }
    void Touch() { MarkChanged(); }
    // Turns premultiplied pixels (colour times alpha) into plain ones; fully clear pixels take
    // `clear`'s colour, so that filtering at the edges blends towards the background.
    void Unpremultiply(Color32 clear);

    // What ReadPixels reads from; null means nothing (the screen is not readable this way).
    static RenderTexture* active();
    static void SetActive(RenderTexture* texture);

private:
    int _depth;
};
