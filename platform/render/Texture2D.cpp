/*
 * Gives access to an image in memory by single pixels, whole arrays, PNG data and copies from the
 * active render texture. Coordinates count rows from the bottom while storage starts at the top,
 * and IndexOf converts between the two; decoded images are already top-down and are copied
 * straight in. SetPixel, SetPixels, Fill and ReadPixels leave the version alone, so Apply() must
 * follow them. Resize, LoadImage and SetFromTopDown raise it through Allocate.
 */
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <iterator>

#include "platform/log/Log.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/RenderTexture.h"
#include "platform/storage/DataFolder.h"

Texture2D::Texture2D(int width, int height, Color fill) {
    if (width <= 0 || height <= 0) Log::Warning("Texture2D: size must be positive; using 1 x 1");
    Allocate(width, height, Color32::From(fill));
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    // Clamping needs an upper limit of at least 0, which holds because Allocate makes no side
    // shorter than 1.
    x = std::clamp(x, 0, width() - 1);
    y = std::clamp(y, 0, height() - 1);
    return pixels()[IndexOf(x, y)];
}

Color Texture2D::GetPixel(int x, int y) const {
    return GetPixel32(x, y).ToColor();
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    MutablePixels()[IndexOf(x, y)] = c;
}

void Texture2D::SetPixel(int x, int y, Color c) {
    SetPixel32(x, y, Color32::From(c));
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out;
    out.reserve(pixels().size());
    // In a 2 x 2 image the bottom row is stored at indices 2 and 3, so those come out first, then
    // 0 and 1.
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x) out.push_back(pixels()[IndexOf(x, y)].ToColor());
    return out;
}

void Texture2D::SetPixels(const std::vector<Color>& colors) {
    // Just the total is compared: 16 colours pass for a 4 x 4 image even if they were laid out as
    // 2 x 8, so the caller must use this image's row length.
    if (colors.size() != pixels().size()) {
        Log::Error("Texture2D.SetPixels: expected " + std::to_string(pixels().size()) + " colours, got " +
                   std::to_string(colors.size()));
        return;
    }
    size_t i = 0;
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x) MutablePixels()[IndexOf(x, y)] = Color32::From(colors[i++]);
}

void Texture2D::Fill(Color c) {
    std::fill(MutablePixels().begin(), MutablePixels().end(), Color32::From(c));
}

void Texture2D::Resize(int width, int height) {
    Allocate(width, height);
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& bytes) {
    int w = 0, h = 0;
    std::vector<Color32> decoded;
    // The pixel count must match because SetFromTopDown copies w * h entries unchecked. Nothing in
    // this texture changes until all the tests have passed.
    if (!ImageCodec::Decode(bytes.data(), bytes.size(), w, h, decoded) || w <= 0 || h <= 0 ||
        decoded.size() != size_t(w) * size_t(h)) {
        Log::Warning("Texture2D.LoadImage: the data is not an image this build can read");
        return false;
    }
    SetFromTopDown(w, h, decoded.data());
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<uint8_t> png;
    // Clearing makes an empty result the one sign of failure, which SavePNG tests for.
    if (!ImageCodec::EncodePNG(width(), height(), pixels().data(), png)) png.clear();
    return png;
}

bool Texture2D::SavePNG(const std::string& path) const {
    std::vector<uint8_t> png = EncodeToPNG();
    if (png.empty()) return false;
    // Through a temporary file: a full disk leaves the older picture, not half a new one.
    return DataFolder::WriteFile(path, png);
}

std::shared_ptr<Texture2D> Texture2D::LoadPNG(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!DataFolder::ReadFile(path, bytes, ImageCodec::kMaxBytes)) {
        Log::Warning("Texture2D.LoadPNG: cannot read " + path);
        return nullptr;
    }
    // The 1 x 1 size is a placeholder; LoadImage replaces it with the picture's own.
    auto tex = std::make_shared<Texture2D>(1, 1);
    if (!tex->LoadImage(bytes)) return nullptr;
    return tex;
}

void Texture2D::SetFromTopDown(int w, int h, const Color32* src) {
    // Allocate overwrites the old pixels, so src must not point into this texture. It must hold w
    // * h entries.
    Allocate(w, h);
    std::copy(src, src + size_t(w) * size_t(h), MutablePixels().begin());
}

void Texture2D::ReadPixels(const RectInt& source, int destX, int destY) {
    RenderTexture* rt = RenderTexture::active();
    if (!rt) {
        Log::Error("Texture2D.ReadPixels: no active render texture to read from");
        return;
    }
    for (int y = 0; y < source.height; ++y) {
        // Clipping does not shift what remains: with source.x = -2 and destX = 0, two columns are
        // skipped and source column 0 lands in column 2 here.
        int sy = source.y + y, dy = destY + y;
        if (sy < 0 || sy >= rt->height() || dy < 0 || dy >= height()) continue;
        for (int x = 0; x < source.width; ++x) {
            int sx = source.x + x, dx = destX + x;
            // Without the source test, GetPixel32 would return a default colour for pixels outside
            // the render texture, and that would overwrite pixels here.
            if (sx < 0 || sx >= rt->width() || dx < 0 || dx >= width()) continue;
            MutablePixels()[IndexOf(dx, dy)] = rt->GetPixel32(sx, sy);
        }
    }
}
