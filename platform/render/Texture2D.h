#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Rect.h"
#include "platform/render/Texture.h"

// An image in memory that game code reads and writes pixel by pixel; (0, 0) is the bottom-left
// pixel. Changes are seen by the renderer after Apply().
class Texture2D : public Texture {
public:
    Texture2D() : Texture2D(1, 1) {}
    Texture2D(int width, int height, Color fill = Color::clear());

    Color GetPixel(int x, int y) const;    // outside the image: clamped to the edge
    void SetPixel(int x, int y, Color c);  // outside the image: ignored
    Color32 GetPixel32(int x, int y) const;
    void SetPixel32(int x, int y, Color32 c);
    // Rows from the bottom up, as GetPixel counts them.
    std::vector<Color> GetPixels() const;
    void SetPixels(const std::vector<Color>& colors);
    void Fill(Color c);
    void Resize(int width, int height);  // contents become transparent
    void Apply() { MarkChanged(); }

    // Decodes PNG (or any format the codec knows) and takes its size; false and unchanged on
    // bad data.
    bool LoadImage(const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> EncodeToPNG() const;  // empty on failure
    bool SavePNG(const std::string& path) const;
    static std::shared_ptr<Texture2D> LoadPNG(const std::string& path);  // null on failure

    // Copies `source` (pixels of RenderTexture::active(), y from its bottom row) into this
    // texture with its bottom-left corner at (destX, destY). Parts outside either are skipped.
    void ReadPixels(const RectInt& source, int destX, int destY);

    // Top-down RGBA rows (e.g. from a backend's frame) into this texture, resized to fit.
    void SetFromTopDown(int width, int height, const Color32* pixels);
};
