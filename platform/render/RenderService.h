#pragma once
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/scene/Engine.h"

class Camera;
class Renderer;
class ScreenDrawable;
class RenderTexture;

// The engine's renderer: in the render step of every frame it walks the enabled cameras by
// depth, culls and sorts what each one sees (render queue, then distance, far first), appends
// the UI canvases, and hands the finished DrawList to the active RenderBackend. Cameras with a
// target texture draw into that texture instead of the screen.
class RenderService : public EngineService {
public:
    void RenderStep() override;

    // Builds the screen's frame without presenting it (tests inspect it).
    const DrawList& BuildFrame(int width, int height);
    // The list built by the last frame (or BuildFrame).
    const DrawList& lastFrame() const { return _frame; }
    // Draws one camera into its target texture now.
    void RenderCamera(Camera& camera);

    // Appends what `camera` sees (clear, renderers, its canvases) to `list`, whose size is the
    // camera's target. Exposed for tests and for tools that render a camera into their own list.
    void AppendCamera(Camera& camera, DrawList& list, bool toTexture);

    // Number of renderers drawn and culled in the last frame (all cameras).
    int drawnRenderers() const { return _drawn; }
    int culledRenderers() const { return _culled; }

private:
    void AppendOverlay(DrawList& list, const std::vector<ScreenDrawable*>& drawables);
    void DrawToTexture(const DrawList& list, RenderTexture& target);

    DrawList _frame;
    DrawList _offscreen;
    int _drawn = 0;
    int _culled = 0;
};
