#pragma once
// A picture like the game keeps of a final territory: the game-over backdrop, a lumpy territory
// in its colour over a darker lip, smooth edges. Used by the picture benchmarks.
#include <cmath>
#include <vector>

#include "platform/render/Color32.h"

namespace bench {

inline std::vector<Color32> TerritoryPicture(int side, int seed) {
    std::vector<Color32> px(size_t(side) * size_t(side));
    const float c = float(side) * 0.5f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            float dx = float(x) - c, dy = float(y) - c;
            float a = std::atan2(dy, dx);
            float r = float(side) * (0.3f + 0.05f * std::sin(3.f * a + float(seed)) +
                                     0.03f * std::sin(7.f * a + 2.f * float(seed)));
            float d = std::sqrt(dx * dx + dy * dy);
            float lip = std::sqrt(dx * dx + (dy - float(side) * 0.02f) * (dy - float(side) * 0.02f));
            Color32 p{233, 246, 255, 255};
            if (lip < r) p = {42, 112, 168, 255};
            if (d < r) p = {uint8_t(62 + seed % 5 * 30), 168, 251, 255};
            px[size_t(y) * size_t(side) + size_t(x)] = p;
        }
    return px;
}

}  // namespace bench
