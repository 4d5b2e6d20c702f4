#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Rect.h"

// Clips triangles to a band around the target before SDL sees them: SDL's own rasteriser
// overflows on (and drops or garbles) triangles far larger than the screen. Triangles inside the
// band pass unchanged; those crossing it are cut (colours and texture coordinates interpolated)
// and fanned back into triangles; those outside are dropped.
class GuardBand {
public:
    // The target rectangle grown by `margin` pixels on every side.
    GuardBand(RectInt target, float margin = 256.f);

    // Appends the clipped triangles of `indices` (into `vertices`) to `outVertices` /
    // `outIndices` (indices into outVertices). Returns the number of triangles written.
    size_t Clip(const DrawVertex* vertices, const uint32_t* indices, size_t indexCount,
                std::vector<DrawVertex>& outVertices, std::vector<int>& outIndices) const;
    // True when every vertex of the batch lies inside the band (nothing to cut).
    bool Contains(const DrawVertex* vertices, size_t count) const;

    float xMin() const { return _x0; }
    float yMin() const { return _y0; }
    float xMax() const { return _x1; }
    float yMax() const { return _y1; }

private:
    float _x0, _y0, _x1, _y1;
};
