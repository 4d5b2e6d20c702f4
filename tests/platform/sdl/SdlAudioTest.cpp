#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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
