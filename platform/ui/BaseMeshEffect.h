#pragma once
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/ui/UiMesh.h"
#include "platform/ui/UiTextLine.h"

class Graphic;
class UiDrawContext;

// Changes how the graphic on the same object is drawn: its geometry before it goes out, its
// text lines, or extra geometry drawn behind it.
class BaseMeshEffect : public Component {
public:
    virtual void ModifyMesh(UiMesh& /*mesh*/) {}
    virtual void ModifyText(std::vector<UiTextLine>& /*lines*/) {}
    // Runs before the graphic draws (its local space is current in ctx).
    virtual void DrawBehind(UiDrawContext& /*ctx*/, const Graphic& /*graphic*/) {}
};
