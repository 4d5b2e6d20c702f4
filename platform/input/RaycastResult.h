#pragma once
#include "core/types/Vector2.h"
#include "core/types/Vector3.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

// One UI element under a screen point, as the event system's ray casts report it.
struct RaycastResult {
    Ref<SceneObject> gameObject;
    Vector2 screenPosition;
    Vector3 worldPosition;  // the point on the element's canvas plane
    float distance = 0.f;   // from the canvas camera (0 for overlay canvases)
    int sortingOrder = 0;   // of the element's canvas
    int depth = 0;          // drawing order inside its canvas: higher is drawn later, on top
    int index = 0;          // position in the sorted result list

    bool isValid() const { return gameObject.get() != nullptr; }
    void Clear() { *this = RaycastResult{}; }
};
