/*
 * Turns the command line into a filled LaunchOptions, or into an exit code and a message when the
 * game should not start. CLI11 sorts the arguments into fields. Values that need a range or a
 * format stay as text at first and are then checked one after another. The first bad value ends
 * the parse through RefuseOption, so at most one error line is written, and the options already
 * stored by then stay in the struct. The caller should use the struct only when the result is -1.
 */
#include "app/turfline/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <utility>

#include "platform/net/RoomProtocol.h"

namespace {

// The --scene check reads this list, but the option's help and its refusal text spell the same
// names out by hand, as does the refusal in main. A new scene has to be added to all of them.
const char* const kScenes[] = {"game", "health", "showcase", "icon"};

// A whole number of digits only, within [lo, hi].
bool ParseWhole(const std::string& text, uint64_t lo, uint64_t hi, uint64_t& out) {
    // The largest 64-bit value has 20 digits, so longer text is refused at once, even if it is
    // padded with zeros. Signs, spaces and decimal points fail the digit test below.
    if (text.empty() || text.size() > 20) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        uint64_t d = uint64_t(c - '0');
        // Tests before multiplying, because unsigned arithmetic would wrap silently. With v at
        // 1844674407370955161, a next digit of 5 gives exactly UINT64_MAX and passes, while a 6
        // lowers the limit to 1844674407370955160 and is refused.
        if (v > (UINT64_MAX - d) / 10) return false;
        v = v * 10 + d;
    }
    if (v < lo || v > hi) return false;
    // Written only on success, so a refused text leaves the caller's value as it was.
    out = v;
    return true;
}

std::string Lower(std::string s) {
    // The cast matters because tolower is undefined for negative values, which a byte above 127
    // becomes where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Arguments are echoed in the error line: control characters (a line break would forge a
// second line) become '?', and a huge argument is cut.
std::string Printable(const std::string& text) {
    constexpr size_t kShown = 300;
    std::string out;
    // Without the cast, bytes above 127 would count as below 32 where char is signed, and every
    // non-English letter would turn into a question mark.
    for (char c : text.substr(0, kShown)) out += (static_cast<unsigned char>(c) < 32 || c == 127) ? '?' : c;
    if (text.size() > kShown) out += "...";
    return out;
}

}  // namespace

// Both texts go through Printable, since the accepted text can also carry user input, such as the
// folder name in the --png refusal.
int RefuseOption(std::ostream& err, const std::string& option, const std::string& accepted) {
    err << "turfline: " << Printable(option) << " wants " << Printable(accepted) << " (see --help)\n";
    return 2;
}

int ParseCommandLine(int argc, const char* const* argv, LaunchOptions& o, std::ostream& out,
                     std::ostream& err) {
    // Kept as text so that ParseWhole sets the rules and the refusal has the same wording as the
    // others. Empty means the option was not given, and the default in LaunchOptions stands.
    std::string frames, seed, window;
    CLI::App app{"Turfline: capture the board, one loop at a time."};
    app.add_flag("--headless", o.headless, "Run without a window (demos, CI)");
    app.add_option("--frames", frames, "Number of frames to run, 1 to 100000000 (headless default: 600)");
    app.add_option("--seed", seed,
                   "Seed of the random source, 0 to 18446744073709551615, for repeatable runs");
    app.add_option("--png", o.png, "Write the last frame to this .png file");
    app.add_option("--chart", o.chart,
                   "Write a chart of every participant's share of the board over the run to this .png file");
    app.add_flag("--autopilot", o.autopilot, "Steer the human participant by a scripted pilot");
    app.add_option(
        "--data-dir", o.dataDir,
        "Folder for settings and pictures (default: the platform's; headless runs: a temporary one)");
    app.add_option("--window", window, "Window size WxH, each side 64 to 8192 (default: 540x960)");
    app.add_option("--features", o.features,
                   "Feature variants to play with: names or presets (none, full), comma-separated; "
                   "list shows them all (default: full)");
    app.add_flag("--test-mode", o.testMode,
                 "Allow the hidden test panel (F1, or five taps on the top-left corner)");
    app.add_option("--scene", o.scene,
                   "Scene to start in (game, health, showcase, icon; default: boot as the game does)");
    app.add_option(
        "--server", o.server,
        "Room server for multiplayer, HOST:PORT (default: one on this machine, started by the game)");
    std::string redirectHosts;
    app.add_option("--redirect-hosts", redirectHosts,
                   "Hosts a room server may send the game on to, comma-separated (default: only the "
                   "room server's own host)");
    app.add_option("--lang", o.lang, "Language for this run: zh or en (default: the one chosen in the game)");
    app.add_flag("--verbose", o.verbose, "Also print the debug lines");
    // CallForHelp derives from ParseError, so it must be caught first. Otherwise --help would be
    // reported as bad input with code 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e, out, err);
    } catch (const CLI::ParseError& e) {
        err << "turfline: " << Printable(e.what()) << " (see --help)\n";
        return 2;
    }
    uint64_t v = 0;
    if (!frames.empty()) {
        if (!ParseWhole(frames, 1, LaunchOptions::kMaxFrames, v))
            return RefuseOption(err, "--frames", "a number of frames from 1 to 100000000");
        // The cast cannot lose anything, as kMaxFrames is well within an int.
        o.frames = static_cast<int>(v);
    }
    if (!seed.empty()) {
        if (!ParseWhole(seed, 0, UINT64_MAX, v))
            return RefuseOption(err, "--seed", "a whole number from 0 to 18446744073709551615");
        o.seed = v;
        // Recorded separately because 0 is a valid seed, so the number alone cannot tell whether
        // one was given.
        o.seeded = true;
    }
    if (!window.empty()) {
        // Lowercasing keeps the length, so the position found also fits the original text: 540X960
        // splits at 3 into 540 and 960. A second x would end up in the height and fail as a
        // non-digit.
        size_t x = Lower(window).find('x');
        uint64_t w = 0, h = 0;
        if (x == std::string::npos ||
            !ParseWhole(window.substr(0, x), LaunchOptions::kMinSide, LaunchOptions::kMaxSide, w) ||
            !ParseWhole(window.substr(x + 1), LaunchOptions::kMinSide, LaunchOptions::kMaxSide, h))
            return RefuseOption(err, "--window",
                                "WIDTHxHEIGHT with each side from 64 to 8192, for example 540x960");
        o.width = static_cast<int>(w);
        o.height = static_cast<int>(h);
    }
    for (auto [option, file] :
         {std::pair<const char*, const std::string*>{"--png", &o.png}, {"--chart", &o.chart}}) {
        if (file->empty()) continue;
        // Lowercased so that a name ending in .PNG passes too.
        std::string ext = Lower(std::filesystem::path(*file).extension().string());
        if (ext != ".png")
            return RefuseOption(err, option, "a file name ending in .png (pictures are written as PNG only)");
        std::error_code ec;
        auto folder = std::filesystem::path(*file).parent_path();
        // A bare file name has an empty parent and means the current folder, so it skips this
        // test. The error_code form makes an unreadable path count as no folder instead of
        // throwing.
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
            return RefuseOption(err, option,
                                "a file in an existing folder; " + folder.string() + " is not one");
    }
    if (!o.lang.empty() && o.lang != "zh" && o.lang != "en") return RefuseOption(err, "--lang", "zh or en");
    if (!o.server.empty() && !RoomProtocol::ParseAddress(o.server))
        return RefuseOption(err, "--server", "HOST:PORT, for example 127.0.0.1:27315");
    // The <= gives a trailing comma one more round. For "a," the second round starts at 2, the end
    // of the text, finds an empty host and refuses the list. After a normal last host, at is one
    // past the end and the loop stops.
    for (size_t at = 0; !redirectHosts.empty() && at <= redirectHosts.size();) {
        size_t comma = std::min(redirectHosts.find(',', at), redirectHosts.size());
        std::string host = redirectHosts.substr(at, comma - at);
        // ParseAddress wants a port, so a placeholder port 1 is added just for the check and the
        // bare host is stored. Colons are ruled out first, since an entry here must not bring its
        // own port.
        if (host.empty() || host.find(':') != std::string::npos || !RoomProtocol::ParseAddress(host + ":1"))
            return RefuseOption(err, "--redirect-hosts",
                                "host names or addresses separated by commas, "
                                "for example rooms2.example.org,10.0.0.7");
        o.redirectHosts.push_back(host);
        at = comma + 1;
    }
    if (!o.scene.empty()) {
        bool known = false;
        for (const char* s : kScenes) known |= o.scene == s;
        if (!known) return RefuseOption(err, "--scene", "one of game, health, showcase, icon");
    }
    return -1;
}
