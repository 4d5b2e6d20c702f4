#pragma once
#include "platform/scene/ComponentList.h"

class Camera;
class Light;
class Renderer;
class ScreenDrawable;

// What the render service draws with, kept up to date by the components themselves as they are
// enabled and disabled: one per world (Engine::Service<RenderRegistry>()).
struct RenderRegistry {
    ComponentList<Renderer> renderers;
    ComponentList<Light> lights;
    ComponentList<Camera> cameras;
    ComponentList<ScreenDrawable> drawables;
};
