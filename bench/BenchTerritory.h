#pragma once
// The territory benchmarks' world: managers and templates without a board, zones of round
// outlines with their points about 0.5 apart, and a capture's excursion.
#include <cmath>
#include <vector>

#include "core/types/Maths.h"
#include "match/GameManager.h"
#include "participants/Player.h"
#include "participants/ZoneManager.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Settings.h"
#include "scenes/zone/ZoneTemplate.h"
#include "territory/Zone.h"

namespace bench {

inline constexpr float kStep = 1.f / 60.f;

// A quiet world: managers, the zone template and an idle participant template.
inline void World(bool newCut) {
    Engine::Reset();
    Settings::UseMemory();
    Log::SetConsoleEnabled(false);
    RegisterZoneTemplate();
    Engine::RegisterTemplate("Player", [](Transform* parent) {
        SceneObject* o = Engine::CreateObject("Player", parent);
        o->AddComponent<Player>()->SetEnabled(false);
        return o;
    });
    Engine::CreateObject("Managers")->AddComponent<ZoneManager>();
    auto* gm = Engine::CreateObject("GameManager")->AddComponent<GameManager>();
    gm->NbPlayers = 1;
    gm->SetEnableNewCutAlgo(newCut);
}

// A circle of n points about 0.5 apart (the spacing captures keep).
inline std::vector<Vector2> Outline(int n) {
    float r = static_cast<float>(n) * 0.5f / (2.f * Maths::PI);
    std::vector<Vector2> pts;
    for (int k = 0; k < n; ++k) {
        double a = 2.0 * Maths::PI * k / n;
        pts.push_back({r * static_cast<float>(std::cos(a)), r * static_cast<float>(std::sin(a))});
    }
    return pts;
}

// An excursion of 60 samples that leaves at point 0 and comes back a tenth of the way round.
inline std::vector<Vector2> Trail(const std::vector<Vector2>& outline) {
    int n = static_cast<int>(outline.size());
    float r = outline[0].magnitude();
    int back = std::max(2, n / 10);
    std::vector<Vector2> t;
    for (int i = 0; i <= 60; ++i) {
        double a = 2.0 * Maths::PI * back / n * i / 60.0;
        float rr = r + (i == 0 ? -0.1f : 1.5f);
        t.push_back({rr * static_cast<float>(std::cos(a)), rr * static_cast<float>(std::sin(a))});
    }
    return t;
}

inline Zone* StartedZone(const std::vector<Vector2>& outline) {
    Zone* z = Engine::Instantiate("Zone")->GetComponent<Zone>();
    z->OwnerID = 2;
    z->Radius = 3.f;
    Engine::Step(kStep);
    z->GenerateZoneMesh(outline);
    Engine::Step(kStep);
    return z;
}

}  // namespace bench
