#pragma once
#include <string_view>

#include "core/types/Vector2.h"
#include "core/types/Vector3.h"
#include "platform/input/IDragHandler.h"
#include "platform/input/IInitializePotentialDragHandler.h"
#include "platform/input/IPointerDownHandler.h"
#include "platform/input/IPointerUpHandler.h"
#include "platform/scene/Scene.h"

// The on-screen joystick. Put it on a UI element that covers the area where the thumb may go
// down (a transparent image that is a ray-cast target): the base appears where the thumb went
// down and the stick follows the thumb within the base's radius. Without a thumb on it, the arrow
// keys, WASD and a gamepad's left stick drive the same axes, so the game plays on a desktop.
class Joystick : public Component,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler,
                 public IInitializePotentialDragHandler {
public:
    // The base and the stick (usually images, children of this object).
    Ref<SceneObject> background;
    Ref<SceneObject> handle;
    // Base radius in this object's local units (canvas units): the thumb at this distance from
    // the press point gives a full deflection.
    float radius = 90.f;
    // How far the stick is drawn from the centre at full deflection, in radii.
    float handleRange = 1.f;
    // Deflections below this fraction of the radius read as 0.
    float deadZone = 0.1f;
    // The base is shown only while a thumb is down.
    bool hideOnRelease = true;
    // The base follows a thumb that drags beyond its rim, so the direction stays responsive.
    bool followThumb = false;
    // Arrow keys, WASD and the gamepad's left stick drive the axes while no thumb is down.
    bool keyboardAndGamepad = true;

    // In -1..1; the pair never exceeds length 1.
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    Vector2 Direction() const;
    // "Horizontal" or "Vertical"; any other name logs a warning and reads 0.
    float GetAxis(std::string_view axisName) const;
    bool isHeld() const { return _pointerId != kNone; }

    void SetHideOnRelease(bool hide);
    void HideOnRelease(bool hide) { SetHideOnRelease(hide); }

    void Start() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

private:
    static constexpr int kNone = -1000;
    void Release();
    void ShowVisuals(bool show);
    Vector2 ToLocal(Vector3 worldDelta) const;
    Vector3 ToWorld(Vector2 localDelta) const;
    void PlaceHandle();

    int _pointerId = kNone;
    Vector2 _input;       // thumb deflection, after the dead zone
    Vector2 _deflection;  // thumb deflection before the dead zone, for drawing
    Vector3 _baseWorld;   // where the base sits while held
};
