#include "platform/physics2d/Physics2DWorld.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "platform/log/Log.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/ColliderRecord.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/physics2d/SegmentMath.h"
#include "platform/scene/SceneObject.h"

namespace {

Affine2D MatrixOf(const Transform* t) {
    Vector3 p = t->position();
    Quaternion r = t->rotation();
    Vector3 s = t->lossyScale();
    Vector3 ex = r * Vector3{s.x, 0.f, 0.f}, ey = r * Vector3{0.f, s.y, 0.f};
    return {{ex.x, ex.y}, {ey.x, ey.y}, {p.x, p.y}};
}

// Changes whenever the chain of parents above the collider changes.
uintptr_t ParentSignature(const Transform* t) {
    uintptr_t sig = 0;
    for (const Transform* p = t->parent(); p; p = p->parent())
        sig = sig * 1000003u ^ reinterpret_cast<uintptr_t>(p);
    return sig;
}

}  // namespace

// The body a collider moves with: the nearest live Rigidbody2D on its object or above. Only
// bodies the world knows count, so a collider never holds on to one that is gone. Only the
// objects that hold one are searched.
Rigidbody2D* Physics2DWorld::FindBody(const SceneObject* o) const {
    for (const Transform* t = o->transform(); t; t = t->parent()) {
        if (!_bodiesOn.contains(t->gameObject())) continue;
        for (auto& c : t->gameObject()->components())
            if (c->IsAlive())
                if (auto* b = dynamic_cast<Rigidbody2D*>(c.get()); b && b->_registered) return b;
    }
    return nullptr;
}

namespace {

void CheckLayer(const Collider2D* c) {
    int layer = c->gameObject()->layer;
    if (layer < 0 || layer > 31)
        Log::Warning("Physics2D: " + c->gameObject()->name + " is on layer " + std::to_string(layer) +
                     ", outside 0..31; its colliders take no part in contacts or masked queries");
}

bool InMask(const Collider2D* c, int layerMask) {
    int layer = c->gameObject()->layer;
    return layer >= 0 && layer < 32 && (static_cast<uint32_t>(layerMask) & (1u << layer)) != 0;
}

// A cast's hits, nearest first (registration order between equals), at most maxHits when > 0.
void NearestFirst(std::vector<std::pair<uint32_t, RaycastHit2D>>& found, int maxHits,
                  std::vector<RaycastHit2D>& out) {
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.second.distance != b.second.distance ? a.second.distance < b.second.distance
                                                      : a.first < b.first;
    });
    if (maxHits > 0 && found.size() > static_cast<size_t>(maxHits))
        found.resize(static_cast<size_t>(maxHits));
    out.reserve(found.size());
    for (auto& f : found) out.push_back(f.second);
}

}  // namespace

Physics2DWorld::Physics2DWorld() : _settings(&Engine::Service<Physics2DSettings>()) {}

Physics2DWorld::~Physics2DWorld() {
    // The records go with the world; the colliders are left unregistered.
    for (Collider2D* c : _colliders) {
        c->transform()->Unwatch();
        c->_world = nullptr;
        c->_rec = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Membership.

void Physics2DWorld::Register(Collider2D* c) {
    if (c->_world == this) return;
    // Records are reused, so a trail switched off and on keeps its shape's storage.
    std::unique_ptr<ColliderRecord> rec;
    if (_spareRecords.empty()) {
        rec = std::make_unique<ColliderRecord>();
    } else {
        rec = std::move(_spareRecords.back());
        _spareRecords.pop_back();
    }
    c->_world = this;
    c->_rec = rec.get();
    c->_rec->id = _nextId++;
    c->_rec->index = static_cast<int>(_colliders.size());
    _colliders.push_back(c);
    _records.push_back(std::move(rec));
    c->_rec->matrix = MatrixOf(c->transform());
    c->_rec->layer = c->gameObject()->layer;
    CheckLayer(c);
    c->_rec->trigger = c->isTrigger;
    c->_rec->parentSignature = ParentSignature(c->transform());
    c->_rec->bodyStale = false;
    c->_rec->body = FindBody(c->gameObject());
    c->_rec->inert = c->_rec->body && !c->_rec->body->simulated();
    c->_rec->swept = c->_rec->sweptLastStep = false;
    c->_rec->rawValid = false;
    c->_rec->grown = c->_rec->processedFull = false;
    c->_rec->processed = 0;
    c->_rec->contacts.clear();
    c->_rec->clearances.clear();
    c->_rec->nextClearance = 0;
    c->transform()->Watch();
    _onTransform[c->transform()].push_back(c);
    Rebuild(c);
}

void Physics2DWorld::Unregister(Collider2D* c) {
    if (c->_world != this) return;
    RemoveContacts(c, &_pending);
    // (It may be listed without the flag: a sync of it alone since then cleared the flag.)
    if (!_bodyStale.empty()) std::erase(_bodyStale, c);
    c->transform()->Unwatch();
    if (auto on = _onTransform.find(c->transform()); on != _onTransform.end()) {
        std::erase(on->second, c);
        if (on->second.empty()) _onTransform.erase(on);
    }
    if (c->_rec->proxy != AabbTree::Null) _tree.DestroyProxy(c->_rec->proxy);
    c->_rec->proxy = AabbTree::Null;
    const int slot = c->_rec->index;
    std::unique_ptr<ColliderRecord> rec = std::move(_records[slot]);
    Collider2D* last = _colliders.back();
    _colliders[slot] = last;
    _records[slot] = std::move(_records.back());
    last->_rec->index = slot;
    _colliders.pop_back();
    _records.pop_back();
    rec->index = -1;
    rec->shape.Clear();
    _spareRecords.push_back(std::move(rec));
    c->_world = nullptr;
    c->_rec = nullptr;
}

void Physics2DWorld::MarkBodyStale(Collider2D* c) {
    if (c->_rec->bodyStale) return;
    c->_rec->bodyStale = true;
    _bodyStale.push_back(c);
}

// A body is the nearest one on a collider's object or above, so a new one concerns only the
// colliders at or below its object, and one that goes or changes only the colliders it carried.
void Physics2DWorld::RegisterBody(Rigidbody2D* b) {
    if (std::find(_bodies.begin(), _bodies.end(), b) == _bodies.end()) {
        _bodies.push_back(b);
        ++_bodiesOn[b->gameObject()];
    }
    b->_registered = true;
    const Transform* at = b->transform();
    for (Collider2D* c : _colliders)
        for (const Transform* t = c->transform(); t; t = t->parent())
            if (t == at) {
                MarkBodyStale(c);
                break;
            }
}

void Physics2DWorld::UnregisterBody(Rigidbody2D* b) {
    if (std::erase(_bodies, b) > 0)
        if (auto on = _bodiesOn.find(b->gameObject()); on != _bodiesOn.end() && --on->second == 0)
            _bodiesOn.erase(on);
    b->_registered = false;
    // Its colliders look for another body at the next sync; none keeps a pointer to this one.
    for (Collider2D* c : _colliders)
        if (c->_rec->body == b) {
            c->_rec->body = nullptr;
            c->_rec->inert = false;
            c->_rec->dirty = true;
            MarkBodyStale(c);
        }
}

void Physics2DWorld::BodiesChanged(Rigidbody2D* b) {
    for (Collider2D* c : _colliders)
        if (c->_rec->body == b) MarkBodyStale(c);
}

void Physics2DWorld::Rebuild(Collider2D* c) {
    c->BuildShape(c->_rec->shape, c->_rec->matrix);
    ++c->_rec->shapeVersion;
    UpdateProxy(c, {});
    c->_rec->dirty = true;
}

void Physics2DWorld::ShapeEdited(Collider2D* c) {
    ++c->_rec->shapeVersion;
    UpdateProxy(c, {});
    const Shape2D::Changes& ch = c->_rec->shape.changes();
    // A chain that only grew keeps its contacts and can gain new ones only at its new segments;
    // anything else is tested again in full.
    if (c->_rec->shape.kind() == Shape2D::Kind::Chain && !ch.full && !ch.removed)
        c->_rec->grown = true;
    else
        c->_rec->dirty = true;
}

void Physics2DWorld::UpdateProxy(Collider2D* c, Vector2 displacement) {
    Aabb2D box = c->_rec->shape.bounds();
    if (c->_rec->swept)
        box.Add(Aabb2D::Of(c->_rec->sweepStart, c->_rec->sweepStart).Inflated(c->_rec->shape.radius()));
    if (box.Empty()) {
        if (c->_rec->proxy != AabbTree::Null) _tree.DestroyProxy(c->_rec->proxy);
        c->_rec->proxy = AabbTree::Null;
        return;
    }
    if (c->_rec->proxy == AabbTree::Null)
        c->_rec->proxy = _tree.CreateProxy(box, c);
    else
        _tree.MoveProxy(c->_rec->proxy, box, displacement);
}

void Physics2DWorld::SyncCollider(Collider2D* c) {
    const Transform* t = c->transform();
    bool unchanged = false;
    if (!t->parent()) {
        // Most colliders sit on root objects: compare the raw values before any arithmetic.
        Vector3 p = t->localPosition(), s = t->localScale();
        Quaternion r = t->localRotation();
        unchanged = c->_rec->rawValid && p.x == c->_rec->rawPosition.x && p.y == c->_rec->rawPosition.y &&
                    s.x == c->_rec->rawScale.x && s.y == c->_rec->rawScale.y && s.z == c->_rec->rawScale.z &&
                    r.x == c->_rec->rawRotation.x && r.y == c->_rec->rawRotation.y &&
                    r.z == c->_rec->rawRotation.z && r.w == c->_rec->rawRotation.w;
        c->_rec->rawPosition = p;
        c->_rec->rawScale = s;
        c->_rec->rawRotation = r;
        c->_rec->rawValid = true;
    } else {
        c->_rec->rawValid = false;
    }
    if (!unchanged) {
        Affine2D m = MatrixOf(t);
        if (!m.ExactlyEquals(c->_rec->matrix)) {
            Vector2 moved = m.t - c->_rec->matrix.t;
            c->_rec->matrix = m;
            c->BuildShape(c->_rec->shape, c->_rec->matrix);
            ++c->_rec->shapeVersion;
            UpdateProxy(c, moved);
            c->_rec->dirty = true;
        }
    }
    // Queries sync every collider, many times a frame: a root object whose body bookkeeping is
    // current has nothing more to check.
    uintptr_t sig = t->parent() ? ParentSignature(t) : 0;
    if (sig == c->_rec->parentSignature && !c->_rec->bodyStale) return;
    c->_rec->parentSignature = sig;
    c->_rec->bodyStale = false;  // still listed in _bodyStale until the next sync: syncing twice is harmless
    Rigidbody2D* body = FindBody(c->gameObject());
    bool inert = body && !body->simulated();
    if (body != c->_rec->body || inert != c->_rec->inert) {
        c->_rec->body = body;
        c->_rec->inert = inert;
        c->_rec->dirty = true;
    }
}

template <class F>
void Physics2DWorld::SyncMoved(F&& after) {
    Transform::TakeMoved(_moved);
    if (_moved.empty() && _bodyStale.empty()) return;
    _toSync.clear();
    for (Transform* t : _moved)
        t->ForEachWatched([&](Transform* w) {
            if (auto on = _onTransform.find(w); on != _onTransform.end())
                _toSync.insert(_toSync.end(), on->second.begin(), on->second.end());
        });
    _toSync.insert(_toSync.end(), _bodyStale.begin(), _bodyStale.end());
    _bodyStale.clear();
    // A collider below two moved transforms is met twice.
    std::sort(_toSync.begin(), _toSync.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->_rec->index < b->_rec->index; });
    _toSync.erase(std::unique(_toSync.begin(), _toSync.end()), _toSync.end());
    for (Collider2D* c : _toSync) after(c);
}

void Physics2DWorld::SyncTransforms() {
    SyncMoved([this](Collider2D* c) { SyncCollider(c); });
}

// ---------------------------------------------------------------------------------------------
// Contacts.

int Physics2DWorld::contactCount() const {
    size_t n = 0;
    for (Collider2D* c : _colliders) n += c->_rec->contacts.size();
    return static_cast<int>(n / 2);
}

Physics2DWorld::Event Physics2DWorld::MakeEvent(bool enter, Collider2D* a, Collider2D* b) const {
    Event e{enter, Ref<Collider2D>(a), Ref<Collider2D>(b), {}, {}};
    if (a->_rec->body && a->_rec->body->gameObject() != a->gameObject())
        e.aBody = a->_rec->body->gameObject();
    if (b->_rec->body && b->_rec->body->gameObject() != b->gameObject())
        e.bBody = b->_rec->body->gameObject();
    return e;
}

template <class List>
static void DropContact(const Collider2D* other, List& list) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].other == other) {
            list[i] = list.back();
            list.pop_back();
            return;
        }
}

void Physics2DWorld::RemoveContacts(Collider2D* c, std::vector<Event>* queue) {
    auto contacts = std::move(c->_rec->contacts);
    c->_rec->contacts.clear();
    for (auto& k : contacts) {
        DropContact(c, k.other->_rec->contacts);
        if (k.reported && queue) queue->push_back(MakeEvent(false, c, k.other));
    }
}

bool Physics2DWorld::Eligible(const Collider2D* a, const Collider2D* b) const {
    if (a == b || a->_rec->inert || b->_rec->inert) return false;
    if (!a->_rec->trigger && !b->_rec->trigger) return false;
    if (!a->_rec->body && !b->_rec->body) return false;
    if (a->_rec->body == b->_rec->body) return false;  // parts of one body never meet
    if (a->_rec->layer < 0 || a->_rec->layer > 31 || b->_rec->layer < 0 || b->_rec->layer > 31) return false;
    return _settings->Interact(a->_rec->layer, b->_rec->layer);
}

bool Physics2DWorld::Touching(const Collider2D* a, const Collider2D* b) {
    const Shape2D& sa = a->_rec->shape;
    const Shape2D& sb = b->_rec->shape;
    bool ca = sa.kind() == Shape2D::Kind::Circle, cb = sb.kind() == Shape2D::Kind::Circle;
    if (ca && cb && (a->_rec->swept || b->_rec->swept)) {
        // Both may move: test the relative motion, so they count only if together at one time.
        Vector2 a0 = a->_rec->swept ? a->_rec->sweepStart : sa.center(),
                b0 = b->_rec->swept ? b->_rec->sweepStart : sb.center();
        Vector2 r0 = a0 - b0, r1 = sa.center() - sb.center();
        float reach = sa.radius() + sb.radius() + SegmentMath::kTouch;
        return SegmentMath::PointSegmentDistance2({}, r0, r1) <= reach * reach;
    }
    if (ca && a->_rec->swept) return SweepNear(a, b);
    if (cb && b->_rec->swept) return SweepNear(b, a);
    return Shape2D::Overlap(sa, sb);
}

// A moving circle is tested against the zones it passes near every step, mostly far from their
// outlines. Where one test finds the boundary at least `room` away from the sweep's start, any
// later sweep staying within that disc gets the same answer: inside stays inside (the margin
// covers the containment test's rounding, see Shape2D::ClearMargin), and a capsule in the disc
// outside meets nothing. So the answer is the full test's, bit for bit, until the circle leaves
// the disc or the region changes.
bool Physics2DWorld::SweepNear(const Collider2D* c, const Collider2D* other) {
    const Shape2D& region = other->_rec->shape;
    const Vector2 a = c->_rec->sweepStart, b = c->_rec->shape.center();
    const float r = c->_rec->shape.radius();
    if (region.kind() != Shape2D::Kind::Region || !_settings->reuseClearance || !std::isfinite(a.x) ||
        !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return region.NearSegment(a, b, r);
    ColliderRecord& rec = *c->_rec;
    const uint32_t id = other->_rec->id, version = other->_rec->shapeVersion;
    ColliderRecord::Clearance* slot = nullptr;
    for (auto& k : rec.clearances)
        if (k.region == id) {
            slot = &k;
            break;
        }
    if (slot && slot->version == version) {
        const float fromA = (a - slot->at).magnitude();
        if (slot->inside && fromA <= slot->room) return true;
        if (!slot->inside && std::max(fromA, (b - slot->at).magnitude()) + r <= slot->room) return false;
    }
    // Far enough to last a few steps at this pace (a wider look costs more than it saves). The margin keeps
    // rounding on the safe side: the containment test's own, plus the distances' error at this size of
    // coordinates.
    const Aabb2D& box = region.bounds();
    const float size = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(box.min.x), std::fabs(box.min.y),
                                 std::fabs(box.max.x), std::fabs(box.max.y), 1.f});
    const float margin = region.ClearMargin() + 2.f * SegmentMath::kTouch + 64.f * FLT_EPSILON * size;
    const float limit = 4.f * (r + (b - a).magnitude()) + margin;
    const float room = region.BoundaryClearance(a, limit) - margin;
    if (!(room > 0.f)) return region.NearSegment(a, b, r);
    // No boundary within reach of a: whether a is inside is the whole containment answer. When the
    // last disc and this one overlap, the way between their centres keeps clear of the boundary,
    // so a is on the old centre's side.
    const bool chained = slot && slot->version == version && (a - slot->at).magnitude() <= slot->room + room;
    const bool inside = chained ? slot->inside : region.ContainsPoint(a);
    bool near = inside;
    if (!inside && (b - a).magnitude() + r > room) near = region.NearSegment(a, b, r);
    if (!slot) {
        constexpr size_t kMaxRegions = 16;
        if (rec.clearances.size() < kMaxRegions) {
            slot = &rec.clearances.emplace_back();
        } else {
            slot = &rec.clearances[rec.nextClearance];
            rec.nextClearance = (rec.nextClearance + 1) % kMaxRegions;
        }
    }
    *slot = {id, version, a, room, inside};
    return near;
}

void Physics2DWorld::UpdatePairs() {
    ++_stamp;
    const uint32_t stamp = _stamp;
    std::vector<Event> exits, enters;
    auto find = [](Collider2D* x, const Collider2D* other) -> ColliderRecord::Contact* {
        for (auto& k : x->_rec->contacts)
            if (k.other == other) return &k;
        return nullptr;
    };
    auto full = [](const Collider2D* x) {
        return x->_rec->dirty || x->_rec->swept || x->_rec->sweptLastStep;
    };
    auto begin = [&](Collider2D* d, Collider2D* c) {
        d->_rec->contacts.push_back({c, false, stamp});
        c->_rec->contacts.push_back({d, false, stamp});
        enters.push_back(MakeEvent(true, d, c));
    };
    for (size_t i = 0; i < _colliders.size(); ++i) {
        Collider2D* d = _colliders[i];
        if (full(d)) {
            d->_rec->processed = stamp;
            d->_rec->processedFull = true;
            if (!d->_rec->inert && d->_rec->proxy != AabbTree::Null) {
                Aabb2D box = d->_rec->shape.bounds();
                if (d->_rec->swept)
                    box.Add(Aabb2D::Of(d->_rec->sweepStart, d->_rec->sweepStart)
                                .Inflated(d->_rec->shape.radius()));
                _tree.Query(box.Inflated(SegmentMath::kTouch), [&](int proxy) {
                    auto* c = static_cast<Collider2D*>(_tree.user(proxy));
                    // A pair already settled in full from c's side needs no second look.
                    if (c == d || (c->_rec->processed == stamp && c->_rec->processedFull)) return false;
                    if (!Eligible(d, c) || !Touching(d, c)) return false;
                    if (ColliderRecord::Contact* k = find(d, c)) {
                        k->seen = stamp;
                        find(c, d)->seen = stamp;
                    } else {
                        begin(d, c);
                    }
                    return false;
                });
            }
            // Contacts the broad phase did not confirm this step are over.
            for (size_t j = 0; j < d->_rec->contacts.size();) {
                ColliderRecord::Contact k = d->_rec->contacts[j];
                if (k.seen == stamp) {
                    ++j;
                    continue;
                }
                DropContact(d, k.other->_rec->contacts);
                d->_rec->contacts[j] = d->_rec->contacts.back();
                d->_rec->contacts.pop_back();
                if (k.reported) exits.push_back(MakeEvent(false, d, k.other));
            }
        } else if (d->_rec->grown) {
            // Only the new segments can start contacts; the old ones stand as they were.
            d->_rec->processed = stamp;
            d->_rec->processedFull = false;
            const auto& added = d->_rec->shape.changes().added;
            if (d->_rec->inert || d->_rec->proxy == AabbTree::Null || added.empty()) continue;
            Aabb2D box;
            for (uint32_t id : added) box.Add(d->_rec->shape.grid().box(id));
            const float r = d->_rec->shape.radius();
            _tree.Query(box.Inflated(SegmentMath::kTouch), [&](int proxy) {
                auto* c = static_cast<Collider2D*>(_tree.user(proxy));
                if (c == d || full(c) || find(d, c) || !Eligible(d, c)) return false;
                for (uint32_t id : added) {
                    const Shape2D::Segment& seg = d->_rec->shape.segment(id);
                    if (c->_rec->shape.NearSegment(seg.a, seg.b, r)) {
                        begin(d, c);
                        break;
                    }
                }
                return false;
            });
        }
    }
    for (auto& e : exits) _pending.push_back(std::move(e));
    for (auto& e : enters) _pending.push_back(std::move(e));
}

void Physics2DWorld::Deliver(const Event& e) {
    Collider2D* a = e.a.get();
    Collider2D* b = e.b.get();
    if (!a || !b) return;
    if (e.enter) {
        // Only a contact that still stands and has not been announced yet (a collider that left
        // the world since has none).
        if (!a->_rec || !b->_rec) return;
        ColliderRecord::Contact* ka = nullptr;
        ColliderRecord::Contact* kb = nullptr;
        for (auto& k : a->_rec->contacts)
            if (k.other == b) ka = &k;
        for (auto& k : b->_rec->contacts)
            if (k.other == a) kb = &k;
        if (!ka || !kb || ka->reported) return;
        ka->reported = kb->reported = true;
    }
    auto send = [&](SceneObject* to, Collider2D* other) {
        if (!to || !to->IsAlive() || to->IsDestroying()) return;
        if (e.enter)
            to->SendTriggerEnter(other);
        else
            to->SendTriggerExit(other);
    };
    // Copies: the handlers may destroy things, and a Ref reads empty once its target is gone.
    Ref<SceneObject> ao = a->gameObject(), bo = b->gameObject();
    Ref<SceneObject> ab = e.aBody, bb = e.bBody;
    Ref<Collider2D> ra = e.a, rb = e.b;
    send(ao.get(), rb.get());
    if (rb) send(ab.get(), rb.get());
    if (ra) send(bo.get(), ra.get());
    if (ra) send(bb.get(), ra.get());
}

void Physics2DWorld::FlushEventsOf(Collider2D* c) {
    for (size_t i = 0; i < _pending.size(); ++i) {
        if (_pending[i].done) continue;
        if (_pending[i].a.get() != c && _pending[i].b.get() != c) continue;
        _pending[i].done = true;
        Event e = _pending[i];
        Deliver(e);
    }
    if (!_delivering) std::erase_if(_pending, [](const Event& e) { return e.done; });
}

// ---------------------------------------------------------------------------------------------
// The step.

void Physics2DWorld::PhysicsStep(float dt) {
    if (_matrixVersion != _settings->version) {
        _matrixVersion = _settings->version;
        for (Collider2D* c : _colliders) c->_rec->dirty = true;
    }
    // Moves made outside the physics (teleports) are taken as they are, without a sweep.
    SyncTransforms();
    for (Collider2D* c : _colliders) {
        // Layers and the trigger flag count as they stand at the step: a layer switched for a
        // few casts and back in between changes nothing.
        if (c->gameObject()->layer != c->_rec->layer || c->isTrigger != c->_rec->trigger) {
            if (c->gameObject()->layer != c->_rec->layer) CheckLayer(c);
            c->_rec->layer = c->gameObject()->layer;
            c->_rec->trigger = c->isTrigger;
            c->_rec->dirty = true;
        }
        c->_rec->sweptLastStep = c->_rec->swept;
        c->_rec->swept = false;
        c->_rec->sweepStart = c->_rec->shape.center();
    }

    const Vector2 g = _settings->gravity;
    bool anyMoved = false;
    auto bodies = _bodies;  // integration touches only transforms, but stay safe
    for (Rigidbody2D* b : bodies) {
        if (!b->IsAlive() || !b->isActiveAndEnabled() || !b->simulated()) continue;
        Transform* t = b->transform();
        if (b->bodyType == RigidbodyType2D::Dynamic) b->velocity += g * (b->gravityScale * dt);
        Vector3 p = t->position();
        Vector2 to =
            b->_hasMoveTarget ? b->_moveTarget : Vector2{p.x + b->velocity.x * dt, p.y + b->velocity.y * dt};
        b->_hasMoveTarget = false;
        if (!to.ExactlyEquals(p.xy())) {
            t->SetPosition({to.x, to.y, p.z});
            anyMoved = true;
        }
        float turn = 0.f;
        if (b->_hasRotationTarget) {
            turn = Maths::DeltaAngle(b->rotation(), b->_rotationTarget);
            b->_hasRotationTarget = false;
        } else {
            turn = b->angularVelocity * dt;
        }
        if (turn != 0.f) {
            t->SetRotation(Quaternion::AngleAxis(turn, Vector3::forward()) * t->rotation());
            anyMoved = true;
        }
    }
    if (anyMoved) {
        // Only the bodies moved their colliders since the sync above.
        SyncMoved([this](Collider2D* c) {
            Vector2 before = c->_rec->sweepStart;
            SyncCollider(c);
            if (c->_rec->body && c->_rec->shape.kind() == Shape2D::Kind::Circle &&
                !c->_rec->shape.center().ExactlyEquals(before)) {
                c->_rec->swept = true;
                UpdateProxy(c, c->_rec->shape.center() - before);
            }
        });
    }

    UpdatePairs();
    for (Collider2D* c : _colliders) {
        if (c->_rec->dirty || c->_rec->grown) c->_rec->shape.ClearChanges();
        c->_rec->dirty = c->_rec->grown = false;
    }

    _delivering = true;
    for (size_t i = 0; i < _pending.size(); ++i) {
        if (_pending[i].done) continue;
        _pending[i].done = true;
        Event e = _pending[i];
        Deliver(e);
    }
    _pending.clear();
    _delivering = false;
}

// ---------------------------------------------------------------------------------------------
// Queries.

template <class F>
void Physics2DWorld::Candidates(const Aabb2D& box, int layerMask, F&& f) {
    if (_settings->autoSync) SyncTransforms();
    _tree.Query(box.Inflated(SegmentMath::kTouch), [&](int proxy) {
        auto* c = static_cast<Collider2D*>(_tree.user(proxy));
        if (!c->_rec->inert && InMask(c, layerMask)) f(c);
        return false;
    });
}

std::vector<Collider2D*> Physics2DWorld::Overlapping(const Aabb2D& box, int layerMask, bool firstOnly,
                                                     bool (*test)(const Collider2D*, const void*),
                                                     const void* arg) {
    std::vector<Collider2D*> out;
    Candidates(box, layerMask, [&](Collider2D* c) {
        if (test(c, arg)) out.push_back(c);
    });
    std::sort(out.begin(), out.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->_rec->id < b->_rec->id; });
    if (firstOnly && out.size() > 1) out.erase(out.begin() + 1, out.end());
    return out;
}

std::vector<Collider2D*> Physics2DWorld::OverlapCircle(Vector2 center, float radius, int layerMask,
                                                       bool firstOnly) {
    if (!(radius >= 0.f)) {
        Log::Warning("OverlapCircle: negative radius, using 0");
        radius = 0.f;
    }
    struct Arg {
        Vector2 c;
        float r;
    } arg{center, radius};
    return Overlapping(
        Aabb2D::Of(center, center).Inflated(radius), layerMask, firstOnly,
        [](const Collider2D* c, const void* p) {
            auto* a = static_cast<const Arg*>(p);
            return c->_rec->shape.NearSegment(a->c, a->c, a->r);
        },
        &arg);
}

std::vector<Collider2D*> Physics2DWorld::OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask,
                                                    bool firstOnly) {
    Vector2 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    float rad = angle * Maths::Deg2Rad, cs = std::cos(rad), sn = std::sin(rad);
    Vector2 ax{cs * h.x, sn * h.x}, ay{-sn * h.y, cs * h.y};
    struct Quad {
        Vector2 v[4];
    } quad{{center - ax - ay, center + ax - ay, center + ax + ay, center - ax + ay}};
    Aabb2D box;
    for (Vector2 c : quad.v) box.Add(c);
    return Overlapping(
        box, layerMask, firstOnly,
        [](const Collider2D* c, const void* p) {
            return c->_rec->shape.OverlapConvexQuad(static_cast<const Quad*>(p)->v);
        },
        &quad);
}

std::vector<Collider2D*> Physics2DWorld::OverlapPoint(Vector2 point, int layerMask, bool firstOnly) {
    return Overlapping(
        Aabb2D::Of(point, point), layerMask, firstOnly,
        [](const Collider2D* c, const void* p) {
            return c->_rec->shape.ContainsPoint(*static_cast<const Vector2*>(p));
        },
        &point);
}

std::vector<RaycastHit2D> Physics2DWorld::Raycast(Vector2 origin, Vector2 direction, float distance,
                                                  int layerMask, int maxHits) {
    std::vector<RaycastHit2D> hits;
    Vector2 d = direction.normalized();
    if (d.sqrMagnitude() == 0.f) {
        Log::Warning("Raycast: zero direction, nothing cast");
        return hits;
    }
    if (!(distance >= 0.f) || maxHits == 0) return hits;
    if (_settings->autoSync) SyncTransforms();
    std::vector<std::pair<uint32_t, RaycastHit2D>> found;
    _tree.Ray(origin, d, distance, [&](int proxy) {
        auto* c = static_cast<Collider2D*>(_tree.user(proxy));
        if (c->_rec->inert || !InMask(c, layerMask)) return;
        float t;
        Vector2 n;
        if (!c->_rec->shape.Raycast(origin, d, distance, t, n)) return;
        RaycastHit2D h;
        h.collider = c;
        h.point = origin + d * t;
        h.normal = n;
        h.distance = t;
        h.fraction = std::isinf(distance) || distance <= 0.f ? 0.f : t / distance;
        found.push_back({c->_rec->id, h});
    });
    NearestFirst(found, maxHits, hits);
    return hits;
}

void Physics2DWorld::RaycastFan(Vector2 origin, std::span<const Physics2D::FanRay> rays,
                                std::span<std::vector<RaycastHit2D>> hits) {
    // What each ray needs to be answered as Raycast answers it.
    struct Cast {
        Vector2 d, inv;
        float distance;
        int mask, maxHits;
        size_t ray;  // its index in rays and hits
        std::vector<std::pair<uint32_t, RaycastHit2D>> found;
    };
    thread_local std::vector<Cast> casts;
    // Kept between calls with their hit lists, so a bot's look-out allocates nothing.
    size_t used = 0;
    Aabb2D reach;
    int anyMask = 0;
    const size_t n = std::min(rays.size(), hits.size());
    for (size_t i = 0; i < n; ++i) {
        const Physics2D::FanRay& r = rays[i];
        if (!std::isfinite(r.distance)) {
            // Unbounded: no box to gather candidates in; cast on its own.
            hits[i] = Raycast(origin, r.direction, r.distance, r.layerMask, r.maxHits);
            continue;
        }
        Vector2 d = r.direction.normalized();
        if (d.sqrMagnitude() == 0.f) {
            Log::Warning("Raycast: zero direction, nothing cast");
            continue;
        }
        if (!(r.distance >= 0.f) || r.maxHits == 0) continue;
        if (used == casts.size()) casts.emplace_back();
        Cast& k = casts[used++];
        k.d = d;
        k.inv = AabbTree::InverseDirection(d);
        k.distance = r.distance;
        k.mask = r.layerMask;
        k.maxHits = r.maxHits;
        k.ray = i;
        k.found.clear();
        reach.Add(Aabb2D::Of(origin, origin + d * r.distance));
        anyMask |= r.layerMask;
    }
    if (used == 0) return;
    if (_settings->autoSync) SyncTransforms();
    // The box of every ray, with room for rounding at their far ends; each leaf is then held to
    // the ray test the tree's own walk makes, so every ray sees exactly Raycast's candidates.
    Vector2 size = reach.Size();
    float slack =
        SegmentMath::kTouch + 1e-5f * (std::fabs(reach.min.x) + std::fabs(reach.min.y) +
                                       std::fabs(reach.max.x) + std::fabs(reach.max.y) + size.x + size.y);
    _tree.Query(reach.Inflated(slack), [&](int proxy) {
        auto* c = static_cast<Collider2D*>(_tree.user(proxy));
        if (c->_rec->inert || !InMask(c, anyMask)) return false;
        const Aabb2D& fat = _tree.fatBox(proxy);
        const Shape2D& shape = c->_rec->shape;
        const bool circle = shape.kind() == Shape2D::Kind::Circle;
        int inside = -1;  // unknown until a ray needs it
        for (size_t j = 0; j < used; ++j) {
            Cast& k = casts[j];
            if (!InMask(c, k.mask) || !AabbTree::RayMeets(fat, origin, k.d, k.inv, k.distance)) continue;
            float t;
            Vector2 nrm;
            bool met;
            if (circle || shape.empty()) {
                met = shape.Raycast(origin, k.d, k.distance, t, nrm);
            } else {
                if (inside < 0) inside = shape.ContainsPoint(origin) ? 1 : 0;
                if (inside) {
                    t = 0.f;
                    nrm = -k.d;
                    met = true;
                } else {
                    met = shape.RaycastOutside(origin, k.d, k.distance, t, nrm);
                }
            }
            if (!met) continue;
            RaycastHit2D h;
            h.collider = c;
            h.point = origin + k.d * t;
            h.normal = nrm;
            h.distance = t;
            h.fraction = k.distance <= 0.f ? 0.f : t / k.distance;
            k.found.push_back({c->_rec->id, h});
        }
        return false;
    });
    for (size_t j = 0; j < used; ++j) NearestFirst(casts[j].found, casts[j].maxHits, hits[casts[j].ray]);
}
