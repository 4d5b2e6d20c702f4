/*
 * Draws a soft rounded sprite behind the graphic as a grid of nine patches, so the corners keep
 * their shape while edges and middle stretch to the rectangle.
 */
#include "platform/ui/SoftShadow.h"

#include <algorithm>

#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSprites.h"

void SoftShadow::DrawBehind(UiDrawContext& ctx, const Graphic& graphic) {
    if (color.a <= 0.f) return;
    auto sprite = UiSprites::SoftRoundedRect(radius, blur);
    Rect r = graphic.rectTransform()->rect();
    // The sprite's solid shape sits `blur` inside its edge: grow the quad by that much.
    float grow = blur + spread;
    // With the default blur, spread and offset, a rectangle 0..100 by 0..40 becomes -12..112 by
    // -18..46.
    float x0 = r.xMin() - grow + offset.x, x1 = r.xMax() + grow + offset.x;
    float y0 = r.yMin() - grow + offset.y, y1 = r.yMax() + grow + offset.y;
    const float tw = float(sprite->texture()->width()), th = float(sprite->texture()->height());
    Rect border = sprite->border();
    // Texture pixels per canvas unit: at 200 pixels per unit, k is 2 and a 60-pixel border covers
    // 30 units. The border's width and height hold its right and top sides.
    float k = sprite->pixelsPerUnit() / 100.f;
    float bl = border.x / k, bb = border.y / k, br = border.width / k, bt = border.height / k;
    float w = x1 - x0, h = y1 - y0;
    // Opposite borders too wide for the quad shrink in proportion: 30 + 30 in 40 become 20 + 20.
    // The texture coordinates stay, so whole corners are squeezed rather than cut.
    if (bl + br > w) {
        float f = w / (bl + br);
        bl *= f;
        br *= f;
    }
    if (bb + bt > h) {
        float f = h / (bb + bt);
        bb *= f;
        bt *= f;
    }
    float xs[4] = {x0, x0 + bl, x1 - br, x1};
    float ys[4] = {y0, y0 + bb, y1 - bt, y1};
    float us[4] = {0.f, border.x / tw, 1.f - border.width / tw, 1.f};
    float vs[4] = {0.f, border.y / th, 1.f - border.height / th, 1.f};
    Color c = color;
    // The shadow fades along with its graphic.
    c.a *= graphic.drawColor().a;
    UiMesh mesh;
    // Patches without width or height are skipped.
    for (int iy = 0; iy < 3; ++iy)
        for (int ix = 0; ix < 3; ++ix)
            if (xs[ix + 1] > xs[ix] && ys[iy + 1] > ys[iy])
                mesh.AddRect(xs[ix], ys[iy], xs[ix + 1], ys[iy + 1], us[ix], vs[iy], us[ix + 1], vs[iy + 1],
                             c);
    ctx.AddMesh(mesh, sprite->texture().get());
}
