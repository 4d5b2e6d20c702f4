#include "screens/NamesHideUnderMenus.h"

#include "core/GameSettings.h"
#include "participants/Player.h"
#include "participants/ProgressCanvas.h"
#include "participants/ZoneManager.h"
#include "screens/UIManager.h"

void NamesHideUnderMenus::LateUpdate() {
    UIManager* ui = UIManager::Instance.get();
    ZoneManager* zones = ZoneManager::Instance();
    if (!ui || !zones) return;
    bool inMatch = ui->CurrentScreen() == UIManager::Screen::Game;
    bool entered = inMatch && !_inMatch;
    _inMatch = inMatch;
    if (inMatch && !entered) return;
    // Bots spawn with their names on, so off a match this holds every frame. The human's name is
    // his own start animation's to show; it is only ever hidden here.
    bool show = entered && !GameSettings::On(&GameSettings::HidePseudos);
    // Their level bars float over them the same way: hidden with the names, back with the match.
    for (Player* p : zones->GetPlayers()) {
        if (ProgressCanvas* bar = p->LevelBar()) bar->gameObject()->SetActive(entered);
        if (show && !p->IsIA) continue;
        if (SceneObject* label = p->PlayerNameLabel()) label->SetActive(show);
    }
}
