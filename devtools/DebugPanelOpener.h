#pragma once
#include "platform/scene/Scene.h"

// Opens the test panel by a deliberate gesture, and only in test mode: F1 on a keyboard, or five
// taps on the top-left corner within two seconds on a touch screen. Later, F1 or the panel's tab
// shows or hides its main part.
class DebugPanelOpener : public Component {
public:
    static constexpr int kTaps = 5;
    static constexpr float kTapWindow = 2.f;      // seconds for the five taps
    static constexpr float kCornerShare = 0.12f;  // of the screen's shorter side

    // The run was started with --test-mode.
    static void SetTestModeAllowed(bool allowed) { AllowedFlag() = allowed; }
    // That flag, or the publisher bridge's test mode on a real Android device; never otherwise.
    static bool TestModeAllowed();

    void Update() override;

private:
    static bool& AllowedFlag();
    void Gesture();

    int _taps = 0;
    float _firstTap = -1.f;
};
