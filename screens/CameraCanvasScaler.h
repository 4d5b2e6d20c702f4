#pragma once
#include "platform/ui/CanvasScaler.h"

// A canvas scaler that scales a canvas drawn by a camera to that camera's viewport, not the
// whole screen.
class CameraCanvasScaler : public CanvasScaler {
public:
    static constexpr float kLogBase = 2.f;

    void OnEnable() override;
    // The scale factor for a screen of `screen` pixels (before the camera's viewport).
    float ComputeScale(Vector2 screen) const;

protected:
    void HandleScaleWithScreenSize() override;

private:
    Ref<Canvas> m_CameraCanvas;
};
