#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/types/Quaternion.h"
#include "core/types/Vector3.h"
#include "platform/scene/SceneObject.h"

// The steps of one frame, in the order the engine runs them. The backend fills the input state
// before the frame (Platform::PumpEvents; tests feed it directly).
enum class FramePhase {
    Idle,
    Start,
    Input,  // the UI turns this frame's pointers into events (and so steers the joystick)
    Physics,
    Update,
    Routines,
    LateUpdate,
    Tweens,
    Render,
    EndOfFrame,
    Destroy
};

// A per-world subsystem (physics world, tween runner, renderer...) that hooks into the frame.
// Any default-constructible type can be a service (Engine::Service<T>()); deriving from this
// one adds the frame hooks. Each hook has its own phase, so which service was made first
// decides only the order within a phase.
class EngineService {
public:
    virtual ~EngineService() = default;
    virtual void InputStep() {}
    virtual void PhysicsStep(float /*dt*/) {}
    // Network messages, delivered at the start of the update step.
    virtual void NetworkStep() {}
    virtual void TweenStep() {}
    virtual void RenderStep() {}
    virtual void EndOfFrameStep() {}
};

namespace engine_detail {
// One address per service type: cheaper to compare than type_info, and no state.
template <class S>
inline constexpr char serviceKey = 0;
// Where Engine::FindService last found S, and in which world.
struct ServiceSeen {
    void* service = nullptr;
    uint64_t world = 0;
};
template <class S>
inline ServiceSeen serviceSeen;
}  // namespace engine_detail

// A template builds a fresh object tree and sets its editor values; Instantiate then wakes it up.
using Template = std::function<SceneObject*(Transform* parent)>;

class Engine {
public:
    // Tears down the world: every object, routine, delayed call and service (newest first),
    // then starts a fresh one with the clock at zero, and runs the reset hooks.
    // Registered templates, scenes, start-up and reset hooks stay: they are code, not state.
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

    // Code that runs at the end of every Reset, for state kept outside the world.
    static void AddResetHook(std::function<void()> hook);

    static void Quit();
    static bool QuitRequested();

    // The world's one instance of S, made on first use; Reset destroys it. Game code keeps its
    // per-match caches here (any default-constructible type) instead of in statics.
    template <class S>
    static S& Service() {
        if (S* s = FindService<S>()) return *s;
        S* made = new S();
        EngineService* hooks = nullptr;
        if constexpr (std::is_base_of_v<EngineService, S>) hooks = made;
        AddService(ServiceKey<S>(), made, hooks, [](void* p) { delete static_cast<S*>(p); });
        return *made;
    }
    // Null while nothing has asked for it in this world.
    template <class S>
    static S* FindService() {
        // Game code asks for its services many times a frame: each type remembers where its
        // service was found, for as long as that world lives.
        auto& seen = engine_detail::serviceSeen<S>;
        if (seen.world == _worldSerial) return static_cast<S*>(seen.service);
        void* s = FindServiceRaw(ServiceKey<S>());
        if (s && _worldSerial != kForgetting) seen = {s, _worldSerial};
        return static_cast<S*>(s);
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
    // OnDisable, when OnEnable ran.
    static void Disable(Component* c);
    static uint64_t NextSerial();
    // Where a component stands in one of the frame's pass lists (start, update, late update).
    static uint8_t& PassState(Component* c, int pass);
    // Services are about to go: FindService looks them up afresh until the next world.
    static void ForgetServices() { _worldSerial = kForgetting; }

private:
    static bool SwitchedOff(const Component* c);
    static void DisableForDestroy(Component* c);
    static void FinishForDestroy(Component* c);
    static void DestroyNow(SceneObject* root);
    template <class S>
    static const void* ServiceKey() {
        return &engine_detail::serviceKey<S>;
    }
    static void* FindServiceRaw(const void* key);
    // Names the current world for the services' memo; kForgetting while services are being
    // torn down, when nothing may be remembered (memos start at world 0, never current).
    static constexpr uint64_t kForgetting = ~uint64_t{0};
    static inline uint64_t _worldSerial = 1;
    static void AddService(const void* key, void* service, EngineService* hooks, void (*destroy)(void*));
};
