#pragma once
#include "platform/scene/Scene.h"

// Fades and switches a whole UI subtree: its alpha multiplies every graphic below, and it can
// make the controls below non-interactable or transparent to ray casts.
class CanvasGroup : public Component {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Alpha, interactable and blocksRaycasts combined over the groups above `object` (and on it).
    static float AlphaAt(const SceneObject* object);
    static bool InteractableAt(const SceneObject* object);
    static bool BlocksRaycastsAt(const SceneObject* object);
};
