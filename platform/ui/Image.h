#pragma once
#include <memory>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

// A sprite (or a plain colour without one) stretched over the element's rectangle.
// - Sliced: a sprite with borders keeps its corners unstretched (rounded buttons).
// - Filled: only fillAmount of the picture shows, growing from fillOrigin horizontally,
//   vertically or round the centre. Horizontal and vertical fills of a bordered sprite keep
//   its corners, so a rounded bar stays rounded while it fills.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values for each method.
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };
    enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
    enum class Origin180 { Bottom, Left, Top, Right };
    enum class Origin360 { Bottom, Right, Top, Left };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    bool fillClockwise = true;
    int fillOrigin = 0;
    // Scales the sprite's borders: 2 draws them half as wide.
    float pixelsPerUnitMultiplier = 1.f;

    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);  // clamped to 0..1

    // Sizes the rectangle to the sprite's pixels (in canvas units).
    void SetNativeSize();

    const Texture* mainTexture() const override { return sprite ? sprite->texture().get() : nullptr; }
    void PopulateMesh(UiMesh& mesh) override;

private:
    float _fillAmount = 1.f;
};
