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

RenderTexture* RenderTexture::active() {
    return g_active;
}
void RenderTexture::SetActive(RenderTexture* texture) {
    g_active = texture;
}
