/*
 * Fills an off-screen image, reads single pixels back from it and holds the one pointer to the
 * active render texture. StorePixels and Unpremultiply raise the version themselves, so backends
 * know to upload again; writes made through Pixels() need a Touch() for that. A wrong-sized store
 * is logged and leaves the image as it was.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace {
RenderTexture* g_active = nullptr;
}

RenderTexture::RenderTexture(int width, int height, int depthBits) : _depth(depthBits) {
    if (width <= 0 || height <= 0) Log::Warning("RenderTexture: size must be positive; using 1 x 1");
    Allocate(width, height, {0, 0, 0, 255});
}

Color32 RenderTexture::GetPixel32(int x, int yFromBottom) const {
    if (x < 0 || yFromBottom < 0 || x >= width() || yFromBottom >= height()) return {};
    return pixels()[IndexOf(x, yFromBottom)];
}

void RenderTexture::StorePixels(const Color32* topDown, int w, int h) {
    if (w != width() || h != height()) {
        Log::Error("RenderTexture: pixels of the wrong size were stored");
        return;
    }
    std::copy(topDown, topDown + size_t(w) * size_t(h), MutablePixels().begin());
    MarkChanged();
}

void RenderTexture::Unpremultiply(Color32 clear) {
    for (Color32& p : MutablePixels()) {
        if (p.a == 255) continue;
        if (p.a == 0) {
            p = {clear.r, clear.g, clear.b, 0};
            continue;
        }
        // Rounded, and capped: an additive layer can leave more colour than coverage.
        auto plain = [a = uint32_t(p.a)](uint8_t c) {
            // With alpha 128, a byte of 64 becomes (64 * 255 + 64) / 128 = 128, while 200 would
            // give 398 and is capped at 255.
            return uint8_t(std::min(255u, (c * 255u + a / 2) / a));
        };
        p = {plain(p.r), plain(p.g), plain(p.b), p.a};
    }
    MarkChanged();
}

RenderTexture* RenderTexture::active() {
    return g_active;
}
// Keeps just the pointer, so the texture must outlive its time as the active one; null deselects
// it.
void RenderTexture::SetActive(RenderTexture* texture) {
    g_active = texture;
}
