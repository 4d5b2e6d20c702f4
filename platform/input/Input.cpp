/*
 * Answers game code's questions about the current frame from the engine's InputState, which holds
 * the input; the one thing stored from here is the set of axis names already warned about. Most
 * calls pass straight through. The axis code adds keys, d-pad and stick into one clamped number,
 * and the left-button and pointer-position code looks at the touch list as well as the mouse.
 * Answers change when InputState is fed and when its NewFrame clears the per-frame flags.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/log/Log.h"

bool Input::GetKey(KeyCode key) {
    return State().Key(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return State().KeyPressed(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return State().KeyReleased(key);
}
// Counts keyboard keys only: mouse buttons, touches and gamepad buttons do not touch the counter
// behind it.
bool Input::anyKey() {
    return State().anyKey();
}
bool Input::anyKeyDown() {
    return State().anyKeyDown();
}

namespace {
struct WarnedAxes {
    std::set<std::string, std::less<>> names;
};

// Either key of a side counts once, so D and right arrow together still give 1, and opposite sides
// cancel to 0.
float KeyPair(const InputState& s, KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
    float v = 0.f;
    if (s.Key(pos1) || s.Key(pos2)) v += 1.f;
    if (s.Key(neg1) || s.Key(neg2)) v -= 1.f;
    return v;
}

// The dead zone is round: it tests the length of both axes together, so a small x still counts
// while y is large. For x 0.357 and y 0.476 the length is 0.595, which rescales to 0.405 / 0.81 =
// 0.5, and the results are 0.3 and 0.4. The early return also keeps the division by m away from
// zero.
float Stick(const InputState& s, GamepadAxis axis) {
    if (!s.gamepadConnected()) return 0.f;
    float x = s.GamepadAxisValue(GamepadAxis::LeftX), y = s.GamepadAxisValue(GamepadAxis::LeftY);
    float m = std::sqrt(x * x + y * y);
    if (m < Input::kStickDeadZone) return 0.f;
    // Rescale so the stick starts at 0 just outside the dead zone instead of jumping to 0.19.
    float scaled = std::min(1.f, (m - Input::kStickDeadZone) / (1.f - Input::kStickDeadZone));
    return (axis == GamepadAxis::LeftX ? x : y) / m * scaled;
}
}  // namespace

float Input::GetAxis(std::string_view axisName) {
    const InputState& s = State();
    float keys, stick;
    if (axisName == "Horizontal") {
        keys = KeyPair(s, KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
        stick = Stick(s, GamepadAxis::LeftX);
        if (s.GamepadButtonHeld(GamepadButton::DPadRight)) stick += 1.f;
        if (s.GamepadButtonHeld(GamepadButton::DPadLeft)) stick -= 1.f;
    } else if (axisName == "Vertical") {
        keys = KeyPair(s, KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
        stick = Stick(s, GamepadAxis::LeftY);
        if (s.GamepadButtonHeld(GamepadButton::DPadUp)) stick += 1.f;
        if (s.GamepadButtonHeld(GamepadButton::DPadDown)) stick -= 1.f;
    } else {
        // Once per name and world, or a typo would flood the log every frame.
        if (Engine::Service<WarnedAxes>().names.insert(std::string(axisName)).second)
            Log::Warning("Input.GetAxis => unknown axis : " + std::string(axisName));
        return 0.f;
    }
    // The sources add up before the clamp: D with the stick at 0.5 gives 1, while A with the same
    // stick gives -0.5.
    return std::clamp(keys + stick, -1.f, 1.f);
}

Vector3 Input::mousePosition() {
    const InputState& s = State();
    // A lifted finger stays in the list until the frame ends, so its position can still be read
    // together with the button-up. Once the list is empty the last mouse position is returned,
    // which touches do not change.
    if (s.lastPointerWasTouch() && !s.touches().empty()) {
        Vector2 p = s.touches().front().position;
        return {p.x, p.y, 0.f};
    }
    Vector2 p = s.mousePosition();
    return {p.x, p.y, 0.f};
}

bool Input::mousePresent() {
    return State().mousePresent();
}

namespace {
bool AnyTouch(TouchPhase a, TouchPhase b) {
    for (const Touch& t : Input::State().touches())
        if (t.phase == a || t.phase == b) return true;
    return false;
}
}  // namespace

bool Input::GetMouseButton(int button) {
    if (State().MouseButtonHeld(button)) return true;
    if (button != 0) return false;
    // Ended and canceled touches are still listed this frame but no longer count as held.
    for (const Touch& t : State().touches())
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return true;
    return false;
}

bool Input::GetMouseButtonDown(int button) {
    if (State().MouseButtonPressed(button)) return true;
    // Only one phase matters here, so it is passed twice.
    return button == 0 && AnyTouch(TouchPhase::Began, TouchPhase::Began);
}

bool Input::GetMouseButtonUp(int button) {
    if (State().MouseButtonReleased(button)) return true;
    return button == 0 && AnyTouch(TouchPhase::Ended, TouchPhase::Canceled);
}

Vector2 Input::mouseScrollDelta() {
    return State().mouseWheel();
}

int Input::touchCount() {
    return int(State().touches().size());
}

Touch Input::GetTouch(int index) {
    const auto& t = State().touches();
    // The test is done on signed numbers, before the cast to size_t would turn a negative index
    // into a huge one.
    if (index < 0 || index >= int(t.size())) {
        Log::Error("Input.GetTouch => index out of range : " + std::to_string(index));
        return {};
    }
    return t[size_t(index)];
}

// The reference is to InputState's own string, which NewFrame empties; copy it to keep the text
// longer.
const std::string& Input::inputString() {
    return State().textThisFrame();
}
const std::string& Input::compositionString() {
    return State().composition();
}

bool Input::GetButton(GamepadButton button) {
    return State().GamepadButtonHeld(button);
}
bool Input::GetButtonDown(GamepadButton button) {
    return State().GamepadButtonPressed(button);
}
