#include "scenes/skins/SkinMenu.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/types/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSprites.h"
#include "progression/SkinList.h"
#include "progression/SkinSlot.h"
#include "scenes/screens/ScreenIcons.h"
#include "scenes/screens/ScreenParts.h"
#include "scenes/screens/ScreensScene.h"
#include "scenes/skins/SkinViewCamera.h"
#include "screens/PlayerHighLight.h"
#include "screens/SkinCarousel.h"
#include "screens/SkinCarouselSizer.h"
#include "screens/SkinUI.h"
#include "screens/UIManager.h"
#include "services/LocalizationText.h"

using namespace ScreenParts;

namespace {

// The home preview draws on its own layer, so its light and camera touch nothing else.
constexpr int kHomeLayer = 14;
// Where the carousel's and the home preview's cameras look, beside the pop-ups' camera.
const Vector3 kCarouselSpot{300.f, 0.f, 0.f};
// A little low: the models stand on their base, so their middle is above it.
const Vector3 kHomeSpot{-300.f, -0.5f, 0.f};
// Models stand along -z and face +y: tipped back so the cameras see their front and top.
const Quaternion kTipped = Quaternion::Euler(62.f, 0.f, 0.f) * Quaternion::Euler(0.f, 0.f, 180.f);
// Both pictures are kDragUnits wide in their camera's world.
constexpr float kViewUnits = SkinCarousel::kDragUnits;

const Color kCardBack = Color::FromBytes(255, 250, 238);
const Color kWindow = Color::FromBytes(226, 242, 255);
const Color kGrey = Color::FromBytes(176, 180, 194);
const Color kGreyEdge = Color::FromBytes(128, 132, 148);

constexpr float kCardWidth = 690.f;
constexpr float kCardHeight = 900.f;
constexpr float kViewWidth = 650.f;
constexpr float kViewHeight = 400.f;
// Slots of the strip, in the strip's units (kViewUnits across the picture).
constexpr float kSlotWidth = 2.3f;
constexpr float kSlotHeight = 3.6f;

Camera* StageCamera(const char* name, Transform* stage, Vector3 spot, int layer, float aspect, Color back,
                    int pixelsWide) {
    SceneObject* o = Engine::CreateObject(name, stage);
    o->transform()->SetLocalPosition(spot + Vector3{0.f, 0.f, -40.f});
    auto* cam = o->AddComponent<Camera>();
    cam->orthographicSize = kViewUnits / aspect * 0.5f;
    cam->cullingMask = 1 << layer;
    cam->backgroundColor = back;
    cam->targetTexture = std::make_shared<RenderTexture>(pixelsWide, int(float(pixelsWide) / aspect));
    cam->SetAspect(aspect);
    cam->depth = -10.f;
    cam->SetEnabled(false);
    return cam;
}

Camera* StageCamera(const char* name, Transform* stage, Vector3 spot, int layer, float aspect, Color back,
                    int pixelsWide, float lookAtY) {
    Camera* cam = StageCamera(name, stage, spot, layer, aspect, back, pixelsWide);
    Vector3 p = cam->transform()->localPosition();
    cam->transform()->SetLocalPosition({p.x, lookAtY, p.z});
    return cam;
}

// A soft white key light and a coloured spot from the camera's side, both on one layer. The
// carousel's spot is narrow enough to leave the side models out of its soft edge.
Light* StageLights(Transform* stage, Vector3 spot, int layer, float keyIntensity, float spotIntensity,
                   float spotAngle) {
    SceneObject* keyObj = Engine::CreateObject("KeyLight", stage);
    // From above left of the camera, like the board's default light.
    keyObj->transform()->SetLocalRotation(Quaternion::Euler(33.f, 25.f, 0.f));
    auto* key = keyObj->AddComponent<Light>();
    key->type = LightType::Directional;
    key->intensity = keyIntensity;
    key->cullingMask = 1 << layer;
    SceneObject* spotObj = Engine::CreateObject("SpotLight", stage);
    spotObj->transform()->SetLocalPosition(spot + Vector3{0.f, 0.f, -9.f});
    auto* light = spotObj->AddComponent<Light>();
    light->type = LightType::Spot;
    light->range = 22.f;
    light->spotAngle = spotAngle;
    light->intensity = spotIntensity;
    light->cullingMask = 1 << layer;
    return light;
}

RawImage* View(const char* name, Transform* parent, Camera* cam, Vector2 anchor, Vector2 pos, Vector2 size) {
    SceneObject* o = Engine::CreateObject(name, parent);
    RectTransform::Ensure(o)->Place(anchor, pos, size);
    auto* view = o->AddComponent<RawImage>();
    view->texture = cam->targetTexture;
    view->raycastTarget = false;
    o->AddComponent<SkinViewCamera>()->camera = cam;
    cam->SetEnabled(o->activeInHierarchy());
    return view;
}

Image* Bar(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size, Color c) {
    Image* bar = Rounded(name, parent, anchor, pos, size, c, size.y / 2.f);
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->SetFillAmount(0.f);
    return bar;
}

// --- the home screen ---------------------------------------------------------------------------

// A flat disc of `radius` in the x-y plane whose alpha falls from `alphas[0]` at the centre through
// one ring per further entry to 0 at the rim: a soft pool drawn by vertex colours alone.
std::shared_ptr<Mesh> SoftDisc(float radius, std::initializer_list<float> alphas) {
    constexpr int kSegments = 40;
    std::vector<float> a(alphas);
    a.push_back(0.f);
    int rings = int(a.size()) - 1;
    std::vector<Vector3> vertices{{0.f, 0.f, 0.f}};
    std::vector<Color> colors{Color(1.f, 1.f, 1.f, a[0])};
    std::vector<int> triangles;
    for (int ring = 1; ring <= rings; ++ring) {
        float r = radius * float(ring) / float(rings);
        for (int i = 0; i < kSegments; ++i) {
            float t = 6.2831853f * float(i) / float(kSegments);
            vertices.push_back({r * std::cos(t), r * std::sin(t), 0.f});
            colors.emplace_back(1.f, 1.f, 1.f, a[size_t(ring)]);
        }
    }
    auto at = [](int ring, int i) { return ring == 0 ? 0 : 1 + (ring - 1) * kSegments + i % kSegments; };
    for (int i = 0; i < kSegments; ++i) triangles.insert(triangles.end(), {0, at(1, i), at(1, i + 1)});
    for (int ring = 1; ring < rings; ++ring)
        for (int i = 0; i < kSegments; ++i)
            triangles.insert(triangles.end(), {at(ring, i), at(ring + 1, i), at(ring + 1, i + 1), at(ring, i),
                                               at(ring + 1, i + 1), at(ring, i + 1)});
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetColors(std::move(colors));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateBounds();
    return mesh;
}

MeshRenderer* FlatShape(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh, Color color,
                        int queue) {
    SceneObject* o = Engine::CreateObject(name, parent);
    o->layer = parent->gameObject()->layer;
    o->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    auto* r = o->AddComponent<MeshRenderer>();
    auto material = std::make_shared<Material>(Shader::UnlitColor);
    material->name = name;
    material->SetColorMain(color);
    // Under every model of the preview (they draw at 3002).
    material->SetRenderQueue(queue);
    material->SetCullBackFaces(false);
    r->SetMaterial(material);
    return r;
}

// The pool of light under the worn skin, in the container's own frame so that the alternative
// home's move of both keeps them together.
void BuildPlayerHighLight(UIManager::EditorReferences& r, Transform* spot, Transform* container) {
    SceneObject* o = Engine::CreateObject("PlayerHighLight", spot);
    o->layer = kHomeLayer;
    o->transform()->SetLocalPosition(container->localPosition());
    o->transform()->SetLocalRotation(container->localRotation());
    o->transform()->SetLocalScale(container->localScale());
    SceneObject* pool = Engine::CreateObject("Pool", o->transform());
    pool->layer = kHomeLayer;
    auto* highlight = o->AddComponent<PlayerHighLight>();
    highlight->Pool = pool->transform();
    highlight->Glow = FlatShape("Glow", pool->transform(), SoftDisc(1.35f, {0.85f, 0.64f, 0.34f, 0.09f}),
                                Color::white(), 1000);
    FlatShape("ContactShadow", pool->transform(), SoftDisc(0.8f, {0.38f, 0.25f, 0.06f}), Color::black(),
              1001);
    r.PlayerHighLight = o->transform();
}

void BuildHomePreview(UIManager::EditorReferences& r, Transform* home, Transform* stage) {
    float aspect = HomeLayout::kPreviewSize.x / HomeLayout::kPreviewSize.y;
    // Transparent: the model stands on the home screen's own background.
    Camera* cam = StageCamera("HomeSkinCamera", stage, kHomeSpot, kHomeLayer, aspect,
                              Color(1.f, 1.f, 1.f, 0.f), 560, 0.f);
    // The container rests at its spot's origin; the alternative home moves it from there.
    SceneObject* spot = Engine::CreateObject("HomeSkinSpot", stage);
    spot->transform()->SetLocalPosition(kHomeSpot);
    SceneObject* container = Engine::CreateObject("SkinContainer", spot->transform());
    container->layer = kHomeLayer;
    container->transform()->SetLocalRotation(kTipped);
    container->transform()->SetLocalScale({1.6f, 1.6f, 1.6f});
    r.SkinContainer = container->transform();
    BuildPlayerHighLight(r, spot->transform(), container->transform());
    r.HomeSpotLight = StageLights(stage, kHomeSpot, kHomeLayer, 0.4f, 0.35f, 34.f);
    r.HomeCamera = cam->gameObject();
    RawImage* view = View("HomeSkinView", home, cam, HomeLayout::kPreview.anchor,
                          HomeLayout::kPreview.position, HomeLayout::kPreviewSize);
    // Behind every button of the home screen, over its background.
    view->transform()->SetSiblingIndex(1);
    r.HomeSkinView = view->gameObject();
}

void BuildSkinButton(UIManager::EditorReferences& r, Transform* home) {
    // Anchored so that the alternative home's height for it (38.7) is this same place.
    constexpr float kNewHomeY = 38.7f;
    float anchorY = (HomeLayout::kSkins.position.y - kNewHomeY) / kScreensReferenceHeight;
    RectTransform* box = ScreenParts::Rect("SkinBtn", home, {HomeLayout::kSkins.anchor.x, anchorY},
                                           {HomeLayout::kSkins.position.x, kNewHomeY}, {150.f, 190.f});
    Image* hit = box->gameObject()->AddComponent<Image>();
    hit->color = Color::clear();
    hit->raycastTarget = true;
    Image* face = Rounded("Face", box->transform(), {0.5f, 1.f}, {0.f, -66.f}, {132.f, 132.f}, kGold, 30.f);
    Soft(face, 30.f, {0.f, -6.f}, 12.f);
    HardShadow(face, kGoldEdge, {0.f, -8.f});
    Img("Icon", face->transform(), {0.5f, 0.5f}, {0.f, 2.f}, {92.f, 92.f}, Color::white(),
        ScreenIcons::Shirt());
    auto* button = box->gameObject()->AddComponent<Button>();
    button->targetGraphic = face;
    button->colors.pressedColor = {0.85f, 0.85f, 0.85f, 1.f};
    Text* label = Label("Label", box->transform(), {0.5f, 0.f}, {0.f, 36.f}, {170.f, 40.f}, 28, kInk,
                        TextAnchor::MiddleCenter, "SKINS");
    HardShadow(label, Color(1.f, 1.f, 1.f, 0.8f), {0.f, -2.f});
    // The share of the collection owned.
    Rounded("BarTrack", box->transform(), {0.5f, 0.f}, {0.f, 8.f}, {120.f, 14.f}, Color(0.f, 0.f, 0.f, 0.12f),
            7.f);
    Image* bar = Bar("OwnedBar", box->transform(), {0.5f, 0.f}, {0.f, 8.f}, {120.f, 14.f}, kGoldEdge);
    box->gameObject()->AddComponent<SkinUI>()->skinProgressBar = bar;
    // The badge: a new skin waits in the menu.
    Image* badge =
        Img("Notif", box->transform(), {1.f, 1.f}, {-14.f, -8.f}, {42.f, 42.f}, kRed, UiSprites::Circle());
    Label("Mark", badge->transform(), {0.5f, 0.5f}, {0.f, 1.f}, {42.f, 42.f}, 30, Color::white(),
          TextAnchor::MiddleCenter)
        ->text.assign(1, '!');
    badge->gameObject()->SetActive(false);
    r.SkinButton = box;
    r.SkinButtonNotif = badge->gameObject();
    box->gameObject()->SetActive(false);  // shown by the home screen when skins are on
}

// --- the menu ----------------------------------------------------------------------------------

SceneObject* BuildSlotTemplate(Transform* parent) {
    RectTransform* slot = UiFactory::CreateRect("SkinSlot", parent);
    slot->SetSizeDelta({kSlotWidth, kSlotHeight});
    // The tick of the worn skin, over the model's top right.
    Image* tick = Img("Tick", slot->transform(), {1.f, 1.f}, {-0.35f, -0.45f}, {0.55f, 0.55f}, kGreen,
                      UiSprites::Circle());
    Img("Check", tick->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {0.36f, 0.36f}, Color::white(),
        UiSprites::Checkmark());
    tick->gameObject()->SetActive(false);
    auto* s = slot->gameObject()->AddComponent<SkinSlot>();
    s->Tick = tick->gameObject();
    slot->gameObject()->AddComponent<SkinCarouselSizer>();
    return slot->gameObject();
}

Button* PriceButton(const char* name, Transform* parent, Color face, Color edge, Text*& price) {
    Button* b = ChunkyButton(name, parent, {0.5f, 1.f}, {0.f, -800.f}, {300.f, 96.f}, face, edge, "", 40);
    Transform* t = b->transform();
    Img("Coin", t, {0.5f, 0.5f}, {-70.f, 4.f}, {54.f, 54.f}, Color::white(), ScreenIcons::Coin());
    if (Transform* label = t->Find("Label")) {
        price = label->gameObject()->GetComponent<Text>();
        // The price is the skin's, in no language.
        if (auto* words = label->gameObject()->GetComponent<LocalizationText>()) Engine::Destroy(words);
        if (auto* rt = label->gameObject()->GetComponent<RectTransform>())
            rt->SetAnchoredPosition({36.f, 4.f});
    }
    return b;
}

void BuildMenu(UIManager::EditorReferences& r, Transform* home, Transform* stage,
               Transform* cameraSkinContainer) {
    // The panel unrolls from its header (the carousel's opening height) down to its full height.
    Image* card = Rounded("SkinsContainer", home, {0.5f, 1.f}, {0.f, -389.f}, {kCardWidth, kCardHeight},
                          kCardBack, 40.f, {0.5f, 1.f});
    Soft(card, 40.f, {0.f, -10.f}, 20.f);
    card->raycastTarget = true;  // the home screen below stays out of reach
    card->gameObject()->AddComponent<RectMask2D>();
    Transform* c = card->transform();
    r.SkinMenu = card->gameObject();

    Text* title = Label("Title", c, {0.5f, 1.f}, {0.f, -54.f}, {420.f, 70.f}, 50, kGoldEdge,
                        TextAnchor::MiddleCenter, "SKINS_TITLE");
    HardShadow(title, Color::FromBytes(150, 80, 10), {0.f, -4.f});

    // Owned skins: "3 / 17" over a thin bar, top left.
    Text* owned = Label("Owned", c, {0.f, 1.f}, {100.f, -42.f}, {150.f, 36.f}, 28, kInk);
    Rounded("OwnedTrack", c, {0.f, 1.f}, {100.f, -72.f}, {120.f, 12.f}, Color(0.f, 0.f, 0.f, 0.1f), 6.f);
    Image* ownedBar = Bar("OwnedBar", c, {0.f, 1.f}, {100.f, -72.f}, {120.f, 12.f}, kGold);
    auto* counter = owned->gameObject()->AddComponent<SkinUI>();
    counter->skinProgressText = owned;
    counter->skinProgressBar = ownedBar;

    // Coin balance, top right, left of the close button (coin variant).
    Image* coins = Rounded("CoinsCounterContainer", c, {1.f, 1.f}, {-172.f, -54.f}, {140.f, 56.f},
                           Color(0.f, 0.f, 0.f, 0.12f), 28.f);
    Img("Coin", coins->transform(), {0.f, 0.5f}, {30.f, 0.f}, {42.f, 42.f}, Color::white(),
        ScreenIcons::Coin());
    Text* coinCount =
        Label("CoinsCounter", coins->transform(), {0.f, 0.5f}, {104.f, 0.f}, {100.f, 48.f}, 30, kInk);

    // Close, top right.
    Image* close = Img("CloseBtn", c, {1.f, 1.f}, {-54.f, -54.f}, {68.f, 68.f}, kRed, UiSprites::Circle());
    close->raycastTarget = true;
    Img("Cross", close->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {44.f, 44.f}, Color::white(),
        ScreenIcons::Cross());
    auto* closeButton = close->gameObject()->AddComponent<Button>();
    closeButton->targetGraphic = close;

    // The carousel: the models' picture with the strip of slots over it.
    float aspect = kViewWidth / kViewHeight;
    Camera* cam =
        StageCamera("CarouselCamera", stage, kCarouselSpot, SkinCarousel::kModelLayer, aspect, kWindow, 780);
    RectTransform* area =
        ScreenParts::Rect("Carousel", c, {0.5f, 1.f}, {0.f, -330.f}, {kViewWidth, kViewHeight});
    Image* hit = area->gameObject()->AddComponent<Image>();
    hit->color = Color::clear();
    hit->raycastTarget = true;  // drags anywhere on the picture move the strip
    auto* carousel = area->gameObject()->AddComponent<SkinCarousel>();
    RawImage* view =
        View("View", area->transform(), cam, {0.5f, 0.5f}, {0.f, 0.f}, {kViewWidth, kViewHeight});
    RectTransform* strip =
        ScreenParts::Rect("Strip", view->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {kViewUnits, kSlotHeight});
    strip->transform()->SetLocalScale(Vector3::one() * (kViewWidth / kViewUnits));
    // Starts with its left edge at the middle, so the first slot is centred.
    RectTransform* content =
        ScreenParts::Rect("Content", strip->transform(), {0.5f, 0.5f}, {-kSlotWidth / 2.f, 0.f},
                          {kSlotWidth, kSlotHeight}, {0.f, 0.5f});
    auto* row = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->childAlignment = TextAnchor::MiddleLeft;
    auto* list = content->gameObject()->AddComponent<SkinList>();
    list->skinSlotPrefab = [](Transform* parent) { return BuildSlotTemplate(parent); };
    list->Carousel = carousel;

    SceneObject* models = Engine::CreateObject("CarouselModels", cameraSkinContainer);
    models->layer = SkinCarousel::kModelLayer;
    models->transform()->SetLocalScale({1.7f, 1.7f, 1.7f});
    r.SkinSpotLight = StageLights(stage, kCarouselSpot, SkinCarousel::kModelLayer, 0.4f, 0.8f, 20.f);

    // Under the picture: the skin's name, what it takes, and what can be done with it.
    Text* name = Label("SkinName", c, {0.5f, 1.f}, {0.f, -574.f}, {600.f, 64.f}, 46, kInk);
    HardShadow(name, Color(1.f, 1.f, 1.f, 0.9f), {0.f, -3.f});
    Text* desc = Label("AchievementDesc", c, {0.5f, 1.f}, {0.f, -660.f}, {600.f, 90.f}, 30, kInkSoft);
    desc->horizontalOverflow = HorizontalWrapMode::Wrap;

    RectTransform* completion = ScreenParts::Rect("Completion", c, {0.5f, 1.f}, {0.f, -790.f}, {520.f, 60.f});
    Rounded("Track", completion->transform(), {0.f, 0.5f}, {190.f, 0.f}, {380.f, 40.f},
            Color::FromBytes(222, 228, 238), 20.f);
    Image* barShadow = Bar("CompletionBarShadow", completion->transform(), {0.f, 0.5f}, {190.f, -5.f},
                           {380.f, 40.f}, kBlueEdge);
    Image* bar =
        Bar("CompletionBar", completion->transform(), {0.f, 0.5f}, {190.f, 0.f}, {380.f, 40.f}, kBlue);
    Text* value = Label("CompletionValue", completion->transform(), {1.f, 0.5f}, {-62.f, 0.f}, {124.f, 48.f},
                        32, kInk, TextAnchor::MiddleRight);

    Button* select = ChunkyButton("SelectBtn", c, {0.5f, 1.f}, {0.f, -800.f}, {320.f, 100.f}, kGreen,
                                  kGreenEdge, "SKIN_SELECT", 44);
    Text* worn = Label("Worn", c, {0.5f, 1.f}, {0.f, -790.f}, {400.f, 60.f}, 34, kGreenEdge,
                       TextAnchor::MiddleCenter, "SKIN_WORN");

    Text* price = nullptr;
    Text* disabledPrice = nullptr;
    Button* buy = PriceButton("PriceBtn", c, kGreen, kGreenEdge, price);
    Button* disabled = PriceButton("DisabledPriceBtn", c, kGrey, kGreyEdge, disabledPrice);
    disabled->interactable = false;

    carousel->SlotList = list;
    carousel->Content = content;
    carousel->Cam = cam;
    carousel->CamView = view->rectTransform();
    carousel->ModelRoot = models->transform();
    carousel->AchievementDesc = desc;
    carousel->SelectButton = select->gameObject();
    carousel->Completion = completion->gameObject();
    carousel->CompletionBar = bar;
    carousel->CompletionBarShadow = barShadow;
    carousel->CompletionValue = value;
    carousel->CoinsCounter = coinCount;
    carousel->CoinsCounterContainer = coins->gameObject();
    carousel->SkinPrice = price;
    carousel->SkinPriceContainer = buy->gameObject();
    carousel->SkinDisabledPrice = disabledPrice;
    carousel->SkinDisabledPriceContainer = disabled->gameObject();
    carousel->SkinName = name;
    carousel->WornLabel = worn->gameObject();
    r.SkinCarousel = carousel;
    select->onClick.AddListener(carousel, [carousel] { carousel->Select(); });
    buy->onClick.AddListener(carousel, [carousel] { carousel->PurchaseSkin(); });
    for (SceneObject* o : {select->gameObject(), completion->gameObject(), buy->gameObject(),
                           disabled->gameObject(), worn->gameObject()})
        o->SetActive(false);
    card->gameObject()->SetActive(false);
}

}  // namespace

void BuildSkinMenu(UIManager* ui, Transform* stage, Transform* cameraSkinContainer) {
    if (!ui || !stage || !cameraSkinContainer) return;
    UIManager::EditorReferences& r = ui->references;
    SceneObject* home = r.Home.get();
    if (!home) return;
    BuildHomePreview(r, home->transform(), stage);
    BuildSkinButton(r, home->transform());
    BuildMenu(r, home->transform(), stage, cameraSkinContainer);
}
