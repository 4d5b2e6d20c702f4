#pragma once
#include <string>
#include <string_view>

#include "core/types/Vector2.h"
#include "core/types/Vector3.h"
#include "platform/input/InputState.h"

// What game code asks about the player's input this frame. Reads the engine's InputState.
// Touches also act as the mouse's left button, so code written for the mouse works on a phone.
class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);  // pressed this frame; Escape is also the back key
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // "Horizontal": right/D minus left/A, or the gamepad's left stick; "Vertical" likewise with
    // up/W and down/S. In -1..1. Any other name logs a warning once and reads 0.
    static float GetAxis(std::string_view axisName);
    // Keys only give -1, 0 or 1; the stick is passed through its dead zone unsmoothed either way.
    static float GetAxisRaw(std::string_view axisName) { return GetAxis(axisName); }
    // Gamepad stick values below this magnitude read as 0.
    static constexpr float kStickDeadZone = 0.19f;

    // Screen pixels, origin bottom-left. With touch input: the first finger's position.
    static Vector3 mousePosition();
    static bool mousePresent();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mouseScrollDelta();

    static int touchCount();
    // Logs an error and returns an empty touch for an index out of range.
    static Touch GetTouch(int index);

    // Text typed this frame (UTF-8) and the IME's composition in progress.
    static const std::string& inputString();
    static const std::string& compositionString();

    static bool GetButton(GamepadButton button);
    static bool GetButtonDown(GamepadButton button);

    static InputState& State() { return Engine::Service<InputState>(); }
};
