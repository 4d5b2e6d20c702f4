#pragma once
#include "platform/scene/Scene.h"

// Applies the active feature variants below its object as soon as it is created, so that
// GameManager's start step sees their switches. Create it after GameManager and UIManager.
class FeatureManager : public Component {
public:
    static inline Ref<FeatureManager> instance;

    bool debugMode = false;  // not read by the game

    void Awake() override;
    void OnDestroy() override;

    // Applies every active variant below this object, depth first. It can only switch things on.
    void Reset();
};
