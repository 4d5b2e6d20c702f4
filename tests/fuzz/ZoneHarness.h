/*
 * Plays captures or cuts on two zones from fuzz bytes and aborts on a broken outline or area, so
 * the failure shows up as a crash. Run drives the fixture by hand, and Play reads the bytes in a
 * fixed order. Adding or moving a read therefore changes what saved inputs replay.
 */
#pragma once
#include <cmath>
#include <cstdlib>

#include "match/GameManager.h"
#include "participants/ZoneManager.h"
#include "platform/log/Log.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/territory/TerritoryFixture.h"

// A fresh board for each input, built by the territory tests' fixture: two zones (a round one
// or an outline from the input), an owner somewhere, then captures or cuts along input paths.
// Every outline must stay sound: at least three points, all finite.
class ZoneHarness : public TerritoryFixture {
public:
    enum class Mode { Capture, Cut };
    // Overridden only so that Run can create the fixture itself.
    void TestBody() override {}

    static int Run(const uint8_t* data, size_t size, Mode mode) {
        Log::SetConsoleEnabled(false);
        ZoneHarness h;
        h.SetUp();
        FuzzInput in(data, size);
        h.Play(in, mode);
        h.TearDown();
        return 0;
    }

private:
    static void Check(const std::vector<Vector2>& outline) {
        if (outline.size() < 3) std::abort();
        for (Vector2 p : outline)
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) std::abort();
    }
    Zone* ZoneFrom(FuzzInput& in, int owner) {
        Vector2 centre = in.Point();
        // Negated so that NaN, which fails both comparisons, also falls back to the origin.
        if (!(std::fabs(centre.x) < 200.f && std::fabs(centre.y) < 200.f)) centre = {};
        float radius = 1.f + static_cast<float>(in.Byte() % 8);
        Zone* z = MakeStartedZone(owner, centre, radius);
        if (in.Byte() % 4 == 0) {
            // The path goes in unfiltered and may be empty or hold NaN.
            z->GenerateZoneMesh(in.Path(64));
            Frame();
        }
        return z;
    }
    void Play(FuzzInput& in, Mode mode) {
        gm->SetEnableNewCutAlgo(in.Byte() % 2 == 0);
        Zone* a = ZoneFrom(in, 2);
        Zone* b = ZoneFrom(in, 3);
        for (int step = 0; step < 6 && !in.empty(); ++step) {
            Zone* z = in.Byte() % 2 ? a : b;
            Zone* other = z == a ? b : a;
            // Also guarantees that the modulo by O.size() below never divides by zero.
            Check(z->zonePoints);
            const auto& O = z->zonePoints;
            Vector2 exit = O[in.Byte() % O.size()];
            if (in.Byte() % 8) z->SetPlayerExitPosition({exit.x, exit.y, 0.f});
            Vector2 at = in.Point();
            if (Player* owner = z->Owner.get()) owner->transform()->SetPosition({at.x, at.y, 0.f});
            std::vector<Vector2> path = in.Path(120);
            // Independent coin flips make the path start at the exit point, end on an outline
            // vertex, both or neither.
            if (in.Byte() % 2 && !path.empty()) path.front() = exit;
            if (in.Byte() % 2) path.push_back(O[in.Byte() % O.size()]);
            if (mode == Mode::Capture) {
                z->DrawZone(path);
                Check(z->zonePoints);
            } else {
                // The path belongs to z but the outline at risk is the other zone's, so that one
                // is checked.
                other->CutZone(z, path);
                Check(other->zonePoints);
            }
            if (in.Byte() % 3 == 0) Frame();
        }
        Frames(2);
        for (Zone* z : {a, b})
            if (!std::isfinite(z->GetMeshArea())) std::abort();
    }
};
