#pragma once
#include <string>

#include "platform/scene/Scene.h"

class Text;

// Puts the dictionary text of `key` on the UI text of its object, and follows language switches
// on the next frame.
class LocalizationText : public Component {
public:
    std::string key;

    // A new key, shown at once (even before the first frame) and followed from then on.
    void SetKey(const std::string& newKey);
    void Start() override;
    void Update() override;

private:
    void Apply();
    Ref<Text> _text;
};
