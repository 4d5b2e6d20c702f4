#pragma once
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

// Shared by an object and every reference to it; cleared when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

// Base of everything the scene owns (scene objects and components).
class EngineObject {
public:
    EngineObject() : _life(std::make_shared<LifeToken>()) {}
    virtual ~EngineObject() { _life->alive = false; }
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    const std::shared_ptr<LifeToken>& Life() const { return _life; }
    bool IsAlive() const { return _life->alive; }

protected:
    void MarkDead() { _life->alive = false; }

private:
    std::shared_ptr<LifeToken> _life;
};

// A weak reference to a scene object or component: reads as empty once its target is destroyed.
// Components keep other objects only through these, never through raw pointers across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : _ptr(p), _life(p ? LifeOf(p) : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : _ptr(o._ptr), _life(o._life) {}

    T* get() const { return (_life && _life->alive) ? _ptr : nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "Ref: the referenced object was destroyed or never set; test it before use");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    void reset() {
        _ptr = nullptr;
        _life.reset();
    }
    // Same target (both empty counts as the same).
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return get() == o.get();
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

private:
    template <class U>
    friend class Ref;
    template <class P>
    static std::shared_ptr<LifeToken> LifeOf(P* p) {
        return p->Life();
    }
    T* _ptr = nullptr;
    std::shared_ptr<LifeToken> _life;
};
