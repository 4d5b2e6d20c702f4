/*
 * Turns one pointer's press and drag into a direction and draws the stick to match. A press stores
 * the pointer's id and the base position, drags measure the offset from that base, and the release
 * clears both vectors. _pointerId decides who owns the stick: other pointers' events are ignored
 * while it is set. With nobody holding it, Direction() falls back to Input's axes.
 */
#include "platform/input/Joystick.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/log/Log.h"

Vector2 Joystick::Direction() const {
    // A thumb resting inside the dead zone reads zero here; the keys are not asked while it is
    // down.
    if (isHeld()) return _input;
    // Keys typed into a text field do not steer.
    if (!keyboardAndGamepad || Input::State().textInputWanted()) return Vector2::zero();
    Vector2 v(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"));
    // Two keys at once give a diagonal of length 1, not 1.41.
    if (v.sqrMagnitude() > 1.f) v = v.normalized();
    return v;
}

float Joystick::GetAxis(std::string_view axisName) const {
    if (axisName == "Horizontal") return Horizontal();
    if (axisName == "Vertical") return Vertical();
    Log::Warning("Joystick.GetAxis => unknown axis : " + std::string(axisName));
    return 0.f;
}

void Joystick::SetHideOnRelease(bool hide) {
    hideOnRelease = hide;
    // While held, nothing changes on screen; Release() applies the new setting.
    if (!isHeld()) ShowVisuals(!hide);
}

void Joystick::Start() {
    if (hideOnRelease) ShowVisuals(false);
}

void Joystick::OnDisable() {
    // A press left open would keep isHeld() true, and OnPointerDown would then turn away later
    // presses.
    if (isHeld()) Release();
}

void Joystick::ShowVisuals(bool show) {
    if (SceneObject* b = background.get()) b->SetActive(show);
    if (SceneObject* h = handle.get()) h->SetActive(show);
}

Vector2 Joystick::ToLocal(Vector3 worldDelta) const {
    Vector3 d = transform()->InverseTransformDirection(worldDelta);
    Vector3 s = transform()->lossyScale();
    // The direction transform undoes rotation only, so scale is divided out here: at scale 2, a
    // world offset of 90 is 45 local units. An axis scaled to nothing gives 0 instead of a
    // division by zero.
    return {std::abs(s.x) > 1e-9f ? d.x / s.x : 0.f, std::abs(s.y) > 1e-9f ? d.y / s.y : 0.f};
}

Vector3 Joystick::ToWorld(Vector2 localDelta) const {
    Vector3 s = transform()->lossyScale();
    return transform()->TransformDirection(Vector3(localDelta.x * s.x, localDelta.y * s.y, 0.f));
}

void Joystick::OnInitializePotentialDrag(PointerEventData& eventData) {
    // Every pixel of thumb travel steers; no drag threshold.
    eventData.useDragThreshold = false;
}

void Joystick::OnPointerDown(PointerEventData& eventData) {
    if (isHeld()) return;  // a second finger does not steal the stick
    // OnDrag divides by the radius, so it has to be positive before a drag starts.
    if (radius <= 0.f) {
        Log::Warning("Joystick => radius must be positive, using 90");
        radius = 90.f;
    }
    _pointerId = eventData.pointerId;
    _baseWorld = eventData.worldPosition;
    if (SceneObject* b = background.get()) b->transform()->SetPosition(_baseWorld);
    _input = _deflection = Vector2::zero();
    ShowVisuals(true);
    PlaceHandle();
}

void Joystick::OnDrag(PointerEventData& eventData) {
    if (eventData.pointerId != _pointerId) return;
    Vector2 v = ToLocal(eventData.worldPosition - _baseWorld) / radius;
    float m = v.magnitude();
    if (m > 1.f) {
        if (followThumb) {
            // Moves the base by the overshoot only. With radius 90 and the thumb 135 units out, m
            // is 1.5 and the base moves 45, which puts the thumb back on the rim.
            _baseWorld = _baseWorld + ToWorld(v.normalized() * ((m - 1.f) * radius));
            if (SceneObject* b = background.get()) b->transform()->SetPosition(_baseWorld);
        }
        v = v / m;
        m = 1.f;
    }
    _deflection = v;
    // The dead zone affects the reading, not the drawing: the handle still follows small
    // movements. Values beyond it are not rescaled, so the reading starts at deadZone itself.
    _input = m < deadZone ? Vector2::zero() : v;
    PlaceHandle();
}

void Joystick::OnPointerUp(PointerEventData& eventData) {
    if (eventData.pointerId != _pointerId) return;
    Release();
}

void Joystick::Release() {
    // Cleared first, because PlaceHandle() uses isHeld() to choose the centre.
    _pointerId = kNone;
    _input = _deflection = Vector2::zero();
    PlaceHandle();
    if (hideOnRelease) ShowVisuals(false);
}

void Joystick::PlaceHandle() {
    SceneObject* h = handle.get();
    if (!h) return;
    Vector3 base = _baseWorld;
    // When idle, the handle is centred on wherever the background is now; without a background,
    // the last press position serves.
    if (!isHeld())
        if (SceneObject* b = background.get()) base = b->transform()->position();
    h->transform()->SetPosition(base + ToWorld(_deflection * (radius * handleRange)));
}
