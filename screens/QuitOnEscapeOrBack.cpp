#include "screens/QuitOnEscapeOrBack.h"

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "screens/TutorialPanel.h"
#include "screens/UIManager.h"

namespace {
// Leaving from these screens loses a match (or its result), so the press is confirmed first.
bool NeedsConfirmation() {
    UIManager* ui = UIManager::Instance.get();
    if (!ui) return false;
    UIManager::Screen s = ui->CurrentScreen();
    return s == UIManager::Screen::Game || s == UIManager::Screen::GameOver;
}
}  // namespace

void QuitOnEscapeOrBack::Start() {
    ShowNotice(false);
}

void QuitOnEscapeOrBack::ShowNotice(bool on) {
    if (SceneObject* n = notice.get()) n->SetActive(on);
}

void QuitOnEscapeOrBack::Update() {
    // Unscaled: the revive offer may hold the game clock.
    float now = Time::unscaledTime();
    if (_firstPress >= 0.f && now - _firstPress > kConfirmSeconds) {
        _firstPress = -1.f;
        ShowNotice(false);
    }
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    // An open how-to-play panel is closed first, back to the home screen behind it.
    if (TutorialPanel* tutorial = Engine::FindObjectOfType<TutorialPanel>();
        tutorial && tutorial->IsShown()) {
        tutorial->Dismiss();
        return;
    }
    // So do the skin menu and the gallery.
    if (UIManager* ui = UIManager::Instance.get(); ui && ui->SkinMenuOpen()) {
        ui->CloseSkinCarousel();
        return;
    }
    if (UIManager* ui = UIManager::Instance.get(); ui && ui->PokedexOpen()) {
        ui->HidePokedex();
        return;
    }
    if (_firstPress >= 0.f || !NeedsConfirmation()) {
        Log::Info("Back key: quitting");
        Engine::Quit();
        return;
    }
    _firstPress = now;
    ShowNotice(true);
}
