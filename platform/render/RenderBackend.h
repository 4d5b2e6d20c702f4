#pragma once
#include "platform/render/DrawList.h"

class RenderTexture;

// Something that turns draw lists into pixels: the SDL window or the headless software surface
// (platform/sdl). The render service hands it one list per frame for the screen and one per
// camera that renders into a texture.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Size of the screen's drawable area in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Draws a whole frame (its size is the screen's) and shows it.
    virtual void Present(const DrawList& frame) = 0;
    // Draws a list into a render texture's pixels (the list has the texture's size).
    virtual void RenderToTexture(const DrawList& list, RenderTexture& target) = 0;

    // The installed backend, or null (then frames are built but not drawn, and render textures
    // are drawn by the built-in rasteriser, without text).
    static RenderBackend* Active();
    static void SetActive(RenderBackend* backend);  // not owned
};
