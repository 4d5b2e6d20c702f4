/*
 * Renders a camera into a temporary half-size target and copies a square of it into a texture.
 * SquareFor works out the sizes; CentredSquare draws and reads by them, then restores the active
 * render texture and the camera's target.
 */
#include "screens/PictureCapture.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

PictureCapture::Square PictureCapture::SquareFor(int W, int H) {
    Square s;
    s.renderWidth = W / 2;
    s.renderHeight = H / 2;
    s.side = std::min(s.renderWidth, s.renderHeight);
    if (s.side <= 0) return s;
    s.x = (s.renderWidth - s.side) / 2;
    // A 1080 x 1920 screen gives y = 480 - 270 = 210; a 1920 x 1080 one gives 270 - 480, clamped
    // to 0.
    s.y = std::clamp(H / 4 - W / 4, 0, s.renderHeight - s.side);
    return s;
}

std::shared_ptr<Texture2D> PictureCapture::CentredSquare(Camera& camera, int W, int H) {
    const Square s = SquareFor(W, H);
    if (s.side <= 0) return nullptr;
    auto target = std::make_shared<RenderTexture>(s.renderWidth, s.renderHeight, 24);
    std::shared_ptr<RenderTexture> ownTarget = camera.targetTexture;
    camera.targetTexture = target;
    camera.Render();
    RenderTexture* previous = RenderTexture::active();
    RenderTexture::SetActive(target.get());
    auto picture = std::make_shared<Texture2D>(s.side, s.side);
    picture->ReadPixels({s.x, s.y, s.side, s.side}, 0, 0);
    picture->Apply();
    RenderTexture::SetActive(previous);
    camera.targetTexture = std::move(ownTarget);
    return picture;
}
