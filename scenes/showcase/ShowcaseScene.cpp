/*
 * Assembles the showcase in code: a flat board seen by the main camera, a small stage of shaded
 * models seen by a second one, and a canvas of controls over both. BuildWorld runs before BuildUi
 * because the pointers it returns become the controller's references. From then on the listeners
 * and the controller's Update drive the objects. Layers keep the two cameras' subjects apart, and
 * on the board explicit render queues, backed by depth, settle what covers what.
 */
#include "scenes/showcase/ShowcaseScene.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/input/Joystick.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/Vignette.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/SoftShadow.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSprites.h"
#include "scenes/showcase/ShowcaseController.h"
#include "scenes/showcase/ShowcaseSpin.h"

namespace {

constexpr int kModelLayer = 8;  // only the tilted camera sees the 3D models

const Color kOrange = Color::FromBytes(255, 122, 69);
const Color kOrangeShadow = Color::FromBytes(201, 84, 42);
const Color kBlue = Color::FromBytes(61, 156, 255);
const Color kGreen = Color::FromBytes(76, 205, 122);
const Color kPink = Color::FromBytes(255, 105, 160);
const Color kYellow = Color::FromBytes(255, 208, 64);
const Color kInk = Color::FromBytes(43, 48, 69);

// Makes a fresh material on each call, so recolouring the territory can't touch its shadow. A
// negative queue keeps the material's own render queue.
std::shared_ptr<Material> Flat(Color c, int queue = -1) {
    auto m = std::make_shared<Material>(Shader::UnlitColor);
    m->SetColorMain(c);
    if (queue >= 0) m->SetRenderQueue(queue);
    return m;
}

// A wobbly round outline, like a territory after a few captures.
std::vector<Vector2> Blob(Vector2 centre, float radius, int points) {
    std::vector<Vector2> out;
    for (int i = 0; i < points; ++i) {
        // The angle stops one step short of the full turn, so the first point isn't repeated at
        // the end.
        float a = float(i) / float(points) * 2.f * Maths::PI;
        // The two waves add at most 0.13 + 0.07, so the distance stays within 0.8 to 1.2 of
        // `radius`: 1.16 to 1.74 for a radius of 1.45. Whole-number frequencies make the outline
        // meet itself without a step.
        float r = radius * (1.f + 0.13f * std::sin(3.f * a) + 0.07f * std::cos(5.f * a + 0.6f));
        out.push_back(centre + Vector2(std::cos(a), std::sin(a)) * r);
    }
    return out;
}

// The outline is already in board coordinates, so the object itself is moved only in z. The
// renderer is returned so that the caller can recolour the shape later.
MeshRenderer* FlatShape(const std::string& name, const std::vector<Vector2>& outline, Color c, float z,
                        int queue) {
    SceneObject* o = Engine::CreateObject(name);
    o->transform()->SetPosition({0.f, 0.f, z});
    auto mesh = Primitives::Extrude(outline, 0.f, 0.f);
    o->AddComponent<MeshFilter>()->SetMesh(mesh);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMaterial(Flat(c, queue));
    return r;
}

void BuildBackground() {
    // A soft sky gradient behind everything.
    SceneObject* bg = Engine::CreateObject("Backdrop");
    bg->transform()->SetPosition({0.f, 0.f, 40.f});
    // With an orthographic size of 8 the main camera sees 16 units of height, so a 40-unit square
    // covers the view up to an aspect of 2.5.
    bg->AddComponent<MeshFilter>()->SetMesh(Primitives::Quad(40.f, 40.f));
    auto* r = bg->AddComponent<MeshRenderer>();
    auto m = std::make_shared<Material>(Shader::UnlitGradient);
    m->SetColor("_ColorTop", Color::FromBytes(142, 208, 255));
    m->SetColor("_ColorMid", Color::FromBytes(200, 228, 255));
    m->SetColor("_ColorBot", Color::FromBytes(255, 233, 242));
    // Lower than the 2000s and 3000s used on the board, so the gradient is drawn before them.
    m->SetRenderQueue(1000);
    r->SetMaterial(m);
}

// Carries what the controller will drive from BuildWorld to BuildUi, which copies the pointers
// into its references.
struct World {
    MeshRenderer* territory;
    MeshRenderer* shadow;
    ParticleSystem* sparkles;
    SceneObject* marker;
};

World BuildWorld() {
    auto* camObj = Engine::CreateObject("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform()->SetPosition({0.f, 0.f, -50.f});
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 8.f;
    cam->backgroundColor = Color::FromBytes(200, 228, 255);
    // Every layer except the models' own; the model camera uses the exact opposite mask.
    cam->cullingMask = ~(1 << kModelLayer);
    auto* vignette = camObj->AddComponent<Vignette>();
    vignette->intensity = 0.18f;
    BuildBackground();

    World w{};
    // A territory with its drop shadow, the way zones sit on the board.
    const Vector2 centre{-2.55f, 2.75f};
    auto outline = Blob(centre, 1.45f, 48);
    std::vector<Vector2> shadowOutline;
    // The same outline pushed down by 0.22, so only a rim shows below the territory. The shadow
    // also lies farther from the camera (z 1 against 0) and has the earlier queue.
    for (Vector2 p : outline) shadowOutline.push_back(p + Vector2(0.f, -0.22f));
    w.shadow = FlatShape("Territory Shadow", shadowOutline, kOrangeShadow, 1.f, 2000);
    w.territory = FlatShape("Territory", outline, kOrange, 0.f, 2001);

    // A trail leaving the territory and curling back.
    SceneObject* trailObj = Engine::CreateObject("Trail");
    auto* trail = trailObj->AddComponent<LineRenderer>();
    std::vector<Vector3> pts;
    // Inclusive, giving 41 points with t from 0 to 1. The first, at (-1.2, 3.1), is about 1.39
    // from the territory's centre, where the outline is about 1.55 out, so the trail starts inside
    // the shape and leaves no gap.
    for (int i = 0; i <= 40; ++i) {
        float t = float(i) / 40.f;
        float x = -1.2f + t * 1.05f;
        float y = 3.1f + 0.55f * std::sin(t * 6.f) + t * 1.4f;
        pts.push_back({x, y, -0.5f});
    }
    trail->SetPositions(pts);
    trail->startWidth = 0.34f;
    trail->endWidth = 0.34f;
    trail->numCapVertices = 4;
    trail->startColor = Color::FromBytes(255, 160, 110);
    trail->endColor = Color::FromBytes(255, 160, 110);
    trail->SetMaterial(Flat(Color::white(), 2002));

    // Sparkles where the trail ends.
    SceneObject* fx = Engine::CreateObject("Sparkles");
    // The last point is about (-0.15, 4.35). The z of -1 puts the sparkles in front of the trail
    // at -0.5.
    fx->transform()->SetPosition({pts.back().x, pts.back().y, -1.f});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->main.startLifetime = {0.8f, 1.4f};
    ps->main.startSpeed = {0.6f, 1.8f};
    ps->main.startSize = {0.14f, 0.32f};
    ps->main.startColor = kYellow;
    ps->main.maxParticles = 200;
    // At 28 a second and at most 1.4 seconds of life, about 39 particles are alive at once. Burst
    // adds 40 more, so the limit of 200 leaves room for four quick presses.
    ps->emission.rateOverTime = 28.f;
    ps->shape.shapeType = ParticleSystemShapeType::Circle;
    ps->shape.radius = 0.25f;
    ps->colorOverLifetime.enabled = true;
    // The end colour has zero alpha, so sparkles fade away instead of vanishing at full strength.
    ps->colorOverLifetime.color = Gradient::Between(kYellow, Color(1.f, 0.45f, 0.25f, 0.f));
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.end = 0.2f;
    ps->SetMaterial(std::make_shared<Material>(Shader::ParticlesAlpha));
    w.sparkles = ps;

    // The participant the joystick steers: a white disc ringed in orange.
    std::vector<Vector2> disc, ring;
    for (int i = 0; i < 32; ++i) {
        float a = float(i) / 32.f * 2.f * Maths::PI;
        disc.push_back(Vector2(std::cos(a), std::sin(a)) * 0.3f);
        // This is a filled disc too, not a hollow ring: the smaller one drawn over it leaves a rim
        // 0.12 wide.
        ring.push_back(Vector2(std::cos(a), std::sin(a)) * 0.42f);
    }
    SceneObject* marker = Engine::CreateObject("Marker");
    marker->transform()->SetPosition({centre.x, centre.y, -2.f});
    // The shape is a pointer to one of the local outlines above, which is enough because the
    // meshes are made before this function returns.
    struct Part {
        const char* name;
        const std::vector<Vector2>* shape;
        Color color;
        Vector3 at;  // a little behind and below for the shade
        int queue;
    };
    const Part parts[] = {{"Shade", &ring, Color(0.f, 0.f, 0.f, 0.18f), {0.f, -0.08f, 0.2f}, 3000},
                          {"Ring", &ring, kInk, {0.f, 0.f, 0.1f}, 3001},
                          {"Dot", &disc, Color::white(), {0.f, 0.f, 0.f}, 3002}};
    for (const Part& part : parts) {
        // As children with local offsets, the three parts follow the marker when the controller
        // moves it. Their queues fix the order: shade, ring, dot.
        SceneObject* o = Engine::CreateObject(part.name, marker->transform());
        o->transform()->SetLocalPosition(part.at);
        o->AddComponent<MeshFilter>()->SetMesh(Primitives::Extrude(*part.shape, 0.f, 0.f));
        o->AddComponent<MeshRenderer>()->SetMaterial(Flat(part.color, part.queue));
    }
    w.marker = marker;
    return w;
}

// The stage stands at x = 40, well outside the main camera's view, and on a layer which that
// camera skips.
void BuildModels() {
    // A second camera, tilted, showing shaded 3D models in the upper right.
    const Vector3 stage{40.f, 0.f, 0.f};
    auto* camObj = Engine::CreateObject("Model Camera");
    camObj->layer = kModelLayer;
    Quaternion tilt = Quaternion::Euler(32.f, -28.f, 0.f);
    camObj->transform()->SetRotation(tilt);
    // Backing off along the camera's own forward direction keeps the stage in the middle of the
    // view whatever the tilt is.
    camObj->transform()->SetPosition(stage - (tilt * Vector3::forward()) * 30.f);
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 1.9f;
    cam->depth = 1.f;
    // This camera draws later because of its higher depth, and it clears only the depth buffer, so
    // the board stays visible behind the models.
    cam->clearFlags = CameraClearFlags::Depth;
    cam->cullingMask = 1 << kModelLayer;
    // A part of the screen as fractions from the bottom left: x from 0.5 to 0.97, y from 0.53 to
    // 0.84.
    cam->rect = {0.5f, 0.53f, 0.47f, 0.31f};

    auto* lightObj = Engine::CreateObject("Sun");
    lightObj->transform()->SetRotation(Quaternion::Euler(50.f, -30.f, 0.f));
    // Matters to the shaded models; the board's shapes and the backdrop use unlit shaders.
    auto* light = lightObj->AddComponent<Light>();
    light->color = Color::FromBytes(255, 244, 230);
    light->intensity = 1.f;

    // Positions are relative to the stage. The layer has to be set for the model camera to see the
    // object. At 40 degrees a second a full turn takes 9 seconds.
    auto place = [&](PrimitiveType type, const char* name, Color c, Vector3 at, Vector3 scale) {
        SceneObject* o = Primitives::CreateObject(type, name, c);
        o->SetLayerRecursively(kModelLayer);
        o->transform()->SetPosition(stage + at);
        o->transform()->SetLocalScale(scale);
        o->AddComponent<ShowcaseSpin>()->degreesPerSecond = {0.f, 40.f, 0.f};
        return o;
    };
    // Built without the helper above, since the floor must not spin.
    SceneObject* floor =
        Primitives::CreateObject(PrimitiveType::Cylinder, "Stage", Color::FromBytes(238, 242, 250));
    floor->SetLayerRecursively(kModelLayer);
    floor->transform()->SetPosition(stage + Vector3(0.f, -0.75f, 0.f));
    floor->transform()->SetLocalScale({3.4f, 0.18f, 3.4f});
    place(PrimitiveType::Cube, "Cube", kOrange, {-0.75f, -0.2f, -0.55f}, {0.8f, 0.8f, 0.8f});
    place(PrimitiveType::Sphere, "Sphere", kBlue, {0.75f, -0.2f, -0.55f}, {0.85f, 0.85f, 0.85f});
    place(PrimitiveType::Cylinder, "Cylinder", kGreen, {-0.75f, -0.2f, 0.6f}, {0.7f, 0.8f, 0.7f});
    place(PrimitiveType::Prism, "Prism", kPink, {0.75f, -0.2f, 0.6f}, {0.85f, 0.85f, 0.85f});
}

// Places an element by its upper edge, counted downwards from the top of its parent. The HUD
// covers 612 to 740, the buttons 760 to 856 and the form 876 to 1044, which keeps gaps of 20.
RectTransform* Top(RectTransform* r, float x, float yFromTop, Vector2 size) {
    r->Place({0.5f, 1.f}, {x, -yFromTop}, size, {0.5f, 1.f});
    return r;
}

// Creation order is also drawing order among siblings: later ones cover earlier ones and get the
// pointer first, so the full-screen joystick has to be made before the other controls.
void BuildUi(World& world) {
    const UiTheme& th = UiFactory::theme();
    Canvas* canvas = UiFactory::CreateCanvas("Showcase UI", {720.f, 1280.f}, 0.5f);
    Transform* root = canvas->transform();
    auto* controller = canvas->gameObject()->AddComponent<ShowcaseController>();
    auto& refs = controller->references;
    refs.marker = world.marker;
    refs.sparkles = world.sparkles;
    refs.territory = world.territory;
    refs.territoryShadow = world.shadow;

    // The joystick's area is the whole screen, under every other control.
    Joystick* joystick = UiFactory::CreateJoystick("Joystick", root, {720.f, 1280.f}, 92.f);
    joystick->GetComponent<RectTransform>()->Stretch();
    joystick->hideOnRelease = false;  // always drawn here, so the picture shows it
    for (SceneObject* part : {joystick->background.get(), joystick->handle.get()}) {
        RectTransform* r = part->GetComponent<RectTransform>();
        // Background and handle get the same anchor and offset, so the handle rests in the middle
        // of its base in the bottom right corner.
        r->SetAnchors({1.f, 0.f}, {1.f, 0.f});
        r->SetAnchoredPosition({-150.f, 128.f});
    }
    refs.joystick = joystick;

    // Title: Chinese and English in one face.
    Image* title = UiFactory::CreatePanel("Title", root, {660.f, 150.f}, th.panel, 28.f);
    Top(title->rectTransform(), 0.f, 28.f, {660.f, 150.f});
    Text* zh = UiFactory::CreateText("Chinese", title->transform(), "你好，世界", 62, kInk,
                                     TextAnchor::MiddleCenter, {620.f, 80.f});
    zh->rectTransform()->SetAnchoredPosition({0.f, 24.f});
    Text* en = UiFactory::CreateText("English", title->transform(), "Hello", 40, kOrange,
                                     TextAnchor::MiddleCenter, {620.f, 56.f});
    en->rectTransform()->SetAnchoredPosition({0.f, -40.f});
    auto* enShadow = en->gameObject()->AddComponent<Shadow>();
    enShadow->effectColor = kOrangeShadow.WithAlpha(0.35f);
    enShadow->effectDistance = {0.f, -3.f};
    refs.greeting = en;

    // HUD card: score bar filling towards the best, and the revive heart emptying.
    Image* hud = UiFactory::CreatePanel("HUD", root, {660.f, 128.f}, th.panel);
    Top(hud->rectTransform(), 0.f, 612.f, {660.f, 128.f});
    Image* bar = UiFactory::CreateBar("Score Bar", hud->transform(), {430.f, 44.f},
                                      Color::FromBytes(234, 237, 245), kOrange);
    // The bar returned is the filling part; its parent is the track, and that is what gets placed.
    // Here as below, x is a margin plus half the width, because the position is that of the
    // centre: 36 + 215.
    bar->transform()->parent()->gameObject()->GetComponent<RectTransform>()->Place(
        {0.f, 0.5f}, {36.f + 215.f, -14.f}, {430.f, 44.f});
    // A starting value only: the controller's Update overwrites it, as it does the score, the
    // heart and the count.
    bar->SetFillAmount(0.62f);
    auto* barEdge = bar->gameObject()->AddComponent<Shadow>();
    barEdge->effectColor = kOrangeShadow;
    barEdge->effectDistance = {0.f, -4.f};
    refs.scoreBar = bar;
    Text* score = UiFactory::CreateText("Score", hud->transform(), "23.50%", 34, kInk, TextAnchor::MiddleLeft,
                                        {300.f, 44.f});
    score->rectTransform()->Place({0.f, 0.5f}, {36.f + 150.f, 32.f}, {300.f, 44.f});
    refs.scoreText = score;
    Text* best = UiFactory::CreateText("Best", hud->transform(), "BEST 41.20%", 24, th.textMuted,
                                       TextAnchor::MiddleRight, {220.f, 40.f});
    // 466 is the bar's right edge, 36 + 430; taking off half of this text's width lines the two up
    // on the right.
    best->rectTransform()->Place({0.f, 0.5f}, {466.f - 110.f, 32.f}, {220.f, 40.f});
    Image* heartBack =
        UiFactory::CreateImage("Heart Back", hud->transform(), {96.f, 96.f}, Color::FromBytes(255, 226, 232));
    heartBack->sprite = UiSprites::Circle();
    heartBack->rectTransform()->Place({1.f, 0.5f}, {-78.f, 0.f}, {96.f, 96.f});
    Image* heart = UiFactory::CreateImage("Heart", heartBack->transform(), {96.f, 96.f}, kPink);
    heart->sprite = UiSprites::Circle();
    heart->type = Image::Type::Filled;
    heart->fillMethod = Image::FillMethod::Radial360;
    // The origin is stored as a plain integer whose meaning depends on the fill method, so it must
    // come from the enum that belongs to Radial360.
    heart->fillOrigin = int(Image::Origin360::Top);
    heart->SetFillAmount(0.7f);
    refs.heart = heart;
    Image* heartFace =
        UiFactory::CreateImage("Heart Face", heartBack->transform(), {66.f, 66.f}, Color::white());
    // The white face covers the middle of the 96-wide discs and leaves a ring (96 - 66) / 2 = 15
    // wide, on which the emptying shows.
    heartFace->sprite = UiSprites::Circle();
    Text* count = UiFactory::CreateText("Count", heartBack->transform(), "4", 38, kPink,
                                        TextAnchor::MiddleCenter, {66.f, 66.f});
    refs.heartText = count;

    // Buttons: the main action, a secondary one and one that cannot be pressed.
    Button* play = UiFactory::CreateButton("Play", root, "Play", {250.f, 96.f}, th.accent, th.accentEdge);
    // The three buttons span -320 to -70, -54 to 166 and 182 to 320: gaps of 16, with outer edges
    // mirrored about the middle. Changing one width means moving its neighbours.
    Top(play->GetComponent<RectTransform>(), -195.f, 760.f, {250.f, 96.f});
    play->onClick.AddListener(controller, [controller] { controller->Burst(); });
    Button* skins =
        UiFactory::CreateButton("Skins", root, "皮肤 Skins", {220.f, 96.f}, th.secondary, th.secondaryEdge);
    Top(skins->GetComponent<RectTransform>(), 56.f, 760.f, {220.f, 96.f});
    Button* locked =
        UiFactory::CreateButton("Locked", root, "Locked", {138.f, 96.f}, Color::FromBytes(170, 178, 196),
                                Color::FromBytes(128, 136, 156));
    Top(locked->GetComponent<RectTransform>(), 251.f, 760.f, {138.f, 96.f});
    locked->interactable = false;

    // Form card: name field, colour drop-down, a switch and the kill counter.
    Image* form = UiFactory::CreatePanel("Form", root, {660.f, 168.f}, th.panel);
    Top(form->rectTransform(), 0.f, 876.f, {660.f, 168.f});
    InputField* name = UiFactory::CreateInputField("Name", form->transform(), "Your name", {330.f, 68.f});
    name->rectTransform()->Place({0.f, 1.f}, {24.f + 165.f, -20.f - 34.f}, {330.f, 68.f});
    name->characterLimit = 12;
    // Set without raising the change event. The greeting stays "Hello" until an edit ends, since
    // only onEndEdit is connected.
    name->SetTextWithoutNotify("Player");
    name->onEndEdit.AddListener(controller, [controller](const std::string& s) { controller->Greet(s); });
    Dropdown* colours = UiFactory::CreateDropdown("Colours", form->transform(), {}, {260.f, 68.f});
    colours->rectTransform()->Place({1.f, 1.f}, {-24.f - 130.f, -20.f - 34.f}, {260.f, 68.f});
    // Only the index reaches SetTerritoryColor, which looks it up in its own palette, so the order
    // here must be the same: orange, blue, green, pink.
    const Color palette[] = {kOrange, kBlue, kGreen, kPink};
    for (Color c : palette) colours->options.push_back({"#" + c.ToHtmlRGB(), UiSprites::Solid(c)});
    // The options were pushed straight into the list, so the drop-down has to be told to redraw
    // its caption.
    colours->RefreshShownValue();
    colours->onValueChanged.AddListener(controller,
                                        [controller](int i) { controller->SetTerritoryColor(i); });
    Toggle* toggle =
        UiFactory::CreateToggle("Sparkles", form->transform(), "Sparkles 火花", true, {330.f, 56.f});
    toggle->GetComponent<RectTransform>()->Place({0.f, 0.f}, {24.f + 165.f, 20.f + 28.f}, {330.f, 56.f});
    toggle->onValueChanged.AddListener(controller, [controller](bool on) { controller->SetSparkles(on); });
    Text* kills = UiFactory::CreateText("Kills", form->transform(), "x3", 40, kInk, TextAnchor::MiddleRight,
                                        {200.f, 56.f});
    kills->rectTransform()->Place({1.f, 0.f}, {-24.f - 100.f, 20.f + 28.f}, {200.f, 56.f});
    auto* killShadow = kills->gameObject()->AddComponent<Shadow>();
    killShadow->effectColor = Color(0.f, 0.f, 0.f, 0.18f);
    killShadow->effectDistance = {0.f, -3.f};

    // Leaderboard: a scroll view of ranking rows.
    ScrollRect* board = UiFactory::CreateScrollView("Leaderboard", root, {400.f, 206.f});
    board->GetComponent<RectTransform>()->Place({0.f, 0.f}, {30.f + 200.f, 20.f + 103.f}, {400.f, 206.f});
    const char* names[] = {"Player", "小明", "Bot 3", "Luna", "阿杰", "Bot 6", "Kiwi"};
    const Color rowColors[] = {kOrange, kBlue, kGreen, kPink, kYellow, Color::FromBytes(150, 120, 255),
                               kBlue};
    const float rowH = 52.f;
    // The count 7 is tied to both arrays above and to the content height below; a new row must
    // change all of them.
    for (int i = 0; i < 7; ++i) {
        Image* row = UiFactory::CreateImage(std::string("Row ") + names[i], board->content->transform(),
                                            {380.f, rowH - 8.f}, rowColors[i]);
        row->sprite = UiSprites::RoundedRect(12.f);
        row->type = Image::Type::Sliced;
        row->raycastTarget = false;
        // Falls from 1 to 0.28 over the rows. The width follows it directly and the percentage its
        // square: the second row is 334.4 wide and reads 18.20%, the last 106.4 wide and 1.84%.
        float share = 1.f - 0.12f * float(i);
        // Half the row's own width as x keeps all left edges at 0 while the rows get shorter.
        // Centres are 52 apart and rows 44 high, which leaves gaps of 8.
        row->rectTransform()->Place({0.f, 1.f}, {190.f * share, -rowH * float(i) - rowH * 0.5f},
                                    {380.f * share, rowH - 8.f});
        char label[64];
        std::snprintf(label, sizeof label, "%d- %.2f%% %s", i + 1, 23.5f * share * share, names[i]);
        Text* t = UiFactory::CreateText("Label", row->transform(), label, 24, Color::white(),
                                        TextAnchor::MiddleLeft, {360.f, rowH - 8.f});
        t->rectTransform()->Stretch(14.f, 0.f, 0.f, 0.f);
        // The shortest rows are narrower than their labels may be, so the text runs on past the
        // end instead of wrapping.
        t->horizontalOverflow = HorizontalWrapMode::Overflow;
        auto* ts = t->gameObject()->AddComponent<Shadow>();
        ts->effectColor = Color(0.f, 0.f, 0.f, 0.22f);
        ts->effectDistance = {0.f, -2.f};
    }
    // 364 units of rows in a view 206 high, so there is something to scroll.
    board->content->SetSizeDelta({0.f, rowH * 7.f});
}

}  // namespace

void BuildShowcaseScene() {
    World world = BuildWorld();
    BuildModels();
    BuildUi(world);
}

// Hands over the builder itself, not a built scene: registering creates no objects.
void RegisterShowcaseScene() {
    Engine::RegisterScene("showcase", BuildShowcaseScene);
}
