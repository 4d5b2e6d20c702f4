#pragma once
#include "core/ObjectPool.h"
#include "platform/scene/Scene.h"

class ParticleSystem;

// The pools of objects a match creates by the hundred: trail pieces, trail masks, death effects.
class PoolManager : public Component {
public:
    static inline Ref<PoolManager> instance;

    Ref<ObjectPool> TrailPool;
    Ref<ObjectPool> TrailMaskPool;
    Ref<ObjectPool> DestroyFXPool;

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance.get() == this) instance.reset();
    }

    SceneObject* GetTrail() { return TrailPool ? TrailPool->GetNext() : nullptr; }
    SceneObject* GetTrailMask() { return TrailMaskPool ? TrailMaskPool->GetNext() : nullptr; }
    // The particle system of a free death effect, already active.
    ParticleSystem* GetDestroyFX();
};
