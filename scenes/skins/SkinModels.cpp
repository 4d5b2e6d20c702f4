/*
 * Builds the skin models in code from simple coloured shapes and registers each builder under a
 * template name, so the engine can make a skin by name. A builder opens a Kit, which creates the
 * root object with its Skin, adds shapes through Part, sets the colours with Look, and ends with
 * Done, which returns the root. Done has to come last because it hands over the renderers gathered
 * so far. Some builders also attach a patterned zone material that is created once and shared. The
 * plain cube skips Kit and wraps an existing template instead. One table feeds both the
 * registration and the list of names.
 */
#include "scenes/skins/SkinModels.h"

#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "core/types/Maths.h"
#include "core/types/Quaternion.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Scene.h"
#include "progression/Skin.h"
#include "progression/SkinModel.h"
#include "scenes/skins/ZonePatterns.h"

namespace {

// Participants' bodies draw over the territories and trails (queue 3002, order 10), as the cube.
constexpr int kQueue = 3002;
// Part gives this order to each renderer it makes. A builder that needs one part drawn after the
// rest raises it on the returned renderer, as Pizza does with kOrderBody + 1, which is 11.
constexpr int kOrderBody = 10;

// Channels are bytes from 0 to 255. The casts wrap instead of clamping, so 256 would turn into 0.
Color C(int r, int g, int b, int a = 255) {
    return Color::FromBytes(uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a));
}

const Color kBlack = C(38, 38, 46);
const Color kWhite = C(250, 250, 250);

// Models are authored standing on y = 0 with y up and z forward; the "Model" child turns them
// into the participant's frame, where up is -z and forward is +y.
const Quaternion kUpright = Quaternion::Euler(-90.f, 0.f, 0.f);

// Working state for one model while its builder runs. It lives on the builder's stack and holds
// plain pointers into the scene; it has no destructor, so the objects stay in place when the Kit
// goes out of scope.
struct Kit {
    SceneObject* root = nullptr;
    Transform* model = nullptr;
    Skin* skin = nullptr;

    // Creates two levels: the root, which carries the components, and the "Model" child, which
    // carries the turn and the scale. Keeping the turn off the root leaves the root's own
    // transform free for whoever places or spins the skin.
    Kit(const std::string& name, Transform* parent, float scale = 1.f) {
        root = Engine::CreateObject(name, parent);
        skin = root->AddComponent<Skin>();
        SceneObject* m = Engine::CreateObject("Model", root->transform());
        m->transform()->SetLocalRotation(kUpright);
        m->transform()->SetLocalScale({scale, scale, scale});
        model = m->transform();
    }

    // Adds one shape and returns its renderer so the caller can adjust it further. Position,
    // angles in degrees and scale are in the authoring frame, relative to `parent`, or to the
    // "Model" child when `parent` is null. The unit-sized meshes from Ball, Block and Tube make
    // `scale` the finished size: {0.95, 0.6, 1.15} on a Ball is an ellipsoid 0.95 wide, 0.6 tall
    // and 1.15 long.
    MeshRenderer* Part(const char* name, std::shared_ptr<Mesh> mesh, Color color, Vector3 pos,
                       Vector3 euler = {}, Vector3 scale = {1.f, 1.f, 1.f}, Transform* parent = nullptr) {
        SceneObject* o = Engine::CreateObject(name, parent ? parent : model);
        o->transform()->SetLocalPosition(pos);
        o->transform()->SetLocalRotation(Quaternion::Euler(euler));
        o->transform()->SetLocalScale(scale);
        o->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
        auto* r = o->AddComponent<MeshRenderer>();
        // Each part gets a material of its own, so recolouring or darkening one part leaves the
        // others, and other instances of the same skin, as they are.
        auto material = std::make_shared<Material>(Shader::LitFlat);
        material->name = name;
        material->SetColorMain(color);
        material->SetRenderQueue(kQueue);
        r->SetMaterial(material);
        r->sortingOrder = kOrderBody;
        // This list is how the Skin reaches its parts. A renderer created without going through
        // Part has to be added here too, or code that walks the list will pass it over.
        skin->Renderers.emplace_back(r);
        return r;
    }

    // Zone, shadow, trail and burst colours.
    void Look(Color zone, Color shadow, Color trail, Color burst) {
        // There is no separate argument for the score colour: it takes the shadow colour, so
        // changing a skin's shadow changes both. A builder that leaves out this call keeps
        // whatever colours Skin starts with.
        skin->ZoneColor = zone;
        skin->ZoneShadowColor = shadow;
        skin->ScoreColor = shadow;
        skin->TrailColor = trail;
        skin->ExplosionColor = burst;
    }

    // Call this after the last Part. The marker receives the renderer list as it stands now, so a
    // part added later would be in the Skin's list but not in the marker's.
    SceneObject* Done() {
        auto* marker = root->AddComponent<SkinModel>();
        marker->Renderers = skin->Renderers;
        return root;
    }
};

// Radius 0.5 gives a diameter of 1, which is what lets Part's scale be read as a size. Small
// details pass lower counts, such as 6 and 4 for eyes, to save triangles.
std::shared_ptr<Mesh> Ball(int seg = 14, int rings = 9) {
    return Primitives::Sphere(0.5f, seg, rings);
}
std::shared_ptr<Mesh> Block() {
    return Primitives::Cube(1.f);
}
// One unit across and one unit tall, with its axis along y. To lay it down, turn it 90 degrees
// about x to point it forward, or about z to point it sideways; the y scale stays its length in
// either case.
std::shared_ptr<Mesh> Tube(int seg = 16) {
    return Primitives::Cylinder(0.5f, 1.f, seg);
}
// A flat shape in the x-z plane (seen from above), `thick` tall, standing on y = 0.
std::shared_ptr<Mesh> Slab(const std::vector<Vector2>& topOutline, float thick) {
    // The outline is in finished units, so slabs are placed without a scale. The depth runs from
    // -thick to 0 because the kFlat turn maps z to -y: with thick = 0.16, z = -0.16 ends up at y =
    // 0.16 and z = 0 stays at y = 0.
    return Primitives::Extrude(topOutline, -thick, 0.f);
}
// Extrusions are made along z; this turns an outline drawn in x (right) and y (forward) so it
// lies flat, raised along y.
const Vector3 kFlat{90.f, 0.f, 0.f};

// Replaces the alpha and keeps the colour. Here alpha is a fraction from 0 to 1, unlike the 0 to
// 255 bytes that C takes.
Color Alpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

// --- the skins ------------------------------------------------------------------------------------

SceneObject* Duck(Transform* parent) {
    Kit k("SKIN_DUCK", parent);
    Color yellow = C(255, 214, 51), orange = C(255, 138, 31);
    k.Part("Body", Ball(), yellow, {0.f, 0.3f, -0.05f}, {}, {0.95f, 0.6f, 1.15f});
    k.Part("Tail", Ball(8, 6), yellow, {0.f, 0.5f, -0.55f}, {-30.f, 0.f, 0.f}, {0.35f, 0.3f, 0.35f});
    k.Part("Head", Ball(), yellow, {0.f, 0.78f, 0.33f}, {}, {0.58f, 0.56f, 0.58f});
    k.Part("Beak", Ball(10, 6), orange, {0.f, 0.72f, 0.66f}, {}, {0.34f, 0.14f, 0.3f});
    // The eye centres lie almost exactly on the surface of the head, so about half of each eye
    // shows. If the head is moved or resized, the eyes and the beak must follow or they will sink
    // in or float.
    k.Part("EyeL", Ball(8, 6), kBlack, {-0.17f, 0.9f, 0.53f}, {}, {0.1f, 0.12f, 0.1f});
    k.Part("EyeR", Ball(8, 6), kBlack, {0.17f, 0.9f, 0.53f}, {}, {0.1f, 0.12f, 0.1f});
    k.Part("WingL", Ball(8, 6), C(245, 190, 30), {-0.45f, 0.36f, -0.05f}, {}, {0.16f, 0.32f, 0.6f});
    k.Part("WingR", Ball(8, 6), C(245, 190, 30), {0.45f, 0.36f, -0.05f}, {}, {0.16f, 0.32f, 0.6f});
    k.Look(C(255, 226, 92), C(214, 168, 24), Alpha(C(255, 200, 40), 0.7f), yellow);
    return k.Done();
}

SceneObject* Car(Transform* parent) {
    Kit k("SKIN_CAR", parent);
    Color red = C(232, 46, 46), glass = C(150, 214, 255);
    k.Part("Body", Block(), red, {0.f, 0.22f, 0.f}, {}, {0.78f, 0.26f, 1.35f});
    k.Part("Nose", Block(), red, {0.f, 0.17f, 0.72f}, {}, {0.62f, 0.16f, 0.2f});
    k.Part("Cabin", Block(), C(200, 30, 34), {0.f, 0.44f, -0.12f}, {}, {0.6f, 0.22f, 0.6f});
    // The negative pitch tips the top edge backwards, so the pane leans towards the cabin, whose
    // front face is at z = -0.12 + 0.3 = 0.18.
    k.Part("Windscreen", Block(), glass, {0.f, 0.45f, 0.19f}, {-35.f, 0.f, 0.f}, {0.54f, 0.18f, 0.05f});
    k.Part("Stripe", Block(), kWhite, {0.f, 0.36f, 0.42f}, {}, {0.18f, 0.02f, 0.5f});
    k.Part("Spoiler", Block(), kBlack, {0.f, 0.44f, -0.66f}, {}, {0.8f, 0.05f, 0.16f});
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks the side and i < 2 picks the front pair: 0 is front left, 1 front
        // right, 2 rear left, 3 rear right.
        float x = i % 2 ? 0.42f : -0.42f, z = i < 2 ? 0.42f : -0.42f;
        // Rolling the tube by 90 degrees lays its axle along x, so the y scale of 0.16 becomes the
        // wheel's width. The height of 0.17 is half the 0.34 diameter, which puts the wheel
        // exactly on y = 0.
        k.Part("Wheel", Tube(), kBlack, {x, 0.17f, z}, {0.f, 0.f, 90.f}, {0.34f, 0.16f, 0.34f});
    }
    // A function-local static: the pattern and its material are made when the first car is built,
    // and later cars reuse them. The material is shared, so a change made to it through one car
    // shows on all of them. The other patterned skins below work the same way.
    static std::shared_ptr<Material> zone =
        ZonePatterns::ZoneMaterial(ZonePatterns::Checker(C(250, 250, 250), C(60, 60, 72)), "ZoneChecker");
    k.Look(C(236, 236, 240), C(150, 30, 36), Alpha(red, 0.75f), C(255, 90, 60));
    k.skin->ZoneMaterial = zone;
    return k.Done();
}

SceneObject* Rocket(Transform* parent) {
    Kit k("SKIN_ROCKET", parent);
    Color body = C(240, 242, 248), red = C(236, 64, 64);
    // Lying along the way it flies.
    k.Part("Body", Tube(18), body, {0.f, 0.3f, -0.05f}, {90.f, 0.f, 0.f}, {0.46f, 1.0f, 0.46f});
    // The ball has the tube's diameter of 0.46 and is centred on the tube's front end, at -0.05 +
    // 0.5 = 0.45. Its rear half is hidden inside and its front half closes the body, reaching z =
    // 0.76.
    k.Part("Nose", Ball(), red, {0.f, 0.3f, 0.45f}, {}, {0.46f, 0.46f, 0.62f});
    k.Part("Window", Ball(10, 6), C(90, 190, 255), {0.f, 0.53f, 0.15f}, {}, {0.2f, 0.08f, 0.2f});
    // Overlaps the body slightly: the body ends at z = -0.55 and the nozzle starts at -0.54. The
    // flame in turn starts inside the nozzle, so no gap opens along the rocket.
    k.Part("Nozzle", Tube(), C(90, 96, 110), {0.f, 0.3f, -0.62f}, {90.f, 0.f, 0.f}, {0.32f, 0.16f, 0.32f});
    std::vector<Vector2> fin{{0.f, 0.f}, {0.36f, -0.22f}, {0.36f, -0.42f}, {0.f, -0.3f}};
    k.Part("FinL", Slab(fin, 0.06f), red, {-0.2f, 0.27f, -0.2f}, {90.f, 0.f, 180.f});
    k.Part("FinR", Slab(fin, 0.06f), red, {0.2f, 0.33f, -0.2f}, kFlat);
    k.Part("FinTop", Block(), red, {0.f, 0.62f, -0.4f}, {}, {0.05f, 0.3f, 0.3f});
    k.Part("Flame", Ball(10, 6), C(255, 170, 40), {0.f, 0.3f, -0.82f}, {}, {0.24f, 0.24f, 0.36f});
    k.Look(C(120, 150, 255), C(70, 80, 190), Alpha(C(255, 170, 60), 0.8f), C(255, 150, 40));
    return k.Done();
}

SceneObject* Pizza(Transform* parent) {
    Kit k("SKIN_PIZZA", parent);
    // The tip of the slice points forward and the wide edge lies at the back, where the crust
    // covers it. The crust is 1.24 wide against the slice's 1.12, so it sticks out by 0.06 on each
    // side.
    std::vector<Vector2> slice{{0.f, 0.62f}, {-0.56f, -0.5f}, {0.56f, -0.5f}};
    k.Part("Cheese", Slab(slice, 0.16f), C(255, 205, 74), {0.f, 0.16f, 0.f}, kFlat);
    k.Part("Crust", Block(), C(214, 140, 60), {0.f, 0.17f, -0.52f}, {}, {1.24f, 0.26f, 0.22f});
    // Toppings lie on the cheese: drawn after it whatever their distance.
    const Vector3 toppings[] = {{0.f, 0.18f, 0.22f}, {-0.2f, 0.18f, -0.2f}, {0.22f, 0.18f, -0.18f}};
    for (const Vector3& p : toppings)
        k.Part("Pepperoni", Tube(), C(204, 44, 40), p, {}, {0.22f, 0.04f, 0.22f})->sortingOrder =
            kOrderBody + 1;
    k.Part("Basil", Ball(6, 4), C(70, 170, 70), {0.04f, 0.19f, -0.02f}, {0.f, 30.f, 0.f},
           {0.14f, 0.03f, 0.08f})
        ->sortingOrder = kOrderBody + 1;
    k.Look(C(255, 196, 84), C(204, 128, 44), Alpha(C(222, 60, 48), 0.7f), C(255, 120, 40));
    return k.Done();
}

// The ring is faked with twelve overlapping balls at radius 0.4. Neighbours are about 0.21 apart
// and each is 0.3 long along the ring, so they merge. Using fewer balls or a larger radius would
// open gaps.
SceneObject* Donut(Transform* parent) {
    Kit k("SKIN_DONUT", parent);
    const int n = 12;
    for (int i = 0; i < n; ++i) {
        float a = 2.f * Maths::PI * float(i) / float(n);
        Vector3 p{0.4f * std::cos(a), 0.16f, 0.4f * std::sin(a)};
        // The minus sign makes each ball's x axis point away from the centre. For i = 3, a is 90
        // degrees, the ball sits at z = 0.4 and a yaw of -90 turns its x axis to +z, so the 0.36
        // width runs across the ring.
        float deg = -a * Maths::Rad2Deg;
        k.Part("Dough", Ball(10, 6), C(214, 160, 96), p, {0.f, deg, 0.f}, {0.36f, 0.3f, 0.3f});
        // Slightly narrower than the dough and raised by 0.07, so it covers the top only: the
        // icing peaks at y = 0.33 and the dough at 0.31.
        k.Part("Icing", Ball(10, 6), C(255, 120, 170), p + Vector3{0.f, 0.07f, 0.f}, {0.f, deg, 0.f},
               {0.34f, 0.2f, 0.3f});
    }
    const Color sprinkles[] = {kWhite, C(255, 220, 60), C(90, 200, 255), C(120, 220, 120)};
    for (int i = 0; i < 8; ++i) {
        // The 0.4 shifts the sprinkles by 18 degrees, to 18, 63, 108 and so on, so they don't line
        // up with the balls, which sit at multiples of 30.
        float a = 2.f * Maths::PI * (float(i) + 0.4f) / 8.f;
        k.Part("Sprinkle", Block(), sprinkles[i % 4], {0.4f * std::cos(a), 0.34f, 0.4f * std::sin(a)},
               {0.f, float(i) * 47.f, 0.f}, {0.14f, 0.03f, 0.04f});
    }
    // The pattern's pink is repeated as the zone colour in Look below; change both together to
    // keep the plain and the patterned zone alike.
    static std::shared_ptr<Material> zone =
        ZonePatterns::ZoneMaterial(ZonePatterns::Sprinkles(C(255, 160, 196)), "ZoneSprinkles");
    k.Look(C(255, 160, 196), C(206, 96, 140), Alpha(C(255, 120, 170), 0.7f), C(255, 120, 170));
    k.skin->ZoneMaterial = zone;
    return k.Done();
}

SceneObject* Turtle(Transform* parent) {
    Kit k("SKIN_TURTLE", parent);
    Color skinC = C(140, 200, 90), shell = C(60, 140, 70);
    for (int i = 0; i < 4; ++i) {
        float x = i % 2 ? 0.38f : -0.38f, z = i < 2 ? 0.3f : -0.3f;
        k.Part("Leg", Ball(8, 6), skinC, {x, 0.1f, z},
               {0.f, (i % 2 ? -1.f : 1.f) * (i < 2 ? 30.f : -30.f), 0.f}, {0.26f, 0.16f, 0.34f});
    }
    k.Part("Head", Ball(), skinC, {0.f, 0.2f, 0.62f}, {}, {0.34f, 0.3f, 0.38f});
    k.Part("EyeL", Ball(6, 4), kBlack, {-0.1f, 0.28f, 0.74f}, {}, {0.07f, 0.07f, 0.07f});
    k.Part("EyeR", Ball(6, 4), kBlack, {0.1f, 0.28f, 0.74f}, {}, {0.07f, 0.07f, 0.07f});
    k.Part("Tail", Ball(6, 4), skinC, {0.f, 0.12f, -0.58f}, {}, {0.14f, 0.1f, 0.24f});
    k.Part("Rim", Tube(20), C(200, 180, 110), {0.f, 0.14f, 0.f}, {}, {0.98f, 0.08f, 1.08f});
    k.Part("Shell", Ball(16, 10), shell, {0.f, 0.16f, 0.f}, {}, {0.9f, 0.62f, 1.0f});
    // The plate's top is level with the crown of the shell, 0.16 + 0.31 = 0.47. It shows because
    // the shell curves away beneath its edges.
    k.Part("Plate", Primitives::Prism(6, 0.5f, 1.f), C(96, 176, 90), {0.f, 0.44f, 0.f}, {},
           {0.4f, 0.06f, 0.4f});
    static std::shared_ptr<Material> zone =
        ZonePatterns::ZoneMaterial(ZonePatterns::Waves(C(118, 196, 120), C(84, 160, 92)), "ZoneWavesGreen");
    k.Look(C(118, 196, 120), C(56, 124, 66), Alpha(C(70, 150, 80), 0.7f), C(120, 210, 90));
    k.skin->ZoneMaterial = zone;
    return k.Done();
}

SceneObject* Ladybug(Transform* parent) {
    Kit k("SKIN_LADYBUG", parent);
    Color red = C(230, 40, 40);
    k.Part("Head", Ball(), kBlack, {0.f, 0.18f, 0.46f}, {}, {0.46f, 0.34f, 0.36f});
    k.Part("EyeL", Ball(6, 4), kWhite, {-0.12f, 0.27f, 0.6f}, {}, {0.09f, 0.08f, 0.06f});
    k.Part("EyeR", Ball(6, 4), kWhite, {0.12f, 0.27f, 0.6f}, {}, {0.09f, 0.08f, 0.06f});
    k.Part("Shell", Ball(16, 10), red, {0.f, 0.14f, -0.06f}, {}, {0.96f, 0.62f, 1.04f});
    k.Part("Line", Block(), kBlack, {0.f, 0.45f, -0.06f}, {}, {0.04f, 0.03f, 0.9f});
    // Mirrored pairs, with heights worked out to follow the shell. At x = 0.24, z = 0.16 the
    // shell's surface is at about y = 0.37, so a spot centred at 0.38 and 0.08 tall lies half sunk
    // in it. Changing the shell's size means changing these heights too.
    const Vector3 spots[] = {{-0.24f, 0.38f, 0.16f}, {0.24f, 0.38f, 0.16f}, {-0.3f, 0.34f, -0.22f},
                             {0.3f, 0.34f, -0.22f},  {-0.12f, 0.4f, -0.4f}, {0.12f, 0.4f, -0.4f}};
    for (const Vector3& s : spots) k.Part("Spot", Ball(8, 6), kBlack, s, {}, {0.18f, 0.08f, 0.18f});
    k.Part("AntennaL", Block(), kBlack, {-0.12f, 0.3f, 0.68f}, {0.f, 20.f, 0.f}, {0.03f, 0.03f, 0.22f});
    k.Part("AntennaR", Block(), kBlack, {0.12f, 0.3f, 0.68f}, {0.f, -20.f, 0.f}, {0.03f, 0.03f, 0.22f});
    static std::shared_ptr<Material> zone =
        ZonePatterns::ZoneMaterial(ZonePatterns::Dots(C(240, 70, 64), C(50, 40, 46)), "ZoneDots");
    k.Look(C(240, 70, 64), C(150, 30, 30), Alpha(C(60, 40, 46), 0.7f), red);
    k.skin->ZoneMaterial = zone;
    return k.Done();
}

SceneObject* Ufo(Transform* parent) {
    Kit k("SKIN_UFO", parent);
    k.Part("Saucer", Ball(20, 8), C(170, 180, 196), {0.f, 0.22f, 0.f}, {}, {1.3f, 0.22f, 1.3f});
    k.Part("Ring", Tube(24), C(110, 120, 140), {0.f, 0.2f, 0.f}, {}, {1.1f, 0.06f, 1.1f});
    k.Part("Dome", Ball(14, 8), C(140, 255, 190), {0.f, 0.36f, 0.f}, {}, {0.6f, 0.5f, 0.6f});
    k.Part("Alien", Ball(10, 6), C(90, 200, 90), {0.f, 0.5f, 0.04f}, {}, {0.24f, 0.22f, 0.24f});
    const Color lights[] = {C(255, 230, 60), C(255, 90, 200), C(90, 220, 255)};
    for (int i = 0; i < 8; ++i) {
        float a = 2.f * Maths::PI * float(i) / 8.f;
        // Eight lights share three colours, so the cycle doesn't close evenly, yet no neighbours
        // match: the last light takes colour 1 and sits beside the first, which takes colour 0.
        k.Part("Light", Ball(6, 4), lights[i % 3], {0.5f * std::cos(a), 0.27f, 0.5f * std::sin(a)}, {},
               {0.12f, 0.08f, 0.12f});
    }
    k.Look(C(150, 236, 170), C(76, 150, 110), Alpha(C(140, 255, 190), 0.7f), C(140, 255, 190));
    return k.Done();
}

SceneObject* Robot(Transform* parent) {
    Kit k("SKIN_ROBOT", parent);
    Color metal = C(168, 180, 200), dark = C(90, 100, 120), cyan = C(80, 230, 255);
    k.Part("Body", Block(), metal, {0.f, 0.3f, 0.f}, {}, {0.74f, 0.5f, 0.6f});
    // The front of the body is at z = 0.3 and this thin panel spans 0.295 to 0.325. Sinking it a
    // little avoids two faces in the same plane, which would flicker.
    k.Part("Panel", Block(), dark, {0.f, 0.3f, 0.31f}, {}, {0.4f, 0.26f, 0.03f});
    k.Part("Head", Block(), metal, {0.f, 0.74f, 0.04f}, {}, {0.56f, 0.38f, 0.48f});
    k.Part("Visor", Block(), C(30, 40, 60), {0.f, 0.76f, 0.29f}, {}, {0.44f, 0.16f, 0.03f});
    // The eyes span z = 0.30 to 0.32 and the visor's front is at 0.305, so they are rooted in the
    // visor and stand 0.015 proud of it.
    k.Part("EyeL", Block(), cyan, {-0.1f, 0.76f, 0.31f}, {}, {0.1f, 0.08f, 0.02f});
    k.Part("EyeR", Block(), cyan, {0.1f, 0.76f, 0.31f}, {}, {0.1f, 0.08f, 0.02f});
    k.Part("Antenna", Tube(8), dark, {0.f, 1.02f, 0.f}, {}, {0.04f, 0.2f, 0.04f});
    k.Part("Bulb", Ball(8, 6), C(255, 70, 70), {0.f, 1.14f, 0.f}, {}, {0.12f, 0.12f, 0.12f});
    k.Part("ArmL", Block(), dark, {-0.46f, 0.3f, 0.f}, {0.f, 0.f, -12.f}, {0.14f, 0.42f, 0.16f});
    k.Part("ArmR", Block(), dark, {0.46f, 0.3f, 0.f}, {0.f, 0.f, 12.f}, {0.14f, 0.42f, 0.16f});
    k.Part("EarL", Tube(10), dark, {-0.31f, 0.74f, 0.04f}, {0.f, 0.f, 90.f}, {0.16f, 0.06f, 0.16f});
    k.Part("EarR", Tube(10), dark, {0.31f, 0.74f, 0.04f}, {0.f, 0.f, 90.f}, {0.16f, 0.06f, 0.16f});
    k.Look(C(150, 170, 200), C(80, 96, 128), Alpha(cyan, 0.7f), cyan);
    return k.Done();
}

SceneObject* Frog(Transform* parent) {
    Kit k("SKIN_FROG", parent);
    Color green = C(96, 206, 80), light = C(190, 240, 130);
    for (int i = 0; i < 4; ++i) {
        float x = i % 2 ? 0.42f : -0.42f, z = i < 2 ? 0.28f : -0.34f;
        // Yaw is measured from straight ahead, positive to the right. The front legs point 40
        // degrees outwards and the rear ones 140, which is outwards and back, so all four splay
        // away from the body.
        float yaw = (i % 2 ? 1.f : -1.f) * (i < 2 ? 40.f : 140.f);
        k.Part("Leg", Ball(8, 6), C(70, 170, 60), {x, 0.08f, z}, {0.f, yaw, 0.f}, {0.2f, 0.12f, 0.46f});
    }
    k.Part("Body", Ball(14, 9), green, {0.f, 0.22f, -0.04f}, {}, {0.86f, 0.44f, 0.96f});
    k.Part("Belly", Ball(10, 6), light, {0.f, 0.16f, 0.3f}, {}, {0.6f, 0.22f, 0.36f});
    k.Part("EyeL", Ball(10, 7), green, {-0.22f, 0.44f, 0.26f}, {}, {0.3f, 0.28f, 0.28f});
    k.Part("EyeR", Ball(10, 7), green, {0.22f, 0.44f, 0.26f}, {}, {0.3f, 0.28f, 0.28f});
    k.Part("PupilL", Ball(8, 6), kBlack, {-0.22f, 0.54f, 0.34f}, {}, {0.14f, 0.12f, 0.12f});
    k.Part("PupilR", Ball(8, 6), kBlack, {0.22f, 0.54f, 0.34f}, {}, {0.14f, 0.12f, 0.12f});
    k.Part("Mouth", Block(), C(40, 110, 40), {0.f, 0.26f, 0.42f}, {}, {0.42f, 0.03f, 0.03f});
    k.Look(C(140, 222, 110), C(70, 150, 60), Alpha(C(96, 206, 80), 0.7f), green);
    return k.Done();
}

SceneObject* Fish(Transform* parent) {
    Kit k("SKIN_FISH", parent);
    Color orange = C(255, 130, 40);
    k.Part("Body", Ball(16, 10), orange, {0.f, 0.3f, 0.08f}, {}, {0.62f, 0.56f, 1.06f});
    // White bands as saddles over the back: seen from above and from the front they stay bands.
    k.Part("Band1", Block(), kWhite, {0.f, 0.56f, 0.24f}, {}, {0.36f, 0.06f, 0.1f});
    // Both bands can share one height because they lie at similar distances from the body's middle
    // at z = 0.08: 0.16 in front and 0.20 behind, where the back is about 0.57 and 0.56 high.
    k.Part("Band2", Block(), kWhite, {0.f, 0.56f, -0.12f}, {}, {0.34f, 0.06f, 0.1f});
    // The third point is the notch of the tail fin: it reaches back only 0.3 while the two tips
    // reach 0.42, which makes the outline concave.
    std::vector<Vector2> tail{{0.f, 0.f}, {-0.36f, -0.42f}, {0.f, -0.3f}, {0.36f, -0.42f}};
    k.Part("Tail", Slab(tail, 0.08f), orange, {0.f, 0.34f, -0.36f}, kFlat);
    k.Part("Fin", Ball(8, 6), C(255, 100, 30), {0.f, 0.6f, 0.02f}, {}, {0.08f, 0.2f, 0.42f});
    // The opposite yaws of the two side fins sweep their outer ends backwards.
    k.Part("FinL", Ball(8, 6), C(255, 100, 30), {-0.34f, 0.24f, 0.1f}, {0.f, -30.f, 0.f},
           {0.26f, 0.06f, 0.16f});
    k.Part("FinR", Ball(8, 6), C(255, 100, 30), {0.34f, 0.24f, 0.1f}, {0.f, 30.f, 0.f},
           {0.26f, 0.06f, 0.16f});
    k.Part("EyeL", Ball(6, 4), kBlack, {-0.2f, 0.42f, 0.42f}, {}, {0.09f, 0.09f, 0.09f});
    k.Part("EyeR", Ball(6, 4), kBlack, {0.2f, 0.42f, 0.42f}, {}, {0.09f, 0.09f, 0.09f});
    static std::shared_ptr<Material> zone =
        ZonePatterns::ZoneMaterial(ZonePatterns::Waves(C(90, 190, 255), C(60, 150, 235)), "ZoneWaves");
    k.Look(C(90, 190, 255), C(40, 110, 190), Alpha(orange, 0.7f), orange);
    k.skin->ZoneMaterial = zone;
    return k.Done();
}

SceneObject* Tank(Transform* parent) {
    Kit k("SKIN_TANK", parent);
    Color olive = C(110, 140, 70), dark = C(60, 70, 50);
    k.Part("TrackL", Block(), dark, {-0.42f, 0.14f, 0.f}, {}, {0.24f, 0.28f, 1.24f});
    k.Part("TrackR", Block(), dark, {0.42f, 0.14f, 0.f}, {}, {0.24f, 0.28f, 1.24f});
    k.Part("Hull", Block(), olive, {0.f, 0.26f, 0.f}, {}, {0.7f, 0.22f, 1.1f});
    k.Part("Turret", Tube(16), C(126, 158, 80), {0.f, 0.44f, -0.06f}, {}, {0.56f, 0.2f, 0.56f});
    k.Part("Hatch", Tube(10), dark, {0.f, 0.56f, -0.12f}, {}, {0.2f, 0.04f, 0.2f});
    // Pitched by 90 degrees so its 0.8 length runs forward, from z = 0.06 inside the turret to
    // 0.86, which is 0.24 beyond the front of the tracks.
    k.Part("Barrel", Tube(10), dark, {0.f, 0.46f, 0.46f}, {90.f, 0.f, 0.f}, {0.1f, 0.8f, 0.1f});
    k.Part("Star", Primitives::Prism(5, 0.5f, 1.f), C(250, 220, 70), {0.f, 0.38f, 0.36f}, {},
           {0.16f, 0.02f, 0.16f});
    k.Look(C(150, 176, 96), C(84, 104, 54), Alpha(dark, 0.7f), C(255, 170, 60));
    return k.Done();
}

SceneObject* Burger(Transform* parent) {
    Kit k("SKIN_BURGER", parent);
    Color bun = C(230, 160, 70);
    k.Part("Bottom", Tube(20), bun, {0.f, 0.08f, 0.f}, {}, {1.0f, 0.16f, 1.0f});
    k.Part("Patty", Tube(20), C(110, 64, 40), {0.f, 0.22f, 0.f}, {}, {1.06f, 0.14f, 1.06f});
    // Turned by 45 degrees so the corners reach about 0.57 from the centre, past the patty's
    // radius of 0.53, and hang out of the burger.
    k.Part("Cheese", Block(), C(255, 210, 50), {0.f, 0.31f, 0.f}, {0.f, 45.f, 0.f}, {0.8f, 0.04f, 0.8f});
    k.Part("Lettuce", Tube(14), C(110, 200, 70), {0.f, 0.35f, 0.f}, {}, {1.1f, 0.05f, 1.1f});
    k.Part("Top", Ball(18, 10), bun, {0.f, 0.36f, 0.f}, {}, {1.02f, 0.6f, 1.02f});
    // The heights follow the top bun, which peaks at 0.36 + 0.3 = 0.66: the middle seed sits there
    // and the outer ones lower. They need working out again if the bun changes.
    const Vector3 seeds[] = {{0.f, 0.66f, 0.f},      {0.22f, 0.62f, 0.14f},   {-0.2f, 0.62f, 0.18f},
                             {0.16f, 0.62f, -0.22f}, {-0.22f, 0.61f, -0.14f}, {0.32f, 0.56f, -0.02f},
                             {-0.02f, 0.6f, 0.3f}};
    // The yaw is derived from x just to vary the seeds: x = 0.22 gives 44 degrees and x = -0.2
    // gives -40.
    for (const Vector3& s : seeds)
        k.Part("Seed", Ball(6, 4), C(255, 246, 220), s, {0.f, s.x * 200.f, 0.f}, {0.08f, 0.04f, 0.05f});
    k.Look(C(246, 188, 96), C(170, 110, 50), Alpha(C(110, 200, 70), 0.7f), C(255, 190, 80));
    return k.Done();
}

SceneObject* Crab(Transform* parent) {
    Kit k("SKIN_CRAB", parent);
    Color red = C(238, 84, 60), dark = C(200, 56, 40);
    // Builds the left half with s = -1 and the right half with s = 1. Multiplying x, yaw and roll
    // by s mirrors a part; y and z are the same on both sides and must not be multiplied.
    for (int side = -1; side <= 1; side += 2) {
        float s = float(side);
        // The legs sit at z = -0.3, -0.1 and 0.1 with yaws of 20, 0 and -20 times s, so the rear
        // leg points back, the middle one straight out and the front one forward.
        for (int i = 0; i < 3; ++i)
            k.Part("Leg", Block(), dark, {s * 0.5f, 0.1f, -0.2f + 0.2f * float(i) - 0.1f},
                   {0.f, s * (20.f - 20.f * float(i)), s * 20.f}, {0.42f, 0.06f, 0.07f});
        k.Part("Arm", Block(), dark, {s * 0.34f, 0.16f, 0.38f}, {0.f, s * 40.f, 0.f}, {0.08f, 0.08f, 0.34f});
        k.Part("Claw", Ball(10, 6), red, {s * 0.36f, 0.2f, 0.62f}, {0.f, s * -20.f, 0.f},
               {0.3f, 0.2f, 0.36f});
        k.Part("Pincer", Block(), kWhite, {s * 0.3f, 0.24f, 0.78f}, {0.f, s * 25.f, 0.f},
               {0.04f, 0.06f, 0.16f});
        k.Part("Stalk", Tube(6), dark, {s * 0.12f, 0.38f, 0.22f}, {}, {0.05f, 0.22f, 0.05f});
        k.Part("Eye", Ball(8, 6), kWhite, {s * 0.12f, 0.5f, 0.22f}, {}, {0.12f, 0.12f, 0.12f});
        k.Part("Pupil", Ball(6, 4), kBlack, {s * 0.12f, 0.52f, 0.27f}, {}, {0.06f, 0.06f, 0.05f});
    }
    k.Part("Body", Ball(16, 8), red, {0.f, 0.2f, 0.f}, {}, {0.9f, 0.34f, 0.64f});
    k.Look(C(255, 150, 120), C(196, 70, 50), Alpha(red, 0.7f), red);
    return k.Done();
}

SceneObject* Bee(Transform* parent) {
    Kit k("SKIN_BEE", parent);
    Color yellow = C(255, 204, 40);
    k.Part("Body", Ball(16, 10), yellow, {0.f, 0.3f, -0.06f}, {}, {0.64f, 0.58f, 0.98f});
    k.Part("Band1", Ball(12, 8), kBlack, {0.f, 0.3f, -0.02f}, {}, {0.66f, 0.6f, 0.14f});
    k.Part("Band2", Ball(12, 8), kBlack, {0.f, 0.3f, -0.3f}, {}, {0.54f, 0.48f, 0.12f});
    k.Part("Head", Ball(12, 8), kBlack, {0.f, 0.32f, 0.46f}, {}, {0.4f, 0.38f, 0.34f});
    k.Part("Sting", Ball(6, 4), kBlack, {0.f, 0.28f, -0.6f}, {}, {0.08f, 0.08f, 0.2f});
    k.Part("WingL", Ball(10, 4), C(220, 240, 255), {-0.3f, 0.64f, 0.f}, {0.f, -25.f, 0.f},
           {0.5f, 0.04f, 0.3f});
    k.Part("WingR", Ball(10, 4), C(220, 240, 255), {0.3f, 0.64f, 0.f}, {0.f, 25.f, 0.f}, {0.5f, 0.04f, 0.3f});
    k.Part("AntennaL", Block(), kBlack, {-0.1f, 0.52f, 0.6f}, {-40.f, 20.f, 0.f}, {0.03f, 0.03f, 0.24f});
    k.Part("AntennaR", Block(), kBlack, {0.1f, 0.52f, 0.6f}, {-40.f, -20.f, 0.f}, {0.03f, 0.03f, 0.24f});
    static std::shared_ptr<Material> zone =
        ZonePatterns::ZoneMaterial(ZonePatterns::Stripes(C(255, 214, 64), C(70, 60, 50)), "ZoneStripes");
    k.Look(C(255, 214, 64), C(170, 130, 20), Alpha(C(60, 50, 40), 0.7f), yellow);
    k.skin->ZoneMaterial = zone;
    return k.Done();
}

SceneObject* Plane(Transform* parent) {
    Kit k("SKIN_PLANE", parent);
    Color white = C(246, 248, 252), blue = C(50, 120, 230);
    k.Part("Fuselage", Ball(16, 8), white, {0.f, 0.3f, 0.f}, {}, {0.34f, 0.34f, 1.4f});
    // A swept wing, drawn clockwise from the left tip. With the part's z of 0.06 added, the
    // leading edge is at 0.28 in the middle and at 0.01 at the tips.
    std::vector<Vector2> wing{{-0.72f, -0.05f}, {0.f, 0.22f},  {0.72f, -0.05f},
                              {0.72f, -0.2f},   {0.f, -0.06f}, {-0.72f, -0.2f}};
    k.Part("Wings", Slab(wing, 0.05f), blue, {0.f, 0.3f, 0.06f}, kFlat);
    std::vector<Vector2> tail{{-0.3f, -0.02f}, {0.f, 0.1f}, {0.3f, -0.02f}, {0.3f, -0.12f}, {-0.3f, -0.12f}};
    k.Part("Tailplane", Slab(tail, 0.04f), blue, {0.f, 0.34f, -0.56f}, kFlat);
    k.Part("Fin", Block(), C(230, 60, 60), {0.f, 0.52f, -0.58f}, {}, {0.04f, 0.3f, 0.22f});
    k.Part("Cockpit", Ball(10, 6), C(90, 180, 255), {0.f, 0.42f, 0.38f}, {}, {0.2f, 0.14f, 0.3f});
    // Placed just ahead of the fuselage, whose tip is at 1.4 / 2 = 0.7.
    k.Part("Prop", Block(), C(60, 60, 70), {0.f, 0.3f, 0.71f}, {0.f, 0.f, 30.f}, {0.5f, 0.05f, 0.02f});
    k.Look(C(150, 206, 255), C(60, 110, 200), Alpha(white, 0.8f), blue);
    return k.Done();
}

// A template name with the function that builds it. The function takes the parent for the new
// object and returns its root.
struct Entry {
    const char* name;
    SceneObject* (*build)(Transform*);
};

// To add a skin, write its builder and add a row here. The builder also passes the name to Kit, so
// the two strings must be kept equal by hand. The order of the rows is the order SkinModelNames
// reports.
const Entry kModels[] = {
    {"SKIN_DUCK", Duck},     {"SKIN_PIZZA", Pizza},     {"SKIN_DONUT", Donut},   {"SKIN_FROG", Frog},
    {"SKIN_FISH", Fish},     {"SKIN_LADYBUG", Ladybug}, {"SKIN_BURGER", Burger}, {"SKIN_CAR", Car},
    {"SKIN_TURTLE", Turtle}, {"SKIN_CRAB", Crab},       {"SKIN_BEE", Bee},       {"SKIN_ROBOT", Robot},
    {"SKIN_PLANE", Plane},   {"SKIN_TANK", Tank},       {"SKIN_UFO", Ufo},       {"SKIN_ROCKET", Rocket}};

// The plain cube as a catalogue model: the participants' cube with a Skin component, so the
// collection can darken and recolour it like any other.
SceneObject* CubeSkin(Transform* parent) {
    // Needs the "CUBE" template when a cube skin is built, not when this function is registered.
    // If no object comes back, the null is passed on to the caller.
    SceneObject* cube = Engine::Instantiate("CUBE", parent);
    if (!cube) return nullptr;
    cube->name = "SKIN_CUBE";
    auto* skin = cube->AddComponent<Skin>();
    // The cube's parts weren't made by Part, so their renderers are collected from the finished
    // object. Look and Done play no role here: the colours stay at Skin's own defaults and this
    // function adds no SkinModel marker.
    for (Renderer* r : cube->GetComponentsInChildren<Renderer>(true)) skin->Renderers.emplace_back(r);
    return cube;
}

}  // namespace

// Hands the engine the builder functions, not finished models. Call it before anything asks for
// one of these templates by name.
void RegisterSkinModels() {
    for (const Entry& e : kModels) Engine::RegisterTemplate(e.name, e.build);
    Engine::RegisterTemplate("SKIN_CUBE", CubeSkin);
}

// Gives the cube first and then the table's rows in order: index 0 is "SKIN_CUBE", 1 is
// "SKIN_DUCK" and 16 is "SKIN_ROCKET". It reads only the table, so it works whether or not
// RegisterSkinModels has run.
const std::vector<std::string>& SkinModelNames() {
    // The list is filled on the first call and kept until the program ends, so callers may hold on
    // to the returned reference.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out{"SKIN_CUBE"};
        for (const Entry& e : kModels) out.emplace_back(e.name);
        return out;
    }();
    return names;
}
