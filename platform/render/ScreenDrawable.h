#pragma once
#include "platform/render/DrawList.h"
#include "platform/render/Rect.h"
#include "platform/scene/Component.h"

class Camera;

// The target a camera pass draws into, as screen-space drawables see it.
struct RenderView {
    const Camera* camera = nullptr;  // null for the overlay pass over the whole screen
    RectInt pixelRect;               // the camera's viewport in target pixels, top-left origin
    int targetWidth = 0;
    int targetHeight = 0;
    bool toTexture = false;  // the pass renders into a RenderTexture
};

// A component that draws screen-space content (UI canvases) into the frame. The render service
// asks every active one each frame:
// - with a TargetCamera(): right after that camera's renderers, over them, if the object's
//   layer is in the camera's culling mask (a missing or disabled camera falls back to overlay);
// - without: after every camera has drawn, over everything on the screen.
// Within a pass, lower SortingOrder() draws first; ties keep the order of creation.
class ScreenDrawable : public Component {
public:
    virtual Camera* TargetCamera() const { return nullptr; }
    virtual int SortingOrder() const { return 0; }
    virtual void Draw(DrawList& list, const RenderView& view) = 0;

protected:
    void OnJoinWorld() override;
    void OnLeaveWorld() override;
};
