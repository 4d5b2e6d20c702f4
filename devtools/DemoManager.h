#pragma once
#include "platform/scene/Scene.h"

// The demo scene's controls: a button that feeds the example achievement.
class DemoManager : public Component {
public:
    void TriggerAchievement();
};
