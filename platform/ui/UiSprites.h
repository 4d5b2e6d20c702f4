#pragma once
#include <memory>

#include "core/types/Color.h"
#include "platform/render/Sprite.h"

// Sprites the UI generates instead of loading: smooth anti-aliased shapes, white so that an
// image's colour tints them. Drawn at twice the canvas resolution so edges stay clean on phones.
// Each is made once and shared.
class UiSprites {
public:
    // Nine-slice rounded rectangle whose corners have `radius` canvas units.
    static std::shared_ptr<Sprite> RoundedRect(float radius);
    // Nine-slice blurred rounded rectangle for drop shadows: the solid shape sits `blur` canvas
    // units inside the sprite's edge and fades out over `blur` on both sides of its outline.
    static std::shared_ptr<Sprite> SoftRoundedRect(float radius, float blur);
    static std::shared_ptr<Sprite> Circle();
    // A circle outline; thickness as a fraction of the radius.
    static std::shared_ptr<Sprite> Ring(float thickness = 0.12f);
    static std::shared_ptr<Sprite> Checkmark();
    // A small triangle pointing down (drop-downs).
    static std::shared_ptr<Sprite> Arrow();
    // A 1 x 1 sprite of one colour.
    static std::shared_ptr<Sprite> Solid(Color color);
};
