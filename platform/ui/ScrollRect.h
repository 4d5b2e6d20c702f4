#pragma once
#include "core/types/Vector2.h"
#include "platform/input/IBeginDragHandler.h"
#include "platform/input/IDragHandler.h"
#include "platform/input/IEndDragHandler.h"
#include "platform/input/IInitializePotentialDragHandler.h"
#include "platform/input/IScrollHandler.h"
#include "platform/render/Rect.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiEvent.h"

class RectTransform;

// A scroll view: drag (or wheel) moves `content` inside `viewport`; released, it glides on and
// slows down, and springs back when pulled past an edge. Put a RectMask2D on the viewport to
// clip the content. The content should be a child of the viewport.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this element when empty
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 30.f;   // canvas units per wheel notch
    UiEvent<Vector2> onValueChanged;

    Vector2 velocity() const { return _velocity; }
    void SetVelocity(Vector2 v) { _velocity = v; }
    void StopMovement() { _velocity = Vector2::zero(); }
    bool isDragging() const { return _dragging; }

    // 0 shows the start (left, bottom), 1 the end (right, top).
    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 v);
    float horizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* ViewRect() const;
    void UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPosition(float value, int axis);
    float NormalizedAxis(int axis);

    Rect _viewBounds;
    Rect _contentBounds;
    Vector2 _velocity;
    Vector2 _pointerStartLocal;
    Vector2 _contentStartPosition;
    Vector2 _prevPosition;
    Rect _prevViewBounds;
    Rect _prevContentBounds;
    bool _dragging = false;
    bool _hasPrev = false;
};
