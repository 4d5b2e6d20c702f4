/*
 * Adjusts the camera and UI once, in Start: the size is multiplied in place, 10 becoming 12.14, so
 * a second run would enlarge it again.
 */
#include "screens/IPhoneXScript.h"

#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

void IPhoneXScript::Start() {
    Camera* cam = mainCamera.get();
    if (!cam) cam = GetComponent<Camera>();
    if (!cam || cam->aspect() >= kTallAspect) return;
    cam->orthographicSize *= kCameraFactor;
    for (auto& r : canvasContent)
        if (RectTransform* rt = r.get())
            rt->transform()->SetLocalScale({canvasScale, canvasScale, canvasScale});
}
