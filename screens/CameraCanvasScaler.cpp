/*
 * Works out a canvas scale from the screen size, first reduced to the viewport of the camera that
 * draws the canvas.
 */
#include "screens/CameraCanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "core/types/Maths.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

void CameraCanvasScaler::OnEnable() {
    // Looked up before the base class is enabled, so ComputeScale can already find the canvas if
    // that step asks for a scale.
    m_CameraCanvas = GetComponent<Canvas>();
    CanvasScaler::OnEnable();
}

float CameraCanvasScaler::ComputeScale(Vector2 s) const {
    if (Canvas* c = m_CameraCanvas.get(); c && c->renderMode == RenderMode::ScreenSpaceCamera)
        if (Camera* cam = c->worldCamera.get()) {
            s.x *= cam->rect.width;
            s.y *= cam->rect.height;
        }
    Vector2 r = referenceResolution;
    if (r.x <= 0.f || r.y <= 0.f || s.x <= 0.f || s.y <= 0.f) return 1.f;
    switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blending logarithms balances opposite ratios: width at 2 times and height at 0.5
            // times the reference give 1 and -1, and a match of 0.5 yields a scale of 1.
            float lw = std::log(s.x / r.x) / std::log(kLogBase);
            float lh = std::log(s.y / r.y) / std::log(kLogBase);
            return std::pow(kLogBase, Maths::LerpUnclamped(lw, lh, Maths::Clamp01(matchWidthOrHeight)));
        }
        case ScreenMatchMode::Expand:
            return std::min(s.x / r.x, s.y / r.y);
        case ScreenMatchMode::Shrink:
            return std::max(s.x / r.x, s.y / r.y);
    }
    return 0.f;
}

void CameraCanvasScaler::HandleScaleWithScreenSize() {
    SetScaleFactor(ComputeScale({float(Screen::width()), float(Screen::height())}));
    SetReferencePixelsPerUnit(referencePixelsPerUnit);
}
