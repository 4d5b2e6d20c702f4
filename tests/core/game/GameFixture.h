/*
 * Sets up a tagged main camera and one object carrying the interface, zone and maps managers for
 * tests of match rules. The game manager is left to each test.
 */
#pragma once
#include "arena/MapsManager.h"
#include "match/GameManager.h"
#include "participants/ZoneManager.h"
#include "platform/render/Camera.h"
#include "screens/UIManager.h"
#include "tests/support/EngineFixture.h"

// The match managers on an otherwise empty board.
class GameFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto* cam = Engine::CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        auto* managers = Engine::CreateObject("Managers");
        ui = managers->AddComponent<UIManager>();
        zones = managers->AddComponent<ZoneManager>();
        maps = managers->AddComponent<MapsManager>();
    }
    // Separate from SetUp so that a test can create other objects first; gm stays null until this
    // is called.
    GameManager* MakeGameManager() {
        gm = Engine::CreateObject("GameManager")->AddComponent<GameManager>();
        return gm;
    }
    UIManager* ui = nullptr;
    ZoneManager* zones = nullptr;
    MapsManager* maps = nullptr;
    GameManager* gm = nullptr;
};
