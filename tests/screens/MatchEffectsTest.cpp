#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/FollowTarget.h"
#include "core/MatchEvent.h"
#include "core/MatchEvents.h"
#include "core/types/Random.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Color32.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Screen.h"
#include "platform/sdl/Platform.h"
#include "platform/sdl/SoftwareBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "screens/CaptureReward.h"
#include "screens/EffectKit.h"
#include "screens/KillFeedback.h"
#include "screens/TrailEffects.h"
#include "screens/UIManager.h"
#include "screens/UIRealTimeRankingElement.h"
#include "services/LocalizationManager.h"
#include "territory/Zone.h"
#include "tests/participants/MatchFixture.h"

namespace {

// The real game scene with the pilot playing, drawn headless only on the frames a test looks at.
class MatchEffectsTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        ASSERT_TRUE(Platform::Init({true, 540, 960, "effects"}));
        _backend = RenderBackend::Active();
        RenderBackend::SetActive(nullptr);
    }
    void TearDown() override {
        RenderBackend::SetActive(_backend);
        MatchFixture::TearDown();
        Platform::Shutdown();
        Screen::SetSize(540, 960);
        LocalizationManager::ResetInstance();
    }
    template <class T>
    static T* Find() {
        return Engine::FindObjectOfType<T>();
    }
    // Plays until `done` holds (at most `frames`); false when it never did.
    bool PlayUntil(const std::function<bool()>& done, int frames = 60 * 60) {
        for (int f = 0; f < frames; ++f) {
            if (done()) return true;
            Frame();
            KeepHumanPlaying();
        }
        return done();
    }
    // Draws this frame and gives its pixels (rows from the top); saved as `name` when pictures
    // are asked for (TURF_TEST_PNG_DIR).
    std::vector<Color32> Draw(const char* name = nullptr) {
        RenderBackend::SetActive(_backend);
        Frame();
        std::vector<Color32> px;
        int w = 0, h = 0;
        if (auto* sw = dynamic_cast<SoftwareBackend*>(_backend)) sw->ReadFrame(px, w, h);
        if (const char* dir = std::getenv("TURF_TEST_PNG_DIR"); dir && name)
            Platform::SavePng(std::string(dir) + "/" + name + ".png");
        RenderBackend::SetActive(nullptr);
        return px;
    }
    static Color32 At(const std::vector<Color32>& px, Vector3 world) {
        Vector3 s = Camera::main()->WorldToScreenPoint(world);
        int x = std::clamp(int(s.x), 0, 539), y = std::clamp(959 - int(s.y), 0, 959);
        return px[size_t(y) * 540 + size_t(x)];
    }
    // A bot out on the board with a trail long enough to burn for a while.
    Player* BotWithTrail(int points) {
        Player* found = nullptr;
        PlayUntil([&] {
            for (Player* p : Zones()->GetPlayers())
                if (p->IsIA && !p->InZone() && !p->IsBurning() && p->LineRenderer() &&
                    p->LineRenderer()->positionCount() >= points)
                    return (found = p) != nullptr;
            return false;
        });
        return found;
    }

    // `by` touches `who`'s trail near its start, so the whole trail burns.
    static void CutNearStart(Player* who, Player* by) {
        Vector3 was = by->transform()->position();
        by->transform()->SetPosition(who->LineRenderer()->GetPosition(1));
        who->Hit(nullptr, by);
        by->transform()->SetPosition(was);
    }
    Player* SomeoneElse(Player* p) const {
        for (Player* q : Zones()->GetPlayers())
            if (q != p && !q->IsDead()) return q;
        return nullptr;
    }

private:
    RenderBackend* _backend = nullptr;
};

// The seed a test plays, or TURF_EFFECTS_SEED to try the same checks on another board.
uint64_t SeedOr(uint64_t s) {
    const char* e = std::getenv("TURF_EFFECTS_SEED");
    return e ? uint64_t(std::atoi(e)) : s;
}

// Whether a flame is within `radius` of any of `points` (the board plane).
bool FlamesNear(const ParticleSystem* fx, const std::vector<Vector3>& points, float radius) {
    for (const ParticleSystem::Particle& p : fx->particles())
        for (const Vector3& q : points)
            if (Vector2::Distance(p.position.xy(), q.xy()) < radius) return true;
    return false;
}

float Lightness(Color32 c) {
    return float(c.r) + float(c.g) + float(c.b);
}

}  // namespace

// From the cut to the end, every frame of a burn shows fire on what is left of the trail: flames
// at the burning front and the line in fire colours; afterwards nothing is left burning.
TEST_F(MatchEffectsTest, ABurnShowsFireForAsLongAsItLasts) {
    StartMatch(SeedOr(11), false, 30, [](GameManager* gm) { gm->SetEnableSlowTailBurn(true); });
    auto* fx = Find<TrailEffects>();
    ASSERT_NE(fx, nullptr);
    Player* bot = BotWithTrail(40);
    ASSERT_NE(bot, nullptr);
    Color calm = bot->LineRenderer()->startColor;
    Ref<Player> ref(bot);
    Player* cutter = nullptr;
    for (Player* p : Zones()->GetPlayers())
        if (p != bot && p->IsIA && !p->IsDead()) cutter = p;
    ASSERT_NE(cutter, nullptr);
    CutNearStart(bot, cutter);
    ASSERT_TRUE(bot->IsBurning());
    std::vector<Vector3> trail = bot->LineRenderer()->GetPositions();
    // The pictures look at the trail, wherever the camera was.
    Camera* cam = Camera::main();
    if (auto* follow = cam->gameObject()->GetComponent<FollowTarget>()) {
        Vector3 mid = trail[trail.size() / 2];
        follow->SetEnabled(false);
        cam->transform()->SetPosition(Vector3{mid.x, mid.y, 0.f} + follow->references.offset);
    }
    int burning = 0, shown = 0;
    for (int f = 0; f < 600 && ref && ref->IsBurning(); ++f) {
        char name[64];
        std::snprintf(name, sizeof name, "issue-17-fx-burn-%02d", burning);
        bool picture = burning % 4 == 0 && burning < 24;
        if (picture)
            Draw(name);
        else
            Frame();
        if (!ref || !ref->IsBurning()) break;
        ++burning;
        LineRenderer* line = ref->LineRenderer();
        bool fiery = line->startColor.r > 0.9f && line->startColor.g < 0.9f && line->startColor != calm;
        // Flames at the front that burns towards the bot.
        bool front = line->positionCount() > 0 && FlamesNear(fx->Flames(), {line->GetPosition(0)}, 1.5f);
        if (fx->ShowsFireOn(ref.get()) && fiery && front) ++shown;
    }
    EXPECT_GT(burning, 6) << "the slow burn of a 40-point trail lasts more than a few frames";
    EXPECT_EQ(shown, burning);
    Frames(60);
    EXPECT_FALSE(fx->ShowsFireOn(ref.get()));
    EXPECT_FALSE(FlamesNear(fx->Flames(), trail, 1.f)) << "flames die down within a second of the burn";
}

// The human who survives a burn's warning or is revived after one keeps his own trail colour.
TEST_F(MatchEffectsTest, TheHumansTrailGetsItsColourBackAfterABurn) {
    StartMatch(SeedOr(5), true);
    Player* human = nullptr;
    ASSERT_TRUE(PlayUntil([&] {
        human = Human();
        return human && !human->InZone() && human->LineRenderer()->positionCount() >= 12;
    }));
    Color calm = human->LineRenderer()->startColor;
    CutNearStart(human, SomeoneElse(human));
    Frame();
    EXPECT_NE(human->LineRenderer()->startColor, calm);
    ASSERT_TRUE(PlayUntil([&] { return !human->IsBurning(); }, 600));
    GameManager::instance->ShowRewardedVideo();
    Frames(3);
    EXPECT_EQ(human->LineRenderer()->startColor, calm);
}

TEST(TrailWarningDistance, ARivalWithinThreeUnitsOfAnyPartOfTheTrail) {
    const std::vector<Vector3> trail{{0.f, 0.f, 0.5f}, {10.f, 0.f, 0.5f}, {10.f, 10.f, 0.5f}};
    struct Case {
        Vector2 rival;
        bool warns;
    } cases[] = {
        {{5.f, 2.9f}, true},     // beside the first stretch
        {{5.f, -3.1f}, false},   // just beyond
        {{12.5f, 5.f}, true},    // beside the second stretch
        {{13.5f, 12.f}, false},  // past the trail's end, more than three units from it
        {{-2.f, 0.5f}, true},    // behind its start
        {{5.f, 5.f}, false},     // inside the bend, far from both stretches
    };
    for (const Case& c : cases) {
        std::vector<Vector2> rivals{c.rival};
        EXPECT_EQ(TrailEffects::RivalNear(trail, rivals), c.warns) << c.rival.x << ", " << c.rival.y;
    }
    EXPECT_FALSE(TrailEffects::RivalNear({}, std::vector<Vector2>{{0.f, 0.f}}));
    EXPECT_FALSE(TrailEffects::RivalNear(trail, {}));
}

// The quick test must say what the distance to the whole trail says, also for rivals within a
// rounding of the limit: random walks of trails, rivals scattered around them and placed at
// distances just under and over three units from a random point of the trail.
TEST(TrailWarningDistance, AgreesWithTheDistanceToTheTrail) {
    RandomSource rnd(0x7a11);
    int warned = 0, calm = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<Vector3> trail;
        Vector2 at{rnd.Range(-80.f, 80.f), rnd.Range(-80.f, 80.f)};
        int n = rnd.Range(1, 120);
        for (int i = 0; i < n; ++i) {
            trail.push_back({at.x, at.y, 0.5f});
            if (rnd.Range(0, 10) != 0) at += Vector2{rnd.Range(-0.6f, 0.6f), rnd.Range(-0.6f, 0.6f)};
        }
        std::vector<Vector2> rivals;
        for (int k = 0; k < 6; ++k) {
            Vector2 p = trail[static_cast<size_t>(rnd.Range(0, n))].xy();
            float angle = rnd.Range(0.f, 6.2831853f);
            float d = k < 3 ? TrailEffects::kWarnDistance + rnd.Range(-1e-5f, 1e-5f) : rnd.Range(0.f, 12.f);
            rivals.push_back(p + Vector2{std::cos(angle), std::sin(angle)} * d);
        }
        for (Vector2 r : rivals) {
            bool expected = TrailEffects::DistanceToTrail(trail, r) < TrailEffects::kWarnDistance;
            std::vector<Vector2> one{r};
            ASSERT_EQ(TrailEffects::RivalNear(trail, one), expected) << "round " << round;
            (expected ? warned : calm)++;
        }
    }
    EXPECT_GT(warned, 100);
    EXPECT_GT(calm, 100);
}

// On the board: a bot brought next to the human's trail makes it pulse in red and grow; sent
// away, the trail is as it was.
TEST_F(MatchEffectsTest, TheHumansTrailPulsesWhileARivalIsNearIt) {
    StartMatch(SeedOr(5), true);
    auto* fx = Find<TrailEffects>();
    Player* human = nullptr;
    ASSERT_TRUE(PlayUntil([&] {
        human = Human();
        return human && !human->InZone() && !human->IsBurning() &&
               human->LineRenderer()->positionCount() >= 16;
    }));
    LineRenderer* line = human->LineRenderer();
    Color calm = line->startColor;
    float width = line->widthMultiplier;
    Player* bot = nullptr;
    // A bot at home if there is one (no trail of its own in the picture), else any.
    for (Player* p : Zones()->GetPlayers())
        if (p->IsIA && !p->IsDead() && (!bot || p->InZone())) bot = p;
    ASSERT_NE(bot, nullptr);
    Draw("issue-17-fx-warning-calm");
    Vector3 mid = line->GetPosition(line->positionCount() / 2);
    Vector3 away = bot->transform()->position();
    // Held where it is put, and touching nothing on the way there.
    bot->SetEnabled(false);
    for (Collider2D* c : bot->gameObject()->GetComponentsInChildren<Collider2D>(true)) c->SetEnabled(false);
    float reddest = 0.f;
    for (int f = 0; f < 12; ++f) {
        bot->transform()->SetPosition({mid.x, mid.y + 2.2f, away.z});
        std::vector<Color32> px = Draw(f == 4 ? "issue-17-fx-warning" : nullptr);
        (void)px;
        if (!human->IsBurning() && !human->InZone()) {
            EXPECT_TRUE(fx->Warning());
            reddest = std::max(reddest, line->startColor.r - line->startColor.g);
        }
    }
    EXPECT_GT(reddest, 0.5f);
    bot->transform()->SetPosition({mid.x + 40.f, mid.y + 40.f, away.z});
    Frame();
    if (!human->IsBurning()) {
        EXPECT_FALSE(fx->Warning());
        EXPECT_EQ(line->startColor, calm);
        EXPECT_EQ(line->widthMultiplier, width);
    }
}

TEST(CapturePop, ShowsTheShareGainedWithOneDecimal) {
    struct Case {
        float gain;
        const char* text;
    } cases[] = {{1.234f, "+1.2%"}, {0.05f, "+0.1%"}, {12.96f, "+13.0%"}, {0.04f, ""}, {-0.5f, ""}};
    for (const Case& c : cases) EXPECT_EQ(CaptureReward::PopText(c.gain), c.text) << c.gain;
}

// The human's capture: the new ground is drawn lighter than his land for several frames, then
// settles into it; his gain pops up as text.
// The middle of the largest triangle of a capture's new ground.
static Vector3 InsideTheNewGround(const Zone* zone) {
    const Mesh& area = *zone->CreatedMesh->sharedMesh();
    Vector3 inside;
    float best = -1.f;
    for (size_t t = 0; t + 2 < area.triangles().size(); t += 3) {
        Vector3 a = area.vertices()[size_t(area.triangles()[t])],
                b = area.vertices()[size_t(area.triangles()[t + 1])],
                c = area.vertices()[size_t(area.triangles()[t + 2])];
        float size = std::abs(Vector3::Cross(b - a, c - a).z);
        if (size > best) best = size, inside = (a + b + c) / 3.f;
    }
    return inside;
}

// The human's capture: the new ground is drawn lighter than his land for several frames, then
// settles into it and the flash goes. (On seed 1 he plays blue, which reads well in pictures.)
TEST_F(MatchEffectsTest, ACaptureIsSeenOverSeveralFrames) {
    StartMatch(SeedOr(1), true);
    Zone* shown = nullptr;
    int flashes = 0;
    auto sub = MatchEvents::Subscribe<MatchEvent::CaptureShown>([&](const MatchEvent::CaptureShown& e) {
        if (!e.zone || e.zone->OwnerID != 1) return;
        shown = e.zone;
        ++flashes;
    });
    constexpr int kWatch = 40;  // frames: the flash lasts 36
    std::vector<float> seen;
    Zone* zone = nullptr;
    // Watch one whole flash; one cut short by the next capture is watched again from there.
    for (int attempt = 0; attempt < 6 && int(seen.size()) < kWatch; ++attempt) {
        int before = flashes;
        ASSERT_TRUE(PlayUntil([&] { return flashes > before && shown->LastCapturedArea().size() > 12; }));
        zone = shown;
        Vector3 inside = InsideTheNewGround(zone);
        int mine = flashes;
        seen.clear();
        for (int f = 0; f < kWatch && flashes == mine; ++f) {
            char name[64];
            std::snprintf(name, sizeof name, "issue-17-fx-capture-%d", f / 12);
            seen.push_back(Lightness(At(Draw(f % 12 == 0 && f < 36 ? name : nullptr), inside)));
        }
    }
    ASSERT_EQ(int(seen.size()), kWatch) << "every capture was cut short by the next one";
    float land = Lightness(Color32::From(zone->Color));
    int lighter =
        int(std::count_if(seen.begin(), seen.begin() + 20, [land](float l) { return l > land + 30.f; }));
    EXPECT_GE(lighter, 12) << "the flash stays in sight a fifth of a second or more";
    auto mean = [&](int from, int to) {
        float sum = 0.f;
        for (int f = from; f < to; ++f) sum += seen[size_t(f)];
        return sum / float(to - from);
    };
    EXPECT_GT(mean(3, 9), mean(28, 34) + 30.f) << "it fades";
    EXPECT_NEAR(seen.back(), land, 30.f) << "into the land's own colour";
    EXPECT_EQ(Find<CaptureReward>()->FlashCount(zone), 0) << "and is gone after the animation";
}

// The pop says what the capture gained: the human's share after it, less the share before.
TEST_F(MatchEffectsTest, HumansCaptureGainPopsAsText) {
    StartMatch(SeedOr(5), true);
    float before = -1.f;
    std::string expected;
    auto capture = MatchEvents::Subscribe<MatchEvent::Capture>([&](const MatchEvent::Capture& e) {
        if (e.who->OwnerID == 1) before = e.who->ZonePercent;
    });
    auto percent =
        MatchEvents::Subscribe<MatchEvent::PercentChanged>([&](const MatchEvent::PercentChanged& e) {
            if (e.who->OwnerID != 1 || before < 0.f) return;
            expected = CaptureReward::PopText(e.percent - before);
            before = -1.f;
        });
    FloatingText* pop = nullptr;
    ASSERT_TRUE(PlayUntil([&] {
        if (expected.empty()) return false;
        for (FloatingText* t : Engine::FindObjectsOfType<FloatingText>())
            if (t->Shown() == expected) pop = t;
        return pop != nullptr;
    }));
    EXPECT_EQ(pop->Shown().front(), '+');
    Ref<FloatingText> ref(pop);
    Frames(70);
    EXPECT_FALSE(ref) << "the pop removes itself";
}

TEST_F(MatchEffectsTest, KillTextInBothLanguages) {
    StartMatch(SeedOr(5), false);
    LocalizationManager::GetInstance().setLang("en");
    EXPECT_EQ(KillFeedback::KillText("Papaya"), "You cut Papaya");
    LocalizationManager::GetInstance().setLang("zh");
    EXPECT_EQ(KillFeedback::KillText("木瓜"), "你切断了 木瓜");
}

// A rival cut by the human: the text over his head and a short shake that leaves the camera where
// it would have been.
TEST_F(MatchEffectsTest, AKillByTheHumanShowsItsTextAndShakes) {
    StartMatch(SeedOr(5), true);
    LocalizationManager::GetInstance().setLang("en");
    auto* kills = Find<KillFeedback>();
    Player* human = nullptr;
    ASSERT_TRUE(PlayUntil([&] { return (human = Human()) != nullptr && human->IsStarted(); }));
    Player* victim = BotWithTrail(10);
    ASSERT_NE(victim, nullptr);
    human = Human();
    ASSERT_NE(human, nullptr);
    std::string name = victim->PlayerName;
    CutNearStart(victim, human);
    ASSERT_TRUE(PlayUntil([&] { return kills->LastText() != nullptr; }, 300));
    EXPECT_EQ(kills->LastText()->Shown(), "You cut " + name);
    EXPECT_TRUE(kills->Shaking());
    Draw("issue-17-fx-kill");
    // The text rides over the human's head as he runs on, rather than being left behind.
    const float offset = kills->LastText()->transform()->position().x - human->transform()->position().x;
    const Vector3 from = human->transform()->position();
    Frames(30);
    EXPECT_FALSE(kills->Shaking());
    ASSERT_TRUE(kills->LastText());
    ASSERT_GT((human->transform()->position() - from).magnitude(), 2.f) << "the human moved on";
    EXPECT_NEAR(kills->LastText()->transform()->position().x - human->transform()->position().x, offset,
                0.01f);
}

// A bot dying where the ranking panel covers the board plays no burst there.
TEST_F(MatchEffectsTest, NoDeathBurstUnderTheRanking) {
    StartMatch(SeedOr(5), true);
    Frames(120);
    UIManager* ui = UIManager::Instance.get();
    ASSERT_NE(ui, nullptr);
    RectTransform* row = nullptr;
    for (auto& r : ui->references.rankingElements)
        if (r && r->gameObject()->activeInHierarchy()) {
            row = r->contentTransform.get();
            break;
        }
    ASSERT_NE(row, nullptr);
    Vector2 screen =
        Canvas::Of(row->gameObject())->LocalToScreen(row->transform()).Apply(row->rect().center());
    Camera* cam = Camera::main();
    Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, -cam->transform()->position().z});
    Player* bot = SomeoneElse(Human());
    ASSERT_TRUE(bot && bot->IsIA);
    MatchEvent::DeathBurst under{bot, world};
    MatchEvents::Raise(under);
    EXPECT_TRUE(under.hidden) << screen.x << " " << screen.y;
    MatchEvent::DeathBurst centre{bot, Human()->transform()->position()};
    MatchEvents::Raise(centre);
    EXPECT_FALSE(centre.hidden);
}
