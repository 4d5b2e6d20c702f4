#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct PlatformOptions {
    bool headless = false;
    int width = 540;
    int height = 960;
    std::string title = "Turfline";
};

// The game's window and devices. After Init, each Engine::Step's render step draws and presents
// through the chosen backend: a window with SDL's accelerated renderer, or (headless) a CPU
// surface whose frames can be saved as PNG. Also installs the font face (text metrics for the
// UI) and the PNG codec.
class Platform {
public:
    static bool Init(const PlatformOptions& options);
    // Feeds the window's events into the input state; false when the window was closed or quit
    // was requested.
    static bool PumpEvents();
    // Counts the events the player caused (pointer, touch, keys, gamepad, the window): a loop
    // can tell whether anyone is using the game.
    static uint64_t PlayerEvents();
    // The last presented frame as a PNG file.
    static bool SavePng(const std::string& path);
    static void Shutdown();
    // Whether a real display is there to open a window on.
    static bool HasDisplay();
    // Opens a web address in the user's browser; only http and https addresses of at most
    // kMaxUrlLength characters are opened. False (logged) when it was not opened.
    static bool OpenUrl(const std::string& url);
    static constexpr size_t kMaxUrlLength = 8192;
    // Why an address would be refused, or empty when it would be opened.
    static std::string CheckUrl(const std::string& url);

    static bool initialised();
    static bool headless();
};
