#pragma once
#include <string>

#include "platform/scene/Scene.h"

class Text;

// The publisher's health-advice notice at start: shown for 3 s on channels that need it, then the
// game scene loads; other channels go straight to the game. On Android it also fixes the language
// from the channel at every start.
class KelmHealth : public Component {
public:
    static constexpr float kNoticeSeconds = 3.f;

    Ref<SceneObject> health;
    std::string NextScene = "game";

    KelmHealth();
    void Awake() override;
    void Start() override;
    void DownHealth();

    // The start-up hook: the game always boots through the health scene.
    static void StartupHook();

    Text* agencyText() const { return AgencyText.get(); }

private:
    Ref<Text> AgencyText;
};
