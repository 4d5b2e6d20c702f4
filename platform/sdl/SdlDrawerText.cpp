// Text for SdlDrawer: lines rendered once by SDL_ttf and kept as their coverage; on a surface
// they are tinted straight into it, elsewhere they become SDL textures.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/RasterSpan.h"
#include "platform/render/Rasterizer.h"
#include "platform/sdl/SdlDrawer.h"
#include "platform/sdl/SdlFonts.h"

namespace {

// Where SDL's software renderer puts a copy: corner and size cut to whole pixels.
bool Placement(const TextRun& run, int width, int height, int& x, int& y, int& w, int& h) {
    float fw = float(width) * run.scale, fh = float(height) * run.scale;
    constexpr float kFar = 1e6f;
    // This has to come before the casts below: converting a NaN or a float too large for int is
    // undefined.
    if (!std::isfinite(run.position.x) || !std::isfinite(run.position.y) || !std::isfinite(fw) ||
        !std::isfinite(fh) || std::fabs(run.position.x) > kFar || std::fabs(run.position.y) > kFar ||
        fw > kFar || fh > kFar)
        return false;
    // The casts cut toward zero: x 10.7 becomes 10 and -0.4 becomes 0. A 13 pixel line at scale
    // 0.5 is 6 wide, and one scaled below a whole pixel is refused.
    x = int(run.position.x);
    y = int(run.position.y);
    w = int(fw);
    h = int(fh);
    return w > 0 && h > 0;
}

// Position is left out because it is what copies of a line differ in. Colour counts with its
// alpha, since a merged group is drawn with the first copy's colour.
bool SameLine(const TextRun& a, const TextRun& b) {
    return a.text == b.text && a.pixelSize == b.pixelSize && a.color == b.color && a.scale == b.scale &&
           a.rotation == b.rotation;
}

}  // namespace

// The pointer leads into _texts. Adding lines doesn't move it, as unordered_map keeps its elements
// in place, but EndFrame may erase the entry, so don't hold it across frames.
SdlDrawer::CachedText* SdlDrawer::TextTexture(const std::string& text, int pixelSize) {
    std::string key = std::to_string(pixelSize);
    // The separator keeps size and text apart: size 1 with "2a" and size 12 with "a" would
    // otherwise share a key.
    key += '\x1f';
    key += text;
    auto it = _texts.find(key);
    if (it != _texts.end()) {
        it->second.lastUsed = _frame;
        // Width 0 marks a line that gave no pixels. It stays cached, so a failing line isn't
        // rendered anew on each draw.
        return it->second.width > 0 ? &it->second : nullptr;
    }
    CachedText entry;
    entry.lastUsed = _frame;
    SDL_Surface* s = _fonts ? _fonts->RenderLine(text, pixelSize) : nullptr;
    // Blended text is white with the glyphs' coverage in alpha: the alpha is all we keep. SDL_ttf
    // hands ARGB8888 already; a copy only for any other form.
    SDL_Surface* argb = s;
    if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        // `s` is gone from here on and only `argb` is used. If the conversion failed that is null,
        // and the entry keeps width 0.
        SDL_FreeSurface(s);
    }
    if (argb && SDL_LockSurface(argb) == 0) {
        entry.width = argb->w;
        entry.height = argb->h;
        entry.coverage.resize(size_t(argb->w) * size_t(argb->h));
        // Surface rows may be padded, so they are stepped by pitch, while coverage is packed at
        // exactly one byte a pixel. A pixel 0x80FFFFFF is kept as 128.
        for (int y = 0; y < argb->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                size_t(y) * size_t(argb->pitch));
            for (int x = 0; x < argb->w; ++x)
                entry.coverage[size_t(y) * size_t(argb->w) + size_t(x)] = uint8_t(row[x] >> 24);
        }
        SDL_UnlockSurface(argb);
    }
    if (argb) SDL_FreeSurface(argb);
    auto [pos, ok] = _texts.emplace(std::move(key), std::move(entry));
    return pos->second.width > 0 ? &pos->second : nullptr;
}

// Turns the coverage back into a white texture, 128 becoming 0x80FFFFFF, so that SDL's colour
// modulation yields exactly the run's colour. The texture is kept in the entry and destroyed with
// it; after a failure the next call tries again.
SDL_Texture* SdlDrawer::TextTextureForSdl(CachedText& text) {
    if (text.texture) return text.texture;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, text.width, text.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < text.height; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch));
        for (int x = 0; x < text.width; ++x)
            row[x] = uint32_t(text.coverage[size_t(y) * size_t(text.width) + size_t(x)]) << 24 | 0x00FFFFFFu;
    }
    text.texture = SDL_CreateTextureFromSurface(_renderer, s);
    SDL_FreeSurface(s);
    if (text.texture) {
        SDL_SetTextureBlendMode(text.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(text.texture, SDL_ScaleModeLinear);
    }
    return text.texture;
}

void SdlDrawer::DrawText(const DrawList& list, const DrawCommand& c) {
    const TextRun& run = list.texts()[c.textIndex];
    CachedText* t = TextTexture(run.text, run.pixelSize);
    if (!t || run.color.a == 0) return;
    SDL_Texture* texture = TextTextureForSdl(*t);
    if (!texture) return;
    // One texture serves every colour of the same text and size, so both modulations must be set
    // before each copy.
    SDL_SetTextureColorMod(texture, run.color.r, run.color.g, run.color.b);
    SDL_SetTextureAlphaMod(texture, run.color.a);
    SDL_FRect dst{run.position.x, run.position.y, float(t->width) * run.scale, float(t->height) * run.scale};
    if (run.rotation != 0.f) {
        SDL_FPoint pivot{0.f, 0.f};
        // SDL turns clockwise for positive degrees, so the minus makes a positive rotation
        // counterclockwise. The pivot is the line's top left corner, not SDL's default centre.
        SDL_RenderCopyExF(_renderer, texture, nullptr, &dst, -double(run.rotation), &pivot, SDL_FLIP_NONE);
    } else {
        SDL_RenderCopyF(_renderer, texture, nullptr, &dst);
    }
    _sdlPending = true;
}

// A stretched result lies in the shared _stretched buffer and lasts only until the next stretch,
// so use it before asking for another.
const uint8_t* SdlDrawer::Coverage(const CachedText& t, int w, int h) {
    if (w == t.width && h == t.height) return t.coverage.data();
    Rasterizer::StretchMask(t.coverage.data(), t.width, t.height, w, h, _stretched);
    return _stretched.data();
}

size_t SdlDrawer::DrawTextsOwn(const DrawList& list, size_t first) {
    const std::vector<DrawCommand>& commands = list.commands();
    const DrawCommand& c = commands[first];
    const TextRun& run = list.texts()[c.textIndex];
    // Outlines and shadows put copies of a line in one colour one after another.
    size_t last = first;
    // Only direct neighbours with the same clip join, so no command in between is overtaken and
    // one clip setting holds for the whole group.
    while (last + 1 < commands.size()) {
        const DrawCommand& n = commands[last + 1];
        if (n.kind != DrawCommandKind::Text || n.clipped != c.clipped || (c.clipped && !(n.clip == c.clip)) ||
            !SameLine(list.texts()[n.textIndex], run))
            break;
        ++last;
    }
    CachedText* t = TextTexture(run.text, run.pixelSize);
    if (!t || run.color.a == 0) return last;
    if (run.rotation != 0.f) {  // turned lines: SDL's copy with rotation
        // Draw has already set SDL's clip for the first command, and the group shares it.
        for (size_t i = first; i <= last; ++i) DrawText(list, commands[i]);
        return last;
    }
    // Turned lines queued earlier must reach the surface before the direct writes below.
    Flush();
    Rasterizer r(static_cast<uint32_t*>(_surface->pixels), _surface->w, _surface->h, _surface->pitch / 4);
    r.SetClip(c.clipped ? &c.clip : nullptr);
    int x0 = 0, y0 = 0, w = 0, h = 0;
    if (!Placement(run, t->width, t->height, x0, y0, w, h)) return last;
    if (first == last) {
        const uint8_t* coverage = Coverage(*t, w, h);
        r.DrawMask(coverage, w, h, x0, y0, run.color, BlendMode::Alpha);
        return last;
    }
    // The copies' whole-pixel offsets from the first one name the merged coverage.
    std::string key = std::to_string(run.pixelSize) + '\x1f' + std::to_string(w) + 'x' + std::to_string(h) +
                      '\x1f' + std::to_string(run.color.a) + '\x1f' + run.text + '\x1f';
    std::vector<std::pair<int, int>> offsets;
    offsets.reserve(last - first + 1);
    for (size_t i = first; i <= last; ++i) {
        int x = 0, y = 0, wi = 0, hi = 0;
        if (!Placement(list.texts()[commands[i].textIndex], t->width, t->height, x, y, wi, hi)) continue;
        offsets.push_back({x - x0, y - y0});
        // Each offset adds a fixed eight bytes, so (1, 12) and (11, 2) can't look alike as they
        // would in bare digits. The key holds the alpha but not red, green or blue, so one stamp
        // serves any tint.
        int32_t pair[2] = {x - x0, y - y0};
        key.append(reinterpret_cast<const char*>(pair), sizeof pair);
    }
    auto it = _stamps.find(key);
    if (it == _stamps.end()) {
        Stamp stamp;
        // Zero is a valid start for all four, as the first copy's offset is always (0, 0).
        int minX = 0, minY = 0, maxX = 0, maxY = 0;
        for (auto [dx, dy] : offsets) {
            minX = std::min(minX, dx);
            minY = std::min(minY, dy);
            maxX = std::max(maxX, dx);
            maxY = std::max(maxY, dy);
        }
        stamp.left = minX;
        stamp.top = minY;
        stamp.width = w + maxX - minX;
        stamp.height = h + maxY - minY;
        // Moves the offsets into the stamp's own box. Copies at (0, 0), (-1, 0) and (1, 2) of a
        // 40x10 line give left -1, top 0 and size 42x12, and the offsets become (1, 0), (0, 0) and
        // (2, 2). The key was built before this and keeps the original values.
        for (auto& [dx, dy] : offsets) {
            dx -= minX;
            dy -= minY;
        }
        Rasterizer::MergeCopies(Coverage(*t, w, h), w, h, offsets.data(), offsets.size(), run.color.a,
                                stamp.width, stamp.height, _remaining, stamp.coverage);
        it = _stamps.emplace(std::move(key), std::move(stamp)).first;
    }
    Stamp& stamp = it->second;
    stamp.lastUsed = _frame;
    // The merge was given the run's alpha, so the tint goes on opaque. Applying an alpha of 128
    // twice would leave about a quarter of the colour.
    Color32 opaque = run.color;
    opaque.a = 255;
    r.DrawMask(stamp.coverage.data(), stamp.width, stamp.height, x0 + stamp.left, y0 + stamp.top, opaque,
               BlendMode::Alpha);
    return last;
}
