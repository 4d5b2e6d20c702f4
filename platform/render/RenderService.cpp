/*
 * Turns the registered cameras, renderers, lights and drawables into draw lists and hands these to
 * the backend. CollectFrameState takes one snapshot, which BuildFrame shares among its cameras and
 * the overlay; _stateReady marks it as usable and is cleared at the end, so a later frame collects
 * again. Screen cameras append to _frame, while texture cameras go through RenderCamera and the
 * separate _offscreen list, leaving the half-built frame alone. Without a backend, RenderCamera
 * falls back to the built-in rasteriser. The drawn and culled counts restart only in BuildFrame,
 * so a RenderCamera call between frames adds to them.
 */
#include "platform/render/RenderService.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/DrawContext.h"
#include "platform/render/Light.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/ScreenDrawable.h"
#include "platform/render/Texture.h"
#include "platform/render/Vignette.h"
#include "platform/scene/SceneObject.h"

namespace {

// Flips y from up to down and rounds the edges, not the size, so neighbours meet without a gap. At
// height 100, y from 0 to 50.4 becomes rows 50 to 100, and y from 50.4 to 100 becomes rows 0 to
// 50.
RectInt ToListRect(const Rect& r, int targetHeight) {
    int x0 = int(std::lround(r.x)), x1 = int(std::lround(r.xMax()));
    int yTop = targetHeight - int(std::lround(r.yMax())), yBottom = targetHeight - int(std::lround(r.y));
    return {x0, yTop, x1 - x0, yBottom - yTop};
}

// The & 31 keeps the shift within an int's width; layer 32 tests bit 0 again.
bool InMask(int mask, int layer) {
    return (mask & (1 << (layer & 31))) != 0;
}

std::vector<DrawContext::LightSample> CollectLights(const std::vector<Light*>& lights) {
    std::vector<DrawContext::LightSample> out;
    for (Light* l : lights) {
        if (!l->isActiveAndEnabled() || l->intensity <= 0.f) continue;
        DrawContext::LightSample s;
        s.position = l->transform()->position();
        s.direction = l->transform()->forward().normalized();
        s.color = l->color * l->intensity;
        s.type = l->type;
        s.range = std::max(l->range, 1e-3f);
        // The clamp keeps the half angle between 0.5 and 89.5 degrees, so cosInner stays above
        // cosOuter. A 60 degree spot has its outer edge at 30 degrees (0.866) and its inner one at
        // 24 (0.914).
        float half = std::clamp(l->spotAngle, 1.f, 179.f) * 0.5f * Maths::Deg2Rad;
        s.cosOuter = std::cos(half);
        s.cosInner = std::cos(half * 0.8f);
        s.mask = l->cullingMask;
        out.push_back(s);
    }
    return out;
}

}  // namespace

void RenderService::CollectFrameState() {
    RenderRegistry& registry = Engine::Service<RenderRegistry>();
    _renderers.clear();
    registry.renderers.ForEachActive([this](Renderer* r) {
        if (!r->forceRenderingOff) _renderers.push_back(r);
    });
    _drawables.clear();
    registry.drawables.ForEachActive([this](ScreenDrawable* d) { _drawables.push_back(d); });
    _lights = CollectLights(registry.lights.items());
    // Stable, so drawables of equal order keep the order the registry gave them.
    std::stable_sort(_drawables.begin(), _drawables.end(), [](ScreenDrawable* a, ScreenDrawable* b) {
        return a->SortingOrder() < b->SortingOrder();
    });
    _stateReady = true;
}

void RenderService::AppendCamera(Camera& camera, DrawList& list, bool toTexture) {
    if (!_stateReady) CollectFrameState();
    RectInt area = ToListRect(camera.pixelRect(), list.height());
    if (area.empty()) return;
    // With other clear flags the area keeps what earlier cameras drew.
    if (camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox) {
        // A picture is drawn premultiplied (see RenderCamera): a see-through background adds no colour.
        Color back = camera.backgroundColor;
        if (toTexture) back = {back.r * back.a, back.g * back.a, back.b * back.a, back.a};
        list.AddClear(back, area, &camera);
    }

    list.PushClip(area);
    DrawContext ctx(list, camera, area);
    ctx.SetLights(_lights, RenderSettings::ambientLight());

    Vector3 camPos = camera.transform()->position();
    Vector3 forward = ctx.cameraForward();
    _visible.clear();
    for (size_t i = 0; i < _renderers.size(); ++i) {
        Renderer* r = _renderers[i];
        // Asked again because the snapshot may predate this camera's turn, with other Draw calls
        // run in between.
        if (!r->IsAlive() || !r->isActiveAndEnabled()) continue;
        if (!InMask(camera.cullingMask, r->gameObject()->layer) || !r->HasContent()) continue;
        Bounds b = r->bounds();
        if (!ctx.Visible(b)) {
            ++_culled;
            continue;
        }
        _visible.push_back(
            {r, r->renderQueue(), r->sortingOrder, Vector3::Dot(b.center - camPos, forward), i});
    }
    // The index settles ties, since std::sort is not stable: equal renderers would otherwise be
    // free to swap places between frames.
    std::sort(_visible.begin(), _visible.end(), [](const Entry& a, const Entry& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.order != b.order) return a.order < b.order;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.index < b.index;
    });
    for (const Entry& e : _visible) e.renderer->Draw(ctx);
    _drawn += int(_visible.size());

    // Comes after the renderers and before the canvases, so the darkening does not cover this
    // camera's canvases.
    if (auto* vignette = camera.GetComponent<Vignette>(); vignette && vignette->enabled())
        DrawVignette(ctx, camera);

    RenderView view{&camera, area, list.width(), list.height(), toTexture};
    for (ScreenDrawable* d : _drawables) {
        if (!d->IsAlive() || !d->isActiveAndEnabled()) continue;
        Camera* target = d->TargetCamera();
        if (target != &camera || !InMask(camera.cullingMask, d->gameObject()->layer)) continue;
        d->Draw(list, view);
    }
    list.PopClip();
}

// Lays a grid of triangles over the viewport with the darkness in each vertex's alpha. The camera
// must have a Vignette, which AppendCamera checks before calling.
void RenderService::DrawVignette(DrawContext& ctx, const Camera& camera) {
    const Vignette* v = camera.GetComponent<Vignette>();
    RectInt r = ctx.viewport();
    float intensity = Maths::Clamp01(v->intensity);
    if (intensity <= 0.f || r.empty()) return;
    const int cols = 12;
    // Keeps the cells roughly square: 1920 x 1080 gives 12 * 1080 / 1920 = 6.75, so 7 rows.
    int rows =
        std::clamp(int(std::lround(float(cols) * float(r.height) / float(std::max(1, r.width)))), 4, 40);
    float halfW = float(r.width) * 0.5f, halfH = float(r.height) * 0.5f;
    float halfDiag = std::sqrt(halfW * halfW + halfH * halfH);
    float start = 1.f - Maths::Clamp01(v->smoothness);
    float round = Maths::Clamp01(v->roundness);
    // Both distances are 0 at the centre and 1 in the corners; roundness moves from one that
    // follows the viewport's shape to a circular one. With smoothness 0.4 and roundness 0, start
    // is 0.6: a corner gets the full intensity, while the middle of an edge (d = 0.707) has t =
    // 0.27 and gets about 0.18 of it.
    auto alphaAt = [&](float x, float y) {
        float dx = (x - halfW) / halfW, dy = (y - halfH) / halfH;  // -1..1 on both axes
        float shaped = std::sqrt(dx * dx + dy * dy) / std::sqrt(2.f);
        float px = (x - halfW) / halfDiag, py = (y - halfH) / halfDiag;
        float circular = std::sqrt(px * px + py * py);
        float d = shaped + (circular - shaped) * round;
        float t = Maths::Clamp01((d - start) / std::max(1e-3f, 1.f - start));
        return intensity * t * t * (3.f - 2.f * t);
    };
    DrawList& list = ctx.list();
    Color32 base = Color32::From(v->color);
    uint32_t first = list.BeginTriangles(nullptr, BlendMode::Alpha, v);
    std::vector<uint8_t> alpha(size_t(cols + 1) * size_t(rows + 1));
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= cols; ++i) {
            float x = float(r.width) * float(i) / float(cols), y = float(r.height) * float(j) / float(rows);
            Color32 c = base;
            c.a = Color32::ToByte(alphaAt(x, y));
            // Kept as the rounded byte, so the test below drops just those cells whose four
            // corners are really drawn clear.
            alpha[size_t(j) * size_t(cols + 1) + size_t(i)] = c.a;
            list.PushVertex(float(r.x) + x, float(r.y) + y, c);
        }
    }
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            uint32_t a = uint32_t(j * (cols + 1) + i), b = a + 1, c = a + uint32_t(cols + 1), d = c + 1;
            if (!alpha[a] && !alpha[b] && !alpha[c] && !alpha[d]) continue;  // the clear middle costs nothing
            list.PushTriangle(first + a, first + b, first + d);
            list.PushTriangle(first + a, first + d, first + c);
        }
    }
}

void RenderService::AppendOverlay(DrawList& list) {
    RenderView view{nullptr, {0, 0, list.width(), list.height()}, list.width(), list.height(), false};
    for (ScreenDrawable* d : _drawables) {
        if (!d->IsAlive() || !d->isActiveAndEnabled()) continue;
        Camera* target = d->TargetCamera();
        // Drawables with an enabled camera are left to AppendCamera; one whose camera is switched
        // off is drawn here, over the whole screen.
        if (target && target->isActiveAndEnabled()) continue;
        d->Draw(list, view);
    }
}

const DrawList& RenderService::BuildFrame(int width, int height) {
    _drawn = _culled = 0;
    CollectFrameState();
    _frame.Reset(width, height);
    std::vector<Camera*> cams = Camera::allCameras();
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    for (Camera* cam : cams) {
        // Drawn at once, in depth order, so the texture is filled before a later texture camera
        // shows it and before the frame is presented.
        if (cam->targetTexture) {
            RenderCamera(*cam);
            continue;
        }
        AppendCamera(*cam, _frame, false);
    }
    AppendOverlay(_frame);
    _stateReady = false;
    return _frame;
}

void RenderService::RenderCamera(Camera& camera) {
    if (!camera.targetTexture) return;
    // Within BuildFrame the snapshot is shared and must survive for the cameras still to come; a
    // call from elsewhere collects its own and drops it afterwards.
    bool own = !_stateReady;
    if (own) CollectFrameState();
    RenderTexture& rt = *camera.targetTexture;
    _offscreen.Reset(rt.width(), rt.height());
    AppendCamera(camera, _offscreen, true);
    if (own) _stateReady = false;
    if (RenderBackend* backend = RenderBackend::Active()) {
        backend->RenderToTexture(_offscreen, rt);
    } else {
        std::vector<uint32_t> argb;
        RasterizeWithoutBackend(_offscreen, argb);
        std::vector<Color32>& px = rt.Pixels();
        for (size_t i = 0; i < px.size() && i < argb.size(); ++i) px[i] = Rasterizer::Unpack(argb[i]);
    }
    // Blending source-over into a target that starts see-through and black leaves each pixel's
    // colour already multiplied by its coverage. Drawn like that, a picture's soft edges would
    // be multiplied by their alpha a second time on the screen (and saved pictures would be
    // dark at their edges), so it is kept with plain colours like every other image.
    Color32 back = Color32::From(camera.backgroundColor);
    rt.Unpremultiply({back.r, back.g, back.b, 0});
}

void RenderService::RasterizeWithoutBackend(const DrawList& list, std::vector<uint32_t>& argb) {
    int w = std::max(1, list.width()), h = std::max(1, list.height());
    // Starts opaque black, which stays wherever no command draws.
    argb.assign(size_t(w) * size_t(h), 0xFF000000u);
    Rasterizer rast(argb.data(), w, h, w);
    for (const DrawCommand& c : list.commands()) {
        // Set for every command, since the rasteriser would otherwise keep the previous one's
        // clip.
        rast.SetClip(c.clipped ? &c.clip : nullptr);
        switch (c.kind) {
            case DrawCommandKind::Clear:
                rast.Clear(c.area, c.color);
                break;
            case DrawCommandKind::Triangles: {
                // Indices count from the command's own first vertex, not from the start of the
                // list.
                const DrawVertex* v = list.vertices().data() + c.firstVertex;
                const uint32_t* idx = list.indices().data() + c.firstIndex;
                if (c.texture) {
                    rast.DrawTexturedTriangles(v, idx, c.indexCount, *c.texture, c.blend);
                } else if (c.outlineCount == 0 ||
                           !rast.FillOutline(v, list.outlines().data() + size_t(c.firstOutline) * 2,
                                             c.outlineCount, v[idx[0]].color, c.blend)) {
                    // Reached without an outline, or when FillOutline returns false; the outline
                    // fill takes one colour, that of the first indexed vertex.
                    rast.DrawTriangles(v, idx, c.indexCount, c.blend);
                }
                break;
            }
            case DrawCommandKind::Text:
                break;  // text needs the font backend
        }
    }
}

void RenderService::RenderStep() {
    // With drawing off, lastFrame keeps the older list and texture cameras are not redrawn either,
    // as BuildFrame is what draws them.
    if (!_drawing) return;
    BuildFrame(Screen::width(), Screen::height());
    if (RenderBackend* backend = RenderBackend::Active()) backend->Present(_frame);
}
