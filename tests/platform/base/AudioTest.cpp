#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/Audio.h"

namespace {
struct RecordingBackend : AudioBackend {
    std::vector<std::string> calls;
    void PlayEffect(const std::string& name) override { calls.push_back("fx:" + name); }
    void PlayMusic(const std::string& name) override { calls.push_back("music:" + name); }
    void StopMusic() override { calls.push_back("stop"); }
    void SetVolume(float v) override { calls.push_back("vol:" + std::to_string(int(v * 100))); }
};

struct AudioTest : ::testing::Test {
    void SetUp() override {
        Audio::SetBackend(nullptr);
        Audio::StopMusic();
        Audio::SetMasterVolume(1.f);
    }
    void TearDown() override { SetUp(); }
};
}  // namespace

// A backend that arrives late (the device opens after the game asked for its loop) still gets
// the loop and the volume; leaving stops the music it was playing.
TEST_F(AudioTest, ALateBackendPicksUpTheLoopAndVolume) {
    Audio::SetMasterVolume(0.5f);
    Audio::PlayMusic("music_loop");
    Audio::PlayEffect("capture");  // nobody to hear it: dropped, not queued
    RecordingBackend b;
    Audio::SetBackend(&b);
    EXPECT_EQ(b.calls, (std::vector<std::string>{"vol:50", "music:music_loop"}));
    Audio::SetBackend(nullptr);
    EXPECT_EQ(b.calls.back(), "stop");
    EXPECT_EQ(Audio::CurrentMusic(), "music_loop");
}

TEST_F(AudioTest, MutedEffectsAreSkippedAndVolumeIsClamped) {
    RecordingBackend b;
    Audio::SetBackend(&b);
    b.calls.clear();
    Audio::SetMasterVolume(0.f);
    Audio::PlayEffect("kill");
    Audio::SetMasterVolume(7.f);
    Audio::PlayEffect("kill");
    Audio::SetMasterVolume(7.f);  // unchanged: no second call to the device
    EXPECT_EQ(b.calls, (std::vector<std::string>{"vol:0", "vol:100", "fx:kill"}));
    EXPECT_EQ(Audio::MasterVolume(), 1.f);
}

// A device that goes away without uninstalling itself (a test's backend leaving its scope, the
// platform torn down in another order) must not be called afterwards.
TEST_F(AudioTest, ABackendDestroyedWhileInstalledIsNotCalledAgain) {
    {
        RecordingBackend b;
        Audio::SetBackend(&b);
        Audio::PlayMusic("music_loop");
    }
    EXPECT_EQ(Audio::Backend(), nullptr);
    Audio::PlayEffect("capture");
    Audio::SetMasterVolume(0.3f);
    Audio::StopMusic();
}
