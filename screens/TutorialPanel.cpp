/*
 * Finds the panel and its close button among the children, shows and hides the panel, and keeps a
 * callback for its closing. Awake has to find the button before Start can attach HidePanel to it.
 */
#include "screens/TutorialPanel.h"

#include "platform/log/Log.h"
#include "platform/ui/Button.h"

void TutorialPanel::Awake() {
    if (Transform* panel = transform()->Find("Panel")) {
        _panel = panel->gameObject();
        if (Transform* close = panel->Find("CloseBtn"))
            _closeButton = close->gameObject()->GetComponent<Button>();
    }
    if (!_panel) Log::Warning("TutorialPanel: no child named Panel");
}

void TutorialPanel::Start() {
    if (Button* b = _closeButton.get()) b->onClick.AddListener(this, [this] { HidePanel(); });
}

// Leaves a callback stored by an earlier call in place, so the next HidePanel still runs it.
void TutorialPanel::ShowPanel() {
    if (SceneObject* p = _panel.get()) p->SetActive(true);
}

void TutorialPanel::ShowPanel(std::function<void()> callback) {
    ShowPanel();
    _closePanelCallback = std::move(callback);
}

void TutorialPanel::HidePanel() {
    if (SceneObject* p = _panel.get()) p->SetActive(false);
    if (_closePanelCallback) {
        // Calling the copy keeps the running function alive even if it replaces the member through
        // ShowPanel.
        auto callback = _closePanelCallback;  // it may store another one
        callback();
    }
}

void TutorialPanel::Dismiss() {
    if (SceneObject* p = _panel.get()) p->SetActive(false);
}

bool TutorialPanel::IsShown() const {
    SceneObject* p = _panel.get();
    // A panel switched on under a hidden parent counts as not shown.
    return p && p->activeInHierarchy();
}
