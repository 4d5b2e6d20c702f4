#pragma once
#include "platform/scene/Scene.h"

// Host for timed routines that belong to no game component (the path-finding graph updates).
class CoroutineRunner : public Component {
public:
    static CoroutineRunner* Instance();
    void OnDestroy() override;

private:
    static inline Ref<CoroutineRunner> _instance;
};
