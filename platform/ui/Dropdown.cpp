/*
 * Keeps a chosen index into a list of options, mirrors it in a caption, and builds a temporary
 * pop-up from scene objects each time it opens. A click toggles Show() and Hide(); Show() creates
 * a full-screen blocker and a scrollable list, and both the blocker's button and the rows' buttons
 * lead back to Hide(). Picking a row goes through SetValue(), so it notifies listeners just as a
 * call from code does. The list reference doubles as the open state, so nothing else has to be
 * kept in step with it.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SoftShadow.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSprites.h"

void Dropdown::SetValueWithoutNotify(int v) {
    int n = int(options.size());
    // The empty case is split off because std::clamp needs its upper bound to be no less than its
    // lower one. With 3 options, 7 becomes 2 and -1 becomes 0.
    _value = n == 0 ? 0 : std::clamp(v, 0, n - 1);
    RefreshShownValue();
}

void Dropdown::SetValue(int v) {
    int n = int(options.size());
    if (n > 0 && (v < 0 || v >= n))
        Log::Warning("Dropdown => value out of range, clamped : " + std::to_string(v));
    // The comparison uses the clamped result, so listeners hear only of a real change. With 3
    // options and value 2, SetValue(9) logs a warning, stays at 2 and raises no event.
    int old = _value;
    SetValueWithoutNotify(v);
    if (_value != old) onValueChanged.Invoke(_value);
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

// Resets the value to 0 without invoking onValueChanged.
void Dropdown::ClearOptions() {
    options.clear();
    _value = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // The index is clamped again here because `options` is public and can shrink without `_value`
    // being updated.
    const OptionData* o =
        options.empty() ? nullptr : &options[size_t(std::clamp(_value, 0, int(options.size()) - 1))];
    if (Text* t = captionText.get()) t->text = o ? o->text : std::string();
    Image* img = captionImage.get();
    bool withImage = img && o && o->image;
    if (img) {
        img->sprite = o ? o->image : nullptr;
        img->SetEnabled(withImage);
    }
    // The caption starts after the option's image when there is one.
    if (Text* t = captionText.get()) {
        RectTransform* tr = t->rectTransform();
        // The caption's own left inset is read once, before any shift for an image, with a
        // negative value meaning not read yet. Reading it anew each time would pick up an already
        // shifted edge, and the caption could not move back when the image goes.
        if (_captionInset < 0.f) _captionInset = tr->offsetMin().x;
        float left = _captionInset;
        if (withImage && img->transform()->parent() == t->transform()->parent()) {
            RectTransform* ir = img->rectTransform();
            // Takes the image's right edge plus a gap of 12. An image at x 30, 40 wide with pivot
            // 0.5, gives 30 + 20 + 12 = 62, and a larger original inset wins. Both must share a
            // parent for the two offsets to be comparable.
            left = std::max(left, ir->anchoredPosition().x + ir->rect().width * (1.f - ir->pivot().x) + 12.f);
        }
        Vector2 m = tr->offsetMin();
        if (m.x != left) tr->SetOffsetMin({left, m.y});
    }
}

std::vector<SceneObject*> Dropdown::items() const {
    std::vector<SceneObject*> out;
    for (const auto& r : _items)
        if (SceneObject* o = r.get()) out.push_back(o);
    return out;
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsInteractable()) return;
    if (isExpanded())
        Hide();
    else
        Show();
}

// The blocker hangs under the root canvas rather than under this object, so it has to be removed
// explicitly or it would go on covering the screen.
void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

// Refreshing every frame makes direct edits to the public `options` or caption references show up
// without a call.
void Dropdown::LateUpdate() {
    Selectable::LateUpdate();
    RefreshShownValue();
}

// Does nothing when already open, not interactable or without options. The last condition also
// guarantees n >= 1 for the clamp and the row layout below.
void Dropdown::Show() {
    if (isExpanded() || !IsInteractable() || options.empty()) return;
    Canvas* own = Canvas::Of(gameObject());
    if (!own) {
        Log::Warning("Dropdown => not under a canvas, cannot open : " + gameObject()->name);
        return;
    }
    Canvas* root = own->rootCanvas();
    const int layer = gameObject()->layer;

    // A transparent layer over the whole screen: a tap outside the list closes it.
    SceneObject* blocker = Engine::CreateObject("Blocker", root->transform());
    blocker->layer = layer;
    RectTransform::Ensure(blocker)->Stretch();
    auto* bc = blocker->AddComponent<Canvas>();
    // Its own sorting order puts the blocker one step below the list's 30000, so rows receive
    // their taps first and the blocker gets those beside them.
    bc->overrideSorting = true;
    bc->sortingOrder = 29999;
    // The image draws nothing visible but gives ray casts a graphic to hit, which the button needs
    // to be clicked.
    auto* bimg = blocker->AddComponent<Image>();
    bimg->color = Color::clear();
    auto* bbtn = blocker->AddComponent<Button>();
    bbtn->transition = Selectable::Transition::None;
    bbtn->onClick.AddListener(this, [this] { Hide(); });
    _blocker = blocker;

    const int n = int(options.size());
    const float pad = 8.f;
    const int shown = std::clamp(maxVisibleItems, 1, n);
    // With the defaults, 8 options show 5 rows, so the height is 5 * 64 + 16 = 336; 3 options give
    // 208.
    const float height = float(shown) * itemHeight + pad * 2.f;
    SceneObject* list = Engine::CreateObject("Dropdown List", transform());
    list->layer = layer;
    RectTransform* lrt = RectTransform::Ensure(list);
    lrt->SetAnchors({0.f, 0.f}, {1.f, 0.f});
    lrt->SetPivot({0.5f, 1.f});
    lrt->SetSizeDelta({0.f, height});
    lrt->SetAnchoredPosition({0.f, -10.f});
    // Flip above the control when the list would leave the screen at the bottom.
    {
        auto corners = RectTransform::Ensure(gameObject())->GetWorldCorners();
        float bottom = own->WorldToScreen(corners[0]).y;
        float top = own->WorldToScreen(corners[1]).y;
        float scale = own->LocalToScreen(transform()).Scale();
        if (bottom - (height + 10.f) * scale < 0.f && top + (height + 10.f) * scale > bottom) {
            // Anchoring to the control's top edge with the pivot at the list's bottom makes the
            // list extend upwards.
            lrt->SetAnchors({0.f, 1.f}, {1.f, 1.f});
            lrt->SetPivot({0.5f, 0.f});
            lrt->SetAnchoredPosition({0.f, 10.f});
        }
    }
    auto* lc = list->AddComponent<Canvas>();
    lc->overrideSorting = true;
    lc->sortingOrder = 30000;
    auto* bg = list->AddComponent<Image>();
    bg->color = listColor;
    bg->sprite = UiSprites::RoundedRect(16.f);
    bg->type = Image::Type::Sliced;
    auto* shadow = list->AddComponent<SoftShadow>();
    shadow->radius = 16.f;
    shadow->blur = 18.f;
    shadow->offset = {0.f, -8.f};

    SceneObject* viewport = Engine::CreateObject("Viewport", list->transform());
    viewport->layer = layer;
    RectTransform* vrt = RectTransform::Ensure(viewport);
    vrt->Stretch(pad, pad, pad, pad);
    viewport->AddComponent<RectMask2D>();
    SceneObject* content = Engine::CreateObject("Content", viewport->transform());
    content->layer = layer;
    RectTransform* crt = RectTransform::Ensure(content);
    crt->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    crt->SetPivot({0.5f, 1.f});
    // The content is as tall as all rows together while the viewport shows only `shown` of them;
    // the difference is what can be scrolled.
    crt->SetSizeDelta({0.f, float(n) * itemHeight});
    crt->SetAnchoredPosition({0.f, 0.f});
    auto* scroll = list->AddComponent<ScrollRect>();
    scroll->content = crt;
    scroll->viewport = vrt;
    scroll->horizontal = false;
    scroll->movementType = n > shown ? ScrollRect::MovementType::Elastic : ScrollRect::MovementType::Clamped;

    _items.clear();
    for (int i = 0; i < n; ++i) {
        const OptionData& opt = options[size_t(i)];
        SceneObject* item =
            Engine::CreateObject("Item " + std::to_string(i) + ": " + opt.text, content->transform());
        item->layer = layer;
        RectTransform* irt = RectTransform::Ensure(item);
        irt->SetAnchors({0.f, 1.f}, {1.f, 1.f});
        irt->SetPivot({0.5f, 1.f});
        irt->SetSizeDelta({0.f, itemHeight});
        // Rows are stacked downwards from the content's top edge: at a height of 64, row 2 sits at
        // y -128.
        irt->SetAnchoredPosition({0.f, -float(i) * itemHeight});
        auto* face = item->AddComponent<Image>();
        face->sprite = UiSprites::RoundedRect(12.f);
        face->type = Image::Type::Sliced;
        face->color = i == _value ? chosenItemColor : Color(1.f, 1.f, 1.f, 0.f);
        auto* button = item->AddComponent<Button>();
        button->targetGraphic = face;
        button->colors.pressedColor = {0.9f, 0.9f, 0.9f, 1.f};
        // The index is captured by value, as the loop variable is gone when the click comes.
        // SetValue() runs before Hide(), so value listeners still find the list open.
        button->onClick.AddListener(this, [this, i] {
            SetValue(i);
            Hide();
        });
        float left = 20.f;
        if (opt.image) {
            // The icon is a square 20 smaller than the row. For a row of 64 it is 44 wide, centred
            // at 36, and spans 14 to 58; the label then starts at 72.
            float s = itemHeight - 20.f;
            SceneObject* io = Engine::CreateObject("Item Image", item->transform());
            io->layer = layer;
            RectTransform::Ensure(io)->Place({0.f, 0.5f}, {14.f + s * 0.5f, 0.f}, {s, s});
            auto* img = io->AddComponent<Image>();
            img->sprite = opt.image;
            img->preserveAspect = true;
            img->raycastTarget = false;
            left = 28.f + s;
        }
        SceneObject* to = Engine::CreateObject("Item Label", item->transform());
        to->layer = layer;
        // The right inset of 52 keeps the label's rectangle clear of the checkmark, which reaches
        // 43 in from the right edge.
        RectTransform::Ensure(to)->Stretch(left, 0.f, 52.f, 0.f);
        auto* text = to->AddComponent<Text>();
        text->text = opt.text;
        text->fontSize = itemFontSize;
        text->color = itemTextColor;
        text->alignment = TextAnchor::MiddleLeft;
        text->horizontalOverflow = HorizontalWrapMode::Overflow;
        if (i == _value) {
            SceneObject* co = Engine::CreateObject("Item Checkmark", item->transform());
            co->layer = layer;
            RectTransform::Ensure(co)->Place({1.f, 0.5f}, {-28.f, 0.f}, {30.f, 30.f});
            auto* check = co->AddComponent<Image>();
            check->sprite = UiSprites::Checkmark();
            check->color = Color(chosenItemColor.r, chosenItemColor.g, chosenItemColor.b, 1.f);
            check->raycastTarget = false;
        }
        _items.emplace_back(item);
    }
    // Open with the chosen option in view.
    if (n > shown) scroll->SetVerticalNormalizedPosition(1.f - float(_value) / float(n - 1));
    // Set last, so isExpanded() turns true only once the whole list is built.
    _list = list;
}

// Can be called when nothing is open, as OnDisable() does. Resetting the references at once makes
// isExpanded() false without depending on when the objects are actually destroyed.
void Dropdown::Hide() {
    if (SceneObject* l = _list.get()) Engine::Destroy(l);
    if (SceneObject* b = _blocker.get()) Engine::Destroy(b);
    _list.reset();
    _blocker.reset();
    _items.clear();
}
