#pragma once
#include "platform/scene/Scene.h"

// Clips everything below this element to its rectangle (scroll view viewports).
class RectMask2D : public Component {};
