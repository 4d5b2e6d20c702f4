/*
 * Keeps the home button found in Awake; homeButton() gives null when none was found.
 */
#pragma once
#include "platform/scene/Scene.h"

class Button;

// The game-over screen's home button.
class GameOverPanel : public Component {
public:
    void Awake() override;
    void Start() override;

    Button* homeButton() const { return mHomeBtn.get(); }

private:
    Ref<Button> mHomeBtn;
};
