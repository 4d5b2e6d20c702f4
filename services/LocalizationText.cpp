/*
 * Looks the key's text up again every frame and puts it on the Text component, so language and key
 * changes need no notification.
 */
#include "services/LocalizationText.h"

#include "platform/ui/Text.h"
#include "services/LocalizationManager.h"

void LocalizationText::Start() {
    _text = GetComponent<Text>();
    Apply();
}

void LocalizationText::SetKey(const std::string& newKey) {
    key = newKey;
    // Start may not have run yet when a key is set.
    if (!_text) _text = GetComponent<Text>();
    Apply();
}

void LocalizationText::Update() {
    Apply();
}

void LocalizationText::Apply() {
    Text* t = _text.get();
    if (!t) return;
    // A missing key shows an empty text.
    std::string value = LocalizationManager::GetInstance().LabelText(key);
    if (t->text != value) t->text = value;
}
