#include "platform/render/RenderService.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/render/ScreenDrawable.h"
#include "platform/scene/SceneObject.h"

namespace {

RectInt ToListRect(const Rect& r, int targetHeight) {
    int x0 = int(std::lround(r.x)), x1 = int(std::lround(r.xMax()));
    int yTop = targetHeight - int(std::lround(r.yMax())), yBottom = targetHeight - int(std::lround(r.y));
    return {x0, yTop, x1 - x0, yBottom - yTop};
}

std::vector<Camera*> SortedCameras() {
    std::vector<Camera*> cams = Camera::allCameras();
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cams;
}

std::vector<ScreenDrawable*> SortedDrawables() {
    std::vector<ScreenDrawable*> all;
    for (ScreenDrawable* d : Engine::FindObjectsOfType<ScreenDrawable>())
        if (d->enabled()) all.push_back(d);
    std::stable_sort(all.begin(), all.end(), [](ScreenDrawable* a, ScreenDrawable* b) {
        return a->SortingOrder() < b->SortingOrder();
    });
    return all;
}

bool DrawsWithCamera(ScreenDrawable* d, const Camera* cam) {
    Camera* target = d->TargetCamera();
    return target && target == cam && target->isActiveAndEnabled();
}

}  // namespace

void RenderService::AppendCamera(Camera& camera, DrawList& list, bool toTexture) {
    RectInt area = ToListRect(camera.pixelRect(), list.height());
    if (camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox)
        list.AddClear(camera.backgroundColor.WithAlpha(1.f), area, &camera);
    RenderView view{&camera, area, list.width(), list.height(), toTexture};
    list.PushClip(area);
    for (ScreenDrawable* d : SortedDrawables()) {
        if (!DrawsWithCamera(d, &camera)) continue;
        if (!(camera.cullingMask & (1 << (d->gameObject()->layer & 31)))) continue;
        d->Draw(list, view);
    }
    list.PopClip();
}

void RenderService::AppendOverlay(DrawList& list, const std::vector<ScreenDrawable*>& drawables) {
    RenderView view{nullptr, {0, 0, list.width(), list.height()}, list.width(), list.height(), false};
    for (ScreenDrawable* d : drawables) {
        Camera* target = d->TargetCamera();
        if (target && target->isActiveAndEnabled()) continue;
        d->Draw(list, view);
    }
}

const DrawList& RenderService::BuildFrame(int width, int height) {
    _drawn = _culled = 0;
    _frame.Reset(width, height);
    for (Camera* cam : SortedCameras()) {
        if (cam->targetTexture) {
            RenderCamera(*cam);
            continue;
        }
        AppendCamera(*cam, _frame, false);
    }
    AppendOverlay(_frame, SortedDrawables());
    return _frame;
}

void RenderService::RenderCamera(Camera& camera) {
    if (!camera.targetTexture) return;
    RenderTexture& rt = *camera.targetTexture;
    _offscreen.Reset(rt.width(), rt.height());
    AppendCamera(camera, _offscreen, true);
    DrawToTexture(_offscreen, rt);
}

void RenderService::DrawToTexture(const DrawList& list, RenderTexture& target) {
    if (RenderBackend* backend = RenderBackend::Active()) backend->RenderToTexture(list, target);
}

void RenderService::RenderStep() {
    BuildFrame(Screen::width(), Screen::height());
    if (RenderBackend* backend = RenderBackend::Active()) backend->Present(_frame);
}
