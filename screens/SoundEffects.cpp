/*
 * Turns match events, button presses and the revive offer's count into sound effects. Awake
 * registers the event handlers and the press hook, and OnDestroy takes both back. The count is
 * polled in LateUpdate instead, by comparing the panel's number with that of the frame before.
 */
#include "screens/SoundEffects.h"

#include "core/MatchEvent.h"
#include "participants/Player.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Button.h"
#include "screens/RVPanel.h"
#include "screens/UIManager.h"

namespace {
bool IsHuman(const Player* p) {
    return p && p->OwnerID == 1;
}
}  // namespace

void SoundEffects::Awake() {
    using namespace MatchEvent;
    _subscriptions.push_back(MatchEvents::Subscribe<Capture>([](const Capture& e) {
        if (IsHuman(e.who)) Audio::PlayEffect("capture");
    }));
    _subscriptions.push_back(MatchEvents::Subscribe<Kill>([](const Kill& e) {
        // A player recorded as his own killer makes no kill sound.
        if (IsHuman(e.killer) && e.victim != e.killer) Audio::PlayEffect("kill");
    }));
    _subscriptions.push_back(MatchEvents::Subscribe<Death>([](const Death& e) {
        if (IsHuman(e.who)) Audio::PlayEffect("death");
    }));
    _subscriptions.push_back(MatchEvents::Subscribe<ReviveOffered>(
        [](const ReviveOffered&) { Audio::PlayEffect("revive_offer"); }));
    _subscriptions.push_back(MatchEvents::Subscribe<LevelUp>([](const LevelUp& e) {
        if (IsHuman(e.who)) Audio::PlayEffect("level_up");
    }));
    Button::SetPressHook([](Button*) { Audio::PlayEffect("button"); });
}

void SoundEffects::OnDestroy() {
    _subscriptions.clear();
    Button::SetPressHook(nullptr);
}

// The offer's count is the pop-up's own state: each number after the first ticks (the first
// comes with the offer's own sound).
void SoundEffects::LateUpdate() {
    UIManager* ui = UIManager::Instance.get();
    if (!ui || !ui->RvPanelShown()) {
        _offerSecond = -1;
        return;
    }
    // The search runs only while no panel is held, not on each frame of the offer.
    if (!_rvPanel) _rvPanel = Engine::FindObjectOfType<RVPanel>();
    RVPanel* panel = _rvPanel.get();
    if (!panel || !panel->Counting()) {
        _offerSecond = -1;
        return;
    }
    int second = panel->CurrentTime();
    // Ticks only when the number falls: 5 to 4 ticks, while 4 held over many frames or a jump back
    // up stays silent.
    if (_offerSecond >= 0 && second < _offerSecond) Audio::PlayEffect("countdown_tick");
    _offerSecond = second;
}
