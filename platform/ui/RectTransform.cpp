/*
 * Computes a UI element's rectangle from its anchors, pivot and sizeDelta, and keeps the
 * transform's local x and y in step with it. Two private steps carry this: AdoptExternalMoves
 * reads changes others made to the transform into the anchored position, and WriteLocal writes the
 * resulting place back and remembers it. Setters adopt first, change their values, then write.
 * Parent lookups are cached by tree version, but sizes are computed anew through the parent chain
 * on each call.
 */
#include "platform/ui/RectTransform.h"

RectTransform* RectTransform::Ensure(SceneObject* object) {
    if (!object) return nullptr;
    if (auto* r = object->GetComponent<RectTransform>()) return r;
    return object->AddComponent<RectTransform>();
}

void RectTransform::Awake() {
    AdoptExternalMoves();
}

// The cached pointer is used only while the object's tree version equals the stored one, so a
// caller must keep the pair together and for one object.
RectTransform* RectTransform::Kept(SceneObject* object, RectTransform*& cached, uint64_t& tree) {
    if (!object) return nullptr;
    if (cached && tree == object->transform()->treeVersion()) return cached;
    cached = Ensure(object);
    tree = object->transform()->treeVersion();  // after Ensure, which may add one
    return cached;
}

RectTransform* RectTransform::parentRect() const {
    // Re-parenting and components coming or going all change the tree's version.
    uint64_t tree = transform()->treeVersion();
    if (_parentTree != tree) {
        Transform* p = transform()->parent();
        // Only the direct parent counts; if it has no RectTransform, the result is null even when
        // one exists higher up.
        _parentRect = p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
        _parentTree = tree;
    }
    return _parentRect;
}

Rect RectTransform::rect() const {
    Vector2 parentSize;
    if (const RectTransform* p = parentRect()) parentSize = p->rect().size();
    // Anchors contribute a share of the parent and sizeDelta adds to it. With a parent 400 wide,
    // anchors 0.25 to 0.75 and sizeDelta 20, the width is 220, and a centred pivot puts the left
    // edge at -110.
    Vector2 s(parentSize.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
              parentSize.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y);
    return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

Vector2 RectTransform::ReferencePoint(const RectTransform* parent) const {
    if (!parent) return Vector2::zero();
    Rect pr = parent->rect();
    // The pivot picks a point between the anchors. In a parent 400 wide with its left edge at
    // -200, anchors 0 and 1 and pivot 0.25 give x = -100.
    Vector2 a(_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x,
              _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y);
    return {pr.x + a.x * pr.width, pr.y + a.y * pr.height};
}

void RectTransform::AdoptExternalMoves() {
    Vector3 l3 = transform()->localPosition();
    Vector2 local(l3.x, l3.y);
    const Transform* parent = transform()->parent();
    if (!_initialised || parent != _writtenParent) {
        // New, or re-parented: the transform's place is the truth, the anchored position follows.
        _initialised = true;
        _writtenParent = parent;
        _writtenReference = ReferencePoint(parentRect());
        _anchoredPosition = local - _writtenReference;
        _writtenLocal = local;
        return;
    }
    if (!local.ExactlyEquals(_writtenLocal)) {
        // Subtracts the reference of the last write, since the move started from that place; a
        // newer one would mix a parent's resize into the offset. With reference 10, a move from 30
        // to 45 changes the offset from 20 to 35.
        _anchoredPosition = local - _writtenReference;
        _writtenLocal = local;
    }
}

void RectTransform::WriteLocal() {
    Vector2 ref = ReferencePoint(parentRect());
    Vector2 local = ref + _anchoredPosition;
    Vector3 l3 = transform()->localPosition();
    if (l3.x != local.x || l3.y != local.y) transform()->SetLocalPosition({local.x, local.y, l3.z});
    // Recorded even when the transform already matched, so the next adoption does not take this
    // result for someone else's move.
    _writtenLocal = local;
    _writtenReference = ref;
    _writtenParent = transform()->parent();
}

void RectTransform::SyncLayout() {
    // Adoption has to come first, or WriteLocal would overwrite a move made directly on the
    // transform.
    AdoptExternalMoves();
    WriteLocal();
}

void RectTransform::SyncTree() {
    SyncLayout();
    for (Transform* child : transform()->children()) {
        SceneObject* o = child->gameObject();
        if (!o->IsAlive()) continue;
        if (auto* r = o->GetComponent<RectTransform>())
            r->SyncTree();
        else
            for (Transform* grandChild : child->children())
                if (auto* gr = grandChild->gameObject()->GetComponent<RectTransform>()) gr->SyncTree();
    }
}

Vector2 RectTransform::anchoredPosition() {
    // Reading may update the stored value, which is why this getter is not const.
    AdoptExternalMoves();
    return _anchoredPosition;
}

Vector3 RectTransform::anchoredPosition3D() {
    Vector2 a = anchoredPosition();
    return {a.x, a.y, transform()->localPosition().z};
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    AdoptExternalMoves();
    // The version steps only on a real change, so setting the same value again does not signal a
    // new layout.
    if (!_anchoredPosition.ExactlyEquals(v)) ++_version;
    _anchoredPosition = v;
    WriteLocal();
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    SetAnchoredPosition({v.x, v.y});
    // Read after the call above, so that x and y are the freshly written ones and only z is
    // replaced.
    Vector3 l = transform()->localPosition();
    transform()->SetLocalPosition({l.x, l.y, v.z});
}

void RectTransform::SetAnchorMin(Vector2 v) {
    AdoptExternalMoves();
    if (!_anchorMin.ExactlyEquals(v)) ++_version;
    _anchorMin = v;
    WriteLocal();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    AdoptExternalMoves();
    if (!_anchorMax.ExactlyEquals(v)) ++_version;
    _anchorMax = v;
    WriteLocal();
}

// The anchored position and sizeDelta stay as they are, so the element moves with its reference
// point: taking both anchors from 0.5 to 0 in a parent 400 wide shifts it 200 to the left.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    AdoptExternalMoves();
    if (!_anchorMin.ExactlyEquals(min) || !_anchorMax.ExactlyEquals(max)) ++_version;
    _anchorMin = min;
    _anchorMax = max;
    WriteLocal();
}

void RectTransform::SetPivot(Vector2 v) {
    AdoptExternalMoves();
    if (!_pivot.ExactlyEquals(v)) ++_version;
    _pivot = v;
    WriteLocal();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    AdoptExternalMoves();
    if (!_sizeDelta.ExactlyEquals(v)) ++_version;
    _sizeDelta = v;
    WriteLocal();
}

Vector2 RectTransform::offsetMin() {
    Vector2 a = anchoredPosition();
    return {a.x - _sizeDelta.x * _pivot.x, a.y - _sizeDelta.y * _pivot.y};
}

Vector2 RectTransform::offsetMax() {
    Vector2 a = anchoredPosition();
    return {a.x + _sizeDelta.x * (1.f - _pivot.x), a.y + _sizeDelta.y * (1.f - _pivot.y)};
}

// Moves the lower-left corner and leaves offsetMax alone. With anchored x 10, sizeDelta 100 and a
// centred pivot the offsets are -40 and 60; setting -20 gives sizeDelta 80 and anchored x 20, and
// the right offset is still 60. The offsetMin call also does the adopting.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    ++_version;
    _sizeDelta -= offset;
    _anchoredPosition += Vector2(offset.x * (1.f - _pivot.x), offset.y * (1.f - _pivot.y));
    WriteLocal();
}

// Mirror of SetOffsetMin: the pivot moves by its own share of the change, which holds the
// lower-left corner.
void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    ++_version;
    _sizeDelta += offset;
    _anchoredPosition += Vector2(offset.x * _pivot.x, offset.y * _pivot.y);
    WriteLocal();
}

// Solves the formula of rect() for sizeDelta: width 300 in a parent 400 wide with anchors 0 and 1
// needs -100. An axis other than 0 means height.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vector2 parentSize;
    if (const RectTransform* p = parentRect()) parentSize = p->rect().size();
    Vector2 d = _sizeDelta;
    if (axis == 0)
        d.x = size - parentSize.x * (_anchorMax.x - _anchorMin.x);
    else
        d.y = size - parentSize.y * (_anchorMax.y - _anchorMin.y);
    SetSizeDelta(d);
}

// Replaces all the layout values at once, with one version step and one write to the transform.
void RectTransform::Place(Vector2 anchor, Vector2 anchoredPos, Vector2 size, Vector2 pivotAt) {
    AdoptExternalMoves();
    ++_version;
    _anchorMin = _anchorMax = anchor;
    _pivot = pivotAt;
    _sizeDelta = size;
    _anchoredPosition = anchoredPos;
    WriteLocal();
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    AdoptExternalMoves();
    ++_version;
    _anchorMin = {0.f, 0.f};
    _anchorMax = {1.f, 1.f};
    // offsetMin = (left, bottom), offsetMax = (-right, -top)
    _sizeDelta = {-left - right, -bottom - top};
    // Insets of 10 left and 30 right give sizeDelta -40; with a centred pivot the anchored x is 10
    // - 20 = -10.
    _anchoredPosition = {left + _sizeDelta.x * _pivot.x, bottom + _sizeDelta.y * _pivot.y};
    WriteLocal();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0.f), Vector3(r.xMin(), r.yMax(), 0.f),
            Vector3(r.xMax(), r.yMax(), 0.f), Vector3(r.xMax(), r.yMin(), 0.f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    // Ancestors may not have followed a resize yet: bring the chain up to date, root first.
    std::vector<RectTransform*> chain;
    // SyncLayout writes to the transforms, hence the cast: this const query can move the element
    // and its ancestors.
    for (RectTransform* r = const_cast<RectTransform*>(this); r; r = r->parentRect()) chain.push_back(r);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->SyncLayout();
    auto c = GetLocalCorners();
    for (auto& p : c) p = transform()->TransformPoint(p);
    return c;
}
