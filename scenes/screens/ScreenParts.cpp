/*
 * Builds the widgets the screens are assembled from: placed rectangles, images, labels, shadows,
 * buttons and a scrolling card. Each builder attaches a new object to the given parent, or an
 * effect to an existing graphic, and returns a plain pointer that the caller can go on adjusting;
 * Chunky alone returns nothing. The larger builders stack the smaller ones, so BuildScrollCard
 * goes through Full, Rounded, Soft, Label, Chunky and Rect. No state is kept between calls, but a
 * parent must exist before its children, and ButtonIcon needs a button that already has its final
 * width.
 */
#include "scenes/screens/ScreenParts.h"

#include <string>

#include "core/Phrases.h"
#include "match/GameManager.h"
#include "participants/NameManager.h"
#include "platform/input/Joystick.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/SoftShadow.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSprites.h"
#include "scenes/screens/ScreenIcons.h"
#include "screens/CameraCanvasScaler.h"
#include "screens/GameOverPanel.h"
#include "screens/HomePanel.h"
#include "screens/QuitOnEscapeOrBack.h"
#include "screens/RVPanel.h"
#include "screens/SettingsBar.h"
#include "screens/TutorialPanel.h"
#include "screens/UIAlphaFollow.h"
#include "screens/UIManager.h"
#include "screens/UIRankShadow.h"
#include "screens/UIRealTimeRankingElement.h"
#include "screens/UITextThickness.h"
#include "services/ButtonMgr.h"
#include "services/Constant.h"
#include "services/LocalizationText.h"
#include "services/RewardNode.h"

namespace ScreenParts {

// --- small builders ------------------------------------------------------------------------------

RectTransform* Rect(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                    Vector2 pivot) {
    RectTransform* rt = UiFactory::CreateRect(name, parent, size);
    rt->Place(anchor, pos, size, pivot);
    return rt;
}

// Stretches over the parent instead of taking a position and size, so it suits whole-screen layers
// such as the dimmed panel of BuildScrollCard.
RectTransform* Full(const std::string& name, Transform* parent) {
    RectTransform* rt = UiFactory::CreateRect(name, parent);
    rt->Stretch();
    return rt;
}

Image* Img(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size, Color color,
           std::shared_ptr<Sprite> sprite, Vector2 pivot) {
    Image* img = UiFactory::CreateImage(name, parent, size, color);
    img->rectTransform()->Place(anchor, pos, size, pivot);
    img->sprite = std::move(sprite);
    // Pictures let touches through by default, so an icon laid over a button does not catch the
    // press itself. A caller that wants an image to take touches has to switch this back on.
    img->raycastTarget = false;
    return img;
}

Image* Rounded(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
               Color color, float radius, Vector2 pivot) {
    Image* img = Img(name, parent, anchor, pos, size, color, UiSprites::RoundedRect(radius), pivot);
    // Slicing keeps the corners at their radius while the middle stretches; drawn plainly, they
    // would be distorted on a tall shape such as the 680 by 1130 card.
    img->type = Image::Type::Sliced;
    return img;
}

// The radius is not read from the graphic, so pass the one its shape was built with, as the scroll
// card does with 40 for both; otherwise the shadow's corners won't follow the shape.
SoftShadow* Soft(Graphic* g, float radius, Vector2 offset, float blur, Color c) {
    auto* s = g->gameObject()->AddComponent<SoftShadow>();
    s->radius = radius;
    s->offset = offset;
    s->blur = blur;
    s->color = c;
    return s;
}

Shadow* HardShadow(Graphic* g, Color c, Vector2 d) {
    auto* s = g->gameObject()->AddComponent<Shadow>();
    s->effectColor = c;
    s->effectDistance = d;
    return s;
}

Text* Label(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
            int fontSize, Color color, TextAnchor align, const std::string& key) {
    Text* t = UiFactory::CreateText(name, parent, "", fontSize, color, align, size);
    t->rectTransform()->Place(anchor, pos, size);
    // A translation longer than the box runs past its sides instead of wrapping onto a second
    // line.
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    // With an empty key no localization component is added and the text stays blank until the
    // caller sets it.
    if (!key.empty()) t->gameObject()->AddComponent<LocalizationText>()->key = key;
    return t;
}

// A thick outline in eight directions, then a drop copy under it: chunky title lettering.
void Chunky(Text* t, Color outline, float width, Color drop, float depth) {
    // The factor 0.7 is close to 1/√2, which keeps the rim even all round: for a width of 4 the
    // diagonal offset is (2.8, 2.8), about 3.96 long, against 4 for the straight ones.
    for (Vector2 d : {Vector2{width * 0.7f, width * 0.7f}, Vector2{width, 0.f}, Vector2{0.f, width}}) {
        auto* o = t->gameObject()->AddComponent<Outline>();
        o->effectColor = outline;
        o->effectDistance = d;
    }
    // Depth is given as a positive number and negated because y points up; zero or less leaves the
    // drop out.
    if (depth > 0.f) HardShadow(t, drop, {0.f, -depth});
}

// A rounded, pressable button with a darker lower lip, a soft shadow and a localized label.
Button* ChunkyButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                     Color face, Color edge, const std::string& key, int fontSize) {
    Button* b = UiFactory::CreateButton(name, parent, "", size, face, edge);
    b->GetComponent<RectTransform>()->Place(anchor, pos, size);
    // The caption is found by its child name, "Label", which ButtonIcon relies on too. The button
    // is created with empty text, and the key set here supplies the words.
    if (Transform* label = b->transform()->Find("Label")) {
        auto* t = label->gameObject()->GetComponent<Text>();
        t->fontSize = fontSize;
        t->horizontalOverflow = HorizontalWrapMode::Overflow;
        label->gameObject()->AddComponent<LocalizationText>()->key = key;
    }
    return b;
}

// An icon on a button, left of its label (which moves right to make room).
Image* ButtonIcon(Button* b, std::shared_ptr<Sprite> sprite, float size, float labelShift) {
    RectTransform* brt = b->GetComponent<RectTransform>();
    float w = brt->size().x;
    // Measured from the button's centre, this leaves 34 units between the left edge and the icon.
    // On a button 300 wide, a 60-unit icon is centred at -150 + 30 + 34 = -86 and starts at -116.
    // The width is read once, so resizing the button later does not move the icon.
    Image* icon = Img("Icon", b->transform(), {0.5f, 0.5f}, {-w * 0.5f + size * 0.5f + 34.f, 2.f},
                      {size, size}, Color::white(), std::move(sprite));
    // Only the left inset grows, so the middle of the label's box moves by half of labelShift: a
    // shift of 40 makes the insets 48 and 8 and moves the middle 20 to the right.
    if (Transform* label = b->transform()->Find("Label"))
        label->gameObject()->GetComponent<RectTransform>()->Stretch(8.f + labelShift, 4.f, 8.f, 4.f);
    return icon;
}

ScrollCard BuildScrollCard(const std::string& name, Transform* parent, const std::string& titleKey,
                           Color titleEdge, Color titleDrop,
                           const std::function<void(RectTransform*)>& layout) {
    ScrollCard c;
    c.panel = Full(name, parent);
    Image* dim = c.panel->gameObject()->AddComponent<Image>();
    dim->color = kDim;
    dim->raycastTarget = true;  // the screen below stays out of reach
    c.card = Rounded("Card", c.panel->transform(), {0.5f, 0.5f}, {0.f, -10.f}, {680.f, 1130.f}, kCream, 40.f);
    Soft(c.card, 40.f, {0.f, -10.f}, 20.f);
    Text* title = Label("Title", c.card->transform(), {0.5f, 1.f}, {0.f, -74.f}, {600.f, 80.f}, 56,
                        Color::white(), TextAnchor::MiddleCenter, titleKey);
    Chunky(title, titleEdge, 4.f, titleDrop, 6.f);

    // The viewport leaves room for the title: its top edge is 565 - 440 = 125 units below the
    // card's top, while the title's box ends at 74 + 40 = 114. Changing the card's height or
    // either offset alters that gap of 11.
    c.viewport = Rect("Viewport", c.card->transform(), {0.5f, 0.5f}, {0.f, 10.f}, {660.f, 860.f});
    c.viewport->gameObject()->AddComponent<RectMask2D>();
    Image* hit = c.viewport->gameObject()->AddComponent<Image>();
    hit->color = Color::clear();
    hit->raycastTarget = true;  // drags on the gaps between the entries scroll too
    // Anchored and pivoted at the top centre with no height yet, so the content grows downwards
    // from the viewport's upper edge as entries are added.
    c.content = Rect("Content", c.viewport->transform(), {0.5f, 1.f}, {0.f, 0.f}, {660.f, 0.f}, {0.5f, 1.f});
    // An empty function is allowed; the content then gets no arrangement here.
    if (layout) layout(c.content);
    c.content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = c.viewport->gameObject()->AddComponent<ScrollRect>();
    scroll->content = c.content;
    scroll->viewport = c.viewport;
    scroll->horizontal = false;
    return c;
}

}  // namespace ScreenParts
