#pragma once
#include <string>

#include "platform/scene/Scene.h"

class Text;
class Image;

// The level-up pop-up (kept for a later skin reward; nothing in the game opens it yet).
class LevelUpPopup : public Component {
public:
    Ref<Text> Level;
    Ref<Image> Icon;

    void SetDatas() {}
    void Dismiss();
    void Equip();

private:
    std::string _skinId;
};
