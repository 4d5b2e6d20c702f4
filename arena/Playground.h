#pragma once
#include "platform/scene/Scene.h"

// The board: outline, shadow, rim collider and path grid.
class Playground : public Component {
public:
    static inline Ref<Playground> Instance;
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance.get() == this) Instance.reset();
    }
    // Rebuilds the board for the current map (or the round board).
    void GenerateNewLevel() {}
};
