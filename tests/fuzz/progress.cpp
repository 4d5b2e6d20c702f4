// Stored progress as anyone editing the settings store could leave it: coins, bests, counters,
// dates, colours, flags, the current skin and the pictures list under their keys with values of
// any kind and size. Every reader gives a usable value or its default: counts of 0 or more,
// shares from 0 to 100, counters that add without overflowing, dates and colours or nothing,
// and only safe picture names.
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/StoredData.h"
#include "core/types/Maths.h"
#include "platform/log/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Settings.h"
#include "progression/ConsecutiveDays.h"
#include "progression/KillXPlayer.h"
#include "progression/MapXpc.h"
#include "progression/PacificMapXpc.h"
#include "progression/TimeOutsideZone.h"
#include "progression/UtcDate.h"
#include "screens/ScreenshotAlbum.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

// A byte modulo the array's size picks the key, so a new entry is picked up without other changes,
// but it shifts what saved inputs mean: with these 20 keys, byte 20 wraps round to the first.
const std::string kKeys[] = {
    StoredData::COINS,
    StoredData::PLAYER_PREFS_BEST_SCORE,
    StoredData::BestForLevel(0),
    StoredData::BestForLevel(3),
    StoredData::LevelGameCount(1),
    StoredData::ColorForLevel(0),
    StoredData::ColorShadowForLevel(0),
    StoredData::PLAYER_PREFS_LAST_UNLOCKED_LEVEL,
    StoredData::PLAYER_PREFS_VIBRATION,
    StoredData::LastConnection,
    StoredData::screenshotPaths,
    StoredData::CURRENT_SKIN,
    StoredData::music,
    AchievementKeyName(AchievementKeys::Kill),
    AchievementKeyName(AchievementKeys::GameScore),
    AchievementKeyName(AchievementKeys::PacificScore),
    AchievementKeyName(AchievementKeys::ConsecutiveDays),
    AchievementKeyName(AchievementKeys::SecondsOutsideZone),
    "KillXPlayer10_v",
    "MapXpc50_v",
};

std::string Text(FuzzInput& in) {
    size_t n = in.Byte();
    // Lengths run from 0 to 254, or from 4096 to 20416 (4096 + 255 * 64) when the length byte is
    // 255. The loop below stops when the input runs out, so the text can be shorter than the
    // length drawn.
    if (n == 255) n = 4096 + in.Byte() * 64;  // now and then a long one
    std::string s;
    for (size_t i = 0; i < n && !in.empty(); ++i) s += char(in.Byte());
    return s;
}

int Int(FuzzInput& in) {
    // The first byte drawn ends up highest. Shifting is done unsigned and the bits are then
    // copied, so any int can come out, negative ones included: four bytes of 255 give -1.
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits = (bits << 8) | in.Byte();
    int v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

template <class A>
void Read(A& a, int objective) {
    // The objective is set before any reader is called, so each one works with the value under
    // test. Only NaN is refused for the percentage, which is what a 0 / 0 would give with an
    // objective of 0.
    a.objective = objective;
    const float p = a.GetPercent();
    if (std::isnan(p)) std::abort();
    (void)a.GetCurrentState();
    (void)a.IsValid();
    if (a.GetStringCurrentState().empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs once per process. The process id in the name keeps fuzzers running side by side out of
    // each other's folder.
    static const std::string folder = [] {
        Log::SetConsoleEnabled(false);
        namespace fs = std::filesystem;
        fs::path dir = fs::temp_directory_path() / ("turf-fuzz-progress-" + std::to_string(getpid()));
        fs::create_directories(dir / "screenshots");
        return dir.string();
    }();
    DataFolder::SetPath(folder);
    Settings::UseMemory();
    FuzzInput in(data, size);
    // Each turn draws a key, a kind and a value. A key can be written again with another kind, so
    // readers may meet a type they do not expect. For example, key 0, kind 0 and four bytes of 255
    // store -1 as the coins, which GetCount must still turn into 0 or more.
    while (!in.empty()) {
        const std::string& key = kKeys[in.Byte() % std::size(kKeys)];
        switch (in.Byte() % 3) {
            case 0:
                Settings::SetInt(key, Int(in));
                break;
            case 1: {
                int bits = Int(in);
                float f;
                // Copying the bits reaches NaN and the infinities too, which converting an int to
                // a float would never give.
                std::memcpy(&f, &bits, sizeof f);
                Settings::SetFloat(key, f);
                break;
            }
            default:
                Settings::SetString(key, Text(in));
        }
    }

    const int coins = StoredData::GetCount(StoredData::COINS);
    if (coins < 0) std::abort();
    // With coins at the largest int a plain + 1 would overflow; the sum must stay at or above what
    // was there.
    if (Maths::AddSaturated(coins, 1) < coins) std::abort();
    for (const std::string& key : {StoredData::PLAYER_PREFS_BEST_SCORE, StoredData::BestForLevel(0)}) {
        const float best = StoredData::GetShare(key);
        // Written as a negated range because comparisons with NaN are false, so NaN aborts here as
        // well.
        if (!(best >= 0.f && best <= 100.f)) std::abort();
    }
    (void)StoredData::GetColor(StoredData::ColorForLevel(0));
    (void)StoredData::GetFlag(StoredData::PLAYER_PREFS_VIBRATION, true);
    const std::string visit = Settings::GetString(StoredData::LastConnection);
    if (auto t = UtcDate::Parse(visit)) {
        // What reads back writes out in the form it reads again, to the second.
        if (UtcDate::Parse(UtcDate::Format(*t)) != t) std::abort();
        (void)(*t + std::chrono::hours(24) < UtcDate::Now());
    }
    (void)StoredData::ParseDate(visit);

    // Load must already have left out entries that Resolve turns into an empty path.
    for (const std::string& entry : ScreenshotAlbum::Load().ScreenshotPaths)
        if (ScreenshotAlbum::Resolve(entry).empty()) std::abort();

    KillXPlayer kills;
    MapXpc best;
    PacificMapXpc pacific;
    ConsecutiveDays days;
    TimeOutsideZone outside;
    // The same five objects are read again for each objective, from the values stored above.
    for (int objective : {0, 1, 50, 100}) {
        Read(kills, objective);
        Read(best, objective);
        Read(pacific, objective);
        Read(days, objective);
        Read(outside, objective);
    }
    Settings::UseMemory();
    return 0;
}
