#pragma once
#include <memory>

#include "core/types/Color.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

// Draws a sprite in the world, facing the camera's way along the object's x-y plane, at the
// sprite's size (pixels / pixels per unit) times the object's scale.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();

    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    Bounds bounds() const override;
    bool HasContent() const override { return sprite && sprite->texture() && color.a > 0.f; }
    void Draw(DrawContext& context) override;
};
