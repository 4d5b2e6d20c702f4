#pragma once
#include "platform/ui/Shadow.h"

// Four shadow copies around the graphic: an outline of effectDistance thickness.
class Outline : public Shadow {
protected:
    void Offsets(std::vector<Vector2>& offsets, float& alphaEach) const override;
};
