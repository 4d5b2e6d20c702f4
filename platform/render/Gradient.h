#pragma once
#include <vector>

#include "core/types/Color.h"

struct GradientColorKey {
    Color color;
    float time = 0.f;
};
struct GradientAlphaKey {
    float alpha = 1.f;
    float time = 0.f;
};

// Colour over a 0..1 range from colour keys and alpha keys, blended linearly between keys and
// held flat before the first and after the last.
class Gradient {
public:
    Gradient() = default;
    // Two colours over the range (alpha from the colours).
    static Gradient Between(Color start, Color end);

    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return _colors; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return _alphas; }
    Color Evaluate(float time) const;

private:
    std::vector<GradientColorKey> _colors{{Color::white(), 0.f}, {Color::white(), 1.f}};
    std::vector<GradientAlphaKey> _alphas{{1.f, 0.f}, {1.f, 1.f}};
};
