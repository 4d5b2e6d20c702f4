/*
 * Turns the "RewardSuccess" message into a call of the event pending on Constant::instance, and
 * runs the two-press erase of the settings in Update. _eraseArmedUntil holds the whole state of
 * the erase: negative means not armed, otherwise it is the time at which the arming ends.
 */
#include "services/RewardNode.h"

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/storage/Settings.h"
#include "services/Constant.h"

RewardNode::RewardNode() {
    RegisterMethod("RewardSuccess", [this] { RewardSuccess(); });
}

void RewardNode::Start() {
    Engine::DontDestroyOnLoad(gameObject());
}

void RewardNode::RewardSuccess() {
    Log::Debug("RewardSuccess");
    Constant* c = Constant::instance.get();
    if (!c || !c->rewardEvent) {
        Log::Warning("RewardSuccess without a pending reward");
        return;
    }
    c->rewardEvent->Invoke();
}

void RewardNode::Update() {
    // Expiry is handled before the keys, so a late press arms anew instead of erasing: armed at 10
    // s, the limit is 13 s, and a press at 13.5 s starts over.
    if (_eraseArmedUntil >= 0.f && Time::time() > _eraseArmedUntil) {
        _eraseArmedUntil = -1.f;
        Log::Info("Erasing the saved values was not confirmed; nothing erased");
    }
    if (!Input::GetKeyDown(KeyCode::Delete)) return;
    bool ctrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    if (!ctrl || !shift || !Constant::IsTestMode()) return;
    if (_eraseArmedUntil < 0.f) {
        _eraseArmedUntil = Time::time() + kConfirmSeconds;
        Log::Warning("Press Ctrl+Shift+Delete again within 3 s to erase every saved value");
        return;
    }
    _eraseArmedUntil = -1.f;
    Settings::DeleteAll();
    Log::Warning("Every saved value was erased");
}
