#include "screens/QuitOnEscapeOrBack.h"

#include "core/MatchEvent.h"
#include "core/MatchEvents.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "progression/BasicPopUp.h"
#include "progression/InventoryManager.h"
#include "screens/BackKeyHandlers.h"
#include "screens/GameOverPanel.h"
#include "screens/SettingsBar.h"
#include "screens/TutorialPanel.h"
#include "screens/UIManager.h"

namespace {
bool Shown(const Ref<SceneObject>& o) {
    SceneObject* s = o.get();
    return s && s->activeInHierarchy();
}
// A button pressed as a tap would press it: not while it is still animating in.
bool Press(Button* b) {
    if (!b || !b->IsInteractable()) return false;
    b->Press();
    return true;
}
}  // namespace

void QuitOnEscapeOrBack::Start() {
    ShowNotice(false);
}

void QuitOnEscapeOrBack::ShowNotice(bool on) {
    if (SceneObject* n = notice.get()) n->SetActive(on);
}

void QuitOnEscapeOrBack::LateUpdate() {
    SceneObject* selected = EventSystem::current().currentSelectedGameObject();
    InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
    _wasTyping = field && field->isFocused();
}

bool QuitOnEscapeOrBack::ClosePanel() {
    if (BackKeyHandlers::Offer()) return true;
    if (TutorialPanel* tutorial = Engine::FindObjectOfType<TutorialPanel>();
        tutorial && tutorial->IsShown()) {
        tutorial->Dismiss();
        return true;
    }
    if (InventoryManager* inventory = InventoryManager::instance.get();
        inventory && inventory->ShowingUnlockPopUp()) {
        if (BasicPopUp* popUp = inventory->SkinUnlockPopUp.get()) popUp->Close();
        return true;
    }
    UIManager* ui = UIManager::Instance.get();
    if (!ui) return false;
    UIManager::EditorReferences& r = ui->references;
    if (Shown(r.MapUnlockPanel)) {
        // Its button is the only way out; pressed as soon as the pop-up has come in.
        Press(r.MapUnlockButton.get());
        return true;
    }
    if (ui->SkinMenuOpen()) {
        ui->CloseSkinCarousel();
        return true;
    }
    if (ui->PokedexOpen()) {
        ui->HidePokedex();
        return true;
    }
    if (Shown(r.LevelList)) {
        ui->HideLevelList();
        return true;
    }
    if (SettingsBar* bar = r.SettingsBar.get();
        bar && bar->IsOpened() && ui->CurrentScreen() == UIManager::Screen::Home) {
        bar->HideSettings();
        return true;
    }
    return false;
}

void QuitOnEscapeOrBack::Update() {
    // Unscaled: the revive offer may hold the game clock.
    float now = Time::unscaledTime();
    if (_firstPress >= 0.f && now - _firstPress > kConfirmSeconds) {
        _firstPress = -1.f;
        ShowNotice(false);
    }
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    // The field has already let go of the keyboard on this press: that was the whole of it.
    if (_wasTyping) return;
    if (ClosePanel()) return;
    UIManager* ui = UIManager::Instance.get();
    const UIManager::Screen screen = ui ? ui->CurrentScreen() : UIManager::Screen::Home;
    if (ui && ui->RvPanelShown()) {
        // Backing out of the offer declines it, as "No, thanks" does.
        Press(ui->references.RefuseRVButton.get());
        return;
    }
    if (screen == UIManager::Screen::GameOver) {
        if (GameOverPanel* panel = Engine::FindObjectOfType<GameOverPanel>()) Press(panel->homeButton());
        return;
    }
    if (screen == UIManager::Screen::Game) {
        if (_firstPress < 0.f) {
            _firstPress = now;
            ShowNotice(true);
            return;
        }
        _firstPress = -1.f;
        ShowNotice(false);
        Log::Info("Back key: leaving the match");
        MatchEvents::Raise(MatchEvent::LeaveMatchRequested{});
        return;
    }
    Log::Info("Back key: quitting");
    Engine::Quit();
}
