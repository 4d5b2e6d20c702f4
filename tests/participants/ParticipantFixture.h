#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "match/GameManager.h"
#include "participants/IA.h"
#include "participants/Player.h"
#include "participants/TrailCollider.h"
#include "participants/ZoneManager.h"
#include "platform/input/InputState.h"
#include "platform/jobs/JobSystem.h"
#include "platform/log/Log.h"
#include "platform/physics2d/EdgeCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "scenes/game/GameScene.h"
#include "territory/Zone.h"
#include "tests/support/EngineFixture.h"

// The game scene with no bots topping up: tests place the participants they need where they
// need them, each with a starting disc of radius 3.
class ParticipantFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        JobSystem::SetDeterministic(true);
        Log::SetConsoleLevel(LogLevel::Error);
        RegisterGameScenes();
        Engine::LoadSceneNow("game");
        gm = GameManager::instance.get();
        gm->NbPlayers = 1;  // no bots unless a test asks
        Frames(3);          // the game has started
    }
    void TearDown() override {
        EngineFixture::TearDown();
        JobSystem::SetDeterministic(false);
        Log::SetConsoleLevel(LogLevel::Info);
    }

    ZoneManager* Zones() const { return ZoneManager::instance.get(); }

    // A zone at `at`; its participant is created when the zone starts and starts a frame later.
    Player* SpawnAt(Vector2 at, bool human) {
        int id = human ? 1 : _nextBot++;
        PlaceZone(at, id, human);
        Frames(2);
        return Zones()->GetPlayerByID(id);
    }
    // The zone alone, as the zone manager makes it: it starts (and brings its participant, who
    // starts a frame later) on the next frame.
    static Zone* PlaceZone(Vector2 at, int id, bool human) {
        Zone* z = Engine::Instantiate("Zone")->GetComponent<Zone>();
        z->Radius = 3.f;
        z->OwnerID = id;
        z->Offset = at;
        z->IsPlayer = human;
        return z;
    }
    // The human moves once his drop-in is over.
    Player* SpawnHuman(Vector2 at) {
        Player* p = SpawnAt(at, true);
        for (int i = 0; i < 120 && p && !p->IsStarted(); ++i) Frame();
        return p;
    }
    // The stick as a thumb would hold it; zero lets go.
    void Stick(Vector2 d) {
        InputState& s = Engine::Service<InputState>();
        s.GamepadConnected(true);
        s.GamepadAxisChanged(GamepadAxis::LeftX, d.x);
        s.GamepadAxisChanged(GamepadAxis::LeftY, d.y);
    }
    static float Heading(const Player* p) {
        Vector3 up = p->transform()->up();
        return std::atan2(up.y, up.x) * 57.29578f;
    }
    // Steps until the participant has left its zone and its line holds `points` points.
    bool GrowTrail(Player* p, int points, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (p->LineRenderer() && p->LineRenderer()->positionCount() >= points) return true;
            Frame();
        }
        return false;
    }

    GameManager* gm = nullptr;
    int _nextBot = 2;
};
