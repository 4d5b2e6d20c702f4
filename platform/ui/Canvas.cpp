/*
 * Places a root canvas over the screen or its camera's view, orders canvases against each other,
 * converts between screen and world points, and draws the graphics. Drawing first brings the
 * root's layout up to date, then collects the items in order and draws each through its own affine
 * and clip. Nested canvases take their camera from the root. With no usable camera, the
 * conversions treat world units as screen pixels.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace {
// Creation order breaks draw-order ties; it restarts with the world.
struct CanvasCounter {
    uint64_t last = 0;
};
uint64_t NextCanvasOrder() {
    return ++Engine::Service<CanvasCounter>().last;
}
}  // namespace

Canvas::Canvas() : _order(NextCanvasOrder()) {}

// The lower limit keeps PlaceRoot's division by the factor finite. The warning comes once per
// canvas, the clamp on every call.
void Canvas::SetScaleFactor(float f) {
    if (!(f >= 1e-3f)) {  // also catches NaN
        if (!_warnedScale)
            Log::Warning("Canvas => scale factor must be positive, clamped : " + std::to_string(f) + " on " +
                         gameObject()->name);
        _warnedScale = true;
        f = 1e-3f;
    }
    _scaleFactor = f;
}

bool Canvas::isRootCanvas() const {
    return rootCanvas() == this;
}

Canvas* Canvas::rootCanvas() const {
    uint64_t tree = transform()->treeVersion();
    if (_rootTree != tree) {
        _root = FindRoot();
        _rootTree = tree;
    }
    return _root;
}

// Overwrites the result while climbing, so the topmost enabled canvas wins, even past disabled
// ones. With none above, the canvas is its own root, enabled or not.
Canvas* Canvas::FindRoot() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (auto* c = p->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return root;
}

Canvas* Canvas::Of(const SceneObject* object) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

// A disabled camera counts as none. World mode then falls back to the main camera, while camera
// mode returns null and is placed and sorted like an overlay.
Camera* Canvas::EventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    Camera* cam = root->worldCamera.get();
    if (cam && !cam->isActiveAndEnabled()) cam = nullptr;
    if (!cam && root->renderMode == RenderMode::WorldSpace) cam = Camera::main();
    return cam;
}

Camera* Canvas::TargetCamera() const {
    return EventCamera();
}

int Canvas::SortingOrder() const {
    if (isRootCanvas() || overrideSorting) return sortingOrder;
    return rootCanvas()->sortingOrder;
}

bool Canvas::OrderKey::operator<(const OrderKey& o) const {
    if (pass != o.pass) return pass < o.pass;
    if (camera != o.camera) return camera < o.camera;
    if (sorting != o.sorting) return sorting < o.sorting;
    return order < o.order;
}

// Without a camera the pass is 1, which sorts after every canvas that has one: an overlay with
// sorting order -5 still draws over a camera canvas with 10.
Canvas::OrderKey Canvas::DrawOrder() const {
    Camera* cam = EventCamera();
    return {cam ? 0 : 1, cam ? cam->depth : 0.f, SortingOrder(), _order};
}

// The event system exists as soon as there is a canvas, and knows every enabled one.
void Canvas::OnEnable() {
    Engine::Service<EventSystem>().AddCanvas(this);
}

void Canvas::OnDisable() {
    if (EventSystem* es = Engine::FindService<EventSystem>()) es->RemoveCanvas(this);
}

void Canvas::UpdateRoot() {
    LayoutCache& layout = Layout();
    if (!layout.root) return;
    // The scaler runs before PlaceRoot, which derives the rectangle's size from the scale factor.
    if (layout.scaler && layout.scaler->IsAlive() && layout.scaler->enabled()) layout.scaler->Handle();
    PlaceRoot(layout.watched.empty() ? RectTransform::Ensure(gameObject()) : layout.watched.front().rect);
}

void Canvas::PlaceRoot(RectTransform* rt) {
    if (renderMode == RenderMode::WorldSpace) return;  // placed and sized by its author
    const float s = _scaleFactor;
    Vector2 sizePx;
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    float unitScale;
    if (Camera* cam = EventCamera()) {
        Rect pr = cam->pixelRect();
        sizePx = {pr.width, pr.height};
        // The orthographic size is half the view height: size 5 over 1000 pixels makes a pixel
        // 0.01 world units, and a scale factor of 2 then gives a unit scale of 0.02. A zero-height
        // view uses 1 to avoid the division.
        float worldPerPixel = pr.height > 0.f ? 2.f * cam->orthographicSize / pr.height : 1.f;
        unitScale = s * worldPerPixel;
        rotation = cam->transform()->rotation();
        position = cam->transform()->position() + cam->transform()->forward() * planeDistance;
    } else {
        // A 1920x1080 screen at factor 2 gives a 960x540 rectangle, scaled by 2 and centred at
        // (960, 540).
        sizePx = {float(Screen::width()), float(Screen::height())};
        unitScale = s;
        position = {sizePx.x * 0.5f, sizePx.y * 0.5f, 0.f};
    }
    Vector2 size(sizePx.x / s, sizePx.y / s);
    if (rt->anchorMin() != Vector2::zero() || rt->anchorMax() != Vector2::zero())
        rt->SetAnchors(Vector2::zero(), Vector2::zero());
    if (!rt->pivot().ExactlyEquals({0.5f, 0.5f})) rt->SetPivot({0.5f, 0.5f});
    if (!rt->sizeDelta().ExactlyEquals(size)) rt->SetSizeDelta(size);
    Transform* t = transform();
    // Written only when different, so a still canvas reads as unchanged.
    auto same = [](Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    Quaternion r = t->rotation();
    if (r.x != rotation.x || r.y != rotation.y || r.z != rotation.z || r.w != rotation.w)
        t->SetRotation(rotation);
    // The unit scale is meant in world terms, so the parent's scale is divided out: 2 under a
    // parent scaled by 4 becomes a local 0.5. Near-zero parent axes skip the division.
    Vector3 parentScale = t->parent() ? t->parent()->lossyScale() : Vector3::one();
    auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    Vector3 scale{safeDiv(unitScale, parentScale.x), safeDiv(unitScale, parentScale.y),
                  safeDiv(unitScale, parentScale.z)};
    if (!same(t->localScale(), scale)) t->SetLocalScale(scale);
    if (!same(t->position(), position)) t->SetPosition(position);
}

Vector3 Canvas::ScreenToWorld(Vector2 screen) const {
    Camera* cam = EventCamera();
    if (!cam) return {screen.x, screen.y, transform()->position().z};
    // Orthographic: the ray leaves the near plane along the camera's forward axis; meet the
    // canvas plane.
    Vector3 origin = cam->ScreenToWorldPoint({screen.x, screen.y, 0.f});
    Vector3 dir = cam->transform()->forward();
    Vector3 n = transform()->forward();
    float den = Vector3::Dot(dir, n);
    // A view direction parallel to the canvas plane never crosses it, so the starting point is
    // returned instead of dividing by almost zero.
    if (std::fabs(den) < 1e-6f) return origin;
    float t = Vector3::Dot(transform()->position() - origin, n) / den;
    return origin + dir * t;
}

Vector2 Canvas::WorldToScreen(Vector3 world) const {
    Camera* cam = EventCamera();
    if (!cam) return {world.x, world.y};
    Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

// Projects the origin and the tips of both unit axes, then subtracts the origin: tips at (12, 5)
// and (10, 8) from an origin at (10, 5) give axes (2, 0) and (0, 3).
UiAffine Canvas::LocalToScreen(const Transform* t) const {
    Vector2 o = WorldToScreen(t->TransformPoint(Vector3::zero()));
    Vector2 x = WorldToScreen(t->TransformPoint(Vector3::right()));
    Vector2 y = WorldToScreen(t->TransformPoint(Vector3::up()));
    return {o, x - o, y - o};
}

void Canvas::Draw(DrawList& list, const RenderView& view) {
    // A nested canvas refreshes its root too, since the root lays out the whole tree. This comes
    // before CollectItems, whose clip rectangles depend on those placements.
    if (Canvas* root = Layout().rootCanvas) root->RefreshLayout();
    CollectItems(_drawItems);
    UiDrawContext ctx(list, view, this);
    for (const Item& item : _drawItems) {
        if (!item.visible || item.alpha <= 0.f) continue;
        if (item.clipped) {
            int x0 = int(std::floor(item.clip.xMin())), x1 = int(std::ceil(item.clip.xMax()));
            // The clip has y up and the draw list y down, so top and bottom swap. Rounding outward
            // keeps partly covered pixels: at height 1080, clip y from 100 to 200.5 gives 879 to
            // 980, 101 rows.
            int y0 = int(std::floor(float(view.targetHeight) - item.clip.yMax()));
            int y1 = int(std::ceil(float(view.targetHeight) - item.clip.yMin()));
            if (x1 <= x0 || y1 <= y0) continue;  // clipped away entirely
            list.PushClip({x0, y0, x1 - x0, y1 - y0});
        }
        ctx.SetElement(LocalToScreen(item.graphic->transform()), item.alpha);
        item.graphic->Draw(ctx);
        if (item.clipped) list.PopClip();
    }
}
