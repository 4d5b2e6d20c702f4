/*
 * Checks single territories on a small board: how a zone starts, builds its mesh and shadow, takes
 * a new outline, records exits and visitors, and dies. The fixture supplies the shared manager,
 * colour table and game settings, and the tests advance time by hand with Frame and Frames. A
 * zone's outline changes at once while its drawn mesh may follow some frames later, so tests that
 * switch off deterministic jobs wait before judging the mesh. The last two tests cover simpler
 * components that show a fixed mesh or tint a finished zone.
 */
#include <cmath>
#include <vector>

#include "geometry/MathUtils.h"
#include "match/GameManager.h"
#include "participants/ZoneManager.h"
#include "platform/log/Log.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "territory/EndGameZone.h"
#include "territory/MeshZone.h"
#include "tests/territory/TerritoryFixture.h"

class ZoneTest : public TerritoryFixture {};

TEST_F(ZoneTest, StartRegistersColoursTheMeshesAndCreatesTheParticipant) {
    Zone* zone = MakeStartedZone(3, {5.f, -4.f}, 3.f);
    ASSERT_EQ(zones->GetZones().size(), 1u);
    Player* p = zone->Owner.get();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->OwnerID, 3);
    EXPECT_TRUE(p->IsIA);
    // The participant holds the zone's mesh component here, not the Zone itself.
    EXPECT_EQ(p->Zone.get(), zone->ZoneMesh());
    EXPECT_EQ(p->transform()->position(), Vector3(5.f, -4.f, 0.f));
    EXPECT_EQ(zone->Color, colors->GetColorForIndex(zone->IndexColor));
    EXPECT_EQ(zone->ShadowColor, colors->GetShadowColorForIndex(zone->IndexColor));

    auto* own = zone->gameObject()->GetComponent<MeshRenderer>();
    EXPECT_EQ(own->renderQueue(), 3002);
    EXPECT_EQ(own->ResolvedColor(), zone->Color);
    auto* shadow = zone->ShadowMesh->gameObject()->GetComponent<MeshRenderer>();
    EXPECT_EQ(shadow->renderQueue(), 2000);
    EXPECT_EQ(shadow->ResolvedColor(), zone->ShadowColor);
    // Positive z points away from the side the zone's normals face, so an offset of 1 puts the
    // shadow behind the zone.
    EXPECT_EQ(zone->ShadowMesh->transform()->localPosition(), Vector3(0.f, 0.f, 1.f));
    EXPECT_EQ(zone->ShadowMesh->sharedMesh()->triangles(), zone->ZoneMesh()->sharedMesh()->triangles());
    EXPECT_TRUE(zone->ShadowStartRenderer->gameObject()->activeSelf());
    EXPECT_EQ(zone->ShadowStartRenderer->transform()->position(), Vector3(5.f, -4.f, 0.49f));
    // The capture overlay and its mask stay switched off until an area is captured; the cube skin
    // test below sees them come on.
    EXPECT_FALSE(zone->CreatedMesh->gameObject()->activeSelf());
    EXPECT_FALSE(zone->MaskMesh->gameObject()->activeSelf());
    EXPECT_NEAR(zone->GetMeshArea(), MathUtils::GetPolygonSurface(zone->zonePoints), 1e-3f);
}

TEST_F(ZoneTest, MeshFacesTheCameraWhicheverWayTheOutlineWinds) {
    Zone* zone = MakeStartedZone(2, {0.f, 0.f}, 3.f);
    std::vector<Vector2> ccw = Circle(24, 5.f);
    // Both windings must end with normals along -z, so the triangle order cannot simply follow the
    // outline's direction. With plain fan or ear order, one of the two passes would show its back.
    for (const auto& outline : {ccw, Reversed(ccw)}) {
        zone->GenerateZoneMesh(outline);
        Frame();
        const Mesh& mesh = *zone->ZoneMesh()->sharedMesh();
        ASSERT_FALSE(mesh.normals().empty());
        for (const Vector3& n : mesh.normals()) EXPECT_NEAR(n.z, -1.f, 1e-4f);
        EXPECT_EQ(zone->ShadowMesh->sharedMesh()->triangles(), mesh.triangles());
        // Recalculating on a copy leaves the drawn mesh untouched. The bounds the shadow already
        // carries must match the recalculated ones in x and y, which catches bounds left over from
        // the previous outline; z is not compared.
        Mesh shadow = *zone->ShadowMesh->sharedMesh();
        Bounds shared = shadow.bounds();
        shadow.RecalculateBounds();
        EXPECT_EQ(shared.center.x, shadow.bounds().center.x);
        EXPECT_EQ(shared.center.y, shadow.bounds().center.y);
        EXPECT_EQ(shared.size.x, shadow.bounds().size.x);
        EXPECT_EQ(shared.size.y, shadow.bounds().size.y);
        // Texture u is x over a fixed 75, not over the outline's width: x = 3 gives 0.04.
        EXPECT_NEAR(mesh.uv()[3].x, outline[3].x / 75.f, 1e-6f);
        EXPECT_NEAR(zone->GetMeshArea(), MathUtils::GetPolygonSurface(outline), 1e-2f);
    }
}

TEST_F(ZoneTest, MeshAppearsWithinFourFramesOfTheStart) {
    // Without deterministic jobs the mesh may arrive some frames after the outline, and that delay
    // is what this test measures.
    JobSystem::SetDeterministic(false);
    Zone* zone = MakeZone(2, {0.f, 0.f}, 10.f);
    auto drawn = [zone] {
        auto mesh = zone->ZoneMesh() ? zone->ZoneMesh()->sharedMesh() : nullptr;
        return mesh && !mesh->triangles().empty();
    };
    int frames = 0;
    // The cap of 10 is looser than the allowed 4, so a late mesh fails with its real frame count
    // and a missing one ends the loop instead of hanging it.
    while (frames < 10 && !drawn()) {
        Frame();
        ++frames;
    }
    ASSERT_TRUE(drawn()) << "still no mesh after " << frames << " frames";
    EXPECT_LE(frames, 4);
    // The mesh drawn is the starting circle's, not a placeholder.
    EXPECT_NEAR(zone->GetMeshArea(), MathUtils::GetPolygonSurface(zone->zonePoints), 1e-2f);
    EXPECT_NEAR(zone->GetMeshArea(), 3.14159f * 100.f, 3.f);
}

TEST_F(ZoneTest, TwoAdoptionsInARowDrawTheFirstBeforeTheSecondStarts) {
    JobSystem::SetDeterministic(false);
    Zone* zone = MakeStartedZone(2, {0.f, 0.f}, 3.f);
    Frames(4);
    std::vector<Vector2> a = Circle(30, 4.f), b = Circle(50, 6.f);
    zone->GenerateZoneMesh(a);
    zone->GenerateZoneMesh(b);
    // No frame has run since the two calls, so the second call itself must have finished the first
    // mesh: 30 vertices, one per point of a. The outline is already b, and its 50 vertices appear
    // only after more frames.
    EXPECT_EQ(zone->ZoneMesh()->sharedMesh()->vertexCount(), 30);
    EXPECT_TRUE(SameOutline(zone->zonePoints, b));
    Frames(4);
    EXPECT_EQ(zone->ZoneMesh()->sharedMesh()->vertexCount(), 50);
}

TEST_F(ZoneTest, ExitBookkeeping) {
    Zone* zone = MakeZoneWithOutline(2, Circle(40, 5.f));
    EXPECT_EQ(zone->GetExitPosition(), Vector2::zero());
    zone->SetPlayerExitPosition({0.2f, 5.3f, 0.f});
    // The exit snaps to the nearest outline point. With 40 points, index 10 is a quarter turn, at
    // about (0, 5), the closest to (0.2, 5.3).
    EXPECT_EQ(zone->IndexExit(), 10);
    EXPECT_TRUE(zone->GetExitPosition().ExactlyEquals(zone->zonePoints[10]));
    EXPECT_EQ(zone->PlayerExitPosition(), Vector3(zone->zonePoints[10]));
    zone->ReinitPlayerExitPosition();
    // Index -1 is what marks "no exit"; the zero position alone could also be a real point on the
    // board.
    EXPECT_EQ(zone->IndexExit(), -1);
    EXPECT_EQ(zone->GetExitPosition(), Vector2::zero());
    EXPECT_EQ(zone->PlayerExitPosition(), Vector3::zero());
}

TEST_F(ZoneTest, ARivalReportedTwiceStaysListedOnceAfterOneExit) {
    Zone* zone = MakeStartedZone(2, {0.f, 0.f}, 3.f);
    Player* rival = MakeStartedZone(3, {20.f, 0.f}, 3.f)->Owner.get();
    zone->OnPlayerEnter(rival);
    zone->OnPlayerEnter(rival);
    // Enters and exits are balanced one for one: two enters less one exit leave one entry. The
    // third exit below has no enter to match and must do nothing.
    zone->OnPlayerExit(rival);
    EXPECT_EQ(zone->PlayersInZone().size(), 1u);
    zone->OnPlayerExit(rival);
    zone->OnPlayerExit(rival);
    EXPECT_TRUE(zone->PlayersInZone().empty());
}

TEST_F(ZoneTest, ADyingZoneForcesRivalsOutReleasesItsColourAndIsGoneAfterAQuarterSecond) {
    Zone* zone = MakeStartedZone(2, {0.f, 0.f}, 3.f);
    Player* rival = MakeStartedZone(3, {20.f, 0.f}, 3.f)->Owner.get();
    zone->OnPlayerEnter(rival);
    int index = zone->IndexColor;
    // The reference turns false once the zone is destroyed, whereas the raw pointer would dangle,
    // so only the reference is tested at the end.
    Ref<Zone> ref(zone);
    ::Color start = zone->Color;

    zone->Die();
    // These effects are immediate, before any frame runs: the zone leaves the manager, frees its
    // colour and empties its visitor list, while the object itself lives on to fade.
    EXPECT_TRUE(zone->IsDestroyed);
    EXPECT_EQ(zones->GetZones().size(), 1u);
    const auto& free = colors->AvailableIndexes();
    EXPECT_NE(std::find(free.begin(), free.end(), index), free.end());
    EXPECT_TRUE(zone->PlayersInZone().empty());

    Frames(7);  // about 0.12 s: fading and sinking
    ASSERT_TRUE(ref);
    ::Color mid = zone->Renderer->ResolvedColor();
    EXPECT_NE(mid, start);
    EXPECT_GT(zone->transform()->position().z, 0.f);
    EXPECT_LT(zone->ShadowMesh->transform()->localPosition().z, 1.f);
    Frames(10);  // past 0.25 s
    EXPECT_FALSE(ref);
}

TEST_F(ZoneTest, CubeSkinFadesTheCapturedAreaFromShadowToZoneColour) {
    Zone* zone = MakeStartedZone(2, {10.f, 0.f}, 3.f);
    zone->Owner->SkinId = "CUBE";
    std::vector<Vector2> O = zone->zonePoints;
    // The exit is recorded before the path is drawn, on outline point 10, and the path starts
    // close to that same point.
    zone->SetPlayerExitPosition({O[10].x, O[10].y, 0.f});
    zone->DrawZone(
        {{O[10].x * 0.97f, O[10].y * 0.97f}, {13.5f, 3.f}, {12.f, 4.f}, {O[14].x * 1.1f, O[14].y * 1.1f}});
    Frame();
    auto* created = zone->CreatedMesh->gameObject()->GetComponent<MeshRenderer>();
    EXPECT_TRUE(created->gameObject()->activeSelf());
    EXPECT_TRUE(zone->MaskMesh->gameObject()->activeSelf());
    Frames(40);
    EXPECT_EQ(created->ResolvedColor(), zone->Color);
    EXPECT_EQ(created->ResolvedColor("_ColorConstant"), zone->Color);
    EXPECT_FALSE(created->gameObject()->activeSelf());
    // The overlay rests slightly in front of the zone, on the side its normals face.
    EXPECT_NEAR(zone->CreatedMesh->transform()->localPosition().z, -0.05f, 1e-4f);
}

TEST_F(ZoneTest, ContainmentFollowsTheRuleInForce) {
    Zone* plain = MakeZoneWithOutline(2, Circle(30, 5.f));
    EXPECT_TRUE(plain->IsPointInside({1.f, 1.f, 0.f}));
    EXPECT_FALSE(plain->IsPointInside({6.f, 0.f, 0.f}));
    EXPECT_FALSE(plain->IsPointInside2DCollider({1.f, 1.f, 0.f}));  // no collider under the old rule

    // The rule is switched before the second zone is made, and that zone has the trigger collider
    // the first one lacks. IsPointInside must answer correctly in both cases: (31, 1) is about 1.4
    // from the centre, (36, 0) is 6 away and beyond the radius of 5.
    gm->SetEnableNewCutAlgo(true);
    Zone* withCollider = MakeZoneWithOutline(3, Circle(30, 5.f, {30.f, 0.f}));
    ASSERT_TRUE(withCollider->Zone2DCollider());
    EXPECT_TRUE(withCollider->Zone2DCollider()->isTrigger);
    EXPECT_TRUE(withCollider->IsPointInside({31.f, 1.f, 0.f}));
    EXPECT_FALSE(withCollider->IsPointInside({36.f, 0.f, 0.f}));
}

TEST_F(ZoneTest, DestroyedWithoutDyingStillGivesItsColourBack) {
    Zone* zone = MakeStartedZone(2, {0.f, 0.f}, 3.f);
    int index = zone->IndexColor;
    // This skips Die, so the cleanup has to come from the destruction itself, which the next frame
    // carries out.
    Engine::Destroy(zone->gameObject());
    Frame();
    EXPECT_TRUE(zones->GetZones().empty());
    const auto& free = colors->AvailableIndexes();
    EXPECT_NE(std::find(free.begin(), free.end(), index), free.end());
}

TEST_F(ZoneTest, BadStartingRadiusFallsBackToTen) {
    LogCapture log;
    Zone* zone = MakeStartedZone(2, {0.f, 0.f}, -1.f);
    // A radius of 10 has a circumference of about 62.8, so 126 points sit just under 0.5 apart.
    EXPECT_EQ(zone->zonePoints.size(), 126u);
    EXPECT_EQ(log.CountContaining("bad starting radius"), 1);
}

TEST_F(ZoneTest, MeshZoneShowsItsEditorMesh) {
    SceneObject* o = Engine::CreateObject("Fixed");
    auto* filter = o->AddComponent<MeshFilter>();
    o->AddComponent<MeshRenderer>();
    auto* fixed = o->AddComponent<MeshZone>();
    fixed->newVertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    fixed->newUV = {{0, 0}, {0, 1}, {1, 0}};
    fixed->newTriangles = {0, 1, 2};
    Frame();
    ASSERT_TRUE(filter->sharedMesh());
    EXPECT_EQ(filter->sharedMesh()->vertexCount(), 3);
    EXPECT_EQ(filter->sharedMesh()->triangles(), (std::vector<int>{0, 1, 2}));
    // The fields are edited after the mesh was first shown, and one frame is enough for it to
    // follow, with no rebuild call. Vertices and UVs grow together so their counts stay equal.
    fixed->newVertices.push_back({1, 1, 0});
    fixed->newUV.push_back({1, 1});
    fixed->newTriangles = {0, 1, 2, 1, 3, 2};
    Frame();
    EXPECT_EQ(filter->sharedMesh()->triangles().size(), 6u);
}

TEST_F(ZoneTest, EndGameZoneColoursItselfAndLowersItsShadow) {
    SceneObject* copy = Engine::CreateObject("Zone 1 Copy");
    copy->AddComponent<MeshFilter>();
    auto* r = copy->AddComponent<MeshRenderer>();
    auto* box = copy->AddComponent<BoxCollider2D>();
    // Width and height differ so that a shadow offset taken from the width would show up, as about
    // -0.13 instead of -0.2.
    box->SetSize({4.f, 6.f});
    SceneObject* shadow = Engine::CreateObject("Zone 1 Shadow Copy", copy->transform());
    auto* shadowFilter = shadow->AddComponent<MeshFilter>();
    auto* shadowRenderer = shadow->AddComponent<MeshRenderer>();
    shadow->transform()->SetLocalPosition({0.f, 0.f, 1.f});
    auto* end = copy->AddComponent<EndGameZone>();
    end->Color = Color::FromBytes(62, 168, 251);
    end->ShadowColor = Color::FromBytes(47, 126, 189);
    end->ShadowMesh = shadowFilter;
    // The colours and shadow are assigned after the component is added, so they must be in place
    // before this frame applies them.
    Frame();
    EXPECT_EQ(r->ResolvedColor(), end->Color);
    EXPECT_EQ(shadowRenderer->ResolvedColor(), end->ShadowColor);
    EXPECT_NEAR(shadow->transform()->localPosition().y, -0.2f, 1e-5f);  // 6 / 3 x 0.1
    EXPECT_NEAR(shadow->transform()->localPosition().z, 1.f, 1e-5f);
}
