#pragma once
#include "core/types/Color.h"
#include "platform/scene/Scene.h"

class Renderer;

// The pool of light the worn skin stands in on the home screen: a soft glow in the home spot's
// colour with a small dark contact shadow at its heart. It shares the skin container's frame,
// so it sits where the model's lowest point is, whatever the model's height.
class PlayerHighLight : public Component {
public:
    Ref<Transform> Pool;  // glow and shadow; its local z is the model's base
    Ref<Renderer> Glow;

    // Under the lowest point of `model`, measured in `container`'s frame (the frame this object
    // shares); back to the origin when there is no model.
    void SitUnder(Transform* container, Transform* model);
    // The glow takes `c`, keeping its own softness.
    void SetColor(Color c);
    Color color() const;
};
