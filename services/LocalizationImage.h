#pragma once
#include <memory>
#include <string>

#include "platform/render/Sprite.h"
#include "platform/scene/Scene.h"

// Shows the Chinese or the English picture on the UI image of its object, following language
// switches on the next frame. Any other language leaves the picture as it is.
class LocalizationImage : public Component {
public:
    std::string key;  // the language last applied
    std::shared_ptr<Sprite> zh;
    std::shared_ptr<Sprite> en;

    void Start() override;
    void Update() override;

private:
    void Apply();
};
