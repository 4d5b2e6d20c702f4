#pragma once
// The screens' places in a window wider than tall (the desktop edition). The tall places are the
// ones the screens are built with; these are where the same elements go when the window is wide.
#include <string_view>

#include "screens/UIManager.h"
#include "screens/WideLayout.h"

class CanvasScaler;
class RectTransform;
class SceneObject;
class Transform;

namespace WideScreens {

// A landscape reference size: at 960 x 640 the canvas scales by 0.72, as a 540 x 960 phone's does.
inline constexpr Vector2 kReference{1334.f, 750.f};

// The wide layout of a canvas: its scaler takes the landscape reference size in wide windows.
WideLayout* Attach(SceneObject* canvasRoot, CanvasScaler* scaler);
// Where `element` goes in a wide window, on the screens canvas's layout (nothing without one).
void Place(RectTransform* element, const WideLayout::Place& wide);
void Place(Transform* element, const WideLayout::Place& wide);
// The same for the element at `path` under `root` ("a/b" walks down).
void Place(Transform* root, std::string_view path, const WideLayout::Place& wide);

// The screens built by the screens scene: home, match, revive offer, game over, lists, how-to-play.
void BuildScreensLayout(SceneObject* canvasRoot, CanvasScaler* scaler, UIManager::EditorReferences& r);

// The skins' part of the home screen (the preview, the button, the menu), the new-skin pop-ups
// and the banner: built after the screens.
void BuildSkinsLayout(Transform* canvas, UIManager::EditorReferences& r);
// The multiplayer button on the home screen and the room's waiting card.
void BuildMultiplayerLayout(Transform* homeBottom, Transform* roomScreen);

}  // namespace WideScreens
