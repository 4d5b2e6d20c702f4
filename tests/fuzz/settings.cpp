// The settings store opening an arbitrary file: it either opens it or starts afresh, and never
// crashes; reads give values or defaults, and a write then reads back.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log/Log.h"
#include "platform/storage/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetConsoleEnabled(false);
    namespace fs = std::filesystem;
    static const fs::path dir =
        fs::temp_directory_path() / ("turf-fuzz-settings-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "settings.db";
    for (const char* extra : {"", "-wal", "-shm", "-journal"}) fs::remove(file.string() + extra);
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Settings::Open(file.string());
    for (const char* key : {"lang", "PLAYER_PREFS_PLAYER_NAME", "BEST", "", "k"}) {
        (void)Settings::HasKey(key);
        (void)Settings::GetInt(key, 7);
        (void)Settings::GetFloat(key, 0.5f);
        (void)Settings::GetString(key, "d");
    }
    Settings::SetInt("fuzz", 42);
    if (Settings::GetInt("fuzz", 0) != 42) std::abort();
    Settings::DeleteKey("fuzz");
    Settings::Close();
    return 0;
}
