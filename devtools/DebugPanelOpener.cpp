#include "devtools/DebugPanelOpener.h"

#include <algorithm>

#include "devtools/DebugManager.h"
#include "platform/android/AndroidPlayer.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "services/Constant.h"

bool& DebugPanelOpener::AllowedFlag() {
    static bool allowed = false;
    return allowed;
}

bool DebugPanelOpener::TestModeAllowed() {
    // On the desktop the bridge always answers as in test mode, so only the flag counts there.
    return AllowedFlag() || (AndroidPlayer::IsRunningOnAndroid() && Constant::IsTestMode());
}

void DebugPanelOpener::Update() {
    if (!TestModeAllowed()) return;
    if (Input::GetKeyDown(KeyCode::F1)) {
        Gesture();
        return;
    }
    // Once open, the corner holds the panel's own tab: taps there are for it, not for the gesture.
    DebugManager* debug = DebugManager::Instance.get();
    if (!Input::GetMouseButtonDown(0) || (debug && debug->TestModeEnabled())) return;
    Vector3 p = Input::mousePosition();
    float corner = kCornerShare * float(std::min(::Screen::width(), ::Screen::height()));
    bool inCorner = p.x <= corner && p.y >= float(::Screen::height()) - corner;
    float now = Time::unscaledTime();
    if (!inCorner || (_firstTap >= 0.f && now - _firstTap > kTapWindow)) {
        _taps = 0;
        _firstTap = -1.f;
        if (!inCorner) return;
    }
    if (_taps == 0) _firstTap = now;
    if (++_taps < kTaps) return;
    _taps = 0;
    _firstTap = -1.f;
    Gesture();
}

void DebugPanelOpener::Gesture() {
    DebugManager* debug = DebugManager::Instance.get();
    if (!debug) return;
    if (debug->TestModeEnabled())
        debug->ToggleDisplay();
    else
        debug->EnableTestMode();
}
