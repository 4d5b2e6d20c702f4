#pragma once
#include "platform/scene/Scene.h"

class Button;

// On a publisher button of a menu: decides from the channel whether the button shows, and what
// a click does.
class ButtonMgr : public Component {
public:
    enum class BTN {
        REWARD = 0,
        MOREGAME = 2,
        YINSI = 3,
        KEFU = 4,
        EXIT = 5,
        AGE = 6,
        LANG = 7,
        INSTALL = 8,
        NATIVEICON = 9
    };

    BTN btnName = BTN::EXIT;

    void Awake() override;
    void Start() override;

    void OnClick();
    // The age badge's rating text ("18+") from the channel's age.
    void ShowAgeRating();
    // The language button: "zh" becomes "en", anything else "zh".
    void changeLang();
    // The reward button: a video whose reward only logs.
    void clickReward();

private:
    Ref<Button> btn;
};
