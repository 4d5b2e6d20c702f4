/*
 * Watches the language the screens use and, when it changes, refreshes the names already on show.
 * Update compares it with the last one seen, then RenameField deals with the name field and
 * RenameBots with the bots; both take replacements from NameManager.
 */
#include "screens/NamesFollowLanguage.h"

#include <algorithm>

#include "core/Phrases.h"
#include "participants/NameManager.h"
#include "participants/Player.h"
#include "participants/ZoneManager.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "services/LocalizationManager.h"

void NamesFollowLanguage::Update() {
    const std::string& language = LocalizationManager::GetInstance().language;
    if (language == _language) return;
    // The first language seen is only recorded, since there is no earlier one to switch from.
    bool first = _language.empty();
    _language = language;
    if (first) return;
    RenameField();
    RenameBots();
}

void NamesFollowLanguage::RenameField() {
    auto* field = GetComponent<InputField>();
    NameManager* names = NameManager::Instance.get();
    if (!field || !names || field->isFocused()) return;
    // An empty field counts as holding the default name, so it is filled as well.
    if (!field->text().empty() && !Phrases::IsTranslationOf("PLAYER", field->text())) return;
    field->SetTextWithoutNotify(names->GetPlayerName());
}

void NamesFollowLanguage::RenameBots() {
    NameManager* names = NameManager::Instance.get();
    ZoneManager* zones = ZoneManager::Instance();
    if (!names || !zones) return;
    const auto& list = NameManager::NamesFor(NameManager::CurrentLanguage());
    for (Player* p : zones->GetPlayers()) {
        if (!p->IsIA || std::find(list.begin(), list.end(), p->PlayerName) != list.end()) continue;
        p->PlayerName = names->GetRandomName();
        if (SceneObject* label = p->PlayerNameLabel())
            if (Text* text = label->GetComponentInChildren<Text>(true)) text->text = p->PlayerName;
    }
}
