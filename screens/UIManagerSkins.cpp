// The screen controller's part in the skins: the skin menu, the worn skin on the home screen, what
// the inventory is told and what it tells back.
#include "core/GameSettings.h"
#include "core/types/Quaternion.h"
#include "participants/ColorManager.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "progression/InventoryManager.h"
#include "progression/Skin.h"
#include "progression/SkinSpinner.h"
#include "progression/SkinSwitches.h"
#include "screens/PlayerHighLight.h"
#include "screens/SkinCarousel.h"
#include "screens/UIManager.h"

namespace {

void ShowObject(SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}

template <typename T>
void ShowObjectOf(const Ref<T>& c, bool on) {
    if (T* component = c.get()) component->gameObject()->SetActive(on);
}

PlayerHighLight* HighLightOf(const Ref<Transform>& t) {
    return t ? t->gameObject()->GetComponent<PlayerHighLight>() : nullptr;
}

// Returns false and leaves `out` untouched while there is no colour manager or the player's index
// is still negative, so callers must test the result before using the colour.
bool PlayerColor(Color& out) {
    ColorManager* colors = ColorManager::Instance.get();
    if (!colors || colors->PlayerColorIndex() < 0) return false;
    out = colors->GetColorForIndex(colors->PlayerColorIndex());
    return true;
}

// The home subtitle sits where the open menu's top edge runs: half a line peeking out from
// under the card reads as a fault, so it steps aside while the menu is open.
void ShowSubtitle(const UIManager::EditorReferences& r, bool on) {
    if (SceneObject* home = r.Home.get())
        if (Transform* sub = home->transform()->Find("Subtitle")) ShowObject(sub->gameObject(), on);
}

}  // namespace

// Clears the home screen for the skin menu. Objects are switched at once, while the side elements
// slide out by kSkinMenuSideOffset and the play button fades. HideSkin undoes each step, so an
// element hidden here needs its counterpart there.
void UIManager::ShowSkins() {
    auto& r = references;
    // Both this method and HideSkin stop the earlier tweens first; otherwise an unfinished opening
    // and a new closing would pull the same elements in opposite directions.
    for (Tween& t : _skinMenuTweens) t.Kill();
    _skinMenuTweens.clear();
    ShowObject(r.SkinMenu.get(), true);
    ShowObjectOf(r.SkinButton, false);
    ShowObjectOf(r.SkinContainer, false);
    ShowObject(r.HomeSkinView.get(), false);
    ShowObjectOf(r.CoinsCounterContainer, false);
    ShowSubtitle(r, false);
    if (RectTransform* left = r.LeftElements.get())
        _skinMenuTweens.push_back(UiTweens::DOAnchorPosX(left, -kSkinMenuSideOffset, kSkinMenuMove));
    if (RectTransform* right = r.RightElements.get())
        _skinMenuTweens.push_back(UiTweens::DOAnchorPosX(right, kSkinMenuSideOffset, kSkinMenuMove));
    Ref<UIManager> self(this);
    for (const Ref<Image>& ref : r.PlayButtonImages) {
        Image* image = ref.get();
        if (!image) continue;
        // An image's alpha is recorded only the first time it is met. If the menu is reopened
        // halfway through HideSkin's fade, an image that rests at 1 may stand at 0.4, and
        // recording that would make 0.4 its resting value from then on.
        bool known = false;
        for (const auto& [seen, alpha] : _playButtonAlphas) known = known || seen.get() == image;
        if (!known) _playButtonAlphas.emplace_back(ref, image->color.a);
        // BottomElements goes inactive only once a fade has ended, so the fade stays visible. The
        // controller is looked up again at that point because it may be gone by then.
        _skinMenuTweens.push_back(UiTweens::DOFade(image, 0.f, kSkinMenuMove).OnComplete([self] {
            if (UIManager* ui = self.get()) ShowObjectOf(ui->references.BottomElements, false);
        }));
    }
}

// Stops the opening tweens before BottomElements is shown, so a fade still under way cannot hide
// it again afterwards. The side elements return to x = 0, which is taken as their resting place,
// and the coins counter comes back only when coins are enabled.
void UIManager::HideSkin() {
    auto& r = references;
    for (Tween& t : _skinMenuTweens) t.Kill();
    _skinMenuTweens.clear();
    ShowObject(r.SkinMenu.get(), false);
    ShowObjectOf(r.BottomElements, true);
    ShowObjectOf(r.SkinButton, true);
    ShowObjectOf(r.SkinContainer, true);
    ShowObject(r.HomeSkinView.get(), true);
    ShowObjectOf(r.CoinsCounterContainer, GameSettings::On(&GameSettings::EnableCoins));
    ShowSubtitle(r, true);
    if (RectTransform* left = r.LeftElements.get())
        _skinMenuTweens.push_back(UiTweens::DOAnchorPosX(left, 0.f, kSkinMenuMove));
    if (RectTransform* right = r.RightElements.get())
        _skinMenuTweens.push_back(UiTweens::DOAnchorPosX(right, 0.f, kSkinMenuMove));
    // Fades back to the alphas ShowSkins recorded; if the menu was never opened the list is empty
    // and the images are left alone.
    for (const auto& [ref, alpha] : _playButtonAlphas)
        if (Image* image = ref.get())
            _skinMenuTweens.push_back(UiTweens::DOFade(image, alpha, kSkinMenuMove));
}

void UIManager::CloseSkinCarousel() {
    if (SkinCarousel* carousel = references.SkinCarousel.get()) carousel->Close();
}

// Rebuilds the model of the worn skin under SkinContainer. With no inventory or no worn skin the
// container ends up empty, but the highlight and the light are still updated.
void UIManager::DisplayHomeSelectedSkin() {
    Transform* container = references.SkinContainer.get();
    InventoryManager* inventory = InventoryManager::instance.get();
    if (!container) return;
    // Taken out at once, so the new model is the container's first child in this frame too.
    while (container->childCount() > 0) {
        SceneObject* old = container->GetChild(0)->gameObject();
        // Detaching is what lowers childCount and so ends the loop.
        old->transform()->SetParent(nullptr, false);
        old->SetActive(false);
        Engine::Destroy(old);
    }
    SkinParameter::Skin* worn = inventory ? inventory->GetCurrentSkin() : nullptr;
    SceneObject* model = worn ? Engine::Instantiate(worn->skinGo, container) : nullptr;
    if (model) {
        // Upright in the skin camera's tilt (the plain cube comes tipped for the board's).
        model->transform()->SetLocalRotation(Quaternion::identity());
        model->SetLayerRecursively(container->gameObject()->layer);
        model->AddComponent<SkinSpinner>()->degreesPerSecond = SkinCarousel::kSpinDegreesPerSecond;
        // Only the cube takes the player's colour, on its first listed renderer; other skins keep
        // the materials they come with.
        if (worn->id == InventoryManager::CUBE) {
            Skin* skin = model->GetComponent<Skin>();
            Renderer* first = skin && !skin->Renderers.empty() ? skin->Renderers.front().get() : nullptr;
            Color c;
            if (first && PlayerColor(c)) first->material()->SetColorMain(c);
        }
    }
    if (PlayerHighLight* h = HighLightOf(references.PlayerHighLight))
        h->SitUnder(container, model ? model->transform() : nullptr);
    // Comes after the model is in place, because the tint reads the skin from the container's
    // first child.
    TintHomeSpotLight();
}

// Picks the light's colour in order: the explosion colour of a worn skin other than the cube, then
// the player's colour, and failing both the colour the light already has. The highlight is given
// the same result, so the two match.
void UIManager::TintHomeSpotLight() {
    Light* spot = references.HomeSpotLight.get();
    if (!spot) return;
    InventoryManager* inventory = InventoryManager::instance.get();
    SkinParameter::Skin* worn = inventory ? inventory->GetCurrentSkin() : nullptr;
    Skin* skin = HomePreviewSkin();
    Color c;
    if (worn && worn->id != InventoryManager::CUBE && skin)
        spot->color = skin->ExplosionColor;
    else if (PlayerColor(c))
        spot->color = c;
    if (PlayerHighLight* h = HighLightOf(references.PlayerHighLight)) h->SetColor(spot->color);
}

// Reads the container's first child, so it depends on DisplayHomeSelectedSkin having removed the
// previous model. Null when the container is missing or empty, or when the model has no Skin
// component.
Skin* UIManager::HomePreviewSkin() const {
    Transform* container = references.SkinContainer.get();
    return container && container->childCount() > 0
               ? container->GetChild(0)->gameObject()->GetComponent<Skin>()
               : nullptr;
}

// Recolours the existing model without rebuilding it. It goes by the skin's defaultSkin flag,
// whereas DisplayHomeSelectedSkin compares the id with CUBE; when the flag is not set, the light
// is left as it is too.
void UIManager::UpdateHomeCubeColor() {
    InventoryManager* inventory = InventoryManager::instance.get();
    SkinParameter::Skin* worn = inventory ? inventory->GetCurrentSkin() : nullptr;
    Transform* container = references.SkinContainer.get();
    if (!worn || !worn->defaultSkin || !container || container->childCount() == 0) return;
    auto* renderer = container->GetChild(0)->gameObject()->GetComponentInChildren<MeshRenderer>();
    Color c;
    if (renderer && PlayerColor(c)) renderer->material()->SetColorMain(c);
    TintHomeSpotLight();
}

void UIManager::SetInventoryOnMenu(bool onMenu) {
    if (InventoryManager* inventory = InventoryManager::instance.get()) inventory->SetIsOnMenu(onMenu);
}

// An id the inventory does not hold is ignored, and the current skin stays on.
void UIManager::EquipSkin(const std::string& skinId) {
    InventoryManager* inventory = InventoryManager::instance.get();
    if (inventory && inventory->HasSkin(skinId)) inventory->UseSkin(skinId);
}

// The value is kept even when the badge is not touched; the badge follows it only while skins are
// on and coins are off.
void UIManager::SetSkinNotif(bool value) {
    _skinNotif = value;
    if (SkinSwitches::SkinsOn() && !SkinSwitches::CoinsOn())
        if (SceneObject* badge = references.SkinButtonNotif.get()) badge->SetActive(value);
}

// No inventory, or nothing worn, counts as wearing the default.
bool UIManager::WearsDefaultSkin() const {
    InventoryManager* inventory = InventoryManager::instance.get();
    SkinParameter::Skin* worn = inventory ? inventory->GetCurrentSkin() : nullptr;
    return !worn || worn->id == InventoryManager::CUBE;
}
