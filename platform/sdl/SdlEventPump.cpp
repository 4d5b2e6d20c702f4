/*
 * Drains SDL's event queue and translates each event into calls on InputState, AppLifecycle,
 * Screen and the window. Start runs once SDL's subsystems are up; after it, each Pump feeds the
 * waiting events one by one, then brings SDL's text input in line with what the input state wants.
 * Quit requests set a flag that Pump reports as false once the queue is empty.
 */
#include "platform/sdl/SdlEventPump.h"

#include <SDL.h>

#include "platform/input/InputState.h"
#include "platform/log/Log.h"
#include "platform/render/Screen.h"
#include "platform/scene/AppLifecycle.h"
#include "platform/sdl/WindowBackend.h"

namespace {

KeyCode MapKey(SDL_Keycode k) {
    // The three ranges rely on letters, digits and function keys being consecutive in KeyCode as
    // they are in SDL: SDLK_c is two past SDLK_a and so becomes A + 2.
    if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_ESCAPE:
        // Android's back button arrives as this key and so acts as Escape.
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        default:
            // Feed drops both press and release of a key that maps to None.
            return KeyCode::None;
    }
}

// SDL numbers the middle button 2 and the right one 3, while the game's indices are left 0, right
// 1, middle 2. Feed ignores the -1 given for other buttons.
int MapMouseButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// The range is lopsided, -32768 to 32767, so each side has its own divisor: both ends then land
// exactly on -1 and 1.
float AxisValue(Sint16 v) {
    return v >= 0 ? float(v) / 32767.f : float(v) / 32768.f;
}

}  // namespace

void SdlEventPump::Start() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        // SDL sends button and axis events only for controllers that are open. The handles aren't
        // stored, as removal finds them again by instance id.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_IsGameController(i)) SDL_GameControllerOpen(i);
    }
    // SDL2 starts with text input on; the UI switches it on when a field is edited.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    // Has to agree with the SDL_StopTextInput above, because SyncTextInput acts only when this
    // flag differs from what is wanted.
    _textInputOn = false;
    _quit = false;
}

void SdlEventPump::Stop() {
    _quit = false;
}

void SdlEventPump::SyncTextInput(InputState& input) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    bool want = input.textInputWanted();
    if (want) {
        auto r = input.textInputRect();
        // The wanted rectangle has y pointing up, SDL's points down from the top. On a screen 600
        // high, a field at y 100 and 30 high has its top at 600 - 130 = 470.
        SDL_Rect rect{int(r[0]), Screen::height() - int(r[1] + r[3]), int(r[2]), int(r[3])};
        SDL_SetTextInputRect(&rect);
    }
    // The rectangle is refreshed on every call while text is wanted, so it follows a moving field,
    // but starting and stopping happen only on a change.
    if (want == _textInputOn) return;
    if (want)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
    _textInputOn = want;
}

bool SdlEventPump::Pump(InputState& input, WindowBackend* window) {
    input.SetScreenSize(Screen::width(), Screen::height());
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // These three come from audio devices and the renderer, so they are fed on but not counted
        // in _playerEvents.
        if (e.type != SDL_AUDIODEVICEADDED && e.type != SDL_AUDIODEVICEREMOVED &&
            e.type != SDL_RENDER_TARGETS_RESET)
            ++_playerEvents;
        Feed(e, input, window);
    }
    // Runs after the queue is drained, so a field opened or closed while the events were handled
    // takes effect in this same call.
    SyncTextInput(input);
    return !_quit;
}

// False means that this very event asked to quit. Pump ignores the result and reads _quit instead,
// so events queued behind a quit are still handled.
bool SdlEventPump::Feed(const SDL_Event& e, InputState& input, WindowBackend* window) {
    switch (e.type) {
        case SDL_QUIT:
            _quit = true;
            return false;
        case SDL_KEYDOWN: {
            KeyCode k = MapKey(e.key.keysym.sym);
            if (k != KeyCode::None) input.KeyDown(k, e.key.repeat != 0);
            break;
        }
        case SDL_KEYUP: {
            KeyCode k = MapKey(e.key.keysym.sym);
            if (k != KeyCode::None) input.KeyUp(k);
            break;
        }
        case SDL_TEXTINPUT:
            // Typed characters come separately from key presses: with text input on, the A key
            // gives both a KeyDown and a text event.
            input.TextInput(e.text.text);
            break;
        case SDL_TEXTEDITING:
            input.TextComposition(e.edit.text, e.edit.start, e.edit.length);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as touches
            input.MouseMove(input.ToScreen(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also makes mouse clicks out of touches; without this a tap would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int b = MapMouseButton(e.button.button);
            if (b >= 0)
                input.MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN,
                                  input.ToScreen(float(e.button.x), float(e.button.y)));
            break;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // The precise values keep the fractions of smooth wheels and touchpads, which the
            // integer fields lose.
            input.MouseWheel({e.wheel.preciseX, e.wheel.preciseY});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window, so they are scaled to pixels first:
            // 0.5 on a 1280 wide screen is 640.
            Vector2 p =
                input.ToScreen(e.tfinger.x * float(Screen::width()), e.tfinger.y * float(Screen::height()));
            int64_t id = int64_t(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN)
                input.TouchDown(id, p);
            else if (e.type == SDL_FINGERMOTION)
                input.TouchMove(id, p);
            else
                input.TouchUp(id, p);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is a device index, the form SDL_GameControllerOpen
            // takes; for a removed one it is an instance id. The two must not be swapped.
            if (SDL_GameControllerOpen(e.cdevice.which)) input.GamepadConnected(true);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which))
                SDL_GameControllerClose(pad);
            input.GamepadConnected(SDL_NumJoysticks() > 0);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // The number is cast straight to GamepadButton, so that enum has to keep SDL's button
            // order; numbers beyond its end are dropped. The axes below work the same way.
            if (e.cbutton.button < int(GamepadButton::Count)) {
                input.GamepadConnected(true);
                input.GamepadButtonChanged(GamepadButton(e.cbutton.button),
                                           e.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis < int(GamepadAxis::Count)) {
                // Scaled before the sign is flipped: a stick pushed fully up reads -32768, becomes
                // -1 and then 1. Negated as a raw value it would not fit in 16 bits.
                float v = AxisValue(e.caxis.value);
                // SDL's sticks point y down; ours point up.
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY || e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY)
                    v = -v;
                input.GamepadConnected(true);
                input.GamepadAxisChanged(GamepadAxis(e.caxis.axis), v);
            }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Releases that happen while another window has focus never arrive here, so held
                // keys would stay down. Letting go first means that FocusLost handlers already see
                // them up.
                input.ReleaseAll();
                AppLifecycle::Raise(AppEvent::FocusLost);
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) AppLifecycle::Raise(AppEvent::FocusGained);
            if ((e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                 e.window.event == SDL_WINDOWEVENT_RESTORED) &&
                window)
                window->Expose();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && window) {
                // The window takes its new size first; Screen and the input state are then both
                // set from it, so all three agree for the events that follow.
                window->SyncSize();
                Screen::SetSize(window->Width(), window->Height());
                input.SetScreenSize(window->Width(), window->Height());
            }
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                _quit = true;
                return false;
            }
            break;
        // Phones send the game to the background and bring it back.
        case SDL_APP_WILLENTERBACKGROUND:
            // As with lost focus, releases may not arrive in the background, so everything is let
            // go before Pause is raised.
            input.ReleaseAll();
            AppLifecycle::Raise(AppEvent::Pause);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            AppLifecycle::Raise(AppEvent::Resume);
            break;
        case SDL_APP_TERMINATING:
            // Raised right here and not after the loop, because a phone may end the process soon
            // after this event.
            AppLifecycle::Raise(AppEvent::Quit);
            _quit = true;
            return false;
        default:
            break;
    }
    return true;
}
