#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/physics2d/AabbTree.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/Physics2DSettings.h"
#include "platform/physics2d/RaycastHit2D.h"
#include "platform/scene/Engine.h"

class Collider2D;
struct ColliderRecord;
class Rigidbody2D;
class Shape2D;

// The 2D physics of one engine: live colliders in a broad phase, bodies to integrate, and the
// trigger contacts between them. The physics step moves the bodies, re-tests only the pairs
// around colliders that moved or changed (a moving circle is swept over the step, so a thin
// trail crossed in one frame still counts), then delivers the buffered trigger exits and enters
// to the objects of both colliders (and to the object of a body on a parent). A pair raises
// contacts when at least one of them is a trigger, at least one has a Rigidbody2D, they are not
// parts of one body, and the layer matrix lets their layers interact.
// Colliders leaving the world (disabled, deactivated, destroyed) end their contacts: the exits
// are delivered with the next step's events, or at once when the collider is destroyed, while
// it still exists. Reach it through Engine::Service<Physics2DWorld>(); Physics2D wraps the queries.
class Physics2DWorld : public EngineService {
public:
    Physics2DWorld();
    ~Physics2DWorld() override;
    Physics2DWorld(const Physics2DWorld&) = delete;
    Physics2DWorld& operator=(const Physics2DWorld&) = delete;

    void PhysicsStep(float dt) override;

    // Queries (see Physics2D).
    std::vector<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                      int maxHits);
    void RaycastFan(Vector2 origin, std::span<const Physics2D::FanRay> rays,
                    std::span<std::vector<RaycastHit2D>> hits);
    std::vector<Collider2D*> OverlapCircle(Vector2 center, float radius, int layerMask, bool firstOnly);
    std::vector<Collider2D*> OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask,
                                        bool firstOnly);
    std::vector<Collider2D*> OverlapPoint(Vector2 point, int layerMask, bool firstOnly);
    // Picks up transforms and bodies changed since the last look: only the colliders whose
    // transforms moved (see Transform::Watch) and those a body change may concern.
    void SyncTransforms();

    int colliderCount() const { return static_cast<int>(_colliders.size()); }
    int bodyCount() const { return static_cast<int>(_bodies.size()); }
    int contactCount() const;
    const AabbTree& broadPhase() const { return _tree; }
    bool autoSync() const { return _settings->autoSync; }

    // Used by the components.
    void Register(Collider2D* c);
    void Unregister(Collider2D* c);
    void ShapeEdited(Collider2D* c);
    void FlushEventsOf(Collider2D* c);
    void SyncCollider(Collider2D* c);
    void RegisterBody(Rigidbody2D* b);
    void UnregisterBody(Rigidbody2D* b);
    void BodiesChanged(Rigidbody2D* b);

private:
    struct Event {
        bool enter;
        Ref<Collider2D> a, b;
        Ref<SceneObject> aBody, bBody;  // a body's object when it is not the collider's own
        bool done = false;
    };
    Rigidbody2D* FindBody(const SceneObject* o) const;
    void Rebuild(Collider2D* c);
    void MarkBodyStale(Collider2D* c);
    // SyncCollider for every collider on a transform that moved since the last look, in the
    // order of the world's list (the order a sync of every collider takes), then after(c).
    template <class F>
    void SyncMoved(F&& after);
    void UpdateProxy(Collider2D* c, Vector2 displacement);
    void RemoveContacts(Collider2D* c, std::vector<Event>* queue);
    void UpdatePairs();
    bool Eligible(const Collider2D* a, const Collider2D* b) const;
    bool Touching(const Collider2D* a, const Collider2D* b);
    // Whether the sweep of circle `c` this step comes near `other`'s solid.
    bool SweepNear(const Collider2D* c, const Collider2D* other);
    Event MakeEvent(bool enter, Collider2D* a, Collider2D* b) const;
    void Deliver(const Event& e);
    template <class F>
    void Candidates(const Aabb2D& box, int layerMask, F&& f);
    std::vector<Collider2D*> Overlapping(const Aabb2D& box, int layerMask, bool firstOnly,
                                         bool (*test)(const Collider2D*, const void*), const void* arg);

    Physics2DSettings* _settings;  // made before this world, so it outlives it
    AabbTree _tree;
    std::vector<Collider2D*> _colliders;
    std::vector<std::unique_ptr<ColliderRecord>> _records;  // _records[i] is _colliders[i]'s
    std::vector<std::unique_ptr<ColliderRecord>> _spareRecords;
    std::vector<Rigidbody2D*> _bodies;
    std::unordered_map<const SceneObject*, int> _bodiesOn;  // registered bodies per object
    std::unordered_map<const Transform*, std::vector<Collider2D*>> _onTransform;
    std::vector<Transform*> _moved;
    std::vector<Collider2D*> _toSync;
    std::vector<Collider2D*> _bodyStale;  // colliders whose body is to be looked for again
    std::vector<Event> _pending;
    uint32_t _nextId = 1;
    uint32_t _stamp = 0;
    uint32_t _matrixVersion = 0;
    bool _delivering = false;
};
