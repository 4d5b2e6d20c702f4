#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/sdl/SdlAudio.h"

namespace {

// Runs `body` with stderr going to a file, and gives back what was written there.
template <class F>
std::string Stderr(F body) {
    std::fflush(stderr);
    char path[] = "/tmp/turf-stderr-XXXXXX";
    int fd = mkstemp(path);
    int saved = dup(STDERR_FILENO);
    dup2(fd, STDERR_FILENO);
    body();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string out;
    lseek(fd, 0, SEEK_SET);
    char buf[512];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
    close(fd);
    std::remove(path);
    return out;
}

class SdlAudioTest : public ::testing::Test {
protected:
    void TearDown() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

}  // namespace

// Whatever driver is asked for, the device opens: the real one, or SDL's dummy driver when the
// machine has no sound (or no such driver), and the sound libraries write nothing on the console.
TEST_F(SdlAudioTest, OpensOnAnyMachineAndKeepsTheConsoleQuiet) {
    struct Case {
        const char* driver;
        bool mustBeSilent;
    } cases[] = {{"no-such-driver", true}, {"alsa", false}, {"dummy", true}};
    for (const Case& c : cases) {
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        SdlAudio audio;
        bool opened = false;
        std::string printed = Stderr([&] { opened = audio.Open(); });
        EXPECT_TRUE(opened) << c.driver;
        if (c.mustBeSilent) {
            EXPECT_TRUE(audio.isSilent()) << c.driver;
        }
        // Nothing from the libraries; at most the game's own line saying it plays silent.
        if (!printed.empty()) {
            EXPECT_NE(printed.find("Audio: no sound device"), std::string::npos)
                << c.driver << ": " << printed;
            EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << c.driver << ": " << printed;
        }
        audio.PlayEffect("capture");  // silent or not, playing is fine
        audio.Close();
        EXPECT_FALSE(audio.isOpen());
    }
}

namespace {

std::vector<uint8_t> Le32(uint32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// A sound file damaged on disk is refused before the mixer reads it, with a reason, and the
// effect then plays as silence.
TEST_F(SdlAudioTest, DamagedSoundFilesAreRefusedWithTheirFault) {
    // A whole file: 16-bit mono, two samples.
    std::vector<uint8_t> fmt = {1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xac, 0, 0, 2, 0, 16, 0};
    auto wave = [&](const std::vector<uint8_t>& dataLength, size_t samples) {
        std::vector<uint8_t> w = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
        for (uint8_t b : Le32(16)) w.push_back(b);
        w.insert(w.end(), fmt.begin(), fmt.end());
        w.insert(w.end(), {'d', 'a', 't', 'a'});
        w.insert(w.end(), dataLength.begin(), dataLength.end());
        w.resize(w.size() + samples, 0);
        return w;
    };
    const std::vector<uint8_t> whole = wave(Le32(4), 4);
    std::string why;
    ASSERT_TRUE(SdlAudio::IsWholeWave(whole.data(), whole.size(), why)) << why;
    struct Case {
        std::vector<uint8_t> bytes;
        const char* says;
    } cases[] = {
        {std::vector<uint8_t>(whole.begin(), whole.begin() + 30), "runs past the end"},
        {wave(Le32(0x7fffffff), 4), "runs past the end"},
        {std::vector<uint8_t>(whole.begin(), whole.begin() + 36), "no data chunk"},
        {{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "no RIFF WAVE header"},
        {{}, "no RIFF WAVE header"},
    };
    SdlAudio audio;
    ASSERT_TRUE(audio.Open());
    EXPECT_TRUE(audio.LoadEffect("whole", whole));
    for (const Case& c : cases) {
        why.clear();
        EXPECT_FALSE(SdlAudio::IsWholeWave(c.bytes.data(), c.bytes.size(), why));
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
        LogCapture log;
        EXPECT_FALSE(audio.LoadEffect("damaged", c.bytes));
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        audio.PlayEffect("damaged");  // silence, no second warning
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    }
    audio.Close();
}

}  // namespace
