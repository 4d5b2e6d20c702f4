#pragma once
#include "platform/scene/Scene.h"

class Button;
class SkinCarousel;
class TutorialPanel;

// The home screen's buttons: play (after the one-time tutorial on the first press) and the skins
// menu.
class HomePanel : public Component {
public:
    Ref<TutorialPanel> _tutorialPanel;

    void Awake() override;
    void Start() override;

    void StartGame();

    Button* startButton() const { return _startBtn.get(); }
    Button* skinButton() const { return _skinBtn.get(); }
    Button* closeSkinButton() const { return _closeSkinBtn.get(); }

private:
    void FindButtons();
    Ref<Button> _skinBtn;
    Ref<Button> _startBtn;
    Ref<Button> _closeSkinBtn;
    Ref<SkinCarousel> _skinCarousel;
};
