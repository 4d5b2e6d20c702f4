#pragma once
#include <cstdint>
#include <vector>

#include "core/types/Color.h"
#include "platform/render/Color32.h"

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

// Pixels the renderer can draw with: Texture2D (CPU-side image) and RenderTexture (a camera's
// target). Stored as RGBA bytes, rows from the top of the image down; GetPixel-style accessors
// count y from the bottom row, as texture coordinates do.
class Texture {
public:
    Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    virtual ~Texture();

    int width() const { return _width; }
    int height() const { return _height; }
    // Unique for the life of the program; backends key their uploaded copies by it.
    uint64_t id() const { return _id; }
    // Changes every time the pixels do, so backends know to upload again.
    uint32_t version() const { return _version; }
    const std::vector<Color32>& pixels() const { return _pixels; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;

    // Ids of textures destroyed since the last call; backends drop their copies of them.
    static std::vector<uint64_t> TakeReleasedIds();

protected:
    void Allocate(int width, int height, Color32 fill = {0, 0, 0, 0});
    void MarkChanged() { ++_version; }
    std::vector<Color32>& MutablePixels() { return _pixels; }
    size_t IndexOf(int x, int yFromBottom) const {
        return size_t(_height - 1 - yFromBottom) * size_t(_width) + size_t(x);
    }

private:
    static uint64_t NextId();
    uint64_t _id = NextId();
    uint32_t _version = 1;
    int _width = 0;
    int _height = 0;
    std::vector<Color32> _pixels;
};
