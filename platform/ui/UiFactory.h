#pragma once
#include <string>
#include <vector>

#include "core/types/Color.h"
#include "core/types/Vector2.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTheme.h"

class Button;
class Canvas;
class Dropdown;
class Image;
class InputField;
class Joystick;
class RectTransform;
class ScrollRect;
class Toggle;

// Builds ready-styled UI elements for scenes and templates. Every Create* makes a child of
// `parent` centred in it with the given size; move it with its RectTransform afterwards.
class UiFactory {
public:
    // An overlay canvas scaled with the screen (match 0 follows the width, 1 the height), with
    // a ray caster.
    static Canvas* CreateCanvas(const std::string& name, Vector2 referenceResolution = {720.f, 1280.f},
                                float matchWidthOrHeight = 0.5f, int sortingOrder = 0);
    static RectTransform* CreateRect(const std::string& name, Transform* parent,
                                     Vector2 size = {100.f, 100.f});
    static Image* CreateImage(const std::string& name, Transform* parent, Vector2 size, Color color);
    // A rounded white panel with a soft drop shadow.
    static Image* CreatePanel(const std::string& name, Transform* parent, Vector2 size, Color color,
                              float radius = -1.f, bool shadow = true);
    // A soft shadow image behind `target` (added to the target's parent, just before it).
    static Image* AddSoftShadow(RectTransform* target, float radius, float blur, Vector2 offset, Color color);
    static Text* CreateText(const std::string& name, Transform* parent, const std::string& text, int fontSize,
                            Color color, TextAnchor alignment = TextAnchor::MiddleCenter,
                            Vector2 size = {300.f, 60.f});
    // A chunky rounded button: face, darker lower edge, soft shadow and a label.
    static Button* CreateButton(const std::string& name, Transform* parent, const std::string& label,
                                Vector2 size, Color face, Color edge);
    static Toggle* CreateToggle(const std::string& name, Transform* parent, const std::string& label, bool on,
                                Vector2 size = {300.f, 56.f});
    static InputField* CreateInputField(const std::string& name, Transform* parent,
                                        const std::string& placeholder, Vector2 size = {360.f, 72.f});
    static Dropdown* CreateDropdown(const std::string& name, Transform* parent,
                                    const std::vector<std::string>& options, Vector2 size = {360.f, 72.f});
    // A vertical (or horizontal) scroll view: viewport clipped by a RectMask2D, content anchored at
    // the top (or left). Add children to scroll->content and size it to them.
    static ScrollRect* CreateScrollView(const std::string& name, Transform* parent, Vector2 size,
                                        bool vertical = true);
    // A horizontal bar: rounded track and a filled image (returned) that grows from the left.
    static Image* CreateBar(const std::string& name, Transform* parent, Vector2 size, Color track,
                            Color fill);
    // The joystick area (a transparent ray-cast target of `areaSize`) with its base and stick.
    static Joystick* CreateJoystick(const std::string& name, Transform* parent, Vector2 areaSize,
                                    float baseRadius = 110.f);

    static UiTheme& theme() { return UiTheme::Default(); }
};
