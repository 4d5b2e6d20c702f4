#pragma once
#include <vector>

#include "platform/scene/Scene.h"

// Pool of scene objects made from one template. An object is free while it is inactive; users
// free it by deactivating it. The pool owns its objects (they are its children) and never
// destroys them.
class ObjectPool : public Component {
public:
    Template m_prefab;
    int m_poolSize = 24;
    int reallocationSize = 24;
    std::vector<Ref<SceneObject>> m_pool;
    int m_index = -1;

    void Awake() override { Reallocate(); }

    // Hands out a free object, already active; grows the pool when none is free.
    SceneObject* GetNext();
    void ResetAll();
    void Reallocate();
};
