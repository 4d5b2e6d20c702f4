#include <cmath>
#include <vector>

#include "geometry/MathUtils.h"
#include "match/GameManager.h"
#include "participants/ZoneManager.h"
#include "platform/log/Log.h"
#include "tests/territory/TerritoryFixture.h"

namespace {

// The 38-point starting circle of radius 3 around (10, 0): point k lies at 2π(k + 1)/37.5.
constexpr float kCx = 10.f;
double AngleOf(double k) {
    return 2.0 * Maths::PI * (k + 1.0) / 37.5;
}
Vector2 At(double k, float r) {
    return {kCx + r * static_cast<float>(std::cos(AngleOf(k))), r * static_cast<float>(std::sin(AngleOf(k)))};
}

// A trail that leaves just inside point `from`, runs outside at radius 4 and ends outside near
// point `to` (nearest to it), going the given way round. Samples are about 0.6 apart.
std::vector<Vector2> Excursion(double from, double to) {
    std::vector<Vector2> t{At(from, 2.9f)};
    double span = to - from;
    int samples = std::max(2, static_cast<int>(std::fabs(span) * 0.85) + 1);
    for (int i = 1; i < samples; ++i) t.push_back(At(from + span * i / samples, 4.f));
    t.push_back(At(to, 3.6f));
    return t;
}

}  // namespace

class ZoneCaptureTest : public TerritoryFixture {
protected:
    Zone* zone = nullptr;
    std::vector<Vector2> O;
    void SetUp() override {
        TerritoryFixture::SetUp();
        zone = MakeStartedZone(2, {kCx, 0.f}, 3.f);
        O = zone->zonePoints;
        ASSERT_EQ(O.size(), 38u);
    }
    void LeaveAt(int k) { zone->SetPlayerExitPosition({O[k].x, O[k].y, 0.f}); }
};

TEST_F(ZoneCaptureTest, StartingCircleOfRadiusThree) {
    EXPECT_EQ(zone->gameObject()->name, "Zone_2");
    EXPECT_NEAR(std::atan2(O.front().y, O.front().x - kCx), 2.0 * Maths::PI / 37.5, 1e-5);
    EXPECT_NEAR(std::atan2(O.back().y, O.back().x - kCx) * Maths::Rad2Deg, 4.8, 0.01);
    for (Vector2 p : O) EXPECT_NEAR(Vector2::Distance(p, {kCx, 0.f}), 3.f, 1e-5f);
    Zone* big = MakeStartedZone(3, {-40.f, 0.f}, 10.f);
    EXPECT_EQ(big->zonePoints.size(), 126u);
    EXPECT_LT(Vector2::Distance(big->zonePoints.back(), big->zonePoints.front()), 0.5f);
}

// The worked excursions: which arc each candidate keeps and which one is adopted.
struct CaptureCase {
    const char* name;
    int exit;
    double entry;  // the trail ends outside, nearest to this point (may run past 37 or below 0)
    int entryIndex;
};

class ZoneCaptureCases : public ZoneCaptureTest, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(ZoneCaptureCases, AdoptsTheLargerCandidateAndAnimatesTheGivenUpArc) {
    const CaptureCase& c = GetParam();
    // The same excursion under both cutting rules: the merge does not depend on the rule.
    for (bool newRule : {false, true}) {
        SCOPED_TRACE(newRule ? "new cutting rule" : "old cutting rule");
        gm->SetEnableNewCutAlgo(newRule);
        Zone* z = newRule ? MakeStartedZone(3, {kCx, 0.f}, 3.f) : zone;
        ASSERT_TRUE(SameOutline(z->zonePoints, O));
        EXPECT_EQ(z->Zone2DCollider() != nullptr, newRule);
        z->SetPlayerExitPosition({O[c.exit].x, O[c.exit].y, 0.f});
        std::vector<Vector2> T = Excursion(c.exit, c.entry);
        std::vector<Vector2> R = Reversed(T);
        z->DrawZone(T);

        const int X = c.exit, E = c.entryIndex;
        EXPECT_EQ(z->IndexEnter(), E);
        std::vector<Vector2> expected, givenUp;
        if (X < E && E - X <= 19) {  // replace O[X..E] by the trail in its own order
            expected = Concat({Slice(O, 0, X - 1), T, Slice(O, E + 1, 37)});
            givenUp = Reversed(Slice(O, X, E));
        } else if (X > E && X - E <= 19) {  // replace O[E..X] by the reversed trail
            expected = Concat({Slice(O, 0, E - 1), R, Slice(O, X + 1, 37)});
            givenUp = Slice(O, E, X);
        } else {  // long way: keep O[X..E-1], close with the reversed trail
            expected = Concat({Slice(O, X, E - 1), R});
            givenUp = Concat({Slice(O, E, 37), Slice(O, 0, X - 1)});  // from the entry end towards the exit
        }
        EXPECT_TRUE(SameOutline(z->zonePoints, expected));
        EXPECT_TRUE(SameOutline(z->LastCapturedArea(), Concat({givenUp, T})));
        EXPECT_EQ(z->PlayerExitPosition(), Vector3::zero());
        EXPECT_GT(MathUtils::GetPolygonSurface(z->zonePoints), MathUtils::GetPolygonSurface(O));
        // The containment test sees the new outline at once, whichever way it is answered.
        Vector2 bulge = T[T.size() / 2] * 0.98f + Vector2{kCx, 0.f} * 0.02f;
        EXPECT_TRUE(z->IsPointInside(bulge));
    }
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, ZoneCaptureCases,
                         ::testing::Values(CaptureCase{"LeftAt10BackNear14", 10, 14, 14},
                                           CaptureCase{"LeftAt14BackNear10", 14, 10, 10},
                                           CaptureCase{"LeftAt2BackNear30TheShortWayRound", 2, 30 - 37.5,
                                                       30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZoneCaptureTest, LongWayRoundOutlinesAreBuiltFromTheRightArcs) {
    // Left at 2 and back near 30 going the long way (over the top): the trail encloses the
    // circle's far side, so the second candidate (points 2..30 replaced) is the larger one.
    LeaveAt(2);
    std::vector<Vector2> T = Excursion(2, 30);
    zone->DrawZone(T);
    EXPECT_TRUE(SameOutline(zone->zonePoints, Concat({Slice(O, 0, 1), T, Slice(O, 31, 37)})));
    EXPECT_TRUE(SameOutline(zone->LastCapturedArea(), Concat({Reversed(Slice(O, 2, 30)), T})));
}

TEST_F(ZoneCaptureTest, SameOutlinePointMovesTheExitOneOn) {
    LeaveAt(7);
    std::vector<Vector2> T{At(6.7, 2.9f), At(6.1, 4.2f), At(7.0, 5.f), At(7.9, 4.2f), At(7.1, 3.6f)};
    zone->DrawZone(T);
    EXPECT_EQ(zone->IndexEnter(), 7);
    EXPECT_EQ(zone->IndexExit(), 8);
    EXPECT_TRUE(SameOutline(zone->zonePoints, Concat({Slice(O, 0, 6), Reversed(T), Slice(O, 8, 37)})));
    EXPECT_TRUE(SameOutline(zone->LastCapturedArea(), Concat({{O[7]}, T})));
}

TEST_F(ZoneCaptureTest, OnePointTrailIsMergedLikeAnyOther) {
    LeaveAt(5);
    Vector2 p = At(5.6, 3.3f);
    LogCapture log;
    zone->DrawZone({p});
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);  // nothing to animate, nothing to warn about
    EXPECT_EQ(zone->IndexEnter(), 6);
    EXPECT_TRUE(SameOutline(zone->zonePoints, Concat({Slice(O, 0, 4), {p}, Slice(O, 7, 37)})));
    Frames(2);
    EXPECT_TRUE(zone->ZoneMesh()->sharedMesh()->triangles().size() >= 3);
}

TEST_F(ZoneCaptureTest, OppositeEndsOfAnEvenOutlineGiveOneCandidateTwice) {
    std::vector<Vector2> even = Circle(40, 3.f, {kCx, 0.f});
    zone->GenerateZoneMesh(even);
    zone->SetPlayerExitPosition({even[0].x, even[0].y, 0.f});
    std::vector<Vector2> T;
    for (int i = 0; i <= 12; ++i) {
        double a = Maths::PI * i / 12.0;
        float r = i == 0 ? 2.9f : (i == 12 ? 3.6f : 4.f);
        T.push_back({kCx + r * static_cast<float>(std::cos(a)), r * static_cast<float>(std::sin(a))});
    }
    zone->DrawZone(T);
    EXPECT_EQ(zone->IndexEnter(), 20);
    EXPECT_TRUE(SameOutline(zone->zonePoints, Concat({T, Slice(even, 21, 39)})));
    EXPECT_TRUE(SameOutline(zone->LastCapturedArea(), Concat({Reversed(Slice(even, 0, 20)), T})));
}

TEST_F(ZoneCaptureTest, CleanUpDropsPointsTooCloseToOrTooFarFromTheirKeptSuccessor) {
    LeaveAt(10);
    Vector2 a = At(11, 4.f), b = At(12, 4.f);
    Vector2 tooClose{a.x + 0.1f, a.y};  // 0.1 before `a`: goes
    Vector2 farOut = At(11.5, 12.f);    // more than 5 from `b`: goes
    std::vector<Vector2> T{At(10, 2.9f), tooClose, a, farOut, b, At(14, 3.6f)};
    zone->DrawZone(T);
    EXPECT_TRUE(SameOutline(zone->zonePoints,
                            Concat({Slice(O, 0, 9), {At(10, 2.9f), a, b, At(14, 3.6f)}, Slice(O, 15, 37)})));
}

TEST_F(ZoneCaptureTest, LargerCandidateWinsAndTiesKeepTheFirst) {
    std::vector<Vector2> small = Circle(20, 2.f), large = Circle(20, 4.f);
    EXPECT_EQ(zone->GenerateZoneMesh(small, large), 2);
    EXPECT_TRUE(SameOutline(zone->zonePoints, large));
    EXPECT_EQ(zone->GenerateZoneMesh(large, large), 1);
    EXPECT_EQ(zone->GenerateZoneMesh(small, {}), 1);
    EXPECT_TRUE(SameOutline(zone->zonePoints, small));
}

TEST_F(ZoneCaptureTest, NothingIsCapturedByADyingZoneOrAnEmptyTrail) {
    LeaveAt(10);
    zone->DrawZone({});
    EXPECT_TRUE(SameOutline(zone->zonePoints, O));
    zone->IsDestroyed = true;
    zone->DrawZone(Excursion(10, 14));
    EXPECT_TRUE(SameOutline(zone->zonePoints, O));
}

TEST_F(ZoneCaptureTest, CaptureAnimationShowsTheCapturedAreaThenHides) {
    LeaveAt(10);
    zone->DrawZone(Excursion(10, 14));
    Frame();
    MeshFilter* created = zone->CreatedMesh.get();
    ASSERT_TRUE(created);
    EXPECT_TRUE(created->gameObject()->activeSelf());
    EXPECT_EQ(created->sharedMesh()->vertexCount(), static_cast<int>(zone->LastCapturedArea().size()));
    // The mask and the capture mesh share their normals and bounds: each must be what it would
    // work out for itself.
    for (MeshFilter* f : {created, zone->MaskMesh.get()}) {
        const Mesh& shown = *f->sharedMesh();
        Mesh alone = shown;
        alone.RecalculateNormals();
        alone.RecalculateBounds();
        ASSERT_EQ(shown.normals().size(), alone.normals().size());
        for (size_t i = 0; i < alone.normals().size(); ++i) {
            Vector3 a = shown.normals()[i], b = alone.normals()[i];
            EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << i;
        }
        Bounds a = shown.bounds(), b = alone.bounds();
        EXPECT_TRUE(a.center.x == b.center.x && a.center.y == b.center.y && a.size.x == b.size.x &&
                    a.size.y == b.size.y);
    }
    Frames(40);  // 0.5 s and a little more
    EXPECT_FALSE(created->gameObject()->activeSelf());
    EXPECT_FALSE(zone->MaskMesh->gameObject()->activeSelf());
}

// ---- Bad input ------------------------------------------------------------------------------

struct BadTrail {
    const char* name;
    std::vector<Vector2> trail;
    bool exitRecorded;
};

class ZoneCaptureBadInput : public ZoneCaptureTest, public ::testing::WithParamInterface<BadTrail> {};

TEST_P(ZoneCaptureBadInput, KeepsTheOutlineAndSaysWhy) {
    const BadTrail& c = GetParam();
    if (c.exitRecorded) LeaveAt(10);
    LogCapture log;
    zone->DrawZone(c.trail);
    EXPECT_TRUE(SameOutline(zone->zonePoints, O));
    EXPECT_GE(log.Count(LogLevel::Warning), 1);
    Frames(2);
    EXPECT_GT(zone->GetMeshArea(), 20.f);
}

const float kNaN = std::nanf("");
const float kInf = INFINITY;

INSTANTIATE_TEST_SUITE_P(
    Cases, ZoneCaptureBadInput,
    ::testing::Values(BadTrail{"NoExitRecorded", {At(10, 4.f), At(12, 4.f), At(14, 3.6f)}, false},
                      BadTrail{"NotFinite", {At(10, 2.9f), {kNaN, 1.f}, At(14, 3.6f)}, true},
                      BadTrail{"Infinite", {At(10, 2.9f), {kInf, 0.f}, At(14, 3.6f)}, true},
                      BadTrail{"FarOff", {At(10, 2.9f), {4.1e17f, 1e18f}, At(14, 3.6f)}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZoneCaptureTest, ACaptureThatLeavesFewerThanThreePointsIsRefused) {
    // A triangle left at one corner and re-entered at the next with a one-point trail: both
    // candidates have two points.
    std::vector<Vector2> triangle{{0.f, 0.f}, {4.f, 0.f}, {0.f, 4.f}};
    zone->GenerateZoneMesh(triangle);
    Frame();
    zone->SetPlayerExitPosition({0.f, 0.f, 0.f});
    LogCapture log;
    zone->DrawZone({{3.f, -1.f}});
    EXPECT_TRUE(SameOutline(zone->zonePoints, triangle));
    EXPECT_EQ(log.CountContaining("unusable"), 1);
    EXPECT_TRUE(zone->LastCapturedArea().empty());
    Frame();
    EXPECT_NEAR(zone->GetMeshArea(), 8.f, 1e-4f);
}

// ---- New cutting rule: rivals caught inside a capture die ------------------------------------

class ZoneCaptureKillTest : public TerritoryFixture {};

TEST_F(ZoneCaptureKillTest, RivalInsideTheCapturedAreaDiesTheOwnerAndOthersDoNot) {
    gm->SetEnableNewCutAlgo(true);
    Zone* zone = MakeStartedZone(2, {kCx, 0.f}, 3.f);
    Frame();
    Player* owner = zones->GetPlayerByID(2);
    ASSERT_TRUE(owner);
    std::vector<Vector2> O = zone->zonePoints;
    zone->SetPlayerExitPosition({O[10].x, O[10].y, 0.f});

    auto rival = [&](int id, Vector2 at) {
        SceneObject* o = Engine::Instantiate("Player");
        Player* p = o->GetComponent<Player>();
        p->OwnerID = id;
        p->IsIA = true;
        o->transform()->SetPosition({at.x, at.y, 0.f});
        zones->RegisterPlayer(p);
        return p;
    };
    Player* caught = rival(7, At(12, 3.5f));  // between the old outline and the trail
    Player* clear = rival(8, {-30.f, 0.f});
    owner->transform()->SetPosition({At(12, 3.5f).x, At(12, 3.5f).y, 0.f});

    zone->DrawZone(Excursion(10, 14));
    EXPECT_TRUE(caught->IsDead());
    EXPECT_FALSE(clear->IsDead());
    EXPECT_FALSE(owner->IsDead());
}

TEST_F(ZoneCaptureKillTest, WithTheOldRuleNobodyDies) {
    Zone* zone = MakeStartedZone(2, {kCx, 0.f}, 3.f);
    std::vector<Vector2> O = zone->zonePoints;
    zone->SetPlayerExitPosition({O[10].x, O[10].y, 0.f});
    SceneObject* o = Engine::Instantiate("Player");
    Player* p = o->GetComponent<Player>();
    p->OwnerID = 7;
    o->transform()->SetPosition({At(12, 3.5f).x, At(12, 3.5f).y, 0.f});
    zones->RegisterPlayer(p);
    zone->DrawZone(Excursion(10, 14));
    EXPECT_FALSE(p->IsDead());
}
