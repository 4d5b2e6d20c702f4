/*
 * Holds the builders for participants and for the objects that go with them, and registers each
 * under a string name from which copies are made later. The player builder wires its own children
 * by pointer, but refers to the name label, crown, progress bar and dot by template name, so those
 * strings must agree with the registrations at the end. The pieces share one render queue and are
 * layered by sorting order within it. Registration has to run before anything asks for a template
 * by name, which is why building the managers starts with it.
 */
#include "scenes/participants/ParticipantTemplates.h"

#include <memory>
#include <vector>

#include "arena/Playground.h"
#include "core/AutoDesactive.h"
#include "core/FollowTarget.h"
#include "modes/PlayerMulti.h"
#include "participants/ColorManager.h"
#include "participants/IA.h"
#include "participants/NameManager.h"
#include "participants/Player.h"
#include "participants/Player2DCollider.h"
#include "participants/ProgressCanvas.h"
#include "platform/pathfinding/Seeker.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/UseSkin.h"

namespace {

// Everything a participant brings onto the board draws over the territories (render queue 3002),
// in this order within the queue.
constexpr int kQueue = 3002;
// The mask lies under the trail, so it hides the zone without hiding the trail itself. Particles
// and dots share order 3, below the body; the crown goes over the body and the death burst over
// everything.
constexpr int kOrderMask = 1;
constexpr int kOrderTrail = 2;
constexpr int kOrderParticles = 3;
constexpr int kOrderBody = 10;
constexpr int kOrderCrown = 11;
constexpr int kOrderDeath = 12;

constexpr float kTrailWidth = 0.8f;
// The hit circle of a participant: small enough to stay clear of the fresh end of its own trail,
// whose collider ends two stretches (at least 1 unit) behind the head with a 0.5 edge radius.
constexpr float kBodyRadius = 0.25f;
// World units per canvas unit of the floating labels and bars.
constexpr float kCanvasScale = 0.02f;

// Returns a separate material on each call, so recolouring one participant's trail does not touch
// another's. Without arguments for them, the colour is white and the queue the participants' own.
std::shared_ptr<Material> MakeMaterial(Shader shader, const char* name, Color color = Color::white(),
                                       int queue = kQueue) {
    auto m = std::make_shared<Material>(shader);
    m->name = name;
    m->SetColorMain(color);
    m->SetRenderQueue(queue);
    return m;
}

// Shared by the ordinary and the burning trail, so both have the same width, caps and order and
// one can cover the other exactly. World space keeps points already laid in place while the
// participant moves on; local points would be dragged along with it.
void SetUpTrailLine(LineRenderer* line, const char* materialName) {
    line->useWorldSpace = true;
    line->startWidth = kTrailWidth;
    line->endWidth = kTrailWidth;
    line->numCapVertices = 4;
    line->numCornerVertices = 2;
    line->SetMaterial(MakeMaterial(Shader::UnlitColor, materialName));
    line->sortingOrder = kOrderTrail;
}

// Builds either kind of participant. PlayerKind must derive from Player, since the new component
// is held as a Player pointer and wired through that type's fields. The root object is called
// "Player" for both kinds.
template <class PlayerKind>
SceneObject* BuildPlayer(Transform* parent) {
    SceneObject* root = Engine::CreateObject("Player", parent);
    root->layer = 0;
    auto* body = root->AddComponent<Rigidbody2D>();
    // A kinematic body is not pushed by contacts or gravity, so it moves only where code puts it.
    body->bodyType = RigidbodyType2D::Kinematic;
    body->gravityScale = 0.f;
    // Solid: only the triggers (trails, zones) raise contacts with it, never another participant.
    auto* hit = root->AddComponent<CircleCollider2D>();
    hit->SetRadius(kBodyRadius);
    hit->isTrigger = false;

    auto* trail = root->AddComponent<LineRenderer>();
    SetUpTrailLine(trail, "Trail");

    // Left empty here and handed to the player below as the parent for skin models.
    SceneObject* skins = Engine::CreateObject("SkinContainer", root->transform());

    // The second line gets a child object, which leaves the ordinary trail as the only
    // LineRenderer on the root. Only this burning line is passed to the player by pointer.
    SceneObject* burningObj = Engine::CreateObject("BurningTrail", root->transform());
    auto* burning = burningObj->AddComponent<LineRenderer>();
    SetUpTrailLine(burning, "BurningTrail");

    SceneObject* fxObj = Engine::CreateObject("ZoneParticles", root->transform());
    auto* fx = fxObj->AddComponent<ParticleSystem>();
    fx->main.loop = true;
    // Nothing is emitted until the system is started by code; once started it loops.
    fx->main.playOnAwake = false;
    fx->main.duration = 1.f;
    fx->main.startLifetime = MinMaxCurve(0.35f, 0.6f);
    fx->main.startSpeed = MinMaxCurve(0.5f, 1.6f);
    fx->main.startSize = MinMaxCurve(0.2f, 0.4f);
    // At 30 particles a second, each living 0.6 seconds at most, about 18 are alive at once, well
    // below this cap.
    fx->main.maxParticles = 60;
    // Particles stay where they were emitted, trailing behind a moving participant instead of
    // travelling with it.
    fx->main.simulationSpace = ParticleSystemSimulationSpace::World;
    fx->emission.rateOverTime = 30.f;
    fx->shape.shapeType = ParticleSystemShapeType::Circle;
    fx->shape.radius = 0.45f;
    fx->sizeOverLifetime.enabled = true;
    fx->sizeOverLifetime.start = 1.f;
    // Shrinking to nothing lets each particle fade out by size instead of vanishing at full size.
    fx->sizeOverLifetime.end = 0.f;
    fx->SetMaterial(MakeMaterial(Shader::ParticlesAlpha, "ZoneParticles"));
    fx->sortingOrder = kOrderParticles;

    SceneObject* cutPart = Engine::CreateObject("Player2DCollider", root->transform());
    // Made before the player component, so its pointer back to the player is filled in only after
    // that component exists.
    auto* cut = cutPart->AddComponent<Player2DCollider>();

    Player* player = root->AddComponent<PlayerKind>();
    player->LineRendererForBurning = burning;
    player->ZoneParticles = fx;
    player->SkinContainer = skins->transform();
    // These three are template names, not objects. Each must match a name in
    // RegisterParticipantTemplates, as must the bot's Dot below.
    player->PlayerNameObject = "PlayerName";
    player->CrownPrefab = "Crown";
    player->ProgressCanvasPrefab = "ProgressCanvas";
    cut->player = player;

    root->AddComponent<UseSkin>();
    // Seeker and IA are added whichever kind is being built, so the template itself does not
    // separate bots from people.
    root->AddComponent<Seeker>();
    auto* ia = root->AddComponent<IA>();
    ia->Dot = "Dot";
    return root;
}

// A world-space canvas of `size` canvas units that follows its participant at `offset`.
SceneObject* FloatingCanvas(const char* name, Transform* parent, Vector2 size, Vector3 offset) {
    // Size is in canvas units and offset in world units: a 600 by 80 canvas at scale 0.02 covers
    // 12 by 1.6 world units. Only the offset of the follow component is set here, so the caller of
    // the template still has to give it a target.
    SceneObject* root = Engine::CreateObject(name, parent);
    auto* rect = RectTransform::Ensure(root);
    rect->SetSizeDelta(size);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    root->transform()->SetLocalScale({kCanvasScale, kCanvasScale, kCanvasScale});
    auto* follow = root->AddComponent<FollowTarget>();
    follow->references.offset = offset;
    return root;
}

// The label floats 1.5 units above its participant and 2 units towards the camera. Names wider
// than the canvas run over its sides on one line.
SceneObject* BuildPlayerName(Transform* parent) {
    SceneObject* root = FloatingCanvas("PlayerName", parent, {600.f, 80.f}, {0.f, 1.5f, -2.f});
    SceneObject* textObj = Engine::CreateObject("Text", root->transform());
    RectTransform::Ensure(textObj)->Stretch();
    auto* text = textObj->AddComponent<Text>();
    text->fontSize = 44;
    text->alignment = TextAnchor::MiddleCenter;
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    auto* outline = textObj->AddComponent<Outline>();
    // The owner sets the rim's ink to contrast with the name's colour.
    outline->effectColor = Color{1.f, 1.f, 1.f, 1.f};
    outline->effectDistance = {3.f, -3.f};
    return root;
}

// The bar sits 1.3 units below its participant and measures 2.2 by 0.32 world units. The
// background is created first, so the fill draws over it.
SceneObject* BuildProgressCanvas(Transform* parent) {
    SceneObject* root = FloatingCanvas("ProgressCanvas", parent, {110.f, 16.f}, {0.f, -1.3f, -2.f});
    SceneObject* back = Engine::CreateObject("Background", root->transform());
    RectTransform::Ensure(back)->Stretch();
    back->AddComponent<Image>()->color = Color{0.f, 0.f, 0.f, 0.25f};
    SceneObject* fillObj = Engine::CreateObject("Fill", root->transform());
    // A margin of 2 on each side leaves the darker background visible as a thin frame.
    RectTransform::Ensure(fillObj)->Stretch(2.f, 2.f, 2.f, 2.f);
    auto* fill = fillObj->AddComponent<Image>();
    // A filled image is cut off at its fill amount instead of being squeezed: at 0.5 the left half
    // shows. It starts empty, and ProgressCanvas is given this image to drive.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillOrigin = static_cast<int>(Image::OriginHorizontal::Left);
    fill->SetFillAmount(0.f);
    auto* bar = root->AddComponent<ProgressCanvas>();
    bar->references.LevelProgress = fill;
    return root;
}

// A five-point crown, flat side down, floating just above the body as the camera sees it.
SceneObject* BuildCrown(Transform* parent) {
    SceneObject* root = Engine::CreateObject("Crown", parent);
    root->AddComponent<FollowTarget>();
    SceneObject* model = Engine::CreateObject("Model", root->transform());
    // The lift is on a child, so the root can follow the participant's exact position without an
    // offset. The flat side ends up 0.70 above that position and the highest tip 1.31.
    model->transform()->SetLocalPosition({0.f, 0.95f, 0.f});
    std::vector<Vector2> outline{{-0.45f, -0.25f}, {0.45f, -0.25f}, {0.45f, 0.3f}, {0.22f, 0.08f},
                                 {0.f, 0.36f},     {-0.22f, 0.08f}, {-0.45f, 0.3f}};
    model->AddComponent<MeshFilter>()->SetMesh(Primitives::Extrude(outline, -0.12f, 0.12f));
    auto* r = model->AddComponent<MeshRenderer>();
    r->SetMaterial(MakeMaterial(Shader::LitFlat, "Crown", Color::FromBytes(255, 204, 0)));
    r->sortingOrder = kOrderCrown;
    return root;
}

// The plain cube skin, tipped forward so its leading face shows under the camera.
SceneObject* BuildCube(Transform* parent) {
    SceneObject* cube = Primitives::CreateObject(PrimitiveType::Cube, "CUBE", Color::white(), parent);
    cube->transform()->SetLocalRotation(Quaternion::Euler(-28.f, 0.f, 0.f));
    cube->transform()->SetLocalScale({0.9f, 0.9f, 0.9f});
    // The primitive arrives with a renderer of its own, so queue and order are set on it
    // afterwards. Left at its defaults, the cube would not be layered with the other participant
    // parts.
    if (auto* r = cube->GetComponent<MeshRenderer>()) {
        r->material()->SetRenderQueue(kQueue);
        r->sortingOrder = kOrderBody;
    }
    return cube;
}

// Laid along a trail crossing a rival's zone: the board shows through under the trail there.
SceneObject* BuildTrailMask(Transform* parent) {
    SceneObject* mask = Engine::CreateObject("TrailMask", parent);
    mask->AddComponent<MeshFilter>()->SetMesh(Primitives::Quad(0.65f, 1.f));
    Color board = Color::white();
    // The board colour is read once, as each mask is built. Without a Playground at that moment
    // the mask is white, and a later change of the board colour is not followed here.
    if (Playground* p = Playground::Instance.get()) board = p->Color;
    auto* r = mask->AddComponent<MeshRenderer>();
    r->SetMaterial(MakeMaterial(Shader::UnlitColor, "TrailMask", board));
    r->sortingOrder = kOrderMask;
    return mask;
}

// A single burst rather than a stream. Like the zone particles, it waits for code to start it.
SceneObject* BuildDestroyFX(Transform* parent) {
    SceneObject* root = Engine::CreateObject("DestroyFX", parent);
    root->transform()->SetPosition({0.f, 0.f, -1.f});
    auto* fx = root->AddComponent<ParticleSystem>();
    fx->main.loop = false;
    fx->main.playOnAwake = false;
    fx->main.duration = 0.5f;
    fx->main.startLifetime = MinMaxCurve(0.5f, 0.9f);
    fx->main.startSpeed = MinMaxCurve(3.f, 8.f);
    fx->main.startSize = MinMaxCurve(0.3f, 0.7f);
    fx->main.maxParticles = 48;
    fx->main.simulationSpace = ParticleSystemSimulationSpace::World;
    fx->emission.rateOverTime = 0.f;
    // All 36 particles leave at time zero, which fits under the cap of 48; the steady rate is
    // zero, so nothing follows them.
    fx->emission.bursts = {{0.f, 36}};
    fx->shape.shapeType = ParticleSystemShapeType::Circle;
    fx->shape.radius = 0.5f;
    fx->sizeOverLifetime.enabled = true;
    fx->sizeOverLifetime.start = 1.f;
    fx->sizeOverLifetime.end = 0.2f;
    fx->SetMaterial(MakeMaterial(Shader::ParticlesAlpha, "DestroyFX"));
    fx->sortingOrder = kOrderDeath;
    // The longest-lived particle is gone after 0.9 seconds, so a delay of 1.5 does not cut the
    // burst short.
    root->AddComponent<AutoDesactive>()->Delay = 1.5f;
    return root;
}

// A small marker a bot can drop to show its plan while tuning.
SceneObject* BuildDot(Transform* parent) {
    // Uses the same sorting order as the particles, so it shows over trails but under bodies.
    SceneObject* dot = Engine::CreateObject("Dot", parent);
    dot->AddComponent<MeshFilter>()->SetMesh(Primitives::Quad(0.5f, 0.5f));
    auto* r = dot->AddComponent<MeshRenderer>();
    r->SetMaterial(MakeMaterial(Shader::UnlitColor, "Dot"));
    r->sortingOrder = kOrderParticles;
    return dot;
}

}  // namespace

// These strings are the link between the builders and their users. Renaming one means changing the
// matching field in BuildPlayer, or the pool that grows from it in the case of TrailMask and
// DestroyFX. Both player kinds come from the same function template.
void RegisterParticipantTemplates() {
    Engine::RegisterTemplate("Player", BuildPlayer<Player>);
    Engine::RegisterTemplate("PlayerMulti", BuildPlayer<PlayerMulti>);
    Engine::RegisterTemplate("PlayerName", BuildPlayerName);
    Engine::RegisterTemplate("ProgressCanvas", BuildProgressCanvas);
    Engine::RegisterTemplate("Crown", BuildCrown);
    Engine::RegisterTemplate("CUBE", BuildCube);
    Engine::RegisterTemplate("TrailMask", BuildTrailMask);
    Engine::RegisterTemplate("DestroyFX", BuildDestroyFX);
    Engine::RegisterTemplate("Dot", BuildDot);
}

// Registers the templates before creating the colour and name managers, so the names can already
// be resolved by whatever is built next. The game scene calls this ahead of its pools and screens.
SceneObject* BuildParticipantManagers() {
    RegisterParticipantTemplates();
    SceneObject* o = Engine::CreateObject("ParticipantManagers");
    o->AddComponent<ColorManager>();
    o->AddComponent<NameManager>();
    return o;
}
