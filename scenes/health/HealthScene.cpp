/*
 * Lays out a single notice screen in code and registers it as the "health" scene. The tree is
 * built in one pass: the camera, the two objects that must exist beside it, the canvas with its
 * scaler, the texts and card, and last the KelmHealth component, which receives the notice's root
 * and the name of the scene to follow. Wording comes from localization keys set on the text
 * objects. When a wide layout is attached, it receives second placements for the title, card and
 * agency line.
 */
#include "scenes/health/HealthScene.h"

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/SoftShadow.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSprites.h"
#include "scenes/screens/ScreensScene.h"
#include "scenes/screens/WideScreens.h"
#include "screens/CameraCanvasScaler.h"
#include "screens/IPhoneXScript.h"
#include "screens/QuitOnEscapeOrBack.h"
#include "services/Constant.h"
#include "services/KelmHealth.h"
#include "services/LocalizationText.h"
#include "services/RewardNode.h"

namespace {

const Color kInk = Color::FromBytes(44, 48, 69);
const Color kInkSoft = Color::FromBytes(110, 116, 140);

// Places one centred line y canvas units from the middle of its parent, positive being up. Text
// wider than the 640 box runs over its sides instead of wrapping. LocalizationText is added only
// for a key that is not empty.
Text* Line(Transform* parent, const std::string& name, float y, int size, Color color,
           const std::string& key) {
    Text* t = UiFactory::CreateText(name, parent, "", size, color, TextAnchor::MiddleCenter, {640.f, 60.f});
    t->rectTransform()->Place({0.5f, 0.5f}, {0.f, y}, {640.f, 60.f});
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    if (!key.empty()) t->gameObject()->AddComponent<LocalizationText>()->key = key;
    return t;
}

SceneObject* BuildHealthTree() {
    SceneObject* camObj = Engine::CreateObject("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform()->SetPosition({0.f, 0.f, -10.f});
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 5.f;
    cam->backgroundColor = Color::FromBytes(250, 244, 228);

    // Both are created only when missing, so building the scene while they are still alive makes
    // no second copy. Constant is found through its instance, RewardNode by its object name, which
    // therefore has to stay the same.
    if (!Constant::instance) Engine::CreateObject("Constant")->AddComponent<Constant>();
    if (!Engine::Find("RewardNode")) Engine::CreateObject("RewardNode")->AddComponent<RewardNode>();

    SceneObject* root = Engine::CreateObject("HealthCanvas");
    root->layer = 5;
    RectTransform::Ensure(root);
    auto* canvas = root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CameraCanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {kScreensReferenceWidth, kScreensReferenceHeight};
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    root->AddComponent<GraphicRaycaster>();
    root->AddComponent<QuitOnEscapeOrBack>();
    WideLayout* wide = WideScreens::Attach(root, scaler);
    canvas->UpdateRoot();

    // The notice: the game's name over a card with the advice and the copyright holder.
    RectTransform* health = UiFactory::CreateRect("Health", root->transform());
    health->Stretch();
    Text* title = Line(health->transform(), "GameTitle", 420.f, 84, Color::white(), "TITLE");
    // Chunky lettering: an outline in eight directions over a drop copy.
    for (Vector2 d : {Vector2{3.5f, 3.5f}, Vector2{5.f, 0.f}, Vector2{0.f, 5.f}}) {
        // The diagonal distance covers the four corners, {5, 0} left and right, {0, 5} up and
        // down. At 3.5 on each axis the diagonal is about 4.95 long, so the rim is nearly even all
        // round.
        auto* outline = title->gameObject()->AddComponent<Outline>();
        outline->effectColor = Color::FromBytes(209, 79, 36);
        outline->effectDistance = d;
    }
    auto* drop = title->gameObject()->AddComponent<Shadow>();
    drop->effectColor = Color::FromBytes(140, 48, 20);
    drop->effectDistance = {0.f, -10.f};

    Image* card = UiFactory::CreatePanel("Card", health->transform(), {660.f, 520.f},
                                         Color(1.f, 1.f, 1.f, 0.95f), 36.f);
    card->rectTransform()->Place({0.5f, 0.5f}, {0.f, 0.f}, {660.f, 520.f});
    Line(card->transform(), "AdviceTitle", 190.f, 44, kInk, "HEALTH_TITLE");
    Image* rule =
        UiFactory::CreateImage("Rule", card->transform(), {520.f, 4.f}, Color::FromBytes(255, 122, 69));
    rule->sprite = UiSprites::RoundedRect(2.f);
    // Slicing keeps the rounded ends in shape along the 520 length; a radius of 2 on a height of 4
    // makes them half circles.
    rule->type = Image::Type::Sliced;
    rule->rectTransform()->Place({0.5f, 0.5f}, {0.f, 140.f}, {520.f, 4.f});
    const char* lines[] = {"HEALTH_LINE1", "HEALTH_LINE2", "HEALTH_LINE3", "HEALTH_LINE4"};
    // The rows land at 70, -2, -74 and -146, and the objects are named Advice1 to Advice4.
    for (int i = 0; i < 4; ++i)
        Line(card->transform(), std::string("Advice") + char('1' + i), 70.f - 72.f * float(i), 32, kInk,
             lines[i]);

    Text* agency = Line(health->transform(), "Agency", -360.f, 26, kInkSoft, "");

    // A landscape window is less tall: the name, the card and the holder closer together.
    if (wide) {
        // At its built height of 520 the card now spans 220 down to -300, so the agency line at
        // -340, 60 high, starts 10 units below it.
        wide->Add(title->rectTransform(), WideLayout::Place({0.5f, 0.5f}, {0.f, 305.f}));
        wide->Add(card->rectTransform(), WideLayout::Place({0.5f, 0.5f}, {0.f, -40.f}));
        wide->Add(agency->rectTransform(), WideLayout::Place({0.5f, 0.5f}, {0.f, -340.f}));
    }

    auto* iphone = camObj->AddComponent<IPhoneXScript>();
    iphone->mainCamera = cam;
    // Only the card is listed as content; the title and the agency line are not handed over.
    iphone->canvasContent = {card->rectTransform()};

    auto* notice = Engine::CreateObject("KelmHealth")->AddComponent<KelmHealth>();
    // The notice gets the rect holding title, card and agency line, not the canvas around it.
    // NextScene is a lookup by name and must match a registered scene.
    notice->health = health->gameObject();
    notice->NextScene = "game";
    return root;
}

// As a template, so every component wakes once the scene and its references are there.
void BuildHealthScene() {
    Engine::Instantiate([](Transform*) { return BuildHealthTree(); });
}

}  // namespace

void RegisterHealthScene() {
    Engine::RegisterScene("health", BuildHealthScene);
}
