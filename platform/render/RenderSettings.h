#pragma once
#include "core/types/Color.h"
#include "core/types/Vector3.h"
#include "platform/scene/Engine.h"

// Scene-wide lighting of Lit/Flat materials, kept by the world (Reset restores the defaults).
class RenderSettings {
public:
    // Light every face gets, whatever its direction.
    static Color ambientLight() { return Engine::Service<Values>().ambient; }
    static void SetAmbientLight(Color c) { Engine::Service<Values>().ambient = c; }
    // Used when no Light is active, so models never go black: a soft light from the upper left.
    static Vector3 defaultLightDirection() { return {0.35f, -0.55f, 0.76f}; }
    static Color defaultLightColor() { return {0.62f, 0.62f, 0.62f, 1.f}; }

private:
    struct Values {
        Color ambient{0.48f, 0.48f, 0.52f, 1.f};
    };
};
