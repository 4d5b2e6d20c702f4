#pragma once
#include "platform/scene/Scene.h"

// Root canvases are hit by UI ray casts; a disabled GraphicRaycaster on a root canvas takes it
// (and its nested canvases) out of them, for display-only canvases.
class GraphicRaycaster : public Component {};
