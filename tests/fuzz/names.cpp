// Name lists (and stored player names) read from arbitrary bytes: every name the game hands out
// is clean, at most twelve code points, and text the room protocol's strict check accepts (the
// player's name is sent to the room server).
#include <cstdlib>
#include <string>

#include "participants/NameManager.h"
#include "platform/log/Log.h"
#include "platform/net/RoomProtocol.h"
#include "platform/ui/Utf8.h"

namespace {
void CheckName(const std::string& name) {
    if (name.empty() || Utf8::Length(name) > NameManager::NAME_LENGTH_LIMIT) std::abort();
    if (Utf8::Sanitize(name) != name) std::abort();
    if (!name.empty() && !RoomProtocol::IsValidText(name)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetConsoleEnabled(false);
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> names = NameManager::NamesOf(text);
    if (names.empty()) std::abort();
    for (const std::string& n : names) {
        if (n.find(',') != std::string::npos) std::abort();
        CheckName(n);
    }
    std::string stored = NameManager::Bounded(text);
    if (!stored.empty()) CheckName(stored);

    if (NameManager::Bounded(stored) != stored) std::abort();
    return 0;
}
