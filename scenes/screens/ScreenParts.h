#pragma once
// The pieces the screens are built from: the palette, small widget builders and one builder per
// screen. Shared by the files that make up the screens scene.
#include <functional>
#include <memory>
#include <string>

#include "core/types/Color.h"
#include "core/types/Vector2.h"
#include "platform/ui/Text.h"
#include "screens/UIManager.h"

class Button;
class Graphic;
class Image;
class RectTransform;
class Shadow;
class SoftShadow;
class Sprite;
class Transform;
class TutorialPanel;

namespace ScreenParts {

// The screens' colours.
inline const Color kInk = Color::FromBytes(44, 48, 69);
// The HUD's texts over the board: black in a white rim, so over any land, the mid-tone green and
// red included, one of the two reaches 4.5:1.
inline const Color kHudInk = Color::black();
inline const Color kInkSoft = Color::FromBytes(110, 116, 140);
inline const Color kCream = Color::FromBytes(255, 250, 238);
inline const Color kPlay = Color::FromBytes(255, 122, 69);
inline const Color kPlayEdge = Color::FromBytes(209, 79, 36);
inline const Color kGreen = Color::FromBytes(59, 210, 117);
inline const Color kGreenEdge = Color::FromBytes(38, 135, 75);
inline const Color kBlue = Color::FromBytes(62, 168, 251);
inline const Color kBlueEdge = Color::FromBytes(42, 112, 168);
inline const Color kGold = Color::FromBytes(255, 204, 0);
inline const Color kGoldEdge = Color::FromBytes(240, 138, 12);
inline const Color kRed = Color::FromBytes(252, 74, 60);
inline const Color kRedEdge = Color::FromBytes(168, 49, 39);
inline const Color kDisc{0.f, 0.f, 0.f, 0.f};  // settings discs start invisible
inline const Color kDim{0.06f, 0.07f, 0.14f, 0.62f};
inline const Color kShadowInk{0.08f, 0.10f, 0.22f, 0.28f};

// The home screen's side buttons: a column down each edge, clear of each other, of the worn skin
// in the middle and of the name and play rows below. Each is an anchor on the home screen (the
// bottom corners, or the bottom's middle) and a centre in reference canvas units from it, so the
// columns keep to their edges on any screen shape.
namespace HomeLayout {
struct Spot {
    Vector2 anchor;
    Vector2 position;
};
inline constexpr Spot kSkins{{0.f, 0.f}, {96.f, 850.f}};
inline constexpr Spot kMulti{{0.f, 0.f}, {136.f, 640.f}};
inline constexpr Spot kGallery{{1.f, 0.f}, {-96.f, 850.f}};
inline constexpr Spot kMaps{{1.f, 0.f}, {-96.f, 640.f}};
// The game's name, from the top: low enough that the settings bar, open one row under the gear,
// stays clear of its letters; the subtitle under it.
inline constexpr Spot kTitle{{0.5f, 1.f}, {0.f, -314.f}};
inline constexpr Spot kSubtitle{{0.5f, 1.f}, {0.f, -396.f}};
// The worn skin's picture.
inline constexpr Spot kPreview{{0.5f, 0.f}, {0.f, 830.f}};
inline constexpr Vector2 kPreviewSize{560.f, 360.f};
}  // namespace HomeLayout

// --- small builders ------------------------------------------------------------------------------

RectTransform* Rect(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                    Vector2 pivot = {0.5f, 0.5f});
RectTransform* Full(const std::string& name, Transform* parent);
Image* Img(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size, Color color,
           std::shared_ptr<Sprite> sprite = nullptr, Vector2 pivot = {0.5f, 0.5f});
Image* Rounded(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
               Color color, float radius, Vector2 pivot = {0.5f, 0.5f});
SoftShadow* Soft(Graphic* g, float radius, Vector2 offset = {0.f, -8.f}, float blur = 14.f,
                 Color c = kShadowInk);
Shadow* HardShadow(Graphic* g, Color c, Vector2 d);
Text* Label(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
            int fontSize, Color color, TextAnchor align = TextAnchor::MiddleCenter,
            const std::string& key = "");
// A thick outline in eight directions, then a drop copy under it: chunky title lettering.
void Chunky(Text* t, Color outline, float width, Color drop, float depth);
// A rounded, pressable button with a darker lower lip, a soft shadow and a localized label.
Button* ChunkyButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                     Color face, Color edge, const std::string& key, int fontSize);
// An icon on a button, left of its label (which moves right to make room).
Image* ButtonIcon(Button* b, std::shared_ptr<Sprite> sprite, float size, float labelShift);
// A dimmed full-screen panel holding a cream card with a chunky title and a vertically
// scrolling viewport; `layout` arranges the viewport's content (its height follows what it holds).
struct ScrollCard {
    RectTransform* panel = nullptr;
    Image* card = nullptr;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
};
ScrollCard BuildScrollCard(const std::string& name, Transform* parent, const std::string& titleKey,
                           Color titleEdge, Color titleDrop,
                           const std::function<void(RectTransform*)>& layout);

// --- the screens, each on the shared canvas, wiring its elements into the references ---------------

void BuildHome(Transform* canvas, UIManager::EditorReferences& r);
void BuildGame(Transform* canvas, UIManager::EditorReferences& r);
void BuildRevive(Transform* canvas, UIManager::EditorReferences& r);
void BuildGameOver(Transform* canvas, UIManager::EditorReferences& r);
void BuildGameOverCamera(UIManager::EditorReferences& r);
TutorialPanel* BuildTutorial(Transform* canvas);
// The maps button on the home screen, the level list over it and the map unlock pop-up.
void BuildMaps(Transform* canvas, UIManager& ui);
// The pictures button on the home screen and the gallery of saved territory pictures.
void BuildPokedex(Transform* canvas, UIManager& ui);

}  // namespace ScreenParts
