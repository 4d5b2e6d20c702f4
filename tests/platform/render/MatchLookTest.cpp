/*
 * Draws one crowded scene and checks it by sampled colours and by taking parts away. Helpers build
 * flat coloured shapes and wavy outlines, and collect screen boxes around the places where trails,
 * models and particles should appear. The test advances the engine a little, renders a full frame
 * and samples it, then switches off one kind of element at a time. Each new frame is compared with
 * the one just before it, so the order of removal and the pairing of frames belong together.
 */
#include <algorithm>
#include <cmath>

#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/Vignette.h"
#include "tests/platform/render/RenderFixture.h"

// A frame that looks like a match: the board, territories with their shadows under a tilted
// camera, translucent trails, 3D models, a burst of particles and the vignette.
class MatchLookTest : public RenderFixture {
protected:
    // Starts from an empty engine and a 270 by 480 frame. The 480 is repeated wherever a screen
    // point is turned into a pixel row, so both must change together.
    void SetUp() override {
        Engine::Reset();
        ASSERT_TRUE(Platform::Init({true, 270, 480, "test"}));
    }

    // Builds an object with its own mesh, triangulated from the outline, and its own material. The
    // colour is set through a property block, not on the material. The position is local, so with
    // a parent it is an offset from that parent.
    static MeshRenderer* Flat(const std::string& name, const std::vector<Vector2>& outline, Color color,
                              int queue, Vector3 position, Transform* parent = nullptr) {
        SceneObject* o = Engine::CreateObject(name, parent);
        o->transform()->SetLocalPosition(position);
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices(std::vector<Vector3>(outline.begin(), outline.end()));
        mesh->SetTriangles(Primitives::Triangulate(outline));
        o->AddComponent<MeshFilter>()->SetMesh(mesh);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMaterial(std::make_shared<Material>(Shader::UnlitColor));
        r->material()->SetRenderQueue(queue);
        MaterialPropertyBlock block;
        block.SetColor("_Color", color);
        r->SetPropertyBlock(block);
        return r;
    }
    // Screen boxes (pixel rows counted from the top) around world points, padded.
    struct Box {
        // The box starts inside out, so it holds no pixel until the first Add, which then sets all
        // four sides.
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
        void Add(const Camera* cam, Vector3 p, int pad = 4) {
            Vector3 s = cam->WorldToScreenPoint(p);
            // Screen points count y from the bottom while frame rows count from the top, hence the
            // flip.
            int x = int(s.x), y = 480 - int(s.y);
            x0 = std::min(x0, x - pad), y0 = std::min(y0, y - pad);
            x1 = std::max(x1, x + pad), y1 = std::max(y1, y + pad);
        }
        bool Holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    };
    // Pixels that changed between two frames, inside any of the boxes and outside all of them.
    static std::pair<int, int> Changed(const Frame& a, const Frame& b, const std::vector<Box>& boxes) {
        int inside = 0, outside = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                // Differences within the tolerance of 6 count as unchanged, so slight shading
                // noise does not add to either total.
                if (Near(a.At(x, y), b.At(x, y), 6)) continue;
                // A pixel that lies in several boxes still counts once.
                bool in =
                    std::any_of(boxes.begin(), boxes.end(), [&](const Box& k) { return k.Holds(x, y); });
                ++(in ? inside : outside);
            }
        return {inside, outside};
    }
    // Walks once around the centre while two sine waves, with three and seven swells per turn,
    // vary the radius. The radius stays within 1.4 * wobble of r as a share: r = 3 and wobble =
    // 0.12 give at most about 3.5. A wobble of 0 gives a plain circle, and the seed shifts the
    // phase.
    static std::vector<Vector2> Blob(Vector2 c, float r, float wobble, int seed, int points = 400) {
        std::vector<Vector2> out;
        for (int i = 0; i < points; ++i) {
            float a = 2.f * Maths::PI * float(i) / float(points);
            float k = r * (1.f + wobble * std::sin(a * 3.f + float(seed)) +
                           wobble * 0.4f * std::sin(a * 7.f + float(seed)));
            out.push_back({c.x + k * std::cos(a), c.y + k * std::sin(a)});
        }
        return out;
    }
};

TEST_F(MatchLookTest, MatchFrameHasBoardZonesTrailsModelsAndParticles) {
    SceneObject* camObj = Engine::CreateObject("Main Camera");
    camObj->tag = "MainCamera";
    // The camera is tilted, so depth also shifts where things land on the screen. This is why the
    // boxes and sample points below are projected through the camera and not worked out by hand.
    camObj->transform()->SetPosition({0.f, -5.f, -30.f});
    camObj->transform()->SetRotation(Quaternion::Euler(-10.f, 0.f, 0.f));
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 9.f;
    cam->backgroundColor = Color::ParseHtml("#ABF8E3").value();
    camObj->AddComponent<Vignette>()->intensity = 0.25f;

    Color boardColor = Color::ParseHtml("#FFFBDB").value(), boardShadow = Color::ParseHtml("#D9D2B0").value();
    // A radius of 100 against a view reaching 9 units up and down puts the board's edge far
    // outside the picture, so the board backs the whole frame.
    std::vector<Vector2> board = Blob({0.f, 0.f}, 100.f, 0.f, 0, 667);
    Flat("board shadow", board, boardShadow, 1999, {0.f, 0.f, 0.8f});
    Flat("board", board, boardColor, 2000, {0.f, 0.f, 0.f});

    struct Team {
        Vector2 center;
        float r;
        const char* color;
        const char* shadow;
    };
    Team teams[] = {{{-3.f, 3.f}, 3.f, "#FF6B6B", "#C94F4F"},
                    {{3.5f, -1.f}, 2.6f, "#4DABF7", "#3A85C2"},
                    {{-2.5f, -5.f}, 2.2f, "#FFD43B", "#C9A52C"}};
    int seed = 0;
    std::vector<SceneObject*> models, trails;
    std::vector<Box> modelBoxes, trailBoxes;
    for (const Team& t : teams) {
        Color c = Color::ParseHtml(t.color).value(), s = Color::ParseHtml(t.shadow).value();
        auto outline = Blob(t.center, t.r, 0.12f, seed++);
        // The queues rise from board shadow (1999) and board (2000) through zone shadows (3001),
        // zones (3002), trails (3050) and models (3100) to particles (3200). The zone shadow is a
        // child of its zone and sits 0.6 further along z.
        MeshRenderer* zone = Flat("zone", outline, c, 3002, {0.f, 0.f, 0.f});
        Flat("zone shadow", outline, s, 3001, {0.f, 0.f, 0.6f}, zone->transform());

        SceneObject* model = Primitives::CreateObject(PrimitiveType::Cube, "player", c);
        model->transform()->SetPosition({t.center.x + t.r + 1.5f, t.center.y + 0.5f, -0.5f});
        // The seed was already advanced when the outline was made, so the three cubes are turned
        // by 30, 60 and 90 degrees.
        model->transform()->SetRotation(Quaternion::Euler(0.f, 0.f, 30.f * float(seed)));
        model->GetComponent<MeshRenderer>()->material()->SetRenderQueue(3100);
        models.push_back(model);
        // The reference is used up within this round, because the next emplace_back may move the
        // elements. The trail box below follows the same rule.
        Box& mb = modelBoxes.emplace_back();
        // Projects the eight corners of a block reaching 0.9 from the model's centre each way,
        // which leaves room for its turn about z.
        for (float dx : {-0.9f, 0.9f})
            for (float dy : {-0.9f, 0.9f})
                for (float dz : {-0.9f, 0.9f})
                    mb.Add(cam, model->transform()->position() + Vector3{dx, dy, dz});

        auto* trail = Engine::CreateObject("trail")->AddComponent<LineRenderer>();
        std::vector<Vector3> pts;
        // Thirteen points along an arc of 2.2 radians. For the first team the trail starts at
        // (-0.3, 3.5).
        for (int k = 0; k <= 12; ++k) {
            float a = float(k) / 12.f * 2.2f;
            pts.push_back({t.center.x + t.r * 0.9f + 1.4f * std::sin(a),
                           t.center.y - 0.5f + 2.f * std::cos(a) - 1.f, 0.5f});
        }
        trail->SetPositions(pts);
        trail->startWidth = trail->endWidth = 0.6f;
        trail->startColor = trail->endColor = c.WithAlpha(0.5f);
        trail->numCapVertices = 5;
        trail->material()->SetRenderQueue(3050);
        trails.push_back(trail->gameObject());
        Box& tb = trailBoxes.emplace_back();
        // The trail is 0.6 wide, so it reaches 0.3 to each side of its points. Going 0.6 each way
        // also leaves room for the rounded ends.
        for (Vector3 p : pts)
            for (float dx : {-0.6f, 0.6f})
                for (float dy : {-0.6f, 0.6f}) tb.Add(cam, p + Vector3{dx, dy, 0.f});
    }
    SceneObject* key = Engine::CreateObject("Light");
    key->transform()->SetRotation(Quaternion::Euler(40.f, -30.f, 0.f));
    key->AddComponent<Light>()->intensity = 0.7f;

    SceneObject* fx = Engine::CreateObject("burst");
    fx->transform()->SetPosition({2.f, 5.f, -1.f});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->main.loop = false;
    ps->main.duration = 1.f;
    ps->main.startLifetime = {0.6f, 1.f};
    ps->main.startSpeed = {2.f, 4.f};
    ps->main.startSize = {0.25f, 0.5f};
    ps->main.startColor = Color::ParseHtml("#FF6B6B").value();
    // With no steady emission, all particles come from the single burst of 40 at time 0.
    ps->emission.rateOverTime = 0.f;
    ps->emission.bursts = {{0.f, 40}};
    ps->shape.shapeType = ParticleSystemShapeType::Circle;
    ps->shape.radius = 0.3f;
    ps->colorOverLifetime.enabled = true;
    // Colour stays white, so it does not tint the start colour. Alpha holds at 1 for the first
    // half of a particle's life and then falls to 0.
    ps->colorOverLifetime.color.SetKeys({{Color::white(), 0.f}, {Color::white(), 1.f}},
                                        {{1.f, 0.f}, {1.f, 0.5f}, {0.f, 1.f}});
    ps->material()->SetRenderQueue(3200);

    // Twelve steps make 0.2 seconds, at most a third of the shortest lifetime of 0.6, so these
    // steps leave the particles alive and before their fade. At the top speed of 4 they have
    // travelled 0.8 units, well inside the 2.5 used for the burst's box.
    for (int i = 0; i < 12; ++i) Engine::Step(1.f / 60.f);
    Frame f = RenderFrame();
    Platform::SavePng(OutDir() + "/render_match_look.png");
    ASSERT_EQ(f.width, 270);

    // Centre of the red territory shows its colour; the board between territories its own.
    Vector3 red = cam->WorldToScreenPoint({-3.f, 3.f, 0.f});
    EXPECT_TRUE(
        Near(f.At(int(red.x), 480 - int(red.y)), Color32::From(Color::ParseHtml("#FF6B6B").value()), 6))
        << f.At(int(red.x), 480 - int(red.y));
    Vector3 gap = cam->WorldToScreenPoint({1.f, -2.5f, 0.f});
    EXPECT_TRUE(Near(f.At(int(gap.x), 480 - int(gap.y)), Color32::From(boardColor), 8))
        << f.At(int(gap.x), 480 - int(gap.y));
    // The vignette darkens the corners.
    Color32 corner = f.At(1, 1), middle = f.At(135, 240);
    // The channels are summed so that the check is about brightness and not about one colour.
    EXPECT_LT(int(corner.r) + corner.g + corner.b, int(middle.r) + middle.g + middle.b);

    // Each kind of element shows, and only where it is: taking it away changes pixels inside its
    // screen box and none elsewhere. The particles go first, as they move from frame to frame.
    Box burst;
    for (float dx : {-2.5f, 2.5f})
        for (float dy : {-2.5f, 2.5f}) burst.Add(cam, Vector3{2.f + dx, 5.f + dy, -1.f});
    fx->SetActive(false);
    Frame noFx = RenderFrame();
    // The lower bound inside shows that the particles were visible. The small allowance outside
    // accepts a few stray pixels but not a change to the rest of the scene.
    auto [fxIn, fxOut] = Changed(f, noFx, {burst});
    EXPECT_GT(fxIn, 40) << "particles";
    EXPECT_LE(fxOut, 10) << "particles";

    for (SceneObject* t : trails) t->SetActive(false);
    Frame noTrails = RenderFrame();
    // The comparison is with the frame that already lacks particles. Against the first frame, the
    // missing particles would count as changes outside the trail boxes.
    auto [trailIn, trailOut] = Changed(noFx, noTrails, trailBoxes);
    EXPECT_GT(trailIn, 300) << "trails";
    EXPECT_LE(trailOut, 10) << "trails";

    for (SceneObject* m : models) m->SetActive(false);
    Frame noModels = RenderFrame();
    auto [modelIn, modelOut] = Changed(noTrails, noModels, modelBoxes);
    EXPECT_GT(modelIn, 150) << "models";
    EXPECT_LE(modelOut, 10) << "models";
}
