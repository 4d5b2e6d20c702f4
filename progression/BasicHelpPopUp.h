#pragma once
#include "platform/scene/Scene.h"

class Image;
class Text;

// The help pop-up's picture and text, filled in the layout.
class BasicHelpPopUp : public Component {
public:
    Ref<Image> IconRenderer;
    Ref<Text> Description;
};
