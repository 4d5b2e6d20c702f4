/*
 * Moves the content's anchored position in answer to drags, the wheel, leftover velocity and
 * direct calls. UpdateBounds measures view and content in the view's local space, and
 * CalculateOffset turns those bounds into the correction that closes a gap at an edge, so the
 * bounds must be fresh before it is asked. Drag events set the position while LateUpdate derives a
 * velocity from it; once the drag ends, LateUpdate uses that velocity to glide or spring back.
 * LateUpdate also compares with the previous frame to raise onValueChanged.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace {
float Axis(Vector2 v, int a) {
    return a == 0 ? v.x : v.y;
}
void SetAxis(Vector2& v, int a, float value) {
    (a == 0 ? v.x : v.y) = value;
}

// Pulling past an edge moves the content less and less: a rubber band.
float RubberDelta(float overStretching, float viewSize) {
    // Avoids dividing by an empty view's size.
    if (viewSize <= 0.f) return 0.f;
    float a = std::fabs(overStretching);
    // The result keeps the sign of the pull and stays below viewSize however far it goes: 100 past
    // the edge of a 100-unit view gives (1 - 1/1.55) * 100, about 35.5.
    return (1.f - 1.f / (a * 0.55f / viewSize + 1.f)) * viewSize * (overStretching < 0.f ? -1.f : 1.f);
}

// A critically damped spring step; velocity is read and written back, so the caller must keep it
// between frames. From 0 towards 100 at rest, with smoothTime 0.1 and dt 0.016, omega is 20, e
// about 0.726 and the result about 4.1.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step has passed the target from either side: it then lands exactly there with
    // zero velocity instead of swinging back.
    if ((originalTo - current > 0.f) == (out > originalTo)) {
        out = originalTo;
        velocity = dt > 0.f ? (out - originalTo) / dt : 0.f;
    }
    return out;
}
}  // namespace

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return RectTransform::Ensure(gameObject());
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = ViewRect();
    _viewBounds = view->rect();
    RectTransform* c = content.get();
    if (!c) {
        // Without content the two bounds match, so no offset and no scroll range arise.
        _contentBounds = _viewBounds;
        return;
    }
    // World corners brought into view space take the content's scale and rotation into account;
    // the box around them is what scrolls.
    auto corners = c->GetWorldCorners();
    Vector2 mn(1e30f, 1e30f), mx(-1e30f, -1e30f);
    for (const Vector3& w : corners) {
        Vector3 l = view->transform()->InverseTransformPoint(w);
        mn = Vector2::Min(mn, {l.x, l.y});
        mx = Vector2::Max(mx, {l.x, l.y});
    }
    Rect b = Rect::MinMaxRect(mn.x, mn.y, mx.x, mx.y);
    // Content smaller than the view counts as view-sized, around its pivot.
    Vector2 pivot = c->pivot();
    // Content 60 wide in a 100-wide view has an excess of 40: with pivot 0.5 the box grows 20 to
    // each side, with pivot 0 only to the right. This keeps small content from being seen as
    // leaving a gap.
    for (int a = 0; a < 2; ++a) {
        float excess = Axis(_viewBounds.size(), a) - Axis(b.size(), a);
        if (excess <= 0.f) continue;
        if (a == 0) {
            b.x -= excess * pivot.x;
            b.width = _viewBounds.width;
        } else {
            b.y -= excess * pivot.y;
            b.height = _viewBounds.height;
        }
    }
    _contentBounds = b;
}

// Returns the extra move needed if the content were first shifted by delta. It reads the stored
// bounds, so they must match the content's present position.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    for (int a = 0; a < 2; ++a) {
        if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
        float mn = Axis(_contentBounds.min(), a) + Axis(delta, a);
        float mx = Axis(_contentBounds.max(), a) + Axis(delta, a);
        float vmn = Axis(_viewBounds.min(), a), vmx = Axis(_viewBounds.max(), a);
        // With the view at 0..100 and the content at 10..210 the low edge shows a gap, giving -10.
        // The 0.001 tolerance keeps rounding noise from counting as a gap.
        if (mn > vmn + 0.001f)
            SetAxis(offset, a, vmn - mn);
        else if (mx < vmx - 0.001f)
            SetAxis(offset, a, vmx - mx);
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 current = c->anchoredPosition();
    // A locked axis keeps its present value whatever the caller worked out.
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    // An unchanged position skips the write; a changed one refreshes the bounds, so code that
    // follows sees the moved content.
    if (!position.ExactlyEquals(current)) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Stops a running glide before a drag begins.
    _velocity = Vector2::zero();
}

// From the press point, not where the drag threshold was crossed: the content stays under the finger.
void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content.get()) return;
    UpdateBounds();
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), e.pressPosition,
                                                                  _pointerStartLocal))
        return;
    _contentStartPosition = content->anchoredPosition();
    // Set last, so a press point that cannot be converted leaves OnDrag ignoring the gesture.
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!_dragging || !isActiveAndEnabled() || !content.get()) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), e.position, local)) return;
    UpdateBounds();
    // Worked out from the start of the drag rather than the last event, so neither rounding nor
    // the rubber band's shortening builds up.
    Vector2 position = _contentStartPosition + (local - _pointerStartLocal);
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    // First clamps to the edge; Elastic then gives back a damped part of the pull. An offset of
    // -100 in a 100-wide view leaves the content about 35.5 past the edge.
    position += offset;
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0.f) position.x -= RubberDelta(offset.x, _viewBounds.width);
        if (offset.y != 0.f) position.y -= RubberDelta(offset.y, _viewBounds.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity gathered in LateUpdate stays, and drives the glide from the next update.
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content.get()) return;
    UpdateBounds();
    Vector2 delta = e.scrollDelta;
    delta.y *= -1.f;  // wheel up shows what is above: the content moves down
    // With one axis enabled, the stronger wheel direction drives it: (3, -1) on a vertical view
    // becomes y = 3.
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.f;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.f;
    }
    Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Elastic is clamped here too: the wheel never pulls past an edge, so there is nothing to
    // spring back from.
    if (movementType != MovementType::Unrestricted)
        position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
    _velocity = Vector2::zero();
}

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = Vector2::zero();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::zero());
    // A drag owns the position, so glide and spring wait until it ends.
    if (!_dragging && dt > 0.f && (offset.sqrMagnitude() > 0.f || _velocity.sqrMagnitude() > 0.f)) {
        Vector2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            float v = Axis(_velocity, a);
            // Each axis chooses by itself: one may spring back while the other still glides.
            if (movementType == MovementType::Elastic && Axis(offset, a) != 0.f) {
                float p = Axis(position, a);
                SetAxis(position, a, SmoothDamp(p, p + Axis(offset, a), v, elasticity, dt));
                if (std::fabs(v) < 1.f) v = 0.f;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of frame rate: at 0.135, half
                // a second keeps about 0.37 of the speed. Speeds under 1 unit per second drop to
                // zero so that the glide ends.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1.f) v = 0.f;
                SetAxis(position, a, Axis(position, a) + v * dt);
            } else {
                v = 0.f;
            }
            SetAxis(_velocity, a, v);
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    // Blends towards the measured drag speed, by 20% at dt 0.02, so one jerky frame does not
    // decide the glide. It needs _prevPosition from an earlier update.
    if (_dragging && inertia && dt > 0.f && _hasPrev) {
        Vector2 v = (c->anchoredPosition() - _prevPosition) / dt;
        _velocity = Vector2::LerpUnclamped(_velocity, v, std::min(1.f, dt * 10.f));
    }
    // Taken before the listeners run, so a position they change differs from _prevPosition next
    // frame and raises the event again.
    Vector2 now = c->anchoredPosition();
    if (!_hasPrev || !(_viewBounds == _prevViewBounds) || !(_contentBounds == _prevContentBounds) ||
        !now.ExactlyEquals(_prevPosition)) {
        // The first update only records a baseline and raises nothing.
        if (_hasPrev) onValueChanged.Invoke(normalizedPosition());
        _prevPosition = now;
        _prevViewBounds = _viewBounds;
        _prevContentBounds = _contentBounds;
        _hasPrev = true;
    }
}

float ScrollRect::NormalizedAxis(int a) {
    UpdateBounds();
    float csize = Axis(_contentBounds.size(), a), vsize = Axis(_viewBounds.size(), a);
    float cmin = Axis(_contentBounds.min(), a), vmin = Axis(_viewBounds.min(), a);
    // With nothing to scroll the division would be by about zero, so the answer is just 0 or 1.
    if (csize <= vsize + 0.001f) return vmin > cmin ? 1.f : 0.f;
    // View 0..100 over content -50..150 gives 50 / 100 = 0.5. Content pulled past an edge gives
    // values outside 0..1.
    return (vmin - cmin) / (csize - vsize);
}

float ScrollRect::horizontalNormalizedPosition() {
    return NormalizedAxis(0);
}
float ScrollRect::verticalNormalizedPosition() {
    return NormalizedAxis(1);
}
Vector2 ScrollRect::normalizedPosition() {
    return {NormalizedAxis(0), NormalizedAxis(1)};
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalizedPosition(v.x, 0);
    SetNormalizedPosition(v.y, 1);
}

// Neither clamps value nor looks at the horizontal and vertical flags, since it writes the
// position directly.
void ScrollRect::SetNormalizedPosition(float value, int a) {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    float hidden = Axis(_contentBounds.size(), a) - Axis(_viewBounds.size(), a);
    float targetMin = Axis(_viewBounds.min(), a) - value * hidden;
    Vector2 pos = c->anchoredPosition();
    // Shifts by the distance between the wanted and the present low edge: with 100 hidden, view
    // low edge 0 and value 0.25 the target is -25, so content now at -50 moves by +25.
    float next = Axis(pos, a) + targetMin - Axis(_contentBounds.min(), a);
    if (std::fabs(Axis(pos, a) - next) > 0.01f) {
        SetAxis(pos, a, next);
        c->SetAnchoredPosition(pos);
        // Otherwise an old glide would carry the content away from the position just set.
        SetAxis(_velocity, a, 0.f);
        UpdateBounds();
    }
}
