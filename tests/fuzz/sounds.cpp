// Sound files from arbitrary bytes, decoded as the game decodes its effects (SDL's dummy
// driver): bytes that are not a whole WAVE file never reach the mixer, and whatever does either
// decodes or is refused with a warning, never a crash.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/sdl/SdlAudio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SdlAudio* audio = [] {
        Log::SetConsoleEnabled(false);
        auto* a = new SdlAudio;  // lives as long as the process, as the game's does
        if (!a->Open()) std::abort();
        return a;
    }();
    std::vector<uint8_t> bytes(data, data + size);
    std::string why;
    const bool whole = SdlAudio::IsWholeWave(bytes.data(), bytes.size(), why);
    if (whole != why.empty()) std::abort();
    if (audio->LoadEffect("fuzz", bytes) && !whole) std::abort();
    audio->PlayEffect("fuzz");
    return 0;
}
