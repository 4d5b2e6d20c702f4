#pragma once
#include <vector>

#include "platform/scene/Scene.h"

class Renderer;

// Marks a model's renderers for tools; no behaviour.
class SkinModel : public Component {
public:
    std::vector<Ref<Renderer>> Renderers;
};
