#pragma once
#include <cmath>
#include <vector>

#include "arena/Playground.h"
#include "core/types/Maths.h"
#include "participants/ColorManager.h"
#include "participants/Player.h"
#include "platform/jobs/JobSystem.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/PolygonCollider2D.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/zone/ZoneTemplate.h"
#include "territory/Zone.h"
#include "tests/core/game/GameFixture.h"

// The match managers with the zone template, a palette and a stand-in participant template: an
// idle Player (disabled, so it neither moves nor draws) that the zone code can look up, move and
// kill. Jobs complete inside Schedule so every rebuild is collected on the next poll.
class TerritoryFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        JobSystem::SetDeterministic(true);
        Physics2D::ResetLayerCollisionMatrix();
        RegisterZoneTemplate();
        Engine::RegisterTemplate("Player", [](Transform* parent) {
            SceneObject* o = Engine::CreateObject("Player", parent);
            o->AddComponent<Player>()->SetEnabled(false);
            return o;
        });
        for (const char* name : {"Crown", "PlayerName", "CUBE"})
            Engine::RegisterTemplate(
                name, [name](Transform* parent) { return Engine::CreateObject(name, parent); });
        colors = zones->gameObject()->AddComponent<ColorManager>();
        MakeGameManager();
        gm->NbPlayers = 1;  // no bot top-up behind the tests' back
    }
    void TearDown() override {
        GameFixture::TearDown();
        JobSystem::SetDeterministic(false);
    }

    // A zone straight from the template, started on the next frame.
    Zone* MakeZone(int ownerId, Vector2 offset, float radius, bool isPlayer = false) {
        SceneObject* o = Engine::Instantiate("Zone");
        Zone* z = o->GetComponent<Zone>();
        z->OwnerID = ownerId;
        z->Offset = offset;
        z->Radius = radius;
        z->IsPlayer = isPlayer;
        return z;
    }
    Zone* MakeStartedZone(int ownerId, Vector2 offset, float radius, bool isPlayer = false) {
        Zone* z = MakeZone(ownerId, offset, radius, isPlayer);
        Frame();
        return z;
    }
    // The stand-in participant stays disabled; its start-up, run by hand, binds it to its zone
    // (so that it can compute its percentage) and gives it a crown.
    static Player* Bind(Zone* zone) {
        Player* p = zone->Owner.get();
        if (p) p->Start();
        return p;
    }
    // A zone whose outline is set by hand after start-up.
    Zone* MakeZoneWithOutline(int ownerId, const std::vector<Vector2>& outline) {
        Zone* z = MakeStartedZone(ownerId, {0.f, 0.f}, 3.f);
        z->GenerateZoneMesh(outline);
        Frame();
        return z;
    }
    // The classic round board (no walls: no rim collider or grid unless asked for).
    Playground* MakeBoard(bool walls = false) {
        SceneObject* o = Engine::CreateObject("Playground");
        o->AddComponent<MeshFilter>();
        o->AddComponent<MeshRenderer>();
        Playground* p = o->AddComponent<Playground>();
        if (walls) {
            o->tag = "DeathCollider";
            o->layer = 11;
            o->AddComponent<PolygonCollider2D>()->isTrigger = true;
            p->DeathCollider = Engine::CreateObject("DeathCollider", o->transform())->transform();
        }
        return p;
    }

    static std::vector<Vector2> Circle(int n, float radius, Vector2 centre = {0.f, 0.f}) {
        std::vector<Vector2> pts;
        for (int k = 0; k < n; ++k) {
            double a = 2.0 * Maths::PI * k / n;
            pts.emplace_back(centre.x + radius * static_cast<float>(std::cos(a)),
                             centre.y + radius * static_cast<float>(std::sin(a)));
        }
        return pts;
    }
    static std::vector<Vector2> Slice(const std::vector<Vector2>& v, int from, int to) {  // [from, to]
        return {v.begin() + from, v.begin() + to + 1};
    }
    static std::vector<Vector2> Reversed(std::vector<Vector2> v) { return {v.rbegin(), v.rend()}; }
    static std::vector<Vector2> Concat(std::initializer_list<std::vector<Vector2>> parts) {
        std::vector<Vector2> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    }

    ColorManager* colors = nullptr;
};

// Exact (bitwise) comparison of outlines, with the first difference in the message.
inline ::testing::AssertionResult SameOutline(const std::vector<Vector2>& actual,
                                              const std::vector<Vector2>& expected) {
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure()
               << "sizes differ: " << actual.size() << " vs " << expected.size();
    for (size_t i = 0; i < actual.size(); ++i)
        if (!actual[i].ExactlyEquals(expected[i]))
            return ::testing::AssertionFailure()
                   << "point " << i << " is (" << actual[i].x << ", " << actual[i].y << "), expected ("
                   << expected[i].x << ", " << expected[i].y << ")";
    return ::testing::AssertionSuccess();
}
