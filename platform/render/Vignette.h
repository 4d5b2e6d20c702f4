#pragma once
#include "core/types/Color.h"
#include "platform/scene/Component.h"

// Darkens the corners of the camera on the same object (post effect, drawn after its renderers
// and before its UI). Switched with SetEnabled, like any component.
class Vignette : public Component {
public:
    Color color = Color::black();
    float intensity = 0.35f;   // alpha reached in the corners
    float smoothness = 0.45f;  // how far in from the edges the shade starts (0..1)
    float roundness = 1.f;     // 1: round on any aspect; 0: follows the screen's shape
};
