#pragma once
#include <functional>

#include "core/types/Vector2.h"
#include "core/types/Vector3.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Sequence.h"

// Makes its object follow a target with an offset, late in the frame after everyone moved:
// instantly, smoothed, or as a timed glide to each new target.
class FollowTarget : public Component {
public:
    struct EditorReferences {
        Ref<Transform> target;
        Vector3 offset;
        Vector3 offsetRotation;  // Euler degrees added to the target's
    };

    std::function<void()> CameraMovedCallback;
    EditorReferences references;
    float lerpSpeed = 1.f;
    float lerpTime = -1.f;
    float moveSpeed = -1.f;
    bool lockX = false;
    bool lockY = false;
    bool useRangeX = false;
    Vector2 rangeX{0.f, 0.f};
    bool lerping = false;
    bool followRotation = false;
    bool smoothRotation = false;
    float minSmoothAngle = 10.f;
    float currentAngle = 0.f;
    Sequence rotationSequence;

    Transform* Target() const { return references.target.get(); }
    // A new target restarts the glide when `lerping`; an empty one stops the following.
    void SetTarget(Transform* target);

    void LateUpdate() override;
    void OnDestroy() override { rotationSequence.Kill(); }
};
