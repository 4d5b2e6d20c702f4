#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "screens/CameraCanvasScaler.h"
#include "screens/UIManager.h"
#include "screens/WideLayout.h"

void UIManager::FitEndZoneToWindow() {
    SceneObject* copy = references.EndZone.get();
    Camera* cam = references.GameOverCamera.get();
    if (!copy || !cam) return;
    Vector3 want = _endZoneTall;
    WideLayout* layout = WideLayout::Instance.get();
    SceneObject* fx = references.VictoryFX.get();
    auto* spot = fx ? fx->GetComponent<RectTransform>() : nullptr;
    auto* scaler = references.Canvas ? references.Canvas->GetComponent<CameraCanvasScaler>() : nullptr;
    if (layout && layout->Wide() && spot && scaler) {
        // The burst's place is in canvas units from the middle of the window; the camera sees
        // orthographicSize world units from the middle to the top edge.
        const Vector2 screen{float(::Screen::width()), float(::Screen::height())};
        const float scale = scaler->ComputeScale(screen);
        if (scale > 0.f) {
            const Vector2 at = spot->anchoredPosition() * scale;
            const float unitsPerPixel = 2.f * cam->orthographicSize / screen.y;
            want = {at.x * unitsPerPixel, at.y * unitsPerPixel, _endZoneTall.z};
        }
    }
    copy->transform()->SetPosition(copy->transform()->position() + (want - _endZoneAt));
    _endZoneAt = want;
}
