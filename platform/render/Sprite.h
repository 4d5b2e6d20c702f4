#pragma once
#include <memory>

#include "core/types/Bounds.h"
#include "core/types/Vector2.h"
#include "platform/render/Rect.h"
#include "platform/render/Texture.h"

// Part of a texture shown as a picture: in the world by a SpriteRenderer, on the UI by an image.
class Sprite {
public:
    // rect: pixels of the texture, from its bottom-left corner; pivot: 0..1 within the rect;
    // border: left, bottom, right, top in pixels (for nine-slice UI images).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.f,
                                          Rect border = {});
    // The whole texture, pivot at its centre.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    Rect rect() const { return _rect; }
    Vector2 pivot() const { return _pivot; }  // normalised
    float pixelsPerUnit() const { return _pixelsPerUnit; }
    // x = left, y = bottom, width = right, height = top, in pixels.
    Rect border() const { return _border; }
    // The rect in texture coordinates (0..1, v from the bottom).
    Rect uvRect() const;
    // Size and extent in world units around the pivot.
    Vector2 size() const { return {_rect.width / _pixelsPerUnit, _rect.height / _pixelsPerUnit}; }
    Bounds bounds() const;

private:
    std::shared_ptr<Texture> _texture;
    Rect _rect;
    Vector2 _pivot{0.5f, 0.5f};
    float _pixelsPerUnit = 100.f;
    Rect _border;
};
