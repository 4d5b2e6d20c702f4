/*
 * Assembles styled widgets from small builders: Child makes an object on its parent's layer,
 * CreateRect gives it a centred rectangle, and CreateImage or CreateText adds one graphic. The
 * larger builders nest these, then add the behaviour component and link it to the pieces it
 * drives. Radii, insets and font sizes are worked out once from the requested size and the shared
 * theme, so they are not recalculated here when an element is resized or the theme changes later.
 * Some builders override what a helper has just set, so the order of those lines matters.
 */
#include "platform/ui/UiFactory.h"

#include <algorithm>

#include "platform/input/Joystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/SoftShadow.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSprites.h"

namespace {
// The layer is taken from the parent as it is at this moment, so a parent needs its final layer
// before its children are built. Without a parent the new object keeps its default layer.
SceneObject* Child(const std::string& name, Transform* parent) {
    SceneObject* o = Engine::CreateObject(name, parent);
    if (parent) o->layer = parent->gameObject()->layer;
    return o;
}

// Slicing keeps the sprite's corners at their own size while the middle stretches, so one sprite
// per radius serves elements of different sizes. Returns the same image so that calls can be
// nested.
Image* Rounded(Image* img, float radius) {
    img->sprite = UiSprites::RoundedRect(radius);
    img->type = Image::Type::Sliced;
    return img;
}

SoftShadow* AddSoft(SceneObject* o, float radius, float blur, Vector2 offset, Color color) {
    auto* s = o->AddComponent<SoftShadow>();
    s->radius = radius;
    s->blur = blur;
    s->offset = offset;
    s->color = color;
    return s;
}
}  // namespace

Canvas* UiFactory::CreateCanvas(const std::string& name, Vector2 referenceResolution,
                                float matchWidthOrHeight, int sortingOrder) {
    SceneObject* o = Engine::CreateObject(name);
    o->layer = 5;  // the UI layer
    RectTransform::Ensure(o);
    auto* canvas = o->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = o->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = referenceResolution;
    scaler->matchWidthOrHeight = matchWidthOrHeight;
    o->AddComponent<GraphicRaycaster>();
    canvas->UpdateRoot();
    return canvas;
}

RectTransform* UiFactory::CreateRect(const std::string& name, Transform* parent, Vector2 size) {
    RectTransform* rt = RectTransform::Ensure(Child(name, parent));
    rt->Place({0.5f, 0.5f}, {0.f, 0.f}, size);
    return rt;
}

Image* UiFactory::CreateImage(const std::string& name, Transform* parent, Vector2 size, Color color) {
    RectTransform* rt = CreateRect(name, parent, size);
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->color = color;
    return img;
}

Image* UiFactory::CreatePanel(const std::string& name, Transform* parent, Vector2 size, Color color,
                              float radius, bool shadow) {
    // A negative radius asks for the theme's. Zero is passed on, and RoundedRect then raises it to
    // its minimum of 1.
    float r = radius < 0.f ? theme().radius : radius;
    Image* img = Rounded(CreateImage(name, parent, size, color), r);
    if (shadow) AddSoft(img->gameObject(), r, 16.f, {0.f, -8.f}, theme().panelShadow);
    return img;
}

Text* UiFactory::CreateText(const std::string& name, Transform* parent, const std::string& text, int fontSize,
                            Color color, TextAnchor alignment, Vector2 size) {
    RectTransform* rt = CreateRect(name, parent, size);
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    return t;
}

Button* UiFactory::CreateButton(const std::string& name, Transform* parent, const std::string& label,
                                Vector2 size, Color face, Color edge) {
    const UiTheme& th = theme();
    // Capped at half the height, where the ends become half circles: a button 40 high gets at most
    // 20, whatever the theme says.
    float r = std::min(th.radius, size.y * 0.5f);
    Image* img = Rounded(CreateImage(name, parent, size, face), r);
    SceneObject* o = img->gameObject();
    // The lip below is shifted down by th.edge, so the soft shadow goes 5 units further to show
    // beneath it.
    AddSoft(o, r, 12.f, {0.f, -th.edge - 5.f}, th.panelShadow);
    auto* lip = o->AddComponent<Shadow>();  // the darker lower edge that makes it look pressable
    lip->effectColor = edge;
    lip->effectDistance = {0.f, -th.edge};
    auto* button = o->AddComponent<Button>();
    button->targetGraphic = img;
    button->colors.highlightedColor = {0.97f, 0.97f, 0.97f, 1.f};
    button->colors.pressedColor = {0.84f, 0.84f, 0.84f, 1.f};
    button->colors.disabledColor = {0.75f, 0.75f, 0.78f, 0.6f};
    // The label follows the height but stays between 12 and two above the theme's font size. A
    // height of 60 allows int(25.2) = 25, while a height of 20 would give 8 and is raised to 12.
    // The outer max wins if the theme's own size is smaller still.
    int fs = std::max(12, std::min(th.fontSize + 2, int(size.y * 0.42f)));
    Text* t = CreateText("Label", o->transform(), label, fs, th.buttonText, TextAnchor::MiddleCenter, size);
    t->rectTransform()->Stretch(8.f, 4.f, 8.f, 4.f);
    auto* ts = t->gameObject()->AddComponent<Shadow>();
    ts->effectColor = edge.WithAlpha(0.8f);
    ts->effectDistance = {0.f, -2.f};
    return button;
}

Toggle* UiFactory::CreateToggle(const std::string& name, Transform* parent, const std::string& label, bool on,
                                Vector2 size) {
    const UiTheme& th = theme();
    // A clear colour makes UiDrawContext::AddMesh skip the geometry, so the row catches taps
    // without drawing anything.
    Image* row = CreateImage(name, parent, size, Color::clear());  // the whole row takes the tap
    SceneObject* o = row->gameObject();
    // Leaves 3 units free above and below the box, and the edge shadow, shifted down by 3, uses
    // the lower gap. At the default height of 56 the box is 50 wide.
    float box = size.y - 6.f;
    Image* bg = Rounded(CreateImage("Box", o->transform(), {box, box}, th.field), 10.f);
    // Half the box width as the x offset puts its left side flush with the row: a box of 50 has
    // its centre at 25.
    bg->rectTransform()->Place({0.f, 0.5f}, {box * 0.5f, 0.f}, {box, box});
    auto* edge = bg->gameObject()->AddComponent<Shadow>();
    edge->effectColor = th.fieldEdge;
    edge->effectDistance = {0.f, -3.f};
    Image* check = CreateImage("Checkmark", bg->transform(), {box * 0.8f, box * 0.8f}, th.accent);
    check->sprite = UiSprites::Checkmark();
    check->raycastTarget = false;
    Text* t = CreateText("Label", o->transform(), label, th.fontSize, th.text, TextAnchor::MiddleLeft, size);
    // Starts the label 16 units to the right of the box, at 66 for a box of 50.
    t->rectTransform()->Stretch(box + 16.f, 0.f, 0.f, 0.f);
    auto* toggle = o->AddComponent<Toggle>();
    toggle->targetGraphic = bg;
    toggle->graphic = check;
    // Toggle starts out as on, so the requested state has to be written even when it is off. The
    // check mark catches up in Toggle::LateUpdate.
    toggle->SetIsOnWithoutNotify(on);
    return toggle;
}

InputField* UiFactory::CreateInputField(const std::string& name, Transform* parent,
                                        const std::string& placeholder, Vector2 size) {
    const UiTheme& th = theme();
    Image* bg = Rounded(CreateImage(name, parent, size, th.field), std::min(th.radius, size.y * 0.5f));
    SceneObject* o = bg->gameObject();
    auto* edge = o->AddComponent<Shadow>();
    edge->effectColor = th.fieldEdge;
    edge->effectDistance = {0.f, -3.f};
    // Same height rule as the button label, but capped at the theme's font size itself: a field 72
    // high allows up to 30. Both texts below share the result.
    int fs = std::max(12, std::min(th.fontSize, int(size.y * 0.42f)));
    Text* ph = CreateText("Placeholder", o->transform(), placeholder, fs, th.textMuted,
                          TextAnchor::MiddleLeft, size);
    // The insets, font size and alignment match those of the typed text below, so typing starts
    // exactly where the placeholder stood. Change both together.
    ph->rectTransform()->Stretch(22.f, 6.f, 22.f, 6.f);
    // Without wrapping, a long text stays on one line instead of growing out of the field
    // vertically.
    ph->horizontalOverflow = HorizontalWrapMode::Overflow;
    Text* t = CreateText("Text", o->transform(), "", fs, th.text, TextAnchor::MiddleLeft, size);
    t->rectTransform()->Stretch(22.f, 6.f, 22.f, 6.f);
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    auto* field = o->AddComponent<InputField>();
    field->targetGraphic = bg;
    field->textComponent = t;
    field->placeholder = ph;
    field->caretColor = th.accent;
    field->colors.pressedColor = {0.95f, 0.95f, 0.95f, 1.f};
    return field;
}

Dropdown* UiFactory::CreateDropdown(const std::string& name, Transform* parent,
                                    const std::vector<std::string>& options, Vector2 size) {
    const UiTheme& th = theme();
    float r = std::min(th.radius, size.y * 0.5f);
    Image* bg = Rounded(CreateImage(name, parent, size, th.panel), r);
    SceneObject* o = bg->gameObject();
    AddSoft(o, r, 12.f, {0.f, -6.f}, th.panelShadow);
    auto* edge = o->AddComponent<Shadow>();
    edge->effectColor = th.fieldEdge;
    edge->effectDistance = {0.f, -4.f};
    // Leaves 12 units above and below the icon, so the dropdown has to be taller than 24 for the
    // icon to have a size. A height of 72 gives an icon of 48.
    float icon = size.y - 24.f;
    Image* capImg = CreateImage("Item Image", o->transform(), {icon, icon}, Color::white());
    capImg->rectTransform()->Place({0.f, 0.5f}, {14.f + icon * 0.5f, 0.f}, {icon, icon});
    capImg->raycastTarget = false;
    capImg->preserveAspect = true;
    int fs = std::max(12, std::min(th.fontSize, int(size.y * 0.42f)));
    Text* cap = CreateText("Label", o->transform(), "", fs, th.text, TextAnchor::MiddleLeft, size);
    // The wide right inset keeps the caption clear of the arrow. The arrow's centre is 30 in from
    // the right edge and it is 26 wide, so it covers 17 to 43, leaving 13 units before the text
    // area ends at 56.
    cap->rectTransform()->Stretch(22.f, 4.f, 56.f, 4.f);
    cap->horizontalOverflow = HorizontalWrapMode::Overflow;
    Image* arrow = CreateImage("Arrow", o->transform(), {26.f, 26.f}, th.textMuted);
    arrow->sprite = UiSprites::Arrow();
    arrow->raycastTarget = false;
    arrow->rectTransform()->Place({1.f, 0.5f}, {-30.f, 0.f}, {26.f, 26.f});
    auto* dd = o->AddComponent<Dropdown>();
    dd->targetGraphic = bg;
    dd->captionText = cap;
    dd->captionImage = capImg;
    dd->itemFontSize = fs;
    // List rows are a little lower than the closed control, but never under 48: a height of 72
    // gives 61.2, and heights below about 56 end up at 48.
    dd->itemHeight = std::max(48.f, size.y * 0.85f);
    dd->chosenItemColor = th.accent.WithAlpha(0.16f);
    dd->itemTextColor = th.text;
    // Comes last, so whatever it does already finds the captions and item settings in place.
    dd->AddOptions(options);
    return dd;
}

ScrollRect* UiFactory::CreateScrollView(const std::string& name, Transform* parent, Vector2 size,
                                        bool vertical) {
    Image* bg = CreatePanel(name, parent, size, theme().panel);
    SceneObject* o = bg->gameObject();
    RectTransform* viewport = CreateRect("Viewport", o->transform(), size);
    // The inset keeps clipped content off the panel's rounded rim. The mask sits on the viewport
    // rather than the panel, so the panel's own background and shadow lie outside it.
    viewport->Stretch(10.f, 10.f, 10.f, 10.f);
    viewport->gameObject()->AddComponent<RectMask2D>();
    RectTransform* content = CreateRect("Content", viewport->transform(), size);
    if (vertical) {
        // Anchored along the viewport's top edge: a width delta of 0 means exactly as wide as the
        // viewport, while the y delta is the real height. With the pivot on the top edge, added
        // height extends downwards and the first item stays put.
        content->SetAnchors({0.f, 1.f}, {1.f, 1.f});
        content->SetPivot({0.5f, 1.f});
        content->SetSizeDelta({0.f, size.y});
    } else {
        // The same idea turned sideways: full viewport height, real width in the x delta, and
        // growth to the right from the left edge.
        content->SetAnchors({0.f, 0.f}, {0.f, 1.f});
        content->SetPivot({0.f, 0.5f});
        content->SetSizeDelta({size.x, 0.f});
    }
    content->SetAnchoredPosition({0.f, 0.f});
    auto* scroll = o->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->viewport = viewport;
    scroll->vertical = vertical;
    // Exactly one axis scrolls, matching the side on which the content has a size of its own.
    scroll->horizontal = !vertical;
    return scroll;
}

Image* UiFactory::CreateBar(const std::string& name, Transform* parent, Vector2 size, Color track,
                            Color fill) {
    // Half the height gives the track and the fill matching half-circle ends.
    float r = size.y * 0.5f;
    Image* bg = Rounded(CreateImage(name, parent, size, track), r);
    bg->raycastTarget = false;
    Image* f = Rounded(CreateImage("Fill", bg->transform(), size, fill), r);
    f->rectTransform()->Stretch();
    // Has to follow Rounded, which sets the type to Sliced; the other way round the bar would lose
    // its fill behaviour.
    f->type = Image::Type::Filled;
    f->fillMethod = Image::FillMethod::Horizontal;
    f->fillOrigin = int(Image::OriginHorizontal::Left);
    f->raycastTarget = false;
    // Callers get the fill, since that is the part they change; the track is its parent.
    return f;
}

Joystick* UiFactory::CreateJoystick(const std::string& name, Transform* parent, Vector2 areaSize,
                                    float baseRadius) {
    // The transparent area is meant to be the sole touch target, so every visible piece below
    // turns its ray casting off.
    Image* area = CreateImage(name, parent, areaSize, Color::clear());
    SceneObject* o = area->gameObject();
    Image* base = CreateImage("Base", o->transform(), {baseRadius * 2.f, baseRadius * 2.f},
                              {0.17f, 0.19f, 0.27f, 0.16f});
    base->sprite = UiSprites::Circle();
    base->raycastTarget = false;
    // The ring hangs under the base, and the dot under the stick, so each pair moves together.
    // Base and stick are siblings, which lets the stick move without dragging the base along.
    Image* ring =
        CreateImage("Ring", base->transform(), {baseRadius * 2.f, baseRadius * 2.f}, {1.f, 1.f, 1.f, 0.85f});
    ring->sprite = UiSprites::Ring(0.05f);
    ring->raycastTarget = false;
    // The stick's diameter is 0.8 of the base's radius: a radius of 110 gives a base 220 across, a
    // stick of 88 and a dot of about 28.
    float stick = baseRadius * 0.8f;
    Image* handle = CreateImage("Stick", o->transform(), {stick, stick}, {1.f, 1.f, 1.f, 0.92f});
    handle->sprite = UiSprites::Circle();
    handle->raycastTarget = false;
    // Half the stick's size as the corner radius makes the rounded shadow a circle.
    AddSoft(handle->gameObject(), stick * 0.5f, 10.f, {0.f, -4.f}, {0.f, 0.f, 0.f, 0.25f});
    Image* dot = CreateImage("Dot", handle->transform(), {stick * 0.32f, stick * 0.32f}, theme().accent);
    dot->sprite = UiSprites::Circle();
    dot->raycastTarget = false;
    auto* joystick = o->AddComponent<Joystick>();
    joystick->background = base->gameObject();
    joystick->handle = handle->gameObject();
    joystick->radius = baseRadius;
    return joystick;
}
