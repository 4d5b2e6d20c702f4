#pragma once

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
    // One event (tests feed synthetic ones). Returns false for a quit request.
    bool Feed(const SDL_Event& event, InputState& input, WindowBackend* window);
    // Starts or stops SDL's text input (and the IME) as the UI asks, and places the IME window.
    void SyncTextInput(InputState& input);

private:
    bool _textInputOn = false;
    bool _quit = false;
};
