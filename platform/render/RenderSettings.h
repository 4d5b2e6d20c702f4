#pragma once
#include "core/types/Color.h"
#include "core/types/Vector3.h"

// Scene-wide lighting of Lit/Flat materials.
class RenderSettings {
public:
    // Light every face gets, whatever its direction.
    static Color ambientLight() { return _ambient; }
    static void SetAmbientLight(Color c) { _ambient = c; }
    // Used when no Light is active, so models never go black: a soft light from the upper left.
    static Vector3 defaultLightDirection() { return {0.35f, -0.55f, 0.76f}; }
    static Color defaultLightColor() { return {0.62f, 0.62f, 0.62f, 1.f}; }

private:
    static inline Color _ambient{0.48f, 0.48f, 0.52f, 1.f};
};
