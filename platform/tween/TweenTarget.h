#pragma once
#include <memory>

#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

// What a tween animates, if anything: a scene object, a component or a transform. A tween whose
// target has been destroyed ends quietly. The address doubles as the key for killing by target.
struct TweenTarget {
    TweenTarget() = default;
    TweenTarget(std::nullptr_t) {}
    TweenTarget(const EngineObject* object) : key(object), life(object ? object->Life() : nullptr) {}
    TweenTarget(const Transform* t) : key(t), life(t ? t->Life() : nullptr) {}
    // An empty reference means the target is already gone: the tween dies at its first step.
    template <class T>
    TweenTarget(const Ref<T>& ref) {
        if (T* p = ref.get()) {
            key = p;
            life = p->Life();
        } else {
            life = std::make_shared<LifeToken>();
            life->alive = false;
        }
    }

    bool IsSet() const { return life != nullptr; }
    bool IsGone() const { return life && !life->alive; }

    const void* key = nullptr;
    std::shared_ptr<LifeToken> life;
};
