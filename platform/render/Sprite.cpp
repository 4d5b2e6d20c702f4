/*
 * Builds sprites from a texture and a pixel rect, and derives their texture coordinates and
 * world-unit bounds. Both Create forms return null when there is no texture. A sprite made by them
 * therefore has one, which uvRect needs for its divisions.
 */
#include "platform/render/Sprite.h"

#include "platform/log/Log.h"

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, Rect border) {
    if (!texture) {
        Log::Warning("Sprite.Create: no texture");
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->_texture = std::move(texture);
    s->_rect = rect;
    s->_pivot = pivot;
    s->_pixelsPerUnit = pixelsPerUnit > 0.f ? pixelsPerUnit : 100.f;
    s->_border = border;
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    // Goes through the full form for its warning and null result.
    if (!texture) return Create(nullptr, {});
    // The size has to be read before the texture is moved into the call below.
    Rect r{0.f, 0.f, float(texture->width()), float(texture->height())};
    return Create(std::move(texture), r);
}

Rect Sprite::uvRect() const {
    float w = float(_texture->width()), h = float(_texture->height());
    return {_rect.x / w, _rect.y / h, _rect.width / w, _rect.height / h};
}

Bounds Sprite::bounds() const {
    Vector2 s = size();
    // The pivot is the local origin: a 2 x 4 sprite with pivot (0.5, 0) has its centre at (0, 2).
    Vector3 center{(0.5f - _pivot.x) * s.x, (0.5f - _pivot.y) * s.y, 0.f};
    return Bounds(center, Vector3{s.x, s.y, 0.f});
}
