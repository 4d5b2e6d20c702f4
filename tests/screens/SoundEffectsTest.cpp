#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/MatchEvent.h"
#include "core/MatchEvents.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Button.h"
#include "screens/RVPanel.h"
#include "screens/SoundEffects.h"
#include "tests/participants/MatchFixture.h"
#include "tests/screens/ScreensFixture.h"

namespace {

// Hears what the game asks the device to play.
class RecordingAudio : public AudioBackend {
public:
    void PlayEffect(const std::string& name) override { effects.push_back(name); }
    void PlayMusic(const std::string& name) override { music = name; }
    void StopMusic() override { music.clear(); }
    void SetVolume(float v) override { volume = v; }
    int Count(const std::string& name) const { return int(std::count(effects.begin(), effects.end(), name)); }

    std::vector<std::string> effects;
    std::string music;
    float volume = -1.f;
};

class SoundEffectsScreensTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        Audio::SetMasterVolume(1.f);
        Audio::SetBackend(&audio);
        Engine::CreateObject("Sounds")->AddComponent<SoundEffects>();
        Frame();
        ui->ShowGame();
    }
    void TearDown() override {
        ScreensFixture::TearDown();
        Audio::SetBackend(nullptr);
    }
    RecordingAudio audio;
};

class SoundEffectsMatchTest : public MatchFixture {
protected:
    void TearDown() override {
        MatchFixture::TearDown();
        Audio::SetBackend(nullptr);
    }
    RecordingAudio audio;
};

}  // namespace

// The offer sounds once as it opens; each later number of its count ticks (4 shows with the
// offer, then 3, 2, 1 and 0).
TEST_F(SoundEffectsScreensTest, TheOfferSoundsOnceAndTicksWithItsCount) {
    MatchEvents::Raise(MatchEvent::ReviveOffered{nullptr});
    Frame();
    EXPECT_EQ(audio.Count("revive_offer"), 1);
    EXPECT_EQ(audio.Count("countdown_tick"), 0);
    Seconds(6.f);
    EXPECT_EQ(audio.Count("countdown_tick"), 4);
    EXPECT_EQ(audio.Count("revive_offer"), 1);
}

// Every press that runs a button clicks once; a press the button refuses makes no sound.
TEST_F(SoundEffectsScreensTest, OneClickPerPress) {
    Button* accept = R().AcceptRVButton.get();
    ASSERT_NE(accept, nullptr);
    ui->ShowRVPanel();
    accept->Press();  // still growing: not interactable
    EXPECT_EQ(audio.Count("button"), 0);
    Seconds(0.5f);
    Tap(accept);
    EXPECT_EQ(audio.Count("button"), 1);
    // A plain button: two presses, two clicks; switched off, none.
    auto* plain = Engine::CreateObject("Plain")->AddComponent<Button>();
    Frame();
    plain->Press();
    plain->Press();
    EXPECT_EQ(audio.Count("button"), 3);
    plain->interactable = false;
    plain->Press();
    EXPECT_EQ(audio.Count("button"), 3);
}

// Silenced by the music setting, nothing reaches the device.
TEST_F(SoundEffectsScreensTest, MutedPlaysNothing) {
    Audio::SetMasterVolume(0.f);
    MatchEvents::Raise(MatchEvent::ReviveOffered{nullptr});
    Seconds(2.f);
    EXPECT_TRUE(audio.effects.empty());
    EXPECT_EQ(audio.volume, 0.f);
}

// Over a minute of play the effects follow the human's own events one for one, as the match
// report counts them: his captures, the rivals he cut, his deaths; a level gained sounds too.
TEST_F(SoundEffectsMatchTest, OverAMinuteOfPlayTheEffectsMatchTheReport) {
    Audio::SetBackend(&audio);
    int levels = 0;
    // Seed 9's first minute already has captures, kills both ways, deaths and levels (the pilot
    // ignores the bots, so it gets cut); on any board the play goes on (up to five minutes) until
    // each has happened.
    StartMatch(9, true, 30, [](GameManager* gm) {
        gm->SetEnableLevelKill(true);
        gm->SetEnableLevelZone(true);
    });
    pilot->careful = false;
    auto sub = MatchEvents::Subscribe<MatchEvent::LevelUp>([&](const MatchEvent::LevelUp& e) {
        if (e.who && e.who->OwnerID == 1) ++levels;
    });
    const MatchReport::HumanTotals& h = report->Human();
    for (int f = 0; f < 5 * 60 * 60; ++f) {
        if (f >= 60 * 60 && h.captures > 3 && h.kills > 0 && h.deaths > 0 && levels > 0) break;
        Frame();
        KeepHumanPlaying();
    }
    ASSERT_GT(h.captures, 3);
    ASSERT_GT(h.kills, 0);
    ASSERT_GT(h.deaths, 0);
    ASSERT_GT(levels, 0);
    EXPECT_EQ(audio.Count("capture"), h.captures);
    EXPECT_EQ(audio.Count("kill"), h.kills);
    EXPECT_EQ(audio.Count("death"), h.deaths);
    EXPECT_EQ(audio.Count("level_up"), levels);
    EXPECT_GE(audio.Count("revive_offer"), 1);
    EXPECT_EQ(audio.music, "music_loop");
}
