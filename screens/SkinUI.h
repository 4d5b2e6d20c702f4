#pragma once
#include "platform/scene/Scene.h"

class Image;
class Text;

// The owned-skins counter: "owned / total" and a bar filled by the same share.
class SkinUI : public Component {
public:
    Ref<Text> skinProgressText;
    Ref<Image> skinProgressBar;

    void Start() override { Refresh(); }
    void OnEnable() override { Refresh(); }
    void Refresh();
};
