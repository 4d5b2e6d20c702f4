#pragma once
#include "platform/scene/Scene.h"

// The back key (Escape on a desktop keyboard) goes back one step. A press that ends typing in a
// text field does only that. Otherwise it closes the panel on top first (the test panel or the
// room screens, the how-to-play panel, a new-skin or new-map pop-up, the skin menu, the gallery,
// the level list, the settings bar). Then, by screen: the revive offer is declined, game over
// goes home, and in a match a first press only shows a short "press again to leave" notice, a
// second within kConfirmSeconds gives the match up (a stray press does not throw it away). Only
// the home screen quits, at once.
class QuitOnEscapeOrBack : public Component {
public:
    static constexpr float kConfirmSeconds = 2.f;

    Ref<SceneObject> notice;  // hidden until a first press in a match asks for a second

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    bool NoticeShown() const { return _firstPress >= 0.f; }

private:
    void ShowNotice(bool on);
    // Closes the panel on top of the screen; false when there is none.
    bool ClosePanel();

    float _firstPress = -1.f;  // unscaled time of the press waiting for its second, or -1
    bool _wasTyping = false;   // a text field had the keyboard at the end of the last frame
};
