#pragma once
#include <string>

#include "platform/scene/Scene.h"

// The game-over card's heading: the loss's title, or the win's own while the victory burst is
// up (a winner is not told "game over").
class GameOverHeading : public Component {
public:
    Ref<SceneObject> victory;  // shown for a win
    std::string lossKey = "GAMEOVER_TITLE";
    std::string winKey = "GAMEOVER_WIN_TITLE";

    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};
