#pragma once
#include "platform/scene/Scene.h"

// The back key (Escape on a desktop keyboard). On the home screen, and before the game screens
// exist, it quits at once (an open how-to-play panel is closed first). In a match, on the revive offer and on
// game over a first press only shows a short "press again to quit" notice, and a second press within
// kConfirmSeconds quits: a stray press does not throw a match away.
class QuitOnEscapeOrBack : public Component {
public:
    static constexpr float kConfirmSeconds = 2.f;

    Ref<SceneObject> notice;  // hidden until a first press asks for a second

    void Start() override;
    void Update() override;

    bool NoticeShown() const { return _firstPress >= 0.f; }

private:
    void ShowNotice(bool on);

    float _firstPress = -1.f;  // unscaled time of the press waiting for its second, or -1
};
