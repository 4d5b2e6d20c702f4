/*
 * Follows two users of the stored settings through the engine fixture: the music switch, which is
 * read again as frames pass, and the one-time upgrade of an old install.
 */
#include <gtest/gtest.h>

#include "core/Migration.h"
#include "core/MusicManager.h"
#include "core/StoredData.h"
#include "platform/audio/Audio.h"
#include "platform/storage/Settings.h"
#include "tests/support/EngineFixture.h"

namespace {

using StoredSwitchesTest = EngineFixture;

TEST_F(StoredSwitchesTest, MusicFollowsTheStoredSwitch) {
    auto* on = Engine::CreateObject("on");
    auto* off = Engine::CreateObject("off");
    auto* o = Engine::CreateObject("music");
    auto* m = o->AddComponent<MusicManager>();
    m->music_on = on;
    m->music_off = off;
    // No frame has passed yet, so the default was written while the component was being added; a
    // missing key would give -1 here.
    EXPECT_EQ(Settings::GetInt(StoredData::music, -1), 1) << "absent means on, and is written";
    Frames(2);
    EXPECT_EQ(Audio::MasterVolume(), 1.f);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    m->setMusic(0);
    Frame();
    EXPECT_EQ(Audio::MasterVolume(), 0.f);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    Settings::SetInt(StoredData::music, 5);  // neither: nothing changes
    Frame();
    EXPECT_TRUE(off->activeSelf());
    // Undoes the muting above, as the master volume is static state.
    Audio::SetMasterVolume(1.f);
}

TEST_F(StoredSwitchesTest, MigrationUpgradesOnlyOldInstalls) {
    Engine::CreateObject("m1")->AddComponent<Migration>();
    EXPECT_FALSE(Settings::HasKey(StoredData::Brassfen_AppLaunchCount));
    Settings::SetString(StoredData::first_launch, "yes");
    Engine::CreateObject("m2")->AddComponent<Migration>();
    // The old marker alone triggers the upgrade: it is exchanged for a count of 2.
    EXPECT_EQ(Settings::GetInt(StoredData::Brassfen_AppLaunchCount), 2);
    EXPECT_FALSE(Settings::HasKey(StoredData::first_launch));
}

}  // namespace
