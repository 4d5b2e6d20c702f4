/*
 * Runs a horizontal strip of skin slots and keeps a 3D model in the camera's world behind each
 * slot that has one. Enabling it unrolls the panel and waits for the end of the frame, then Init
 * builds the models, moves the worn skin to the middle and snaps to it. Drags and snaps move the
 * strip alone, and LateUpdate carries the models along. The slot nearest the middle is worked out
 * from live positions whenever it is needed, so the buttons act on whatever is centred then. Close
 * destroys the models first, then shrinks the panel and hides the menu.
 */
#include "screens/SkinCarousel.h"

#include <cmath>
#include <limits>

#include "core/GameSettings.h"
#include "core/MatchEvent.h"
#include "core/MatchEvents.h"
#include "participants/ColorManager.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "progression/Achievement.h"
#include "progression/AchievementManager.h"
#include "progression/InventoryManager.h"
#include "progression/Skin.h"
#include "progression/SkinList.h"
#include "progression/SkinSlot.h"
#include "progression/SkinSpinner.h"
#include "progression/SkinSwitches.h"
#include "screens/UIManager.h"
#include "services/LocalizationManager.h"

namespace {

// The panel's height running to `height`: it unrolls and rolls up from its header.
Tween HeightTween(RectTransform* panel, float height, float duration) {
    // The tween may outlast the panel, so both callbacks check the Ref before touching it.
    Ref<RectTransform> ref(panel);
    return Tween::To(
        TweenTarget(panel), [ref] { return ref ? ref->size().y : 0.f; },
        [ref](float h) {
            if (ref) ref->SetHeight(h);
        },
        height, duration);
}

void Show(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* obj = o.get()) obj->SetActive(on);
}

void SetText(const Ref<Text>& t, const std::string& value) {
    if (Text* text = t.get()) text->text = value;
}

bool CoinsOn() {
    return GameSettings::On(&GameSettings::EnableCoins);
}

int Coins() {
    const GameSettings* s = GameSettings::Current();
    return s ? s->Coins() : 0;
}

bool CanSpend(int price) {
    const GameSettings* s = GameSettings::Current();
    // Without game settings nothing can be bought, not even a free skin.
    return s && s->CanSpendCoin(price);
}

// The skin's name in the player's language; its id when the dictionary has none.
std::string NameOf(const SkinParameter::Skin& skin) {
    return LocalizationManager::GetInstance().GetValue("SKIN_NAME_" + skin.id).value_or(skin.id);
}

// Looks on the model itself first and then among its children, since a prefab may carry the
// component on either. A null model gives null.
Skin* SkinOf(SceneObject* model) {
    if (!model) return nullptr;
    if (Skin* s = model->GetComponent<Skin>()) return s;
    return model->GetComponentInChildren<Skin>();
}

}  // namespace

SkinCarousel::SkinCarousel() {}

// The panel that unrolls is the parent of this object, so the result is null when there is no
// parent or it has no RectTransform.
RectTransform* SkinCarousel::Panel() const {
    Transform* parent = transform()->parent();
    return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

// The new height is remembered first, then applied according to state. A disabled carousel sets
// the panel now because OnEnable reads the height from it, one at rest jumps to it, and one still
// unrolling starts a new tween from its present height.
void SkinCarousel::SetFullHeight(float height) {
    _origHeight = height;
    RectTransform* panel = Panel();
    if (!panel) return;
    if (!isActiveAndEnabled()) {
        panel->SetHeight(height);  // its next opening reads it
        return;
    }
    if (_closing) return;  // set back to the full height once closed
    if (!_tweenHeight.IsActive()) {
        panel->SetHeight(height);
        return;
    }
    _tweenHeight.Kill();
    _tweenHeight = HeightTween(panel, height, kOpenDuration);
}

void SkinCarousel::OnEnable() {
    Show(CoinsCounterContainer, CoinsOn());
    _closing = false;
    if (RectTransform* panel = Panel()) {
        // Reopened while a close was still shrinking it: its own height is the one remembered.
        if (!_tweenHeight.IsActive()) _origHeight = panel->size().y;
        _tweenHeight.Kill();
        // Unrolling starts from the header height, 106, and runs to the remembered full height.
        panel->SetHeight(kOpenHeight);
        _tweenHeight = HeightTween(panel, _origHeight, kOpenDuration);
    }
    if (SkinList* list = SlotList.get()) list->Init();
    // Marks the build as pending. Close and OnDisable clear the flag, and InitAtEndOfFrame checks
    // it before building anything.
    _opening = true;
    _initRoutine = StartCoroutine(InitAtEndOfFrame());
}

void SkinCarousel::OnDisable() {
    // The routine stops with the object; what it would have built is not wanted any more.
    _opening = false;
    DestroyModels();
}

void SkinCarousel::OnDestroy() {
    DestroyModels();
    _tweenMove.Kill();
    _tweenScale.Kill();
    _tweenCompletionBar.Kill();
    _tweenCompletionBarShadow.Kill();
    _tweenHeight.Kill();
}

Routine SkinCarousel::InitAtEndOfFrame() {
    co_await EndOfFrame{};
    // The handle is cleared before the build so that Close does not try to stop a routine that has
    // already resumed.
    _initRoutine = {};
    if (_opening) Init();
}

// The order matters: the layout must be final before positions are measured, the models must exist
// before they are placed, and the worn skin must be in the middle before Snap looks for the
// nearest slot.
void SkinCarousel::Init() {
    _opening = false;
    if (UIManager* ui = UIManager::Instance.get()) ui->SetSkinNotif(false);
    // Clears what an earlier Init built, so calling it again does not double the items or models.
    DestroyModels();
    // The slots were laid out for this frame's picture; make sure of it when nothing drew.
    if (Canvas* canvas = Canvas::Of(gameObject()))
        if (Canvas* root = canvas->rootCanvas()) LayoutRebuilder::Rebuild(root->transform());
    // The middle of the picture at viewport depth 0, the same depth ItemPosition uses, so the
    // difference between the two is purely the offset across the picture.
    _center = Cam ? Cam->ViewportToWorldPoint({0.5f, 0.5f, 0.f}) : Vector3::zero();

    InventoryManager* inventory = InventoryManager::instance.get();
    ColorManager* colors = ColorManager::Instance.get();
    Transform* root = ModelRoot.get();
    // An unset ModelRoot falls back to the UI's camera skin container. If that is missing too, the
    // slots are still listed but get no models.
    if (!root)
        if (UIManager* ui = UIManager::Instance.get()) root = ui->references.CameraSkinContainer.get();
    if (SkinList* list = SlotList.get()) {
        for (const Ref<SkinSlot>& ref : list->List()) {
            SkinSlot* slot = ref.get();
            // Hidden slots are left out, so they can never be chosen as the centred one.
            if (!slot || !slot->gameObject()->activeInHierarchy()) continue;
            SceneObject* item = slot->gameObject();
            // Listed even when no model can be made, because the slot can still be centred, worn
            // or bought.
            _items.emplace_back(item);
            SceneObject* model =
                (slot->skin && root) ? Engine::Instantiate(slot->skin->skinGo, root) : nullptr;
            if (model) {
                // Upright in the skin camera's tilt (the plain cube comes tipped for the board's).
                model->transform()->SetLocalRotation(Quaternion::identity());
                model->SetLayerRecursively(kModelLayer);
                _items_Skin3D[item] = model;
                // Recorded before any spinner turns the model. Snap restores this rotation when
                // the model leaves the middle.
                _restRotations[model] = model->transform()->localRotation();
                if (Skin* skin = SkinOf(model)) {
                    skin->RegisterMaterials();
                    // The cube takes the player's own colour and is never darkened. Other skins
                    // are darkened while the inventory lacks them, and without an inventory they
                    // keep their colours.
                    if (slot->skin->id == InventoryManager::CUBE) {
                        if (colors) skin->SetColor(colors->GetColorForIndex(colors->PlayerColorIndex()));
                    } else if (inventory && !inventory->HasSkin(slot->skin->id)) {
                        skin->Darken();
                    }
                }
            }
            slot->Refresh();
        }
    }
    _inited = true;
    // Moves the strip at once, without a tween, so the menu opens with the worn skin already in
    // the middle and Snap then settles on it.
    SelectCurrentSkin();
    FollowSlots();
    Snap();
    ScaleCenteredItem();
    SetText(CoinsCounter, std::to_string(Coins()));
    Show(CoinsCounterContainer, CoinsOn());
}

// Positions are copied anew each frame, so drags and tweens need to change only the slots and the
// strip.
void SkinCarousel::LateUpdate() {
    if (_inited) FollowSlots();
}

void SkinCarousel::FollowSlots() {
    for (const Ref<SceneObject>& ref : _items) {
        SceneObject* item = ref.get();
        SceneObject* model = ModelOf(item);
        if (!item || !model) continue;
        Vector3 p = ItemPosition(item);
        Transform* t = model->transform();
        // Only x and y follow the slot; the model keeps its own depth.
        t->SetPosition({p.x, p.y, t->position().z});
        // The model takes the slot's scale, which is how the growth started by ScaleCenteredItem
        // reaches it.
        t->SetLocalScale(item->transform()->localScale());
    }
}

SceneObject* SkinCarousel::ModelOf(const SceneObject* item) const {
    auto it = _items_Skin3D.find(item);
    return it != _items_Skin3D.end() ? it->second.get() : nullptr;
}

// Also empties the item list and clears _inited, so LateUpdate does nothing and no slot counts as
// centred until the next Init.
void SkinCarousel::DestroyModels() {
    for (auto& [item, model] : _items_Skin3D)
        if (SceneObject* m = model.get()) Engine::Destroy(m);
    _items_Skin3D.clear();
    _restRotations.clear();
    _items.clear();
    _inited = false;
}

Vector3 SkinCarousel::ScreenToViewport(Vector2 screen) const {
    RectTransform* view = CamView.get();
    Canvas* canvas = view ? Canvas::Of(view->gameObject()) : nullptr;
    if (view && canvas) {
        UiAffine a = canvas->LocalToScreen(view->transform());
        Rect r = view->rect();
        // Two opposite corners of the view are taken to screen space and the point is expressed as
        // a fraction between them. With a view from x 100 to 500, a point at 200 gives 0.25;
        // points outside the view fall below 0 or above 1.
        Vector2 lo = a.Apply({r.x, r.y}), hi = a.Apply({r.xMax(), r.yMax()});
        Vector2 size = hi - lo;
        // A view with no width or height would divide by zero.
        if (std::fabs(size.x) < 1e-6f || std::fabs(size.y) < 1e-6f) return {};
        return {(screen.x - lo.x) / size.x, (screen.y - lo.y) / size.y, 0.f};
    }
    return Cam ? Cam->ScreenToViewportPoint({screen.x, screen.y, 0.f}) : Vector3{};
}

Vector3 SkinCarousel::ItemPosition(const SceneObject* item) const {
    if (!item) return {};
    auto* rect = item->GetComponent<RectTransform>();
    Canvas* canvas = Canvas::Of(item);
    // Without a rect, canvas or camera there is nothing to convert, so the item's own world
    // position is used.
    if (!rect || !canvas || !Cam) return item->transform()->position();
    // The centre of the rect is used rather than the pivot, so an off-centre pivot does not shift
    // the model or the snap.
    Vector2 screen = canvas->LocalToScreen(item->transform()).Apply(rect->rect().center());
    Vector3 vp = ScreenToViewport(screen);
    return Cam->ViewportToWorldPoint({vp.x, vp.y, 0.f});
}

// Converts a distance in the camera's world into the units of anchoredPosition. With a picture 700
// pixels wide showing 7 world units, one unit is 100 pixels; if one unit of the parent covers 2
// pixels, the result is 50.
float SkinCarousel::ContentUnitsPerCamUnit() const {
    // Screen pixels per Cam unit over screen pixels per unit of the strip's parent.
    RectTransform* content = Content.get();
    Transform* parent = content ? content->transform()->parent() : nullptr;
    Canvas* canvas = content ? Canvas::Of(content->gameObject()) : nullptr;
    if (!parent || !canvas || !Cam) return 1.f;
    float perLocal = canvas->LocalToScreen(parent).Scale();
    Vector3 a = Cam->ViewportToWorldPoint({0.f, 0.5f, 0.f}), b = Cam->ViewportToWorldPoint({1.f, 0.5f, 0.f});
    float camWidth = (b - a).magnitude();
    float viewWidth = 0.f;
    if (RectTransform* view = CamView.get()) {
        if (Canvas* c = Canvas::Of(view->gameObject()))
            viewWidth = c->LocalToScreen(view->transform()).Scale() * view->rect().width;
    } else {
        viewWidth = float(Cam->pixelWidth());
    }
    // Sizes can be zero before layout. A factor of 1 avoids dividing by zero.
    if (perLocal <= 0.f || camWidth <= 0.f || viewWidth <= 0.f) return 1.f;
    return (viewWidth / camWidth) / perLocal;
}

void SkinCarousel::MoveContent(float dx) {
    RectTransform* content = Content.get();
    if (!content) return;
    Vector2 p = content->anchoredPosition();
    content->SetAnchoredPosition({p.x + dx * ContentUnitsPerCamUnit(), p.y});
}

SceneObject* SkinCarousel::GetClosestFromCenter() const {
    SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Ref<SceneObject>& ref : _items) {
        SceneObject* item = ref.get();
        if (!item) continue;
        float d = (ItemPosition(item) - _center).magnitude();
        // A tie (to rounding: a release exactly between two slots) keeps the earlier slot.
        if (d < bestDistance - kTieDistance) {
            bestDistance = d;
            best = item;
        }
    }
    return best;
}

SceneObject* SkinCarousel::GetItemBySkin(const std::string& id) const {
    for (const Ref<SceneObject>& ref : _items) {
        SceneObject* item = ref.get();
        SkinSlot* slot = item ? item->GetComponent<SkinSlot>() : nullptr;
        // Slots without a skin are passed over, so they never match an id.
        if (slot && slot->skin && slot->skin->id == id) return item;
    }
    return nullptr;
}

SkinSlot* SkinCarousel::CenteredSlot() const {
    SceneObject* item = GetClosestFromCenter();
    return item ? item->GetComponent<SkinSlot>() : nullptr;
}

void SkinCarousel::SelectCurrentSkin() {
    InventoryManager* inventory = InventoryManager::instance.get();
    SkinParameter::Skin* worn = inventory ? inventory->GetCurrentSkin() : nullptr;
    SceneObject* item = worn ? GetItemBySkin(worn->id) : nullptr;
    if (!item) return;  // an empty strip, or the worn skin has no slot
    // The offset runs from the item to the middle: with the middle at x 0 and the item at 3, the
    // strip moves by -3.
    MoveContent((_center - ItemPosition(item)).x);
}

void SkinCarousel::OnBeginDrag(PointerEventData& eventData) {
    // OnDrag measures its first step from here; without it the strip would jump by the distance
    // from the previous drag's last point.
    _lastPosition = {eventData.position.x, eventData.position.y, 0.f};
}

void SkinCarousel::OnDrag(PointerEventData& eventData) {
    float now = ScreenToViewport(eventData.position).x;
    float before = ScreenToViewport({_lastPosition.x, _lastPosition.y}).x;
    _tweenMove.Kill();  // the finger holds the strip
    // Both points are fractions of the picture, so the step does not depend on resolution. A drag
    // across a tenth of the picture moves the strip 0.7 units.
    MoveContent((now - before) * kDragUnits);
    _lastPosition = {eventData.position.x, eventData.position.y, 0.f};
}

// Both calls pick the nearest slot from where the strip was released. The snap only starts a
// tween, so the scaling that follows still finds the same slot.
void SkinCarousel::OnEndDrag(PointerEventData& /*eventData*/) {
    Snap();
    ScaleCenteredItem();
}

// Brings the nearest slot to the middle and refreshes everything that depends on it: the light,
// the name, the price or achievement view, the worn label and the spinning model.
void SkinCarousel::Snap() {
    SceneObject* centred = GetClosestFromCenter();
    SkinSlot* slot = centred ? centred->GetComponent<SkinSlot>() : nullptr;
    if (!slot || !slot->skin) {
        // Nothing to centre: nothing to wear or buy either.
        Show(SelectButton, false);
        Show(Completion, false);
        Show(SkinPriceContainer, false);
        Show(SkinDisabledPriceContainer, false);
        Show(WornLabel, false);
        SetText(AchievementDesc, "");
        SetText(SkinName, "");
        return;
    }
    float dx = (_center - ItemPosition(centred)).x;
    _tweenMove.Kill();
    if (RectTransform* content = Content.get()) {
        // The tween needs an absolute end, so the world offset is converted to strip units and
        // added to the present position. It starts from a live reading, which lets a new snap
        // replace one still under way.
        float endX = content->anchoredPosition().x + dx * ContentUnitsPerCamUnit();
        _tweenMove = UiTweens::DOAnchorPosX(content, endX, kSnapDuration);
    }
    SceneObject* model = ModelOf(centred);
    if (UIManager* ui = UIManager::Instance.get())
        if (Light* spot = ui->references.SkinSpotLight.get())
            if (Skin* skin = SkinOf(model)) spot->color = skin->ExplosionColor;
    SetText(SkinName, NameOf(*slot->skin));

    if (CoinsOn())
        ShowCoinView(slot);
    else
        ShowAchievementView(slot);

    InventoryManager* inventory = InventoryManager::instance.get();
    SkinParameter::Skin* worn = inventory ? inventory->GetCurrentSkin() : nullptr;
    bool isWorn = worn && worn->id == slot->skin->id;
    // Must come after the view calls above, since they show the button for every owned skin, the
    // worn one included.
    if (isWorn) Show(SelectButton, false);
    Show(WornLabel, isWorn);

    // Only the centred model spins; the others face the front again.
    for (auto& [item, m] : _items_Skin3D) {
        SceneObject* o = m.get();
        if (!o || o == model) continue;
        // Only a model that was spinning needs turning back. Its spinner is kept, disabled, for
        // the next time it is centred.
        if (auto* spinner = o->GetComponent<SkinSpinner>(); spinner && spinner->enabled()) {
            spinner->SetEnabled(false);
            if (auto rest = _restRotations.find(o); rest != _restRotations.end())
                o->transform()->SetLocalRotation(rest->second);
        }
    }
    if (model) {
        auto* spinner = model->GetComponent<SkinSpinner>();
        // The spinner is added the first time a model reaches the middle and reused after that.
        if (!spinner) spinner = model->AddComponent<SkinSpinner>();
        spinner->degreesPerSecond = kSpinDegreesPerSecond;
        spinner->SetEnabled(true);
    }
}

void SkinCarousel::ShowCoinView(SkinSlot* slot) {
    Show(Completion, false);
    SetText(AchievementDesc, "");
    InventoryManager* inventory = InventoryManager::instance.get();
    // Without an inventory the skin counts as not owned and its price is shown.
    if (inventory && inventory->HasSkin(slot->skin->id)) {
        Show(SelectButton, true);
        Show(SkinPriceContainer, false);
        Show(SkinDisabledPriceContainer, false);
        return;
    }
    Show(SelectButton, false);
    // One of the two price boxes is shown, depending on whether the player can pay. Both texts are
    // filled with the same price.
    bool affordable = CanSpend(slot->skin->price);
    Show(SkinPriceContainer, affordable);
    Show(SkinDisabledPriceContainer, !affordable);
    SetText(SkinPrice, std::to_string(slot->skin->price));
    SetText(SkinDisabledPrice, std::to_string(slot->skin->price));
}

// An owned skin gets the select button and any other gets the progress display, so the two never
// show together. The description stays empty when no achievement is tied to the skin.
void SkinCarousel::ShowAchievementView(SkinSlot* slot) {
    Show(SkinPriceContainer, false);
    Show(SkinDisabledPriceContainer, false);
    std::string description;
    AchievementManager* achievements = AchievementManager::instance.get();
    if (Achievement* a = achievements ? achievements->GetAchievementForSkin(slot->skin->id) : nullptr) {
        description = a->GetDescription();
        SetText(CompletionValue, a->GetStringCurrentState());
        if (_tweenCompletionBar) {
            _tweenCompletionBar.Kill();
            _tweenCompletionBarShadow.Kill();
        }
        float fill = a->GetPercent();
        if (Image* bar = CompletionBar.get())
            _tweenCompletionBar = UiTweens::DOFillAmount(bar, fill, kBarDuration);
        if (Image* shadow = CompletionBarShadow.get())
            _tweenCompletionBarShadow = UiTweens::DOFillAmount(shadow, fill, kBarDuration);
    }
    SetText(AchievementDesc, description);
    InventoryManager* inventory = InventoryManager::instance.get();
    bool owned = inventory && inventory->HasSkin(slot->skin->id);
    Show(SelectButton, owned);
    Show(Completion, !owned);
}

// Every slot drops to 0.7 at once and the nearest then grows to 1 over the snap's duration, so the
// previously centred slot needs no separate handling.
void SkinCarousel::ScaleCenteredItem() {
    for (const Ref<SceneObject>& ref : _items)
        if (SceneObject* item = ref.get()) item->transform()->SetLocalScale(Vector3::one() * kSideScale);
    _tweenScale.Kill();
    if (SceneObject* centred = GetClosestFromCenter())
        _tweenScale = Tweens::Scale(centred->transform(), 1.f, kSnapDuration);
}

void SkinCarousel::Select() {
    // The slot must be used before Close, which empties the item list that CenteredSlot searches.
    if (SkinSlot* slot = CenteredSlot()) slot->UseSkin();
    Close();
}

void SkinCarousel::PurchaseSkin() {
    SkinSlot* slot = CenteredSlot();
    InventoryManager* inventory = InventoryManager::instance.get();
    if (!slot || !slot->skin || !inventory) return;
    SkinParameter::Skin* skin = slot->skin;
    // Bought once: a second press (or a stale button) spends nothing.
    if (inventory->HasSkin(skin->id)) return;
    if (!CanSpend(skin->price)) return;
    // The spending is done by whoever handles the event, and it has to happen within Raise,
    // because the balance is compared straight after. With 500 coins and a price of 200, the skin
    // unlocks only if 300 are left; a free skin skips the comparison.
    int before = Coins();
    MatchEvents::Raise(MatchEvent::CoinsSpendRequested{skin->price});
    if (skin->price > 0 && Coins() != before - skin->price) {
        Log::Warning("SkinCarousel: the purchase was not paid, nothing unlocked : " + skin->id);
        return;
    }
    inventory->UnlockSkin(skin->id);
    Show(SkinPriceContainer, false);
    Show(SkinDisabledPriceContainer, false);
    Show(SelectButton, true);
    // The model is updated in place, so the strip keeps its position and its models are not
    // rebuilt.
    if (Skin* s = SkinOf(ModelOf(slot->gameObject()))) s->Recolor();
    SetText(CoinsCounter, std::to_string(Coins()));
}

void SkinCarousel::Close() {
    // A second call during the shrink is ignored, so the completion steps do not run twice.
    if (_closing) return;
    _closing = true;
    // Closed before the models were built: they never will be.
    _opening = false;
    // The routine may still be waiting for the end of the frame if the menu is closed right after
    // opening.
    if (_initRoutine) StopCoroutine(_initRoutine);
    _initRoutine = {};
    DestroyModels();
    _tweenMove.Kill();
    _tweenScale.Kill();
    _tweenHeight.Kill();
    // The completion can run after the carousel is gone, so it holds a Ref and gives up when that
    // is empty.
    Ref<SkinCarousel> self(this);
    auto done = [self] {
        SkinCarousel* c = self.get();
        if (!c) return;
        // The full height goes back before the menu is hidden, because the next OnEnable reads it
        // from the panel. _origHeight is read here rather than captured, so a height set during
        // the shrink is used.
        if (RectTransform* panel = c->Panel()) panel->SetHeight(c->_origHeight);
        if (UIManager* ui = UIManager::Instance.get()) ui->HideSkin();
        Show(c->SelectButton, false);
        Show(c->Completion, false);
        Show(c->SkinPriceContainer, false);
        Show(c->SkinDisabledPriceContainer, false);
        Show(c->WornLabel, false);
        c->_closing = false;
    };
    RectTransform* panel = Panel();
    // With no panel to shrink there is no tween to wait for, so the closing steps run at once.
    if (!panel) {
        done();
        return;
    }
    _tweenHeight = HeightTween(panel, kOpenHeight, kCloseDuration).OnComplete(done);
}
