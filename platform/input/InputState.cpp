/*
 * Turns the backend's raw events into the state that is read for one frame. Each event updates a
 * lasting part (held, position, finger list) and marks what changed in per-frame flags, which stay
 * set until NewFrame clears them, so a press and release within one frame are both seen. A finger
 * lives in three lists: _fingers maps backend ids to small ids, while _touches and _pointers carry
 * what readers see. The last two keep a lifted finger until NewFrame, so its end can be noticed.
 */
#include "platform/input/InputState.h"

#include <algorithm>

void InputState::SetScreenSize(int width, int height) {
    _screenWidth = std::max(0, width);
    _screenHeight = std::max(0, height);
}

void InputState::KeyDown(KeyCode key, bool repeat) {
    if (key == KeyCode::None) return;
    Button& b = _keys[Index(key)];
    // Strokes count the first press and every repeat: a press followed by two repeats in one frame
    // gives 3, while pressed is set just once.
    if (b.held && repeat) {
        ++b.strokes;
        return;
    }
    if (b.held) return;  // a second down without an up: still one press
    b.held = true;
    b.pressed = true;
    ++b.strokes;
    ++_anyHeld;
    _anyPressed = true;
}

void InputState::KeyUp(KeyCode key) {
    if (key == KeyCode::None) return;
    Button& b = _keys[Index(key)];
    // An up without a recorded down is dropped; otherwise _anyHeld would fall below the number of
    // keys held.
    if (!b.held) return;
    b.held = false;
    b.released = true;
    --_anyHeld;
}

void InputState::TextInput(std::string_view utf8) {
    // Appended, since several commits may arrive in one frame. The committed text takes the place
    // of the composition, so that is cleared too.
    _text.append(utf8);
    _composition.clear();
    _compositionCursor = _compositionSelection = 0;
}

void InputState::TextComposition(std::string_view utf8, int cursor, int selectionLength) {
    _composition.assign(utf8);
    _compositionCursor = std::max(0, cursor);
    _compositionSelection = std::max(0, selectionLength);
}

PointerState* InputState::FindPointer(int id) {
    for (auto& p : _pointers)
        if (p.id == id) return &p;
    return nullptr;
}

// Creates the mouse's pointer on first use and puts it at the front, ahead of the fingers. The
// reference is good only until _pointers next grows or shrinks.
PointerState& InputState::MousePointer() {
    if (PointerState* p = FindPointer(PointerState::kMouseId)) return *p;
    PointerState p;
    p.id = PointerState::kMouseId;
    p.position = _mousePosition;
    _pointers.insert(_pointers.begin(), p);
    return _pointers.front();
}

void InputState::MouseMove(Vector2 position) {
    _mousePosition = position;
    _mousePresent = true;
    _lastWasTouch = false;
    MousePointer().position = position;
}

void InputState::MouseButton(int button, bool down, Vector2 position) {
    // The position is updated even when the button is unknown or unchanged.
    MouseMove(position);
    if (!Valid(button)) return;
    Button& b = _mouse[size_t(button)];
    if (down == b.held) return;
    b.held = down;
    (down ? b.pressed : b.released) = true;
    // Only the left button drives the pointer that the UI reads; the others end here.
    if (button != 0) return;
    PointerState& p = MousePointer();
    p.down = down;
    (down ? p.pressedThisFrame : p.releasedThisFrame) = true;
    if (down) p.canceled = false;
}

void InputState::MouseWheel(Vector2 delta) {
    // Summed, because several wheel events can arrive in one frame.
    _wheel += delta;
}

int InputState::FingerIndex(int64_t backendId) const {
    for (size_t i = 0; i < _fingers.size(); ++i)
        if (_fingers[i].backendId == backendId) return int(i);
    return -1;
}

void InputState::TouchDown(int64_t backendFingerId, Vector2 position) {
    _lastWasTouch = true;
    if (FingerIndex(backendFingerId) >= 0) {  // a missed up: the finger is simply still there
        TouchMove(backendFingerId, position);
        return;
    }
    // Lowest id not used by a finger that is down or still reported as ended this frame.
    int id = 0;
    // Searches _touches, not _fingers, because a lifted finger leaves _fingers at once. With 0 and
    // 1 down and 0 just lifted, a new finger gets 2 in the same frame, but 0 after the next
    // NewFrame.
    auto used = [&](int candidate) {
        return std::any_of(_touches.begin(), _touches.end(),
                           [&](const Touch& t) { return t.fingerId == candidate; });
    };
    while (used(id)) ++id;
    _fingers.push_back({backendFingerId, id});
    _touches.push_back({id, position, Vector2::zero(), TouchPhase::Began});
    PointerState p;
    p.id = id;
    p.isTouch = true;
    p.position = position;
    p.down = true;
    p.pressedThisFrame = true;
    _pointers.push_back(p);
}

void InputState::TouchMove(int64_t backendFingerId, Vector2 position) {
    int f = FingerIndex(backendFingerId);
    if (f < 0) return;  // a finger that went down before we started listening
    _lastWasTouch = true;
    int id = _fingers[size_t(f)].id;
    for (auto& t : _touches)
        if (t.fingerId == id) {
            // Moves add up over the frame: x going from 10 to 14 to 19 gives a delta of 9.
            t.deltaPosition += position - t.position;
            t.position = position;
            // A finger that lands and moves in the same frame stays Began, so its start is not
            // lost.
            if (t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Moved;
        }
    if (PointerState* p = FindPointer(id)) p->position = position;
}

void InputState::TouchUp(int64_t backendFingerId, Vector2 position, bool canceled) {
    int f = FingerIndex(backendFingerId);
    if (f < 0) return;
    // Must come before the erase below, since TouchMove finds the finger through _fingers.
    TouchMove(backendFingerId, position);
    int id = _fingers[size_t(f)].id;
    _fingers.erase(_fingers.begin() + f);
    for (auto& t : _touches)
        if (t.fingerId == id) t.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    if (PointerState* p = FindPointer(id)) {
        p->down = false;
        p->releasedThisFrame = true;
        p->canceled = canceled;
    }
}

void InputState::GamepadConnected(bool connected) {
    _gamepad = connected;
    if (!connected) {
        // Resets the whole button, so one held at the moment of unplugging drops without a
        // released flag.
        for (auto& b : _pad) b = Button{};
        _axes.fill(0.f);
    }
}

void InputState::GamepadButtonChanged(GamepadButton button, bool down) {
    size_t i = size_t(button);
    if (i >= _pad.size()) return;
    Button& b = _pad[i];
    if (b.held == down) return;
    b.held = down;
    (down ? b.pressed : b.released) = true;
}

void InputState::GamepadAxisChanged(GamepadAxis axis, float value) {
    size_t i = size_t(axis);
    if (i >= _axes.size()) return;
    _axes[i] = std::clamp(value, -1.f, 1.f);
}

// Goes through the normal up calls, so the released flags and the held count stay right and
// readers see ordinary releases.
void InputState::ReleaseAll() {
    for (size_t k = 0; k < _keys.size(); ++k)
        if (_keys[k].held) KeyUp(KeyCode(k));
    for (int m = 0; m < 3; ++m)
        if (_mouse[size_t(m)].held) MouseButton(m, false, _mousePosition);
    // TouchUp removes the finger from _fingers, which is what ends this loop. Passing the last
    // known position keeps the delta unchanged.
    while (!_fingers.empty()) {
        const Finger f = _fingers.back();
        Vector2 at;
        for (auto& t : _touches)
            if (t.fingerId == f.id) at = t.position;
        TouchUp(f.backendId, at, true);
    }
    for (size_t b = 0; b < _pad.size(); ++b)
        if (_pad[b].held) GamepadButtonChanged(GamepadButton(b), false);
    _axes.fill(0.f);
}

// The composition is left alone, as it lasts over many frames until text is committed or the IME
// changes it.
void InputState::NewFrame() {
    for (auto& k : _keys) {
        k.pressed = k.released = false;
        k.strokes = 0;
    }
    for (auto& m : _mouse) m.pressed = m.released = false;
    for (auto& b : _pad) b.pressed = b.released = false;
    _anyPressed = false;
    _text.clear();
    _wheel = Vector2::zero();
    // Finished touches must go before the loop below, which would otherwise turn them into resting
    // fingers that no up event ever removes.
    std::erase_if(_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
    }
    // The mouse's pointer stays when its button is up; only lifted fingers are removed.
    std::erase_if(_pointers, [](const PointerState& p) { return p.isTouch && !p.down; });
    for (auto& p : _pointers) p.pressedThisFrame = p.releasedThisFrame = false;
}
