#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "core/types/Quaternion.h"
#include "core/types/Vector3.h"
#include "platform/scene/SceneObject.h"

// The steps of one frame, in the order the engine runs them.
enum class FramePhase { Idle, Start, Physics, Update, Routines, LateUpdate, Tweens, Render, EndOfFrame, Destroy };

// A per-engine subsystem (physics world, tween runner, renderer...) that hooks into the frame.
// Created on first use through Engine::Service<T>() and dropped by Engine::Reset().
class EngineService {
public:
    virtual ~EngineService() = default;
    virtual void PhysicsStep(float /*dt*/) {}
    virtual void TweenStep() {}
    virtual void RenderStep() {}
    virtual void EndOfFrameStep() {}
};

// A template builds a fresh object tree and sets its editor values; Instantiate then wakes it up.
using Template = std::function<SceneObject*(Transform* parent)>;

class Engine {
public:
    // Tears down every object, routine, delayed call and service, and rewinds the clock.
    // Registered templates, scenes and start-up hooks stay.
    static void Reset();
    // Runs one whole frame with the given time step (seconds, unscaled).
    static void Step(float dt);
    static void StepFrames(int frames, float dt) {
        for (int i = 0; i < frames; ++i) Step(dt);
    }
    static FramePhase CurrentPhase();

    // Objects.
    static SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    static SceneObject* Instantiate(const Template& t, Transform* parent = nullptr);
    static SceneObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation,
                                    Transform* parent = nullptr);
    // By registered name; logs an error and returns null for an unknown name.
    static SceneObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);
    // Queues destruction for the end of the frame (or after `delay` seconds of game time).
    static void Destroy(SceneObject* object, float delay = 0.f);
    static void Destroy(Component* component, float delay = 0.f);
    // Runs the destruction callbacks now; memory goes at the end of the frame.
    static void DestroyImmediate(SceneObject* object);
    static void DontDestroyOnLoad(SceneObject* object);

    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (auto& o : Objects()) {
            if (!o->IsAlive() || (!includeInactive && !o->activeInHierarchy())) continue;
            for (auto& c : o->components())
                if (c->IsAlive())
                    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        for (auto& o : Objects()) {
            if (!o->IsAlive() || (!includeInactive && !o->activeInHierarchy())) continue;
            if (auto* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    // First active object with that name.
    static SceneObject* Find(std::string_view name);
    static std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag);
    static int ObjectCount();  // live objects
    static const std::vector<std::unique_ptr<SceneObject>>& Objects();

    // Templates by name (authored in scenes/).
    static void RegisterTemplate(const std::string& name, Template t);
    static const Template* GetTemplate(std::string_view name);

    // Scenes by name. LoadScene switches at the end of the frame; objects marked with
    // DontDestroyOnLoad survive.
    static void RegisterScene(const std::string& name, std::function<void()> build);
    static bool HasScene(std::string_view name);
    static void LoadScene(const std::string& name);
    static void LoadSceneNow(const std::string& name);
    static const std::string& ActiveSceneName();

    // Code that runs once when the game boots, before any scene is loaded.
    static void AddStartupHook(std::function<void()> hook);
    static void RunStartupHooks();

    static void Quit();
    static bool QuitRequested();

    template <class S>
    static S& Service() {
        if (auto* s = FindServiceRaw(typeid(S))) return *static_cast<S*>(s);
        auto owned = std::make_unique<S>();
        S& ref = *owned;
        AddService(typeid(S), std::move(owned));
        return ref;
    }
    template <class S>
    static S* FindService() {
        return static_cast<S*>(FindServiceRaw(typeid(S)));
    }

    // Used by Component; not for game code.
    static RoutineHandle StartRoutine(Component* host, Routine routine);
    static void StopRoutine(RoutineHandle handle);
    static void StopRoutinesOf(const Component* host);
    static void ScheduleInvoke(Component* host, const std::string& name, float delay, float rate);
    static void CancelInvokes(const Component* host, const std::string* name);
    static bool HasInvoke(const Component* host, const std::string* name);
    static bool IsBuilding();
    static void QueueAwake(Component* c);
    static void AwakeAndEnable(Component* c);

private:
    static void DisableForDestroy(Component* c);
    static void FinishForDestroy(Component* c);
    static void DestroyNow(SceneObject* root);
    static EngineService* FindServiceRaw(std::type_index t);
    static void AddService(std::type_index t, std::unique_ptr<EngineService> s);
};
