#pragma once
#include "core/types/Color.h"
#include "core/types/Vector2.h"
#include "platform/ui/BaseMeshEffect.h"

// A blurred rounded shadow under the graphic's rectangle (panels, buttons), moving with it.
class SoftShadow : public BaseMeshEffect {
public:
    Color color{0.08f, 0.10f, 0.22f, 0.28f};
    Vector2 offset{0.f, -6.f};  // canvas units
    float blur = 12.f;          // fade width, canvas units
    float radius = 18.f;        // corner radius of the shadow's shape
    float spread = 0.f;         // grows the shape beyond the rectangle

    void DrawBehind(UiDrawContext& ctx, const Graphic& graphic) override;
};
