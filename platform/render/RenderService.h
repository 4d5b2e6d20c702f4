#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/DrawContext.h"
#include "platform/render/DrawList.h"
#include "platform/scene/Engine.h"

class Camera;
class Renderer;
class ScreenDrawable;
class RenderTexture;

// The engine's renderer. In the render step of every frame it walks the enabled cameras by
// depth; for each it clears the viewport, culls the renderers (layer mask, view rectangle, near
// and far planes), sorts them by render queue, then sorting order, then distance (far first),
// lets them append their triangles, darkens the corners when the camera has a Vignette, and
// appends the canvases drawn with that camera. Canvases without a camera go last, over
// everything. The finished list goes to the active RenderBackend. Cameras with a target
// texture draw into that texture instead of the screen.
class RenderService : public EngineService {
public:
    void RenderStep() override;
    // Headless runs that only want the last picture switch drawing off for the frames before it.
    static void SetDrawing(bool on) { _drawing = on; }
    static bool Drawing() { return _drawing; }

    // Builds the screen's frame without presenting it (tests inspect it).
    const DrawList& BuildFrame(int width, int height);
    // The list built by the last frame (or BuildFrame).
    const DrawList& lastFrame() const { return _frame; }
    // Draws one camera into its target texture now.
    void RenderCamera(Camera& camera);
    // Appends what `camera` sees (clear, renderers, post effect, its canvases) to `list`, whose
    // size is the camera's target.
    void AppendCamera(Camera& camera, DrawList& list, bool toTexture);

    // What the last frame drew: renderers drawn and culled, over all cameras.
    int drawnRenderers() const { return _drawn; }
    int culledRenderers() const { return _culled; }

    // Draws a list into pixels with the built-in rasteriser alone (textures nearest-sampled, no
    // text): used for render textures when no backend is installed. Pixels are ARGB, top-down.
    static void RasterizeWithoutBackend(const DrawList& list, std::vector<uint32_t>& argb);

private:
    void CollectFrameState();
    void AppendOverlay(DrawList& list);
    void DrawVignette(DrawContext& ctx, const Camera& camera);

    struct Entry {
        Renderer* renderer;
        int queue;
        int order;
        float distance;
        size_t index;
    };
    DrawList _frame;
    DrawList _offscreen;
    std::vector<Renderer*> _renderers;
    std::vector<ScreenDrawable*> _drawables;
    std::vector<DrawContext::LightSample> _lights;
    std::vector<Entry> _visible;
    bool _stateReady = false;
    static inline bool _drawing = true;
    int _drawn = 0;
    int _culled = 0;
};
