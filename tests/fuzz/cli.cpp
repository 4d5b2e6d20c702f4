// The game's command line from arbitrary arguments (the bytes split at each zero): it either
// refuses with exit code 2 and one line, answers --help with 0, or gives options within their
// bounds; the feature list it names is read as the game reads it.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/turfline/CommandLine.h"
#include "modes/FeatureCatalog.h"
#include "platform/log/Log.h"
#include "platform/net/RoomProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetConsoleEnabled(false);
    std::vector<std::string> args{"turfline"};
    std::string current;
    for (size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += char(data[i]);
        }
    }
    if (!current.empty()) args.push_back(current);
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());

    LaunchOptions o;
    std::ostringstream out, err;
    const int code = ParseCommandLine(int(argv.size()), argv.data(), o, out, err);
    if (code != -1 && code != 0 && code != 2) std::abort();
    if (code == 2) {
        const std::string e = err.str();
        if (e.empty() || e.find('\n') != e.size() - 1) std::abort();  // exactly one line
        return 0;
    }
    if (code == 0) return 0;
    if (o.frames < 0 || o.frames > LaunchOptions::kMaxFrames) std::abort();
    if (o.width < LaunchOptions::kMinSide || o.width > LaunchOptions::kMaxSide) std::abort();
    if (o.height < LaunchOptions::kMinSide || o.height > LaunchOptions::kMaxSide) std::abort();
    if (!o.lang.empty() && o.lang != "zh" && o.lang != "en") std::abort();
    if (!o.server.empty() && !RoomProtocol::ParseAddress(o.server)) std::abort();
    std::vector<std::string> variants;
    std::string error;
    if (!FeatureCatalog::Parse(o.features, variants, error) && error.empty()) std::abort();
    return 0;
}
