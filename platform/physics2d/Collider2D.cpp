#include "platform/physics2d/Collider2D.h"

#include "core/types/WorldLimits.h"

#include "platform/physics2d/ColliderRecord.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/Physics2DWorld.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/scene/Engine.h"

Collider2D::~Collider2D() {
    if (_world) _world->Unregister(this);
}

void Collider2D::SetOffset(Vector2 value) {
    if (value.ExactlyEquals(_offset)) return;
    _offset = value;
    ShapeChanged();
}

void Collider2D::OnEnable() {
    Engine::Service<Physics2DWorld>().Register(this);
}

void Collider2D::OnDisable() {
    if (_world) _world->Unregister(this);
}

void Collider2D::OnDestroy() {
    // Last moment this collider exists: the exits it still owes go out now.
    if (auto* w = Engine::FindService<Physics2DWorld>()) w->FlushEventsOf(this);
}

void Collider2D::ShapeChanged() {
    if (!_world) return;
    BuildShape(_rec->shape, _rec->matrix);
    _world->ShapeEdited(this);
}

const Affine2D& Collider2D::WorldMatrix() const {
    return _rec->matrix;
}
Shape2D& Collider2D::WorldShape() {
    return _rec->shape;
}

void Collider2D::ShapeEdited() {
    if (_world) _world->ShapeEdited(this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (_world) {
        const_cast<Physics2DWorld*>(_world)->SyncCollider(const_cast<Collider2D*>(this));
        return _rec->body;
    }
    for (const Transform* t = gameObject()->transform(); t; t = t->parent())
        if (auto* b = t->gameObject()->GetComponent<Rigidbody2D>()) return b;
    return nullptr;
}

Bounds Collider2D::bounds() const {
    Aabb2D box;
    float z = transform()->position().z;
    if (_world) {
        if (_world->autoSync()) _world->SyncCollider(const_cast<Collider2D*>(this));
        box = _rec->shape.bounds();
    } else {
        Shape2D shape;
        Vector3 p = transform()->position();
        Quaternion r = transform()->rotation();
        Vector3 s = transform()->lossyScale();
        Vector3 ex = r * Vector3{s.x, 0.f, 0.f}, ey = r * Vector3{0.f, s.y, 0.f};
        BuildShape(shape, {{ex.x, ex.y}, {ey.x, ey.y}, {p.x, p.y}});
        box = shape.bounds();
    }
    if (box.Empty()) return Bounds({transform()->position().x, transform()->position().y, z}, {});
    Vector2 c = box.Center(), s = box.Size();
    return Bounds({c.x, c.y, z}, {s.x, s.y, 0.f});
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    // A collider that is not live (disabled, inactive) overlaps nothing.
    if (!_world || _rec->inert) return false;
    if (_world->autoSync()) _world->SyncCollider(const_cast<Collider2D*>(this));
    return _rec->shape.ContainsPoint(point);
}

RaycastHit2D Collider2D::Linecast(Vector2 start, Vector2 end) const {
    if (!_world || _rec->inert) return {};
    if (_world->autoSync()) _world->SyncCollider(const_cast<Collider2D*>(this));
    return LinecastFrom(start, end, -1);
}

RaycastHit2D Collider2D::LinecastFrom(Vector2 start, Vector2 end, int startInside) const {
    RaycastHit2D hit;
    auto* self = const_cast<Collider2D*>(this);
    const bool region =
        _rec->shape.kind() == Shape2D::Kind::Region || _rec->shape.kind() == Shape2D::Kind::Chain;
    auto inside = [&] {
        return startInside >= 0 && region ? startInside == 1 : _rec->shape.ContainsPoint(start);
    };
    Vector2 d = end - start;
    float length = d.magnitude();
    if (length <= 0.f) {
        if (inside()) hit = {self, start, {}, 0.f, 0.f};
        return hit;
    }
    // The arithmetic of the world's cast, which normalises the direction it is given once more.
    Vector2 direction = (d / length).normalized();
    float t;
    Vector2 n;
    if (!region) {
        if (!_rec->shape.Raycast(start, direction, length, t, n)) return hit;
    } else if (inside()) {
        t = 0.f;
        n = -direction;
    } else if (!_rec->shape.RaycastOutside(start, direction, length, t, n)) {
        return hit;
    }
    hit.collider = self;
    hit.point = start + direction * t;
    hit.normal = n;
    hit.distance = t;
    hit.fraction = t / length;
    return hit;
}

template <class Cast, class Inside>
void Collider2D::WalkPath(std::span<const Vector2> path, Cast&& cast, Inside&& clearInside) const {
    const bool region = _rec->shape.kind() == Shape2D::Kind::Region;
    // How far from the boundary a segment must pass for its ends to be on the same side as the
    // containment test counts them, rounding included (see Shape2D::ClearMargin).
    const float margin = region ? _rec->shape.ClearMargin() : 0.f;
    int inside = -1;    // whether the current segment's start lies in the solid; -1: not known
    Aabb2D emptyBlock;  // cells known to be empty around the walk
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        Vector2 a = path[i], b = path[i + 1];
        if (!region) {
            cast(i, a, b, -1);
            continue;
        }
        const bool clear = !_rec->shape.BoundaryWithinAlong(a, b, margin, emptyBlock);
        if (clear && inside < 0) inside = _rec->shape.ContainsPoint(a) ? 1 : 0;
        if (!clear)
            cast(i, a, b, inside);
        else if (inside == 1)
            clearInside(i, a, b);
        // Clear of the boundary, the end is on the start's side; otherwise it is asked afresh.
        if (!clear) inside = -1;
    }
}

void Collider2D::LinecastPath(std::span<const Vector2> path, std::vector<RaycastHit2D>& hits) const {
    hits.assign(path.size() > 1 ? path.size() - 1 : 0, RaycastHit2D{});
    if (!_world || _rec->inert || hits.empty()) return;
    if (_world->autoSync()) _world->SyncCollider(const_cast<Collider2D*>(this));
    auto cast = [&](size_t i, Vector2 a, Vector2 b, int inside) { hits[i] = LinecastFrom(a, b, inside); };
    WalkPath(path, cast, [&](size_t i, Vector2 a, Vector2 b) { cast(i, a, b, 1); });
}

void Collider2D::LinecastPathPoints(std::span<const Vector2> path, std::vector<Vector2>& points,
                                    std::vector<uint8_t>& hit) const {
    const size_t n = path.size() > 1 ? path.size() - 1 : 0;
    hit.assign(n, 0);
    points.resize(n);
    if (!_world || _rec->inert || n == 0) return;
    if (_world->autoSync()) _world->SyncCollider(const_cast<Collider2D*>(this));
    auto cast = [&](size_t i, Vector2 a, Vector2 b, int inside) {
        RaycastHit2D h = LinecastFrom(a, b, inside);
        hit[i] = h ? 1 : 0;
        points[i] = h.point;
    };
    WalkPath(path, cast, [&](size_t i, Vector2 a, Vector2 b) {
        // A segment starting inside hits where it starts: start + direction * 0, which is the
        // start itself for finite ends and no zero coordinate (a zero's sign would follow the
        // direction's; a direction that overflowed would not be finite).
        if (a.x != 0.f && a.y != 0.f && WorldLimits::Accepts(a) && WorldLimits::Accepts(b)) {
            hit[i] = 1;
            points[i] = a;
        } else {
            cast(i, a, b, 1);
        }
    });
}

bool Collider2D::IsTouching(const Collider2D* other) const {
    if (!_rec) return false;
    for (auto& k : _rec->contacts)
        if (k.other == other) return k.reported;
    return false;
}
