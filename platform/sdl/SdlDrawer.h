#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
class SdlFonts;
class Texture;

// Draws a DrawList with one SDL renderer. Textures are uploaded once per version and text is
// rendered once per (text, size) and reused. With a surface given, triangles (flat, vertex-
// coloured and textured) and text skip SDL and go through our own rasteriser straight into the
// surface: SDL's software geometry costs a triangle's bounding box and samples per pixel through
// its generic blitters, several times our cost for the HUD's panels. Only turned text still goes
// through SDL there. Everything for SDL is cut to a guard band around the target first.
class SdlDrawer {
public:
    SdlDrawer(SDL_Renderer* renderer, SdlFonts* fonts, SDL_Surface* ownRasterTarget = nullptr);
    ~SdlDrawer();
    SdlDrawer(const SdlDrawer&) = delete;
    SdlDrawer& operator=(const SdlDrawer&) = delete;

    // The surface our rasteriser writes to (ARGB8888), or null to send everything to SDL.
    void SetRasterTarget(SDL_Surface* surface) { _surface = surface; }
    void Draw(const DrawList& list);

    // Frame bookkeeping: drops the copies of destroyed textures (ids from
    // Texture::TakeReleasedIds) and whatever was not used for a while.
    void EndFrame(const std::vector<uint64_t>& releasedTextures);
    size_t cachedTextures() const { return _textures.size(); }
    size_t cachedTexts() const { return _texts.size(); }

private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };
    struct CachedText {
        SDL_Texture* texture = nullptr;  // for SDL: made when first needed
        std::vector<uint8_t> coverage;   // for our rasteriser: the line's alpha, a byte a pixel
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };
    SDL_Texture* Upload(const Texture& texture);
    CachedText* TextTexture(const std::string& text, int pixelSize);
    void DrawTrianglesSdl(const DrawList& list, const DrawCommand& c, SDL_Texture* texture);
    void DrawTrianglesOwn(const DrawList& list, const DrawCommand& c);
    // A line of text: ours for upright lines on a surface, else SDL's.
    void DrawText(const DrawList& list, const DrawCommand& c);
    SDL_Texture* TextTextureForSdl(CachedText& text);
    // Draws the text command at `first` and the copies of the same line that follow it (an
    // outline's, a shadow's) on the surface; returns the index of the last command drawn.
    size_t DrawTextsOwn(const DrawList& list, size_t first);
    // The coverage of a cached line drawn width × height: its own, or stretched into _stretched.
    const uint8_t* Coverage(const CachedText& text, int width, int height);
    void Flush();
    void SetSdlClip(const DrawCommand& c);

    SDL_Renderer* _renderer;
    SdlFonts* _fonts;
    SDL_Surface* _surface;
    bool _sdlPending = false;  // SDL may hold queued work not yet in the surface
    uint64_t _frame = 0;
    std::unordered_map<uint64_t, CachedTexture> _textures;
    std::unordered_map<std::string, CachedText> _texts;
    // Copies of a line in one colour at whole-pixel offsets, merged into one coverage.
    struct Stamp {
        std::vector<uint8_t> coverage;
        int width = 0, height = 0;
        int left = 0, top = 0;  // corner relative to the first copy's
        uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, Stamp> _stamps;
    std::vector<uint8_t> _stretched;
    std::vector<float> _remaining;
    std::vector<DrawVertex> _clippedVertices;
    // Textured vertices with their coordinates pulled into 0..1 (SDL draws nothing otherwise).
    std::vector<DrawVertex> _clampedVertices;
    std::vector<int> _clippedIndices;
};
