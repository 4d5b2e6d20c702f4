#pragma once
#include <cstdint>

union SDL_Event;
class InputState;
class WindowBackend;

// Turns SDL's events into the engine's InputState: keys (the Android back key as Escape),
// committed text and IME composition, mouse, touches (as touches, never as the synthetic mouse),
// gamepads, focus loss, window resizes and quit.
class SdlEventPump {
public:
    // Opens gamepads that are already plugged in.
    void Start();
    void Stop();
    // Polls every pending event; false once the user asked to quit.
    bool Pump(InputState& input, WindowBackend* window);
    // Events from the player so far (pointer, touch, keys, gamepad, the window itself).
    uint64_t playerEvents() const { return _playerEvents; }
    // One event (tests feed synthetic ones). Returns false for a quit request.
    bool Feed(const SDL_Event& event, InputState& input, WindowBackend* window);
    // Starts or stops SDL's text input (and the IME) as the UI asks, and places the IME window.
    void SyncTextInput(InputState& input);

private:
    bool _textInputOn = false;
    bool _quit = false;
    uint64_t _playerEvents = 0;
};
