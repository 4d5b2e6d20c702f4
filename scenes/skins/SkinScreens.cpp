/*
 * Builds one off-board stage whose camera draws into a single square texture, then the new-skin
 * pop-up, the banner and the help pop-up. Both pop-ups show that same texture and point at the
 * same model container, so the stage has to exist before them and before the menu. The camera
 * starts switched off, and the views inside the pop-ups switch it on and off. The finished pieces
 * go to the inventory, with the start and end positions for their movement. The banner's positions
 * are set once for portrait and rewritten when the window shape changes.
 */
#include "scenes/skins/SkinScreens.h"

#include <memory>

#include "core/types/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSprites.h"
#include "progression/BasicHelpPopUp.h"
#include "progression/BasicPopUp.h"
#include "progression/BasicUnlockNotification.h"
#include "progression/InventoryManager.h"
#include "progression/Skin.h"
#include "scenes/screens/WideScreens.h"
#include "scenes/skins/SkinMenu.h"
#include "scenes/skins/SkinViewCamera.h"
#include "screens/UIManager.h"
#include "services/LocalizationText.h"

namespace {

// Only the skin camera sees this layer.
constexpr int kSkinLayer = 12;
const Vector3 kStage{0.f, 30000.f, 0.f};

const Color kInk = Color::FromBytes(44, 48, 69);
const Color kCream = Color::FromBytes(255, 250, 238);
const Color kDim{0.f, 0.f, 0.f, 0.55f};
const Color kGreen = Color::FromBytes(59, 210, 117);
const Color kGreenEdge = Color::FromBytes(38, 135, 75);
const Color kGold = Color::FromBytes(255, 204, 0);

// The text starts empty. With a key, a LocalizationText component carries that key; without one,
// the caller hands the text to a component that holds it as its description.
Text* Words(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size, int fontSize,
            Color c, const char* key = nullptr) {
    Text* t = UiFactory::CreateText(name, parent, "", fontSize, c, TextAnchor::MiddleCenter, size);
    t->rectTransform()->Place(anchor, pos, size);
    t->horizontalOverflow = HorizontalWrapMode::Wrap;
    if (key) t->gameObject()->AddComponent<LocalizationText>()->key = key;
    return t;
}

// Handles to the one shared stage. The texture is reference counted, so the camera and the views
// can keep using it after the local Stage in BuildSkinScreens has gone.
struct Stage {
    Ref<Transform> root;
    Ref<Camera> camera;
    Ref<Transform> container;
    std::shared_ptr<RenderTexture> picture;
};

// A camera far from the board looking at the container, drawing into a picture.
Stage BuildStage() {
    // The root is moved first and the children are placed relative to it, so the camera's local
    // (0, 0.05, -40) looks at the container wherever kStage puts the pair.
    Stage s;
    SceneObject* root = Engine::CreateObject("SkinStage");
    root->transform()->SetPosition(kStage);
    root->layer = kSkinLayer;
    SceneObject* container = Engine::CreateObject("CameraSkinContainer", root->transform());
    container->layer = kSkinLayer;
    // Tipped back so the camera sees the model's front and top; Set() brings it forward.
    container->transform()->SetLocalRotation(Quaternion::Euler(62.f, 0.f, 0.f) *
                                             Quaternion::Euler(0.f, 0.f, 180.f));
    container->transform()->SetLocalScale({1.f, 1.f, 1.f});
    SceneObject* camObj = Engine::CreateObject("SkinCamera", root->transform());
    camObj->transform()->SetLocalPosition({0.f, 0.05f, -40.f});
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 0.85f;
    // The mask is a set of bits, one per layer: layer 12 gives 4096, so board objects on layer 0
    // stay out of the picture.
    cam->cullingMask = 1 << kSkinLayer;
    cam->backgroundColor = Color::FromBytes(233, 246, 255);
    s.picture = std::make_shared<RenderTexture>(384, 384);
    cam->targetTexture = s.picture;
    // The picture is 384 by 384, so the aspect is fixed at 1 instead of following the window,
    // which would stretch the model.
    cam->SetAspect(1.f);
    cam->depth = -10.f;
    // Off until a view is enabled, so nothing is drawn into the picture while no pop-up shows it.
    cam->SetEnabled(false);
    s.root = root->transform();
    s.camera = cam;
    s.container = container->transform();
    return s;
}

// Shows the stage's picture at a place in the parent and ties the camera to the view's own
// enabling. The camera is assigned only after the component has been added, which is why
// SkinViewCamera accepts an empty reference.
RawImage* SkinView(Transform* parent, const Stage& stage, Vector2 pos, float size) {
    SceneObject* o = Engine::CreateObject("SkinView", parent);
    auto* rect = RectTransform::Ensure(o);
    rect->Place({0.5f, 0.5f}, pos, {size, size});
    auto* view = o->AddComponent<RawImage>();
    view->texture = stage.picture;
    o->AddComponent<SkinViewCamera>()->camera = stage.camera;
    return view;
}

// A dimmed full-screen pop-up with a card; returns the card.
Image* Card(const char* name, Transform* canvas, SceneObject*& root, Vector2 size) {
    // The caller gets two objects: root, which carries the pop-up components and is switched on
    // and off, and the returned card, which holds the contents and is what the pop-up knows as its
    // PopUp object.
    root = Engine::CreateObject(name, canvas);
    RectTransform::Ensure(root)->Place({0.5f, 0.5f}, {0.f, 0.f}, {750.f, 1334.f});
    // Far larger than the 750 by 1334 root, so the dimming still reaches the edges in windows of
    // another shape. As a raycast target it also takes presses that miss the card.
    Image* dim = UiFactory::CreateImage("Dim", root->transform(), {4000.f, 4000.f}, kDim);
    dim->raycastTarget = true;
    return UiFactory::CreatePanel("Card", root->transform(), size, kCream, 44.f);
}

BasicPopUp* BuildUnlockPopUp(Transform* canvas, const Stage& stage) {
    SceneObject* root = nullptr;
    Image* card = Card("SkinUnlockPopUp", canvas, root, {600.f, 820.f});
    Transform* c = card->transform();
    Image* ribbon = UiFactory::CreatePanel("Ribbon", c, {420.f, 96.f}, kGold, 30.f, false);
    // Place sets the centre, so this 96-high ribbon straddles the card's top edge: 28 units stand
    // above it and 68 lie below.
    ribbon->rectTransform()->Place({0.5f, 1.f}, {0.f, -20.f}, {420.f, 96.f});
    Words("Title", ribbon->transform(), {0.5f, 0.5f}, {0.f, 2.f}, {400.f, 90.f}, 52, Color::white(),
          "SKIN_NEW");
    SkinView(c, stage, {0.f, 60.f}, 400.f);
    // No key here, because the sentence depends on the skin; BasicUnlockNotification receives the
    // text below.
    Text* description = Words("Description", c, {0.5f, 0.f}, {0.f, 230.f}, {520.f, 110.f}, 34, kInk);
    Button* ok = UiFactory::CreateButton("OkButton", c, "", {340.f, 110.f}, kGreen, kGreenEdge);
    ok->GetComponent<RectTransform>()->Place({0.5f, 0.f}, {0.f, 100.f}, {340.f, 110.f});
    // The button is made with an empty caption, so its words come from the key added to its label.
    // A button without a child of that name is left as it is.
    if (Transform* label = ok->transform()->Find("Label"))
        label->gameObject()->AddComponent<LocalizationText>()->key = "SKIN_NEW_OK";
    auto* popUp = root->AddComponent<BasicPopUp>();
    popUp->closeButton = ok;
    popUp->PopUp = card->gameObject();
    popUp->CameraSkinContainer = stage.container;
    auto* text = root->AddComponent<BasicUnlockNotification>();
    text->Description = description;
    // Hidden last, once all references are set. This also disables the skin view inside, which
    // leaves the camera off.
    root->SetActive(false);
    return popUp;
}

// Narrow enough to rest beside the ranking in a portrait window; a long objective shrinks a
// little to stay within its three lines.
constexpr Vector2 kBannerSize{420.f, 170.f};
// Its centre, from the middle of the 750-wide portrait canvas: 20 from the left edge.
constexpr float kPortraitBannerX = -375.f + 20.f + kBannerSize.x / 2.f;

// Builds the in-match banner with a flat icon in place of the stage's picture, so showing it does
// not need the skin camera.
BasicUnlockNotification* BuildBanner(Transform* canvas) {
    SceneObject* root = Engine::CreateObject("SkinUnlockNotification", canvas);
    // Starts out of sight: 170 high and centred 200 above the canvas top, its lower edge is still
    // 115 above that top.
    RectTransform::Ensure(root)->Place({0.5f, 1.f}, {0.f, 200.f}, kBannerSize);
    Image* back = UiFactory::CreatePanel("Back", root->transform(), kBannerSize, kCream, 36.f);
    back->rectTransform()->Stretch();
    Image* badge = UiFactory::CreateImage("IconBack", root->transform(), {104.f, 104.f},
                                          Color::FromBytes(233, 246, 255));
    badge->sprite = UiSprites::Circle();
    badge->rectTransform()->Place({0.f, 0.5f}, {68.f, 0.f}, {104.f, 104.f});
    Image* icon = UiFactory::CreateImage("Icon", badge->transform(), {108.f, 108.f}, Color::white());
    icon->preserveAspect = true;
    // The columns are measured from the banner's left edge: the badge covers 16 to 120 and the
    // texts 140 to 412 of the 420 width. Vertically the title covers 30 to 74 above the middle and
    // the description 70 below to 30 above, so they meet without overlapping. A change to one box
    // has to keep these limits.
    Text* title = Words("Title", root->transform(), {0.f, 0.5f}, {276.f, 52.f}, {272.f, 44.f}, 34,
                        Color::FromBytes(240, 138, 12), "SKIN_NEW");
    title->alignment = TextAnchor::MiddleLeft;
    Text* description =
        Words("Description", root->transform(), {0.f, 0.5f}, {276.f, -20.f}, {272.f, 100.f}, 26, kInk);
    description->alignment = TextAnchor::MiddleLeft;
    // The 26 passed to Words is also the upper limit here, so short texts keep that size and
    // longer ones may drop to 20.
    description->resizeTextForBestFit = true;
    description->resizeTextMinSize = 20;
    description->resizeTextMaxSize = 26;
    auto* banner = root->AddComponent<BasicUnlockNotification>();
    banner->IconRenderer = icon;
    banner->Description = description;
    root->SetActive(false);
    return banner;
}

// Same layout idea as the unlock pop-up and the same stage container, but the text goes to a
// BasicHelpPopUp and the button has a fixed caption instead of a key.
BasicPopUp* BuildHelpPopUp(Transform* canvas, const Stage& stage) {
    SceneObject* root = nullptr;
    Image* card = Card("SkinHelpPopUp", canvas, root, {600.f, 760.f});
    Transform* c = card->transform();
    SkinView(c, stage, {0.f, 90.f}, 380.f);
    Text* description = Words("Description", c, {0.5f, 0.f}, {0.f, 220.f}, {520.f, 110.f}, 34, kInk);
    Button* close = UiFactory::CreateButton("CloseButton", c, "OK", {300.f, 100.f}, kGreen, kGreenEdge);
    close->GetComponent<RectTransform>()->Place({0.5f, 0.f}, {0.f, 90.f}, {300.f, 100.f});
    auto* popUp = root->AddComponent<BasicPopUp>();
    popUp->closeButton = close;
    popUp->PopUp = card->gameObject();
    popUp->CameraSkinContainer = stage.container;
    auto* help = root->AddComponent<BasicHelpPopUp>();
    help->Description = description;
    root->SetActive(false);
    return popUp;
}

}  // namespace

// Without a screen controller or canvas nothing is built. Without an inventory the screens are
// built but stay hidden and unassigned, and the wide layout step is skipped too.
void BuildSkinScreens(UIManager* ui) {
    if (!ui) return;
    Canvas* canvas = ui->references.Canvas.get();
    if (!canvas) return;
    Stage stage = BuildStage();
    ui->references.CameraSkinContainer = stage.container;
    // The material is static and created only once, so a second build reuses it and skins already
    // drawn with it keep matching.
    if (!Skin::LockedSkinMaterial) {
        auto locked = std::make_shared<Material>(Shader::LitFlat);
        locked->name = "LockedSkin";
        locked->SetColorMain(Color::FromBytes(104, 110, 136));
        locked->SetRenderQueue(3002);
        Skin::LockedSkinMaterial = locked;
    }
    ui->references.LockedSkinMaterial = Skin::LockedSkinMaterial;

    // Both callbacks look the controller up at the moment they run instead of capturing ui, so
    // they do nothing once it has gone.
    InventoryManager::OnCurrentSkinChanged = [] {
        if (UIManager* u = UIManager::Instance.get()) u->DisplayHomeSelectedSkin();
    };
    InventoryManager::OnSkinNotif = [] {
        if (UIManager* u = UIManager::Instance.get()) u->SetSkinNotif(true);
    };

    // The menu shares the stage with the pop-ups: a model put in the container appears in every
    // view of the picture.
    BuildSkinMenu(ui, stage.root.get(), stage.container.get());
    Transform* t = canvas->transform();
    BasicUnlockNotification* banner = BuildBanner(t);
    BasicPopUp* unlock = BuildUnlockPopUp(t, stage);
    BasicPopUp* help = BuildHelpPopUp(t, stage);
    InventoryManager* inventory = InventoryManager::instance.get();
    if (!inventory) return;
    inventory->SkinUnlockPopUp = unlock;
    inventory->SkinUnlockNotification = banner;
    inventory->SkinHelpPopUp = help;
    // Start and end are equal, so the unlock pop-up has no distance to travel, unlike the banner
    // and the help pop-up.
    inventory->SkinUnlockStartPosition = {0.f, 0.f, 0.f};
    inventory->SkinUnlockEndPosition = {0.f, 0.f, 0.f};
    // In a portrait window the banner rests in the left column under the kill counter, beside the
    // ranking (also with the taller layout's inset), and slides in from above that column.
    inventory->NotificationStartPosition = {kPortraitBannerX, 200.f, 0.f};
    // kPortraitBannerX works out as -375 + 20 + 210 = -145, so the banner covers -355 to 65
    // across. Centred 282 below the top, it covers 197 to 367 down.
    inventory->NotificationEndPosition = {kPortraitBannerX, -282.f, 0.f};
    // From 1400 below the middle, the 760-high card has its top at -1020, well past the canvas's
    // lower edge at -667.
    inventory->SkinHelpStartPosition = {0.f, -1400.f, 0.f};
    inventory->SkinHelpEndPosition = {0.f, 0.f, 0.f};
    WideScreens::BuildSkinsLayout(t, ui->references);
    // In a wide window the score bar keeps to the top left corner and the ranking to the right:
    // the banner rests between them, a little left of the middle, clear of both.
    if (WideLayout* wide = WideLayout::Instance.get())
        wide->OnShapeChanged([](bool isWide) {
            // Fetched anew on each change, since the inventory may have gone since the callback
            // was added.
            InventoryManager* inv = InventoryManager::instance.get();
            if (!inv) return;
            // The portrait branch repeats the positions assigned above, so change both together.
            // In a wide window the banner covers -250 to 170 across and 145 to 315 below the top.
            const float x = isWide ? -40.f : kPortraitBannerX;
            inv->NotificationStartPosition = {x, 200.f, 0.f};
            inv->NotificationEndPosition = {x, isWide ? -230.f : -282.f, 0.f};
        });
}
