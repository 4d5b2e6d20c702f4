#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/types/Vector2.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/Engine.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen. Positions are screen pixels with the origin at the bottom-left
// corner and y pointing up (the same space as the UI and the cameras' screen points).
struct Touch {
    int fingerId = 0;  // small and stable while the finger is down: 0 for the first finger, ...
    Vector2 position;
    Vector2 deltaPosition;  // moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// The mouse's left button or one finger: what the UI event system turns into pointer events.
struct PointerState {
    static constexpr int kMouseId = -1;
    int id = kMouseId;  // kMouseId or the finger id
    bool isTouch = false;
    Vector2 position;
    bool down = false;              // held now
    bool pressedThisFrame = false;  // went down this frame (may also have come up again)
    bool releasedThisFrame = false;
    bool canceled = false;  // the system took the touch away: no click
};

// What the player did, as the backend saw it: filled every frame from the window's events (or
// directly by tests), read through Input and by the UI event system. One per engine:
// Engine::Service<InputState>(). The per-frame flags (pressed/released this frame, typed text,
// wheel) are cleared at the end of each frame, so the backend feeds events before Engine::Step.
//
// Backend notes:
// - positions: screen pixels of the drawn frame, origin bottom-left, y up; ToScreen() converts
//   the window's top-left coordinates once SetScreenSize() was called.
// - mouse events that the system synthesises from touches must not be fed; touches come as touches.
// - the Android back key is fed as KeyCode::Escape.
// - start/stop the platform's text input (and IME) when textInputWanted() changes; place the IME
//   candidate window at textInputRect().
class InputState : public EngineService {
public:
    // --- fed by the backend ----------------------------------------------------------------------
    void SetScreenSize(int width, int height);
    int screenWidth() const { return _screenWidth; }
    int screenHeight() const { return _screenHeight; }
    // Window coordinates (origin top-left, y down) to screen points (origin bottom-left, y up).
    Vector2 ToScreen(float windowX, float windowY) const { return {windowX, float(_screenHeight) - windowY}; }

    // `repeat` marks the key-repeat events of a held key: they do not count as a new press but
    // editing keys (backspace, delete, arrows) act on them.
    void KeyDown(KeyCode key, bool repeat = false);
    void KeyUp(KeyCode key);
    // Committed text (UTF-8), from the keyboard or a finished IME composition.
    void TextInput(std::string_view utf8);
    // The IME's text being composed (not committed yet); empty when the composition ends.
    void TextComposition(std::string_view utf8, int cursor = 0, int selectionLength = 0);

    // button: 0 left, 1 right, 2 middle.
    void MouseMove(Vector2 position);
    void MouseButton(int button, bool down, Vector2 position);
    void MouseWheel(Vector2 delta);

    // The backend's finger ids are arbitrary numbers; they are mapped to small touch ids here.
    void TouchDown(int64_t backendFingerId, Vector2 position);
    void TouchMove(int64_t backendFingerId, Vector2 position);
    void TouchUp(int64_t backendFingerId, Vector2 position, bool canceled = false);

    void GamepadConnected(bool connected);
    void GamepadButtonChanged(GamepadButton button, bool down);
    // value in -1..1 (triggers 0..1); stick y positive upwards.
    void GamepadAxisChanged(GamepadAxis axis, float value);

    // The window lost focus: everything held is released (no key stays stuck down).
    void ReleaseAll();

    // --- asked by the UI, served by the backend --------------------------------------------------
    void SetTextInputWanted(bool wanted) { _textInputWanted = wanted; }
    bool textInputWanted() const { return _textInputWanted; }
    // Where the edited text sits, screen points (x, y of the bottom-left corner, width, height).
    void SetTextInputRect(float x, float y, float w, float h) { _textRect = {x, y, w, h}; }
    std::array<float, 4> textInputRect() const { return _textRect; }

    // --- read by Input and the UI ----------------------------------------------------------------
    bool Key(KeyCode key) const { return _keys[Index(key)].held; }
    bool KeyPressed(KeyCode key) const { return _keys[Index(key)].pressed; }
    bool KeyReleased(KeyCode key) const { return _keys[Index(key)].released; }
    // Pressed or auto-repeated this frame: how many times an editing key should act.
    int KeyStrokes(KeyCode key) const { return _keys[Index(key)].strokes; }
    bool anyKey() const { return _anyHeld > 0; }
    bool anyKeyDown() const { return _anyPressed; }

    const std::string& textThisFrame() const { return _text; }
    const std::string& composition() const { return _composition; }
    int compositionCursor() const { return _compositionCursor; }
    int compositionSelection() const { return _compositionSelection; }

    Vector2 mousePosition() const { return _mousePosition; }
    bool mousePresent() const { return _mousePresent; }
    bool MouseButtonHeld(int button) const { return Valid(button) && _mouse[size_t(button)].held; }
    bool MouseButtonPressed(int button) const { return Valid(button) && _mouse[size_t(button)].pressed; }
    bool MouseButtonReleased(int button) const { return Valid(button) && _mouse[size_t(button)].released; }
    Vector2 mouseWheel() const { return _wheel; }

    const std::vector<Touch>& touches() const { return _touches; }
    // The mouse's left button (when a mouse was seen) followed by every finger.
    const std::vector<PointerState>& pointers() const { return _pointers; }
    // The last pointer that moved or pressed: the mouse or a finger.
    bool lastPointerWasTouch() const { return _lastWasTouch; }

    bool gamepadConnected() const { return _gamepad; }
    bool GamepadButtonHeld(GamepadButton b) const { return _pad[size_t(b)].held; }
    bool GamepadButtonPressed(GamepadButton b) const { return _pad[size_t(b)].pressed; }
    float GamepadAxisValue(GamepadAxis a) const { return _axes[size_t(a)]; }

    // Clears the per-frame flags; runs at the end of every frame.
    void NewFrame();
    void EndOfFrameStep() override { NewFrame(); }

private:
    struct Button {
        bool held = false;
        bool pressed = false;
        bool released = false;
        int strokes = 0;
    };
    struct Finger {
        int64_t backendId;
        int id;
    };
    static size_t Index(KeyCode k) {
        int i = int(k);
        return (i < 0 || i >= int(KeyCode::Count)) ? 0 : size_t(i);
    }
    static bool Valid(int button) { return button >= 0 && button < 3; }
    PointerState* FindPointer(int id);
    PointerState& MousePointer();
    int FingerIndex(int64_t backendId) const;

    int _screenWidth = 0;
    int _screenHeight = 0;
    std::array<Button, size_t(KeyCode::Count)> _keys{};
    int _anyHeld = 0;
    bool _anyPressed = false;
    std::string _text;
    std::string _composition;
    int _compositionCursor = 0;
    int _compositionSelection = 0;
    bool _textInputWanted = false;
    std::array<float, 4> _textRect{};

    Vector2 _mousePosition;
    bool _mousePresent = false;
    std::array<Button, 3> _mouse{};
    Vector2 _wheel;
    bool _lastWasTouch = false;

    std::vector<Finger> _fingers;
    std::vector<Touch> _touches;
    std::vector<PointerState> _pointers;

    bool _gamepad = false;
    std::array<Button, size_t(GamepadButton::Count)> _pad{};
    std::array<float, size_t(GamepadAxis::Count)> _axes{};
};
