#pragma once
#include "platform/scene/Scene.h"

class Text;

// A text that mirrors another every frame (a thicker copy drawn under it).
class UITextThickness : public Component {
public:
    Ref<Text> target;

    void Awake() override;
    void Update() override;

private:
    Ref<Text> src;
};
