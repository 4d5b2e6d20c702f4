/*
 * Walks a DrawList in order and sends each command to one of two painters: SDL's renderer, or,
 * when a raster target is set, the program's own rasteriser writing straight into that surface.
 * SDL queues its work while the rasteriser writes at once, so a pending flag and a flush before
 * direct writes keep the two in list order. Uploaded textures, text lines and merged text copies
 * live in caches stamped with the frame counter that Draw advances. EndFrame, called after Draw,
 * uses those stamps to drop idle entries, along with textures whose ids were reported as released.
 */
#include "platform/sdl/SdlDrawer.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/log/Log.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/Texture.h"
#include "platform/sdl/GuardBand.h"
#include "platform/sdl/SdlFonts.h"

// DrawTrianglesSdl casts a pointer to the vertex colour into an SDL_Color pointer. Size is all
// this checks, so the channels must also stay in SDL's r, g, b, a order.
static_assert(sizeof(Color32) == sizeof(SDL_Color), "vertex colours are handed to SDL as they are");

namespace {

SDL_BlendMode ToSdl(BlendMode b) {
    switch (b) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Opaque:
            return SDL_BLENDMODE_NONE;
        default:
            return SDL_BLENDMODE_BLEND;
    }
}

constexpr uint64_t kKeepFrames = 180;  // unused this long: released
// A soft limit, applied to _texts and _stamps separately: entries used in the current or previous
// frame stay even above it.
constexpr size_t kMaxTexts = 768;

}  // namespace

SdlDrawer::SdlDrawer(SDL_Renderer* renderer, SdlFonts* fonts, SDL_Surface* surface)
    : _renderer(renderer), _fonts(fonts), _surface(surface) {}

// Destroying a renderer frees its textures too, so the drawer has to go before the renderer it was
// given. Stamps hold plain bytes and need no release here.
SdlDrawer::~SdlDrawer() {
    for (auto& [id, t] : _textures)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : _texts)
        if (t.texture) SDL_DestroyTexture(t.texture);
}

// Without this, a turned line still in SDL's queue would be painted over a panel that the
// rasteriser drew after it.
void SdlDrawer::Flush() {
    if (_sdlPending) {
        SDL_RenderFlush(_renderer);
        _sdlPending = false;
    }
}

// Returns the cached copy when version and size both match. A new version of the same size refills
// the existing texture, while a new size needs a new one, since an SDL texture can't be resized:
// going from 64x64 to 128x64 destroys and recreates it.
SDL_Texture* SdlDrawer::Upload(const Texture& tex) {
    CachedTexture& c = _textures[tex.id()];
    c.lastUsed = _frame;
    if (c.texture && c.version == tex.version() && c.width == tex.width() && c.height == tex.height())
        return c.texture;
    if (c.texture && (c.width != tex.width() || c.height != tex.height())) {
        SDL_DestroyTexture(c.texture);
        c.texture = nullptr;
    }
    if (!c.texture) {
        c.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      tex.width(), tex.height());
        if (!c.texture) {
            Log::Error(std::string("Texture upload failed: ") + SDL_GetError());
            // Erasing leaves no empty entry behind, so the next draw tries again. It also ends the
            // life of `c`, which must not be touched after this.
            _textures.erase(tex.id());
            return nullptr;
        }
        c.width = tex.width();
        c.height = tex.height();
    }
    SDL_SetTextureScaleMode(c.texture,
                            tex.filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // The pitch is in bytes: rows are packed with no padding, four bytes a pixel.
    SDL_UpdateTexture(c.texture, nullptr, tex.pixels().data(), tex.width() * 4);
    c.version = tex.version();
    return c.texture;
}

void SdlDrawer::SetSdlClip(const DrawCommand& c) {
    if (c.clipped) {
        SDL_Rect r{c.clip.x, c.clip.y, c.clip.width, c.clip.height};
        SDL_RenderSetClipRect(_renderer, &r);
    } else {
        SDL_RenderSetClipRect(_renderer, nullptr);
    }
}

void SdlDrawer::Draw(const DrawList& list) {
    ++_frame;
    _sdlPending = false;
    const std::vector<DrawCommand>& commands = list.commands();
    // An index rather than a range loop, because DrawTextsOwn may consume several commands and
    // hands back the last one it drew.
    for (size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        // Our rasteriser clips by itself: SDL's clip is set only for what SDL draws.
        const bool sdlDraws =
            !_surface || (c.kind == DrawCommandKind::Text && list.texts()[c.textIndex].rotation != 0.f);
        if (sdlDraws) SetSdlClip(c);
        switch (c.kind) {
            case DrawCommandKind::Clear: {
                // The clip is applied by hand, as SDL's clip isn't set when the rasteriser does
                // the clearing.
                RectInt area = c.clipped ? c.area.Intersect(c.clip) : c.area;
                if (area.empty()) break;
                if (_surface) {
                    Flush();
                    Rasterizer r(static_cast<uint32_t*>(_surface->pixels), _surface->w, _surface->h,
                                 _surface->pitch / 4);
                    r.Clear(area, c.color);
                } else {
                    // With blending off the fill replaces the pixels, so a half-transparent clear
                    // colour is stored and not mixed with what was there.
                    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(_renderer, c.color.r, c.color.g, c.color.b, c.color.a);
                    SDL_Rect r{area.x, area.y, area.width, area.height};
                    SDL_RenderFillRect(_renderer, &r);
                }
                break;
            }
            case DrawCommandKind::Triangles:
                // Besides skipping empty work, this guarantees the idx[0] that DrawTrianglesOwn
                // reads for its outline colour.
                if (c.indexCount < 3) break;
                if (_surface) {
                    DrawTrianglesOwn(list, c);
                } else if (c.texture) {
                    SDL_Texture* t = Upload(*c.texture);
                    if (t) DrawTrianglesSdl(list, c, t);
                } else {
                    DrawTrianglesSdl(list, c, nullptr);
                }
                break;
            case DrawCommandKind::Text:
                if (_surface)
                    i = DrawTextsOwn(list, i);
                else
                    DrawText(list, c);
                break;
        }
    }
    // The clip is renderer state and would otherwise carry over into whatever is drawn next; the
    // flush then completes the surface before Draw returns.
    SDL_RenderSetClipRect(_renderer, nullptr);
    Flush();
}

void SdlDrawer::DrawTrianglesOwn(const DrawList& list, const DrawCommand& c) {
    Flush();
    Rasterizer r(static_cast<uint32_t*>(_surface->pixels), _surface->w, _surface->h, _surface->pitch / 4);
    r.SetClip(c.clipped ? &c.clip : nullptr);
    // Indices count from the command's own first vertex: with firstVertex 100, index 2 means
    // vertex 102 of the list.
    const DrawVertex* v = list.vertices().data() + c.firstVertex;
    const uint32_t* idx = list.indices().data() + c.firstIndex;
    if (c.texture) {
        r.DrawTexturedTriangles(v, idx, c.indexCount, *c.texture, c.blend);
        return;
    }
    // A one-colour tiling fills from its outline: rows times crossings instead of every triangle's rows.
    if (c.outlineCount > 0 && r.FillOutline(v, list.outlines().data() + size_t(c.firstOutline) * 2,
                                            c.outlineCount, v[idx[0]].color, c.blend))
        return;
    // Reached when the command has no outline or FillOutline returned false.
    r.DrawTriangles(v, idx, c.indexCount, c.blend);
}

void SdlDrawer::DrawTrianglesSdl(const DrawList& list, const DrawCommand& c, SDL_Texture* texture) {
    const DrawVertex* v = list.vertices().data() + c.firstVertex;
    const uint32_t* idx = list.indices().data() + c.firstIndex;
    // SDL refuses a whole batch when one texture coordinate leaves 0..1; clamp instead.
    if (texture) {
        bool inside = true;
        for (uint32_t i = 0; i < c.vertexCount && inside; ++i)
            inside = v[i].u >= 0.f && v[i].u <= 1.f && v[i].v >= 0.f && v[i].v <= 1.f;
        if (!inside) {
            // The list is const and may be drawn again, so the clamping works on a copy; `v` then
            // points to it for the guard band as well.
            _clampedVertices.assign(v, v + c.vertexCount);
            for (DrawVertex& d : _clampedVertices) {
                d.u = std::clamp(d.u, 0.f, 1.f);
                d.v = std::clamp(d.v, 0.f, 1.f);
            }
            v = _clampedVertices.data();
        }
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    GuardBand band({0, 0, w, h});
    SDL_BlendMode mode = ToSdl(c.blend);
    if (texture)
        SDL_SetTextureBlendMode(texture, mode);
    else
        SDL_SetRenderDrawBlendMode(_renderer, mode);
    const int stride = int(sizeof(DrawVertex));
    // Batches wholly inside the band go out untouched. Others are cut into scratch buffers, which
    // changes both vertices and indices, so the counts must come from the buffers and not from the
    // command.
    if (band.Contains(v, c.vertexCount)) {
        SDL_RenderGeometryRaw(_renderer, texture, &v->x, stride,
                              reinterpret_cast<const SDL_Color*>(&v->color), stride, &v->u, stride,
                              int(c.vertexCount), idx, int(c.indexCount), 4);
    } else {
        _clippedVertices.clear();
        _clippedIndices.clear();
        band.Clip(v, idx, c.indexCount, _clippedVertices, _clippedIndices);
        // Nothing was left inside the band, so nothing is queued and _sdlPending keeps its value.
        if (_clippedIndices.empty()) return;
        const DrawVertex* cv = _clippedVertices.data();
        SDL_RenderGeometryRaw(_renderer, texture, &cv->x, stride,
                              reinterpret_cast<const SDL_Color*>(&cv->color), stride, &cv->u, stride,
                              int(_clippedVertices.size()), _clippedIndices.data(),
                              int(_clippedIndices.size()), 4);
    }
    _sdlPending = true;
}

void SdlDrawer::EndFrame(const std::vector<uint64_t>& released) {
    for (uint64_t id : released) {
        auto it = _textures.find(id);
        // A released texture may never have been uploaded here, or may have been dropped already
        // for its age.
        if (it == _textures.end()) continue;
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        _textures.erase(it);
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        // Last used in frame 100, a texture survives frame 280 (age 180) and goes in frame 281.
        if (_frame - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _stamps.begin(); it != _stamps.end();) {
        uint64_t age = _frame - it->second.lastUsed;
        // The size is read afresh for each stamp, so trimming stops as soon as the cache is back
        // at the limit.
        if (age > kKeepFrames || (_stamps.size() > kMaxTexts && age > 1))
            it = _stamps.erase(it);
        else
            ++it;
    }
    // Taken once before the loop, so an overfull cache loses every line idle for two frames or
    // more: of 800 lines with 700 in use, the other 100 go. Lines in use are spared, as they would
    // have to be rendered again at once.
    bool over = _texts.size() > kMaxTexts;
    for (auto it = _texts.begin(); it != _texts.end();) {
        uint64_t age = _frame - it->second.lastUsed;
        if (age > kKeepFrames || (over && age > 1)) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = _texts.erase(it);
        } else {
            ++it;
        }
    }
}
