#pragma once
#include "core/types/Color.h"
#include "platform/scene/Component.h"

enum class LightType { Directional, Point, Spot };

// Lights the Lit/Flat materials (3D models); its colour tints what it lights. Directional and
// spot lights shine along the object's forward axis.
class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.f;
    float range = 10.f;      // point and spot: where the light has faded out
    float spotAngle = 30.f;  // spot: full cone angle in degrees
    int cullingMask = ~0;    // layers it lights

protected:
    void OnJoinWorld() override;
    void OnLeaveWorld() override;
};
