#pragma once
#include <cstdint>

#include "core/types/Vector2.h"

// The layer-interaction matrix, gravity and the auto-sync switch of one world: a service
// (Engine::Service<Physics2DSettings>()), so every Reset starts from the defaults.
struct Physics2DSettings {
    uint32_t masks[32];
    uint32_t version = 1;  // bumped by every change of the matrix
    Vector2 gravity{0.f, -9.81f};
    bool autoSync = true;
    // Off, every pair near a moving circle is tested in full each step (tests compare both ways).
    bool reuseClearance = true;

    Physics2DSettings() { ResetMatrix(); }
    void ResetMatrix() {
        for (auto& m : masks) m = 0xffffffffu;
        ++version;
    }
    bool Interact(int layerA, int layerB) const { return (masks[layerA] & (1u << layerB)) != 0; }
};
