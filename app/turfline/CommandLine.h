#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

// What the game's command line asks for. Every value is checked here, before anything starts.
struct LaunchOptions {
    bool headless = false;
    int frames = 0;  // 0: until the window closes (headless: 10 s of game time)
    uint64_t seed = 0;
    bool seeded = false;
    std::string png;
    std::string chart;
    bool autopilot = false;
    bool testMode = false;
    bool verbose = false;
    std::string dataDir;
    int width = 540, height = 960;
    std::string features = "full";
    std::string scene;                       // empty: boot through the health notice into the game
    std::string lang;                        // empty: the stored choice (or, the first time, the system's)
    std::string server;                      // empty: a room server on this machine, started by the game
    std::vector<std::string> redirectHosts;  // besides the room server's own host

    static constexpr int kMaxFrames = 100'000'000;  // about 19 days at 60 Hz
    static constexpr int kMinSide = 64, kMaxSide = 8192;
};

// -1 to go on, or the exit code: 0 after --help (written to `out`), 2 for bad input, with one
// line on `err` saying what the option accepts.
int ParseCommandLine(int argc, const char* const* argv, LaunchOptions& o, std::ostream& out,
                     std::ostream& err);

// The line for an option given a value it does not accept; gives the exit code, 2.
int RefuseOption(std::ostream& err, const std::string& option, const std::string& accepted);
