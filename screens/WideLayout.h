#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "core/types/Vector2.h"
#include "core/types/Vector3.h"
#include "platform/scene/Scene.h"

class CanvasScaler;
class RectTransform;

// The screens were laid out for a phone held upright. In a window wider than tall (the desktop
// edition) the canvas takes a landscape reference size, so its texts keep a desktop size, and the
// listed elements move to their wide places; in a tall window again everything goes back to
// where it was. The window's shape is followed live, as it is resized.
class WideLayout : public Component {
public:
    // The screens canvas's layout (other canvases may have their own).
    static inline Ref<WideLayout> Instance;

    // Where an element sits in a wide window. Unset parts keep their tall values.
    struct Place {
        Place(Vector2 anchorAt, Vector2 at) : anchor(anchorAt), position(at) {}
        Place& Sized(Vector2 v) {
            size = v;
            return *this;
        }
        Place& Pivot(Vector2 v) {
            pivot = v;
            return *this;
        }
        Place& Scaled(float s) {
            scale = s;
            return *this;
        }
        // Its position is the screens' to animate (a pop-up sliding in): only the rest changes.
        Place& KeepingPosition() {
            keepPosition = true;
            return *this;
        }

        Vector2 anchor;
        Vector2 position;
        std::optional<Vector2> anchorMax;  // stretched between `anchor` and this
        std::optional<Vector2> size;
        std::optional<Vector2> pivot;
        std::optional<float> scale;
        bool keepPosition = false;
    };

    // The canvas whose reference size changes, and the two sizes.
    Ref<CanvasScaler> scaler;
    Vector2 tallReference{750.f, 1334.f};
    Vector2 wideReference{1334.f, 750.f};

    // Moves `element` to `wide` in wide windows.
    void Add(RectTransform* element, const Place& wide);
    // Called with true on entering a wide window and false on leaving it, for what is not an
    // element's place (a camera's framing, a pop-up's resting point).
    void OnShapeChanged(std::function<void(bool wide)> call);

    // Wider than tall.
    static bool WideWindow(int width, int height) { return width > height; }
    bool Wide() const { return _wide; }
    // Follows the window now rather than at the end of the frame (after building, in tests).
    void Follow();

    void OnDestroy() override;
    void LateUpdate() override { Follow(); }

private:
    struct Saved {
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Vector3 scale;
    };
    struct Entry {
        Ref<RectTransform> element;
        Place wide;
        Saved tall;
    };
    static void Move(Entry& e, bool wide);
    void Apply(bool wide);

    std::vector<Entry> _entries;
    std::vector<std::function<void(bool)>> _calls;
    bool _wide = false;
};
