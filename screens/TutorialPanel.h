#pragma once
#include <functional>

#include "platform/scene/Scene.h"

class Button;

// The one-time "how to play" panel; closing it runs the stored callback (the first match).
class TutorialPanel : public Component {
public:
    void Awake() override;
    void Start() override;

    void ShowPanel();
    // Shows the panel and keeps `callback` for when it closes (replacing any earlier one).
    void ShowPanel(std::function<void()> callback);
    // Hides the panel, then runs the stored callback; the callback stays stored.
    void HidePanel();
    // Hides the panel without running the callback: the player backed out, no match starts.
    void Dismiss();

    bool IsShown() const;
    Button* closeButton() const { return _closeButton.get(); }

private:
    Ref<SceneObject> _panel;
    Ref<Button> _closeButton;
    std::function<void()> _closePanelCallback;
};
