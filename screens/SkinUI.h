#pragma once
#include <cstddef>

#include "platform/scene/Scene.h"

class Image;
class Text;

// The owned-skins counter: "owned / total" and a bar filled by the same share. It also follows a
// skin bought or unlocked while it shows (the skin menu's header stays open through a purchase).
class SkinUI : public Component {
public:
    Ref<Text> skinProgressText;
    Ref<Image> skinProgressBar;

    void Start() override { Refresh(); }
    void OnEnable() override { Refresh(); }
    void Update() override;
    void Refresh();

private:
    size_t _shownOwned = 0;
};
