#pragma once
#include "core/types/Color.h"
#include "core/types/Vector2.h"
#include "platform/ui/BaseMeshEffect.h"

// A copy of the graphic drawn behind it, offset by effectDistance (canvas units) in
// effectColor. With softness above 0 the copy is spread over a ring of that radius, which
// reads as a soft drop shadow.
class Shadow : public BaseMeshEffect {
public:
    Color effectColor{0.f, 0.f, 0.f, 0.5f};
    Vector2 effectDistance{1.f, -1.f};
    bool useGraphicAlpha = true;
    float softness = 0.f;

    void ModifyMesh(UiMesh& mesh) override;
    void ModifyText(std::vector<UiTextLine>& lines) override;

protected:
    // Offsets at which copies are drawn and the alpha of each copy.
    virtual void Offsets(std::vector<Vector2>& offsets, float& alphaEach) const;
};
