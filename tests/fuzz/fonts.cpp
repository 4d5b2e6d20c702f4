// The game's own face (assets/fonts/game.ttf) as any bytes: the fonts either take it, and then
// measure and draw Latin and Chinese lines at several sizes, or pass it over for the system's
// face. Never a crash; widths are finite, carets never step back, and no line is drawn larger
// than a line can be (a damaged face once asked for a 13,000 x 37,000 pixel line).
#include <SDL.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/sdl/SdlFonts.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path root = [] {
        Log::SetConsoleEnabled(false);
        fs::path shm = "/dev/shm";
        std::error_code ec;
        fs::path r = (fs::is_directory(shm, ec) ? shm : fs::temp_directory_path()) /
                     ("turf-fuzz-fonts-" + std::to_string(getpid()));
        fs::create_directories(r / "fonts", ec);
        Resources::SetRoot(r.string());
        return r;
    }();
    const fs::path face = root / "fonts/game.ttf";
    std::ofstream(face, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    SdlFonts fonts;
    if (fonts.path() != face.string()) return 0;  // passed over: the system face is the game's
    for (int px : {9, 24, 61}) {
        for (const char* line : {"Turf 42%", "\xe5\x9c\xb0\xe7\x9b\x98 x3", ""}) {
            const float w = fonts.MeasureWidth(line, px);
            if (!std::isfinite(w) || w < 0.f) std::abort();
            std::vector<float> carets = fonts.CaretOffsets(line, px);
            for (size_t i = 1; i < carets.size(); ++i)
                if (!(carets[i] >= carets[i - 1])) std::abort();
            if (SDL_Surface* s = fonts.RenderLine(line, px)) {
                if (s->w > SdlFonts::kMaxLineWidth || s->h > SdlFonts::kMaxLineRatio * px + 16) std::abort();
                SDL_FreeSurface(s);
            }
        }
        if (!std::isfinite(fonts.LineHeight(px)) || !std::isfinite(fonts.Ascent(px))) std::abort();
    }
    return 0;
}
