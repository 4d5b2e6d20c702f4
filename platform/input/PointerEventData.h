#pragma once
#include <vector>

#include "core/types/Vector2.h"
#include "core/types/Vector3.h"
#include "platform/input/BaseEventData.h"
#include "platform/input/RaycastResult.h"
#include "platform/scene/Ref.h"

enum class PointerButton { Left, Right, Middle };

// One pointer (the mouse's left button or a finger) as the UI event system tracks it between its
// press and its release. Positions are screen pixels, origin bottom-left.
class PointerEventData : public BaseEventData {
public:
    int pointerId = -1;  // PointerState::kMouseId for the mouse, else the finger id
    bool isTouch = false;
    PointerButton button = PointerButton::Left;

    Vector2 position;       // now
    Vector2 delta;          // moved since the previous frame
    Vector2 pressPosition;  // where it went down
    Vector2 scrollDelta;
    // `position` on the canvas plane of the object receiving the event (world units).
    Vector3 worldPosition;

    RaycastResult pointerCurrentRaycast;  // topmost element under `position`
    RaycastResult pointerPressRaycast;    // topmost element when it went down

    Ref<SceneObject> pointerEnter;     // hovered element that received the enter event
    Ref<SceneObject> pointerPress;     // element that took the down event
    Ref<SceneObject> rawPointerPress;  // element under the press, whether it handled it or not
    Ref<SceneObject> lastPress;
    Ref<SceneObject> pointerDrag;   // element that takes the drag events
    Ref<SceneObject> pointerClick;  // element that took the click
    std::vector<Ref<SceneObject>> hovered;

    bool eligibleForClick = false;  // false once it became a drag
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0.0;

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.f; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.f; }
};
