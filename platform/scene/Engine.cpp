#include "platform/scene/Engine.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "platform/jobs/JobSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/Time.h"

namespace {

struct RoutineEntry {
    uint64_t id = 0;
    Component* host = nullptr;
    std::shared_ptr<LifeToken> life;
    Routine::Handle h;
    bool running = false;
    bool finished = false;
};

struct InvokeEntry {
    Component* host = nullptr;
    std::shared_ptr<LifeToken> life;
    std::string name;
    double due = 0.0;
    float rate = -1.f;
    bool cancelled = false;
};

struct TimedDestroy {
    double due;
    Ref<SceneObject> object;
    Ref<Component> component;
};

// The components one per-frame pass may call, in scene order (object, then component, in the
// order they were made: what a walk over the scene meets), so a pass skips the many that have
// nothing to do. A component joined during the walk is met at its place in that order.
// A member found switched off (disabled, or its object inactive) with its OnDisable done leaves
// the list, and comes back at its place when it is switched on again, which always runs its
// OnEnable first (Unpark): a walk then meets only what it may call, in the same order as before.
class PassList {
public:
    enum State : uint8_t { Out, In, Leaving, Parked };  // Leaving: taken out when the walk ends
    explicit PassList(int slot) : _slot(slot) {}
    void Add(Component* c) {
        State& st = StateOf(c);
        if (st == Leaving) {
            // Still at its place: the walk has passed it already.
            st = In;
            return;
        }
        st = In;
        auto at = std::upper_bound(
            _items.begin(), _items.end(), c,
            [](const Component* a, const Component* b) { return a->creationOrder() < b->creationOrder(); });
        const size_t pos = static_cast<size_t>(at - _items.begin());
        _items.insert(at, c);
        if (_walking && pos <= _cursor) ++_cursor;
    }
    // Back into the list if it left it switched off.
    void Unpark(Component* c) {
        if (State st = StateOf(c); st == Parked || st == Leaving) Add(c);
    }
    // Visits every member; those that `keep` no longer holds leave the list afterwards, and so do
    // those `park` finds switched off after their visit, until they are switched on again.
    template <class Visit, class Keep, class Park>
    void Walk(Visit&& visit, Keep&& keep, Park&& park) {
        bool drop = false;
        _walking = true;
        for (_cursor = 0; _cursor < _items.size(); ++_cursor) {
            Component* c = _items[_cursor];
            visit(c);
            if (!keep(c)) {
                drop = true;
            } else if (StateOf(c) == In && park(c)) {
                StateOf(c) = Leaving;
                drop = true;
            }
        }
        _walking = false;
        if (!drop) return;
        std::erase_if(_items, [&](Component* c) {
            State& st = StateOf(c);
            if (!keep(c)) {
                st = Out;
                return true;
            }
            if (st != Leaving) return false;
            st = Parked;
            return true;
        });
    }
    // Before dead components are freed.
    void DropDead() {
        std::erase_if(_items, [](const Component* c) { return !c->IsAlive(); });
    }

private:
    State& StateOf(Component* c) const { return reinterpret_cast<State&>(Engine::PassState(c, _slot)); }
    std::vector<Component*> _items;
    size_t _cursor = 0;
    bool _walking = false;
    int _slot;
};

struct ServiceSlot {
    const void* key;
    void* service;
    EngineService* hooks;  // null for a plain service without frame hooks
    void (*destroy)(void*);
};

// Everything one game session (a test, a benchmark run, the game between two resets) owns.
// Reset destroys it whole and starts a fresh one, so no member can be forgotten.
struct World {
    std::vector<std::unique_ptr<SceneObject>> objects;
    std::vector<Ref<SceneObject>> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;
    std::vector<TimedDestroy> timedDestroys;
    std::vector<std::unique_ptr<RoutineEntry>> routines;
    std::vector<InvokeEntry> invokes;
    std::vector<ServiceSlot> services;
    std::vector<Component*> pendingAwake;
    PassList starting{0};  // awoken and not started yet
    PassList updating{1};  // started, with an Update that may do something
    PassList lateUpdating{2};
    std::vector<Transform*> movedTransforms;   // see Transform::Watch
    std::vector<SceneObject*> lostComponents;  // live objects with components destroyed this frame
    FrameClock clock;
    uint64_t nextSerial = 0;
    int buildDepth = 0;
    uint64_t nextRoutineId = 1;
    FramePhase phase = FramePhase::Idle;
    bool pastEndOfFrame = false;
    bool needsCompaction = false;
    std::string pendingScene;
    std::string activeScene;
    bool quit = false;

    World() = default;
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    // Reset empties a world before dropping it; this covers the last one, still running when the
    // program ends: memory only (no game callbacks), objects before the services they may use.
    ~World();
};

void DestroyRoutine(RoutineEntry& e);

World::~World() {
    for (auto& e : routines) DestroyRoutine(*e);
    routines.clear();
    objects.clear();
    Engine::ForgetServices();
    // Newest first: a service may use the ones that existed when it was made.
    while (!services.empty()) {
        ServiceSlot slot = services.back();
        services.pop_back();
        slot.destroy(slot.service);
    }
}

uint64_t s_lastWorldSerial = 1;

std::unique_ptr<World>& CurrentWorld() {
    static std::unique_ptr<World> w = std::make_unique<World>();
    return w;
}

// The current world, read on every clock, lookup and queue access: a plain pointer instead of
// the guarded static's check each time.
World* gWorld = nullptr;

World& S() {
    if (!gWorld) [[unlikely]]
        gWorld = CurrentWorld().get();
    return *gWorld;
}

// Registries survive Reset: they are code, not world state.
std::map<std::string, Template, std::less<>>& Templates() {
    static std::map<std::string, Template, std::less<>> t;
    return t;
}
std::map<std::string, std::function<void()>, std::less<>>& Scenes() {
    static std::map<std::string, std::function<void()>, std::less<>> s;
    return s;
}
std::vector<std::function<void()>>& StartupHooks() {
    static std::vector<std::function<void()>> h;
    return h;
}
std::vector<std::function<void()>>& ResetHooks() {
    static std::vector<std::function<void()>> h;
    return h;
}

void DestroyRoutine(RoutineEntry& e) {
    if (e.h) {
        e.h.destroy();
        e.h = {};
    }
    e.finished = true;
}

// OnDisable for the whole subtree, then OnDestroy (parents first), then everything reads as dead.
void CollectSubtree(SceneObject* o, std::vector<SceneObject*>& out) {
    out.push_back(o);
    for (Transform* c : o->transform()->children()) CollectSubtree(c->gameObject(), out);
}

}  // namespace

FrameClock& Time::Clock() {
    return S().clock;
}

std::vector<Transform*>& Transform::MovedQueue() {
    return S().movedTransforms;
}

namespace routine_detail {
int CurrentFrame() {
    return Time::frameCount();
}
double GameTime() {
    return Time::time();
}
double RealTime() {
    return Time::unscaledTime();
}
bool PastEndOfFrame() {
    return S().pastEndOfFrame;
}
}  // namespace routine_detail

// ---------------------------------------------------------------------------------------------
// Destruction helpers.

void Engine::DisableForDestroy(Component* c) {
    Disable(c);
}

void Engine::Disable(Component* c) {
    if (!c->_enableCalled) return;
    c->_enableCalled = false;
    c->OnDisable();
}

uint8_t& Engine::PassState(Component* c, int pass) {
    return c->_pass[pass];
}

// Off until its next OnEnable: the passes may leave it out until then (PassList::Unpark).
bool Engine::SwitchedOff(const Component* c) {
    const SceneObject* o = c->gameObject();
    return !c->_enableCalled && c->IsAlive() && o->IsAlive() && (!c->enabled() || !o->activeInHierarchy());
}

uint64_t Engine::NextSerial() {
    return ++S().nextSerial;
}

void Engine::FinishForDestroy(Component* c) {
    StopRoutinesOf(c);
    CancelInvokes(c, nullptr);
    if (c->_awoken && !c->_destroyCalled) {
        c->_destroyCalled = true;
        c->OnDestroy();
    }
}

// ---------------------------------------------------------------------------------------------

FramePhase Engine::CurrentPhase() {
    return S().phase;
}

SceneObject* Engine::CreateObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<SceneObject>(std::move(name));
    SceneObject* raw = obj.get();
    raw->_serial = NextSerial();
    S().objects.push_back(std::move(obj));
    if (parent) raw->transform()->SetParent(parent, false);
    return raw;
}

bool Engine::IsBuilding() {
    return S().buildDepth > 0;
}
void Engine::QueueAwake(Component* c) {
    S().pendingAwake.push_back(c);
}

void Engine::AwakeAndEnable(Component* c) {
    if (!c->IsAlive() || !c->_object->activeInHierarchy()) return;
    if (!c->_awoken) {
        c->_awoken = true;
        S().starting.Add(c);
        c->Awake();
    }
    if (c->IsAlive() && c->_enabled && !c->_enableCalled && c->_object->activeInHierarchy()) {
        c->_enableCalled = true;
        auto& s = S();
        s.starting.Unpark(c);
        s.updating.Unpark(c);
        s.lateUpdating.Unpark(c);
        c->OnEnable();
    }
}

SceneObject* Engine::Instantiate(const Template& t, Transform* parent) {
    return Instantiate(t, Vector3::zero(), Quaternion::identity(), parent);
}

SceneObject* Engine::Instantiate(const Template& t, Vector3 position, Quaternion rotation,
                                 Transform* parent) {
    if (!t) {
        Log::Error("Instantiate: empty template");
        return nullptr;
    }
    auto& s = S();
    ++s.buildDepth;
    SceneObject* root = t(parent);
    --s.buildDepth;
    if (root) {
        if (position != Vector3::zero()) root->transform()->SetPosition(position);
        if (rotation != Quaternion::identity()) root->transform()->SetRotation(rotation);
    }
    if (s.buildDepth == 0) {
        // Wake the new tree in creation order; awake may itself build more objects.
        std::vector<Component*> pending;
        pending.swap(s.pendingAwake);
        for (Component* c : pending) AwakeAndEnable(c);
    }
    return root;
}

SceneObject* Engine::Instantiate(std::string_view templateName, Transform* parent) {
    const Template* t = GetTemplate(templateName);
    if (!t) {
        Log::Error("Instantiate: no template named " + std::string(templateName));
        return nullptr;
    }
    return Instantiate(*t, parent);
}

void Engine::Destroy(SceneObject* object, float delay) {
    if (!object || !object->IsAlive()) return;
    if (delay > 0.f) {
        S().timedDestroys.push_back({Time::time() + delay, Ref<SceneObject>(object), {}});
        return;
    }
    if (object->_destroyQueued) return;
    object->_destroyQueued = true;
    S().destroyQueue.emplace_back(object);
}

void Engine::Destroy(Component* component, float delay) {
    if (!component || !component->IsAlive()) return;
    if (delay > 0.f) {
        S().timedDestroys.push_back({Time::time() + delay, {}, Ref<Component>(component)});
        return;
    }
    S().componentDestroyQueue.emplace_back(component);
}

void Engine::DestroyNow(SceneObject* root) {
    if (!root || !root->IsAlive()) return;
    std::vector<SceneObject*> subtree;
    CollectSubtree(root, subtree);
    // Leave the hierarchy first so nothing below reads as active during the callbacks.
    for (SceneObject* o : subtree)
        for (size_t i = 0; i < o->components().size(); ++i) DisableForDestroy(o->components()[i].get());
    for (SceneObject* o : subtree)
        for (size_t i = 0; i < o->components().size(); ++i) FinishForDestroy(o->components()[i].get());
    // Unlink without refreshing: under an inactive parent the refresh would wake the dying tree.
    root->transform()->DetachFromParent();
    for (SceneObject* o : subtree) o->MarkDeadTree();
    S().needsCompaction = true;
}

void Engine::DestroyImmediate(SceneObject* object) {
    DestroyNow(object);
}

void Engine::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    object->transform()->root()->gameObject()->_persistent = true;
}

SceneObject* Engine::Find(std::string_view name) {
    for (auto& o : S().objects)
        if (o->IsAlive() && o->activeInHierarchy() && o->name == name) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Engine::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    for (auto& o : S().objects)
        if (o->IsAlive() && o->activeInHierarchy() && o->tag == tag) out.push_back(o.get());
    return out;
}

int Engine::ObjectCount() {
    int n = 0;
    for (auto& o : S().objects) n += o->IsAlive();
    return n;
}

const std::vector<std::unique_ptr<SceneObject>>& Engine::Objects() {
    return S().objects;
}

void Engine::RegisterTemplate(const std::string& name, Template t) {
    Templates()[name] = std::move(t);
}

const Template* Engine::GetTemplate(std::string_view name) {
    auto it = Templates().find(name);
    return it == Templates().end() ? nullptr : &it->second;
}

void Engine::RegisterScene(const std::string& name, std::function<void()> build) {
    Scenes()[name] = std::move(build);
}
bool Engine::HasScene(std::string_view name) {
    return Scenes().count(name) > 0;
}
void Engine::LoadScene(const std::string& name) {
    S().pendingScene = name;
}
const std::string& Engine::ActiveSceneName() {
    return S().activeScene;
}

void Engine::LoadSceneNow(const std::string& name) {
    auto it = Scenes().find(name);
    if (it == Scenes().end()) {
        Log::Error("LoadScene: no scene named " + name);
        return;
    }
    auto& s = S();
    // Copy the roots first: destruction callbacks may create objects.
    std::vector<SceneObject*> roots;
    for (auto& o : s.objects)
        if (o->IsAlive() && !o->transform()->parent() && !o->_persistent) roots.push_back(o.get());
    for (SceneObject* r : roots) DestroyNow(r);
    s.activeScene = name;
    auto build = it->second;  // the builder may register more scenes
    build();
}

void Engine::AddStartupHook(std::function<void()> hook) {
    StartupHooks().push_back(std::move(hook));
}
void Engine::RunStartupHooks() {
    auto hooks = StartupHooks();
    for (auto& h : hooks) h();
}

void Engine::Quit() {
    S().quit = true;
}
bool Engine::QuitRequested() {
    return S().quit;
}

void Engine::AddResetHook(std::function<void()> hook) {
    ResetHooks().push_back(std::move(hook));
}

void* Engine::FindServiceRaw(const void* key) {
    for (const ServiceSlot& slot : S().services)
        if (slot.key == key) return slot.service;
    return nullptr;
}
void Engine::AddService(const void* key, void* service, EngineService* hooks, void (*destroy)(void*)) {
    S().services.push_back({key, service, hooks, destroy});
}

// ---------------------------------------------------------------------------------------------
// Routines and delayed calls.

RoutineHandle Engine::StartRoutine(Component* host, Routine routine) {
    if (!routine.valid()) return {};
    if (!host || !host->IsAlive() || !host->gameObject()->activeInHierarchy()) {
        Log::Warning("StartCoroutine: the host object is inactive or destroyed; routine not started");
        return {};
    }
    auto& s = S();
    auto e = std::make_unique<RoutineEntry>();
    e->id = s.nextRoutineId++;
    e->host = host;
    e->life = host->Life();
    e->h = routine.Release();
    RoutineEntry* raw = e.get();
    s.routines.push_back(std::move(e));
    // Runs at once up to its first wait.
    raw->running = true;
    raw->h.resume();
    raw->running = false;
    RoutineHandle handle{raw->id};
    if (raw->finished || raw->h.done()) DestroyRoutine(*raw);
    return handle;
}

void Engine::StopRoutine(RoutineHandle handle) {
    if (!handle) return;
    for (auto& e : S().routines) {
        if (e->id != handle.id || e->finished) continue;
        if (e->running)
            e->finished = true;  // destroyed as soon as it suspends
        else
            DestroyRoutine(*e);
    }
}

void Engine::StopRoutinesOf(const Component* host) {
    for (auto& e : S().routines) {
        if (e->host != host || e->finished) continue;
        if (e->running)
            e->finished = true;
        else
            DestroyRoutine(*e);
    }
}

void Engine::ScheduleInvoke(Component* host, const std::string& name, float delay, float rate) {
    S().invokes.push_back(
        {host, host->Life(), name, Time::time() + (delay < 0.f ? 0.f : delay), rate, false});
}

void Engine::CancelInvokes(const Component* host, const std::string* name) {
    for (auto& i : S().invokes)
        if (i.host == host && (!name || i.name == *name)) i.cancelled = true;
}

bool Engine::HasInvoke(const Component* host, const std::string* name) {
    for (auto& i : S().invokes)
        if (!i.cancelled && i.host == host && (!name || i.name == *name)) return true;
    return false;
}

namespace {

// Steps and delays are floats: a wait exactly N steps long may sum to a hair under its due
// time, and must not slip a frame for it.
bool Reached(double now, double due) {
    return now + 1e-6 >= due;
}

bool Due(const Routine::promise_type& p, bool endOfFramePass) {
    int frame = Time::frameCount();
    switch (p.wait) {
        case Routine::Wait::EndOfFrame:
            return endOfFramePass && frame >= p.frame;
        case Routine::Wait::None:
            return !endOfFramePass;
        case Routine::Wait::Frames:
            return !endOfFramePass && frame >= p.frame;
        case Routine::Wait::Seconds:
            return !endOfFramePass && frame >= p.frame && Reached(Time::time(), p.until);
        case Routine::Wait::SecondsRealtime:
            return !endOfFramePass && frame >= p.frame && Reached(Time::unscaledTime(), p.until);
        case Routine::Wait::Until:
            return !endOfFramePass && frame >= p.frame && p.predicate && p.predicate();
    }
    return false;
}

void RunRoutines(bool endOfFramePass) {
    auto& s = S();
    size_t n = s.routines.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry* e = s.routines[i].get();
        if (e->finished) continue;
        if (!e->life->alive || !e->host->gameObject()->activeInHierarchy()) {
            DestroyRoutine(*e);
            continue;
        }
        if (!Due(e->h.promise(), endOfFramePass)) continue;
        e->h.promise().wait = Routine::Wait::None;
        e->running = true;
        e->h.resume();
        e->running = false;
        if (e->finished || e->h.done()) DestroyRoutine(*e);
    }
    std::erase_if(s.routines, [](const std::unique_ptr<RoutineEntry>& e) { return e->finished; });
}

void RunInvokes() {
    auto& s = S();
    size_t n = s.invokes.size();
    for (size_t i = 0; i < n; ++i) {
        if (s.invokes[i].cancelled || !s.invokes[i].life->alive || !Reached(Time::time(), s.invokes[i].due))
            continue;
        // Copy out: the call may schedule more invokes and reallocate the list.
        Component* host = s.invokes[i].host;
        std::string name = s.invokes[i].name;
        if (s.invokes[i].rate > 0.f)
            s.invokes[i].due += s.invokes[i].rate;
        else
            s.invokes[i].cancelled = true;
        host->SendMessage(name);
    }
    std::erase_if(s.invokes, [](const InvokeEntry& e) { return e.cancelled || !e.life->alive; });
}

// Whether a pass calls the component now: alive and enabled on a live, active object.
bool Callable(const Component* c) {
    const SceneObject* o = c->gameObject();
    return c->IsAlive() && c->enabled() && o->IsAlive() && o->activeInHierarchy();
}

// Services made during a hook join the frame at once; an index walk keeps that safe.
template <class F>
void ForEachHook(F&& f) {
    auto& services = S().services;
    for (size_t i = 0; i < services.size(); ++i)
        if (EngineService* h = services[i].hooks) f(h);
}

void Compact() {
    auto& s = S();
    if (!s.needsCompaction) return;
    s.needsCompaction = false;
    s.starting.DropDead();
    s.updating.DropDead();
    s.lateUpdating.DropDead();
    std::erase_if(s.movedTransforms, [](const Transform* t) { return !t->gameObject()->IsAlive(); });
    // Objects that died go whole below; only the living ones that lost a component need a purge.
    for (SceneObject* o : s.lostComponents)
        if (o->IsAlive()) o->PurgeDeadComponents();
    s.lostComponents.clear();
    // Objects die as whole subtrees, so erasing them together leaves no dangling parent links.
    std::vector<std::unique_ptr<SceneObject>> dead;
    auto it = std::stable_partition(s.objects.begin(), s.objects.end(),
                                    [](const std::unique_ptr<SceneObject>& o) { return o->IsAlive(); });
    std::move(it, s.objects.end(), std::back_inserter(dead));
    s.objects.erase(it, s.objects.end());
    dead.clear();
}

}  // namespace

void Engine::Step(float dt) {
    auto& s = S();
    s.clock.Advance(dt);
    s.pastEndOfFrame = false;
    const int frame = Time::frameCount();
    // Jobs scheduled by the game's updates start together when drawing begins.
    JobSystem::HoldWakes();

    // 1. Start, for components that existed before this frame.
    s.phase = FramePhase::Start;
    s.starting.Walk(
        [&](Component* c) {
            if (c->_started || !Callable(c) || c->_createdFrame >= frame) return;
            c->_started = true;
            s.updating.Add(c);
            s.lateUpdating.Add(c);
            c->Start();
        },
        [](const Component* c) { return c->IsAlive() && !c->_started; }, Engine::SwitchedOff);

    // 2. Input: pointer events for the UI, so every Update below sees this frame's joystick.
    s.phase = FramePhase::Input;
    ForEachHook([](EngineService* h) { h->InputStep(); });

    // 3. Physics, then its buffered trigger events (the service delivers them).
    s.phase = FramePhase::Physics;
    ForEachHook([](EngineService* h) { h->PhysicsStep(Time::deltaTime()); });

    // 4. Update.
    s.phase = FramePhase::Update;
    ForEachHook([](EngineService* h) { h->NetworkStep(); });
    s.updating.Walk(
        [](Component* c) {
            if (Callable(c)) c->Update();
        },
        [](const Component* c) { return c->IsAlive() && !c->_noUpdate; }, Engine::SwitchedOff);

    // 5. Delayed calls and timed routines that are due.
    s.phase = FramePhase::Routines;
    RunInvokes();
    RunRoutines(false);

    // 6. Late update.
    s.phase = FramePhase::LateUpdate;
    s.lateUpdating.Walk(
        [](Component* c) {
            if (Callable(c)) c->LateUpdate();
        },
        [](const Component* c) { return c->IsAlive() && !c->_noLateUpdate; }, Engine::SwitchedOff);

    // 7. Tweens. 8. Render.
    s.phase = FramePhase::Tweens;
    ForEachHook([](EngineService* h) { h->TweenStep(); });
    JobSystem::ReleaseWakes();
    s.phase = FramePhase::Render;
    ForEachHook([](EngineService* h) { h->RenderStep(); });

    // 9. End-of-frame waits.
    s.phase = FramePhase::EndOfFrame;
    s.pastEndOfFrame = true;
    RunRoutines(true);
    ForEachHook([](EngineService* h) { h->EndOfFrameStep(); });

    // 10. Destruction.
    s.phase = FramePhase::Destroy;
    for (auto& t : s.timedDestroys) {
        if (!Reached(Time::time(), t.due)) continue;
        if (t.object) Destroy(t.object.get());
        if (t.component) Destroy(t.component.get());
        t.due = -1.0;
    }
    std::erase_if(s.timedDestroys, [](const TimedDestroy& t) { return t.due < 0.0; });
    // Destruction callbacks may queue more; keep going until the queues are empty.
    while (!s.destroyQueue.empty() || !s.componentDestroyQueue.empty()) {
        auto comps = std::move(s.componentDestroyQueue);
        s.componentDestroyQueue.clear();
        for (auto& c : comps) {
            Component* raw = c.get();
            if (!raw) continue;
            DisableForDestroy(raw);
            FinishForDestroy(raw);
            raw->MarkDeadComponent();
            if (SceneObject* o = raw->gameObject()) {
                o->transform()->TreeChanged();
                s.lostComponents.push_back(o);
            }
            s.needsCompaction = true;
        }
        auto objs = std::move(s.destroyQueue);
        s.destroyQueue.clear();
        for (auto& o : objs) DestroyNow(o.get());
    }
    Compact();
    if (!s.pendingScene.empty()) {
        std::string next = std::move(s.pendingScene);
        s.pendingScene.clear();
        LoadSceneNow(next);
        Compact();
    }
    s.phase = FramePhase::Idle;
}

void Engine::Reset() {
    auto& s = S();
    // Teardown callbacks may create objects; those get their callbacks too (a few rounds at most).
    for (int round = 0; round < 8; ++round) {
        std::vector<SceneObject*> roots;
        for (auto& o : s.objects)
            if (o->IsAlive() && !o->transform()->parent()) roots.push_back(o.get());
        if (roots.empty()) break;
        for (SceneObject* r : roots) DestroyNow(r);
    }
    for (auto& e : s.routines) DestroyRoutine(*e);
    s.routines.clear();
    s.invokes.clear();
    s.timedDestroys.clear();
    s.destroyQueue.clear();
    s.componentDestroyQueue.clear();
    s.pendingAwake.clear();
    s.buildDepth = 0;
    s.needsCompaction = true;
    Compact();
    s.objects.clear();
    s.movedTransforms.clear();
    JobSystem::WaitIdle();
    ForgetServices();
    // Newest first: a service may use the ones that existed when it was made.
    while (!s.services.empty()) {
        ServiceSlot slot = s.services.back();
        s.services.pop_back();
        slot.destroy(slot.service);
    }
    // The fresh world is current before the old one goes, as the old one's teardown expects.
    auto fresh = std::make_unique<World>();
    gWorld = fresh.get();
    CurrentWorld() = std::move(fresh);
    _worldSerial = ++s_lastWorldSerial;
    auto hooks = ResetHooks();
    for (auto& h : hooks) h();
}
