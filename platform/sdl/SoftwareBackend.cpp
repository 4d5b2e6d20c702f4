/*
 * Draws presented frames into one CPU surface and texture-bound lists into a second, so that
 * filling a texture never overwrites the frame ReadFrame returns. The released texture ids are
 * taken once per Present and handed to both surfaces, since each has a drawer of its own.
 */
#include "platform/sdl/SoftwareBackend.h"

#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

SoftwareBackend::SoftwareBackend(int width, int height, SdlFonts* fonts, bool ownRasterizer)
    : _width(width), _height(height), _screen(fonts, ownRasterizer), _offscreen(fonts, ownRasterizer) {}

// Only the reported size changes here; the surface takes its size from the next list drawn.
void SoftwareBackend::Resize(int width, int height) {
    _width = width;
    _height = height;
}

void SoftwareBackend::Present(const DrawList& frame) {
    _screen.Render(frame);
    _presented = true;
    std::vector<uint64_t> released = Texture::TakeReleasedIds();
    _screen.EndFrame(released);
    _offscreen.EndFrame(released);
}

void SoftwareBackend::RenderToTexture(const DrawList& list, RenderTexture& target) {
    if (!_offscreen.Render(list)) return;
    std::vector<Color32> px;
    _offscreen.ReadPixels(px);
    if (int(px.size()) == target.width() * target.height())
        target.StorePixels(px.data(), target.width(), target.height());
}

void SoftwareBackend::ReadFrame(std::vector<Color32>& out, int& width, int& height) const {
    _screen.ReadPixels(out);
    width = _screen.width();
    height = _screen.height();
}
