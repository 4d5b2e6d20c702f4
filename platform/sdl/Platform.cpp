/*
 * Starts and stops SDL and hands the game its devices: fonts, a render backend, audio and events.
 * Everything lives in one State, reached through S(). Init fills it and registers plain pointers
 * with the engine's services; Shutdown withdraws those pointers before it destroys what they point
 * to. PumpEvents runs between the two, once the devices are up. The URL and display checks do not
 * depend on Init.
 */
#include "platform/sdl/Platform.h"

#include <SDL.h>
#include <SDL_ttf.h>

#if defined(__linux__) && !defined(__ANDROID__)
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/input/InputState.h"
#include "platform/log/Log.h"
#include "platform/render/FontProvider.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderService.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/sdl/QuietStderr.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlEventPump.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlImageCodec.h"
#include "platform/sdl/SoftwareBackend.h"
#include "platform/sdl/WindowBackend.h"
#include "platform/storage/DataFolder.h"

namespace {

// Init creates either the software or the window backend, so the other pointer stays null and the
// code tests for that.
struct State {
    bool initialised = false;
    bool headless = true;
    Uint32 sdlFlags = 0;
    std::unique_ptr<SdlFonts> fonts;
    std::unique_ptr<SoftwareBackend> software;
    std::unique_ptr<WindowBackend> window;
    SdlAudio audio;
    SdlEventPump events;
};

State& S() {
    // Built on first use, so the queries can be called before Init; headless() then answers true.
    static State s;
    return s;
}

// A null name, as getenv gives for an unset variable, counts as not virtual.
bool IsVirtualDriver(const char* name) {
    return name && (std::strcmp(name, "dummy") == 0 || std::strcmp(name, "offscreen") == 0 ||
                    std::strcmp(name, "evdev") == 0);
}

}  // namespace

bool Platform::Init(const PlatformOptions& options) {
    State& s = S();
    // A second Init replaces the first: the old devices go before new ones are made.
    if (s.initialised) Shutdown();
    // Width and height fall back separately: 0 x 800 becomes 540 x 800.
    int w = options.width > 0 ? options.width : 540, h = options.height > 0 ? options.height : 960;
    if (w != options.width || h != options.height)
        Log::Warning("Platform: a bad frame size was replaced by 540 x 960");

    s.headless = options.headless;
    // Headless runs leave the video subsystem alone, so they need no display. The flags are kept
    // because Shutdown must quit the same subsystems that were started here.
    s.sdlFlags =
        options.headless ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    if (SDL_Init(s.sdlFlags) != 0) {
        Log::Error(std::string("SDL did not start: ") + SDL_GetError());
        return false;
    }
    SdlImageCodec::Install();
    s.fonts = std::make_unique<SdlFonts>();
    FontProvider::SetActive(s.fonts->ok() ? s.fonts.get() : nullptr);

    if (options.headless) {
        s.software = std::make_unique<SoftwareBackend>(w, h, s.fonts.get());
        RenderBackend::SetActive(s.software.get());
        Screen::SetSize(w, h);
    } else {
        s.window = std::make_unique<WindowBackend>(s.fonts.get());
        if (!s.window->Open(options.title, w, h)) {
            // Undone here by hand, because initialised is still false and Shutdown would return at
            // once.
            s.window.reset();
            FontProvider::SetActive(nullptr);
            s.fonts.reset();
            SDL_QuitSubSystem(s.sdlFlags);
            return false;
        }
        RenderBackend::SetActive(s.window.get());
        // The size comes from the opened window, which may differ from the one asked for.
        Screen::SetSize(s.window->Width(), s.window->Height());
    }
    // Headless runs and tests never need a sound card: SDL's dummy driver mixes into nothing.
    if (options.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Missing audio does not fail Init; the backend is simply not registered.
    if (s.audio.Open()) Audio::SetBackend(&s.audio);
    s.events.Start();
    s.initialised = true;
    return true;
}

bool Platform::PumpEvents() {
    State& s = S();
    // Without devices there are no events to read, and only the engine's quit request counts.
    if (!s.initialised) return !Engine::QuitRequested();
    Engine::Service<RenderService>();  // frames get drawn even before any camera exists (UI only)
    // In a headless run the window pointer passed here is null.
    bool open = s.events.Pump(Engine::Service<InputState>(), s.window.get());
    return open && !Engine::QuitRequested();
}

uint64_t Platform::PlayerEvents() {
    return S().events.playerEvents();
}

bool Platform::SavePng(const std::string& path) {
    State& s = S();
    std::vector<Color32> px;
    int w = 0, h = 0;
    bool ok = false;
    if (s.software && s.software->hasFrame()) {
        s.software->ReadFrame(px, w, h);
        // The software backend reports no result here, so an empty pixel list is taken as failure.
        ok = !px.empty();
    } else if (s.window) {
        ok = s.window->ReadFrame(px, w, h);
    }
    if (!ok) {
        Log::Error("Platform.SavePng: no frame has been presented yet");
        return false;
    }
    std::vector<uint8_t> png;
    if (!ImageCodec::EncodePNG(w, h, px.data(), png)) return false;
    // Through a temporary file: a full disk leaves the older picture, not half a new one.
    return DataFolder::WriteFile(path, png);
}

void Platform::Shutdown() {
    State& s = S();
    if (!s.initialised) return;
    s.events.Stop();
    // The engine's pointer is withdrawn before the device behind it closes.
    Audio::SetBackend(nullptr);
    s.audio.Close();
    RenderBackend::SetActive(nullptr);
    FontProvider::SetActive(nullptr);
    // Both backends were given the raw fonts pointer, so they go before the fonts do.
    s.software.reset();
    s.window.reset();
    s.fonts.reset();
    // SDL_ttf needs its fonts closed before it quits, hence after fonts.reset().
    if (TTF_WasInit()) TTF_Quit();
    SDL_QuitSubSystem(s.sdlFlags);
    s.initialised = false;
}

// Asks in order of cost: the driver named in the environment, then a video subsystem that is
// already running, and last a trial start.
bool Platform::HasDisplay() {
    if (IsVirtualDriver(std::getenv("SDL_VIDEODRIVER"))) return false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) return !IsVirtualDriver(SDL_GetCurrentVideoDriver());
    QuietStderr quiet;  // each display system SDL tries and misses complains there
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    bool real = !IsVirtualDriver(SDL_GetCurrentVideoDriver());
    // The trial start is taken back, leaving video uninitialised as it was found.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

bool Platform::initialised() {
    return S().initialised;
}
bool Platform::headless() {
    return S().headless;
}

std::string Platform::CheckUrl(const std::string& url) {
    if (url.size() > kMaxUrlLength)
        return "the address is " + std::to_string(url.size()) + " characters long, more than " +
               std::to_string(kMaxUrlLength);
    // Schemes are case-insensitive: "HTTPS://" is a web address too.
    auto hasScheme = [&](std::string_view scheme) {
        if (url.size() <= scheme.size()) return false;
        // Only the address is lowered, so the schemes passed in must be lower case. The cast keeps
        // bytes above 127 from reaching tolower as negative numbers.
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    if (!hasScheme("https://") && !hasScheme("http://")) return "only web addresses are opened";
    // Read as unsigned, so UTF-8 bytes from 0x80 up are not mistaken for control characters.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7F) return "the address holds control characters";
    return {};
}

bool Platform::OpenUrl(const std::string& url) {
    if (std::string why = CheckUrl(url); !why.empty()) {
        Log::Warning("OpenUrl: " + why + ", not opened: " + url.substr(0, 200));
        return false;
    }
#if defined(__linux__) && !defined(__ANDROID__)
    // SDL's opener reports success as soon as it has forked, even when the browser launcher is
    // missing; spawning it ourselves tells the real outcome.
    pid_t pid = 0;
    // The address is one argument of its own and passes through no shell, so characters such as &
    // and ? need no quoting.
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    // posix_spawnp returns the error number itself, which is why err and not errno goes to
    // strerror.
    if (int err = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); err != 0) {
        Log::Warning(std::string("OpenUrl: could not start xdg-open: ") + std::strerror(err));
        return false;
    }
    // The launcher may stay until the browser is up; reap it off the main thread.
    std::thread([pid] {
        int status = 0;
        // A launcher killed by a signal is reported just like one with a non-zero exit code.
        if (waitpid(pid, &status, 0) == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            Log::Warning("OpenUrl: xdg-open could not open the address");
    }).detach();
    // True means the launcher started; a later failure only reaches the log.
    return true;
#else
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning(std::string("OpenUrl: ") + SDL_GetError());
        return false;
    }
    return true;
#endif
}
