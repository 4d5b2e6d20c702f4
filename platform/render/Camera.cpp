/*
 * Keeps cameras in the render registry's list and converts points between world, viewport and
 * screen space. The conversions meet in viewport space: world points reach it through the
 * transform, orthographicSize and aspect(), screen points through pixelRect(). The pixel rectangle
 * is worked out afresh on each call from the target's current size, so coordinates taken before a
 * resize do not match those taken after it.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

// The render service is made on demand; a camera is what makes a frame worth drawing.
void Camera::OnEnable() {
    Engine::Service<RenderService>();
}
void Camera::OnDisable() {}
// Listing follows the world, not the enabled state, so main() tests each camera for being active
// and enabled.
void Camera::OnJoinWorld() {
    JoinWorldList(&RenderRegistry::cameras, this);
}
void Camera::OnLeaveWorld() {
    LeaveWorldList(&RenderRegistry::cameras, this);
}
void Camera::OnDestroy() {}

// One pass: a tagged camera ends the search at once, while the first enabled one is kept as the
// fallback.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Engine::Service<RenderRegistry>().cameras.items()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    Engine::Service<RenderRegistry>().cameras.ForEachActive([&](Camera* c) { out.push_back(c); });
    return out;
}

int Camera::targetWidth() const {
    return targetTexture ? targetTexture->width() : Screen::width();
}
int Camera::targetHeight() const {
    return targetTexture ? targetTexture->height() : Screen::height();
}

// Clamps the edges, not the size: x = -0.25 with width 0.5 on an 800 pixel target gives 0 to 200.
// The max turns a negative size into an empty rectangle.
Rect Camera::pixelRect() const {
    float tw = float(targetWidth()), th = float(targetHeight());
    float x0 = std::clamp(rect.x, 0.f, 1.f) * tw, x1 = std::clamp(rect.xMax(), 0.f, 1.f) * tw;
    float y0 = std::clamp(rect.y, 0.f, 1.f) * th, y1 = std::clamp(rect.yMax(), 0.f, 1.f) * th;
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

int Camera::pixelWidth() const {
    return int(pixelRect().width + 0.5f);
}
int Camera::pixelHeight() const {
    return int(pixelRect().height + 0.5f);
}

// A viewport without height answers 1 instead of dividing by zero.
float Camera::aspect() const {
    if (_aspect > 0.f) return _aspect;
    Rect r = pixelRect();
    return r.height > 0.f ? r.width / r.height : 1.f;
}

// Measures the offset along the camera's own axes: at orthographicSize 5, a point 2.5 units up
// gives y = 0.5 + 2.5 / 10 = 0.75. A zero half extent answers the middle, 0.5.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform* t = transform();
    Quaternion q = t->rotation();
    Vector3 d = world - t->position();
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    float x = Vector3::Dot(d, q * Vector3::right()), y = Vector3::Dot(d, q * Vector3::up());
    float z = Vector3::Dot(d, q * Vector3::forward());
    return {halfW != 0.f ? 0.5f + x / (2.f * halfW) : 0.5f, halfH != 0.f ? 0.5f + y / (2.f * halfH) : 0.5f,
            z};
}

// Undoes WorldToViewportPoint: y = 0.75 at size 5 goes 0.25 * 2 * 5 = 2.5 units up.
Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const Transform* t = transform();
    Quaternion q = t->rotation();
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    return t->position() + (q * Vector3::right()) * ((v.x - 0.5f) * 2.f * halfW) +
           (q * Vector3::up()) * ((v.y - 0.5f) * 2.f * halfH) + (q * Vector3::forward()) * v.z;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

// An axis on which the rectangle is empty has no inverse and answers 0.
Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    return {r.width > 0.f ? (s.x - r.x) / r.width : 0.f, r.height > 0.f ? (s.y - r.y) / r.height : 0.f, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// _aspect is copied raw, so a camera that derives its aspect hands on that behaviour, not the
// current number.
void Camera::CopyFrom(const Camera& o) {
    orthographic = o.orthographic;
    orthographicSize = o.orthographicSize;
    depth = o.depth;
    clearFlags = o.clearFlags;
    backgroundColor = o.backgroundColor;
    cullingMask = o.cullingMask;
    rect = o.rect;
    nearClipPlane = o.nearClipPlane;
    farClipPlane = o.farClipPlane;
    _aspect = o._aspect;
    transform()->SetPosition(o.transform()->position());
    transform()->SetRotation(o.transform()->rotation());
}

void Camera::Render() {
    if (!targetTexture) {
        Log::Error("Camera.Render: the camera has no target texture; screen cameras draw every frame");
        return;
    }
    Engine::Service<RenderService>().RenderCamera(*this);
}
