#pragma once
#include <array>

#include "core/types/Vector2.h"
#include "core/types/Vector3.h"
#include "platform/render/Rect.h"
#include "platform/scene/Scene.h"

class LayoutElement;
class LayoutGroup;
class Text;

// The rectangle of a UI element, laid out inside its parent's rectangle. It sits next to the
// object's Transform and drives the transform's local x and y: anchoredPosition is the pivot's
// offset from the anchor reference point, so an element keeps its place against its anchors
// when the parent changes size. Scale, rotation and z stay the transform's own. Code that moves
// the transform directly (local position tweens) is picked up: the anchored position follows.
//
// Units are canvas units (screen pixels divided by the canvas's scale factor).
class RectTransform : public Component {
public:
    // The RectTransform of an object, added when missing.
    static RectTransform* Ensure(SceneObject* object);

    Vector2 anchorMin() const { return _anchorMin; }
    Vector2 anchorMax() const { return _anchorMax; }
    Vector2 pivot() const { return _pivot; }
    Vector2 sizeDelta() const { return _sizeDelta; }
    Vector2 anchoredPosition();
    Vector3 anchoredPosition3D();
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetAnchoredPosition3D(Vector3 v);

    // Edges relative to the anchors: lower-left and upper-right corners.
    Vector2 offsetMin();
    Vector2 offsetMax();
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The rectangle in local space (origin at the pivot).
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // Sets sizeDelta so the rectangle gets this width / height with the current anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    void SetWidth(float w) { SetSizeWithCurrentAnchors(0, w); }
    void SetHeight(float h) { SetSizeWithCurrentAnchors(1, h); }
    // Pins both anchors to one point of the parent and sizes the element, keeping its place on
    // screen unchanged otherwise. Handy for authoring.
    void Place(Vector2 anchor, Vector2 anchoredPos, Vector2 size, Vector2 pivotAt = {0.5f, 0.5f});
    // Stretches over the whole parent, with insets (left, bottom, right, top).
    void Stretch(float left = 0.f, float bottom = 0.f, float right = 0.f, float top = 0.f);

    // Corners in local / world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    RectTransform* parentRect() const;
    // Brings transform().localPosition in line with the anchors and the parent's current size.
    void SyncLayout();
    // SyncLayout on this element and everything under it, parents first.
    void SyncTree();
    // Counts changes of the rectangle's own values (anchors, pivot, size, anchored position):
    // canvases compare it to know what to lay out again.
    uint32_t version() const { return _version; }

    void Awake() override;

    // The RectTransform of `object` kept in `cached` and found again (or added) only when the
    // object's tree changed since `tree`: for components that ask every frame.
    static RectTransform* Kept(SceneObject* object, RectTransform*& cached, uint64_t& tree);

    // What layout groups and fitters read on this element's object (the first of each kind,
    // enabled or not), found again only when the tree changes: they run every frame.
    struct LayoutParts {
        LayoutElement* element = nullptr;
        LayoutGroup* group = nullptr;
        Text* text = nullptr;
    };
    const LayoutParts& layoutParts() const;

private:
    Vector2 ReferencePoint(const RectTransform* parent) const;
    void AdoptExternalMoves();
    void WriteLocal();

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100.f, 100.f};
    Vector2 _anchoredPosition;
    bool _initialised = false;
    // The parent's rectangle, found again when the tree changes (rect() asks on every call).
    mutable RectTransform* _parentRect = nullptr;
    mutable uint64_t _parentTree = ~uint64_t(0);
    mutable LayoutParts _parts;
    mutable uint64_t _partsTree = ~uint64_t(0);
    // What we last wrote into the transform and against which parent, to notice moves by others.
    Vector2 _writtenLocal;
    Vector2 _writtenReference;
    const Transform* _writtenParent = nullptr;
    uint32_t _version = 0;
};
