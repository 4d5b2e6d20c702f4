#pragma once
#include "platform/scene/Scene.h"

class Graphic;

// Keeps a graphic's alpha in step with another's: an icon drawn on a faded disc appears and
// disappears with it. Alpha = target alpha x factor, at most 1.
class UIAlphaFollow : public Component {
public:
    Ref<Graphic> target;
    float factor = 1.f;

    void LateUpdate() override;
};
