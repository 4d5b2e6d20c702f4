/*
 * Exercises lines, particles, lights, the vignette, sprites and text. Some tests query the
 * component directly, while others render a frame and sample pixels, where rows count downwards
 * from the top. With a camera of size 5 the 300 rows show 10 units, so a unit is 30 pixels and the
 * world origin lands at (100, 150). Particle tests move time on themselves with Simulate, which
 * makes the counts exact.
 */
#include "platform/log/Log.h"
#include "platform/render/FontProvider.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ScreenDrawable.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Vignette.h"
#include "tests/platform/render/RenderFixture.h"

class EffectsTest : public RenderFixture {};

TEST_F(EffectsTest, LinePositionsAndWidthsAlongTheLength) {
    auto* line = Engine::CreateObject("line")->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    EXPECT_EQ(line->positionCount(), 3);
    line->SetPosition(2, {4.f, 0.f, 0.f});
    EXPECT_EQ(line->GetPosition(2), (Vector3{4.f, 0.f, 0.f}));
    LogCapture log;
    // Valid indices are 0 to 2. One past the end and a negative one each log an error and leave
    // the positions as they were.
    line->SetPosition(3, {1.f, 1.f, 1.f});
    line->SetPosition(-1, {1.f, 1.f, 1.f});
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(line->positionCount(), 3);
    line->startWidth = 1.f;
    line->endWidth = 0.f;
    EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.5f);
    // The curve takes over from the start and end widths. At 0.25, halfway between the keys 2 and
    // 1, it gives 1.5, and the multiplier doubles that to 3.
    line->widthCurve = {{0.f, 2.f}, {0.5f, 1.f}, {1.f, 1.f}};
    line->widthMultiplier = 2.f;
    EXPECT_FLOAT_EQ(line->WidthAt(0.25f), 3.f);
    line->SetPositionCount(0);
    EXPECT_FALSE(line->HasContent());
}

TEST_F(EffectsTest, LineDrawsItsWidthInItsColours) {
    MakeCamera(5.f);  // 30 px per unit
    auto* line = Engine::CreateObject("trail")->AddComponent<LineRenderer>();
    line->SetPositions({{-3.f, 0.f, 0.5f}, {3.f, 0.f, 0.5f}});
    line->startWidth = line->endWidth = 1.f;
    line->startColor = Color::red();
    line->endColor = Color::blue();
    Frame f = RenderFrame();
    // The line runs from pixel 10 to pixel 190, so these samples sit 10 pixels inside its ends,
    // where the gradient is still close to the pure end colours.
    Color32 left = f.At(20, 150), right = f.At(180, 150);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.b, 60);
    EXPECT_GT(right.b, 200);
    EXPECT_LT(right.r, 60);
    EXPECT_TRUE(Near(f.At(100, 150 - 13), f.At(100, 150), 40));  // inside the 30 px band
    EXPECT_TRUE(Near(f.At(100, 150 - 17), {0, 0, 0, 255}));      // outside it
    // Local-space points follow the object.
    line->useWorldSpace = false;
    // Two units up is 60 pixels, so the line moves from row 150 to row 90. Red and blue are added
    // there because the middle of the gradient mixes both.
    line->transform()->SetPosition({0.f, 2.f, 0.f});
    Frame g = RenderFrame();
    EXPECT_TRUE(Near(g.At(100, 150), {0, 0, 0, 255}));
    EXPECT_GT(g.At(100, 90).r + g.At(100, 90).b, 200);
}

// A bend much tighter than the line is wide: the half-transparent band covers each pixel once
// (a fold would blend some twice and show a darker knot).
TEST_F(EffectsTest, TightBendsDoNotFoldATranslucentLine) {
    MakeCamera(5.f, {0.f, 0.f, -10.f}, Color::black());
    auto* line = Engine::CreateObject("trail")->AddComponent<LineRenderer>();
    std::vector<Vector3> pts;
    // The crests curve with a radius of about 0.1 units (1 / (0.8 * 3.5 * 3.5)), while half the
    // line's width is 0.3, so the inner edge would cross itself if simply offset from the points.
    for (int i = 0; i < 40; ++i)
        pts.push_back({-2.f + float(i) * 0.1f, 0.8f * std::sin(float(i) * 0.35f), 0.f});
    line->SetPositions(pts);
    line->startWidth = line->endWidth = 0.6f;
    line->startColor = line->endColor = Color(1.f, 1.f, 1.f, 0.5f);
    Frame f = RenderFrame();
    int once = 0, twice = 0;
    for (const Color32& c : f.pixels) {
        // White at half alpha over black gives about 128 when blended once and about 191 when
        // blended twice, so the two ranges cannot be confused.
        once += c.r >= 120 && c.r <= 135;
        twice += c.r > 140;
    }
    EXPECT_GT(once, 3000);
    EXPECT_EQ(twice, 0);
}

TEST_F(EffectsTest, ParticlesEmitAgeAndStop) {
    auto* ps = Engine::CreateObject("fx")->AddComponent<ParticleSystem>();
    ps->main.loop = false;
    ps->main.duration = 1.f;
    ps->main.startLifetime = 0.5f;
    ps->emission.rateOverTime = 10.f;
    ps->emission.bursts = {{0.f, 20}};
    EXPECT_FALSE(ps->isPlaying());
    Engine::Step(0.f);  // plays on awake: from the first frame
    EXPECT_TRUE(ps->isPlaying());
    // At 10 particles a second, 0.05 s earns half a particle. The fraction carries over: at 0.15 s
    // it has reached 1.5, which adds the one particle that makes 21.
    ps->Simulate(0.05f);
    EXPECT_EQ(ps->particleCount(), 20);  // the burst; the rate has not earned one yet
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 21);
    ps->Simulate(0.4f);  // the burst is 0.55 s old: gone
    // By 0.55 s the rate has produced 5 whole particles. The earliest dates from about 0.1 s, so
    // none has yet reached its 0.5 s lifetime.
    EXPECT_EQ(ps->particleCount(), 5);
    // Brings the time to 1.55 s, past the last possible death at duration 1 + lifetime 0.5.
    for (int i = 0; i < 10; ++i) ps->Simulate(0.1f);
    EXPECT_FALSE(ps->isPlaying());  // past its duration and every particle dead
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 0);

    // Playing again starts from time zero, so the burst fires a second time.
    ps->Play();
    ps->Simulate(0.01f);
    EXPECT_EQ(ps->particleCount(), 20);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    // The total of 0.11 s would have earned one more particle from the rate, so a count of 20
    // shows that emission has ended.
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 20);  // stopped emitting, the living finish their lives
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->main.maxParticles = 3;
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 3);
    ps->gameObject()->SetActive(false);  // a pooled effect put away is cleared
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(EffectsTest, LoopingSystemsBurstEveryCycle) {
    auto* ps = Engine::CreateObject("fx")->AddComponent<ParticleSystem>();
    ps->main.duration = 0.5f;
    // Longer than the whole run, so no particle dies and the count is the sum of the bursts: at
    // 0.1, 0.6 and 1.1 s, 3 * 5 = 15.
    ps->main.startLifetime = 10.f;
    ps->emission.rateOverTime = 0.f;
    ps->emission.bursts = {{0.1f, 5}};
    ps->Play();
    for (int i = 0; i < 15; ++i) ps->Simulate(0.1f);  // 1.5 s: three cycles
    EXPECT_EQ(ps->particleCount(), 15);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(EffectsTest, ParticleColourOverLifetimeAndRendererTint) {
    MakeCamera(5.f);
    SceneObject* o = Engine::CreateObject("fx");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    // Without speed or an emission shape the particle stays at the object's origin, right under
    // the sampled pixel. Play on awake is off so that Emit supplies the only one.
    ps->main.startSpeed = 0.f;
    ps->main.startLifetime = 1.f;
    ps->main.startSize = 1.f;
    ps->shape.enabled = false;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color.SetKeys({{Color::white(), 0.f}, {Color::white(), 1.f}},
                                        {{1.f, 0.f}, {1.f, 0.5f}, {0.f, 1.f}});
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color::green());
    ps->SetPropertyBlock(block);
    ps->Emit(1);
    Frame young = RenderFrame();
    EXPECT_TRUE(Near(young.At(100, 150), {0, 255, 0, 255}, 8)) << young.At(100, 150);
    ps->Simulate(0.7f);
    Frame old = RenderFrame();  // 0.733 s old: alpha 1 - 0.233 / 0.5 = 0.533
    // Green at alpha 0.533 over black is 0.533 * 255 = 136. The 0.033 s beyond the simulated 0.7
    // comes from rendering the frames.
    EXPECT_NEAR(old.At(100, 150).g, 136, 4);
}

TEST_F(EffectsTest, LightTintsAndShadesLitModels) {
    Camera* cam = MakeCamera(2.f);
    cam->backgroundColor = Color::black();
    SceneObject* cube = Primitives::CreateObject(PrimitiveType::Cube, "cube", Color::white());
    cube->transform()->SetLocalScale({2.f, 2.f, 2.f});
    Frame unlit = RenderFrame();  // no light: the default key light and the ambient
    Color32 front = unlit.At(100, 150);
    EXPECT_GT(front.r, 120);

    SceneObject* l = Engine::CreateObject("sun");
    auto* light = l->AddComponent<Light>();
    light->color = Color::red();
    light->intensity = 1.f;  // shines along +z, straight at the face the camera sees
    // With the ambient at black the light alone colours the face, so green must drop to almost
    // nothing.
    RenderSettings::SetAmbientLight(Color::black());
    Frame red = RenderFrame();
    EXPECT_GT(red.At(100, 150).r, 240);
    EXPECT_LT(red.At(100, 150).g, 10);
    l->transform()->SetRotation(Quaternion::Euler(0.f, 180.f, 0.f));  // from behind: the face goes dark
    Frame dark = RenderFrame();
    EXPECT_LT(dark.At(100, 150).r, 10);
    // The ambient is set through a static call and belongs to no object of this test, so the black
    // value must not be left for later frames.
    RenderSettings::SetAmbientLight({0.48f, 0.48f, 0.52f, 1.f});
}

TEST_F(EffectsTest, VignetteDarkensTheCornersWhenOn) {
    Camera* cam = MakeCamera(5.f, {0.f, 0.f, -10.f}, Color::white());
    auto* v = cam->gameObject()->AddComponent<Vignette>();
    v->intensity = 0.5f;
    Frame on = RenderFrame();
    EXPECT_LT(on.At(1, 1).r, 160);
    EXPECT_EQ(on.At(100, 150).r, 255);
    // Only the component goes off, not its camera, so the white background is back in the corner.
    v->SetEnabled(false);
    Frame off = RenderFrame();
    EXPECT_EQ(off.At(1, 1).r, 255);
}

TEST_F(EffectsTest, SpritesDrawTheirTextureTimesTheirColour) {
    MakeCamera(5.f);
    auto tex = std::make_shared<Texture2D>(2, 2, Color::white());
    tex->SetPixel(0, 0, Color::red());  // bottom-left
    // Point filtering keeps the four texels from blending, so each sample gives one pure colour.
    tex->filterMode = FilterMode::Point;
    tex->Apply();
    auto* s = Engine::CreateObject("sprite")->AddComponent<SpriteRenderer>();
    s->sprite = Sprite::Create(tex, {0.f, 0.f, 2.f, 2.f}, {0.5f, 0.5f}, 1.f);  // 2 x 2 units
    s->color = Color(1.f, 1.f, 0.f, 1.f);
    Frame f = RenderFrame();
    // At one pixel per unit each texel covers 30 screen pixels, so 15 pixels from the centre hits
    // the middle of a texel. The lower-left one is red times yellow, which stays red; the
    // upper-right one is white times yellow. Flipping moves the red to the lower right.
    EXPECT_TRUE(Near(f.At(100 - 15, 150 + 15), {255, 0, 0, 255}, 4)) << f.At(85, 165);
    EXPECT_TRUE(Near(f.At(100 + 15, 150 - 15), {255, 255, 0, 255}, 4)) << f.At(115, 135);
    s->flipX = true;
    Frame g = RenderFrame();
    EXPECT_TRUE(Near(g.At(100 + 15, 150 + 15), {255, 0, 0, 255}, 4)) << g.At(115, 165);
}

namespace {
// Draws one string near the top-left corner, where the test counts lit pixels.
class Label : public ScreenDrawable {
public:
    std::string text;
    void Draw(DrawList& list, const RenderView&) override {
        list.AddText({text, 24, {255, 255, 255, 255}, {10.f, 10.f}}, this);
    }
};
}  // namespace

TEST_F(EffectsTest, TextMeasuresAndDrawsLatinAndChinese) {
    FontProvider& font = FontProvider::Active();
    float latin = font.MeasureWidth("Turfline", 24), chinese = font.MeasureWidth("领地大作战", 24);
    EXPECT_GT(latin, 40.f);
    EXPECT_GT(chinese, 5 * 20.f);
    std::vector<float> carets = font.CaretOffsets("a领b", 24);
    // One offset before each character and one after the last: 3 characters give 4. They are
    // counted by character, not by byte, as the Chinese one takes three bytes in UTF-8.
    ASSERT_EQ(carets.size(), 4u);
    EXPECT_EQ(carets[0], 0.f);
    EXPECT_LT(carets[1], carets[2]);
    EXPECT_FLOAT_EQ(carets[3], font.MeasureWidth("a领b", 24));
    EXPECT_GT(font.LineHeight(24), 24.f);

    MakeCamera(5.f);
    auto* label = Engine::CreateObject("label")->AddComponent<Label>();
    for (const char* text : {"Score 12.34%", "领地大作战"}) {
        label->text = text;
        Frame f = RenderFrame();
        // Counts bright pixels in a 120 x 30 window starting at the text's position, so a string
        // whose glyphs come out blank fails without the test depending on exact letter shapes.
        int lit = 0;
        for (int y = 10; y < 40; ++y)
            for (int x = 10; x < 130; ++x) lit += f.At(x, y).r > 128;
        EXPECT_GT(lit, 60) << text;
    }
}
