#pragma once
#include "core/types/Vector2.h"
#include "platform/scene/Scene.h"

class RectTransform;

// A shadow image that follows a leaderboard row, and disappears while the row is hidden.
class UIRankShadow : public Component {
public:
    static constexpr float kAlpha = 36.f / 255.f;

    Ref<RectTransform> Target;
    Vector2 Offset;

    void Start() override;
    void Update() override;

private:
    Ref<RectTransform> _rectTransform;
};
