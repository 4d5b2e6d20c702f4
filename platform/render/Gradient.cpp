/*
 * Blends colour and opacity from two independent lists of keys. SetKeys leaves both lists sorted
 * by time and never empty, and Evaluate relies on that when it reads the first and last key and
 * searches the pairs between them.
 */
#include "platform/render/Gradient.h"

#include <algorithm>

#include "platform/log/Log.h"

Gradient Gradient::Between(Color start, Color end) {
    Gradient g;
    g.SetKeys({{start, 0.f}, {end, 1.f}}, {{start.a, 0.f}, {end.a, 1.f}});
    return g;
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    // An empty list becomes one key, opaque white or full alpha, which then holds over the whole
    // range.
    if (colorKeys.empty()) colorKeys = {{Color::white(), 0.f}};
    if (alphaKeys.empty()) alphaKeys = {{1.f, 0.f}};
    if (colorKeys.size() > 8 || alphaKeys.size() > 8) Log::Warning("Gradient: more than 8 keys is unusual");
    // The stable sort keeps keys of equal time in the order given, so two keys at 0.5 make a hard
    // step: the first ends the blend before it, the second starts the one after.
    std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    _colors = std::move(colorKeys);
    _alphas = std::move(alphaKeys);
}

Color Gradient::Evaluate(float t) const {
    Color rgb = _colors.front().color;
    if (t >= _colors.back().time) {
        rgb = _colors.back().color;
    } else {
        for (size_t i = 1; i < _colors.size(); ++i) {
            if (t < _colors[i].time) {
                const auto &a = _colors[i - 1], &b = _colors[i];
                float span = b.time - a.time;
                // With keys at 0.2 and 0.6, t = 0.3 gives (0.3 - 0.2) / 0.4, a quarter of the way.
                rgb = t <= a.time ? a.color
                                  : Color::Lerp(a.color, b.color, span > 0.f ? (t - a.time) / span : 1.f);
                break;
            }
        }
    }
    float alpha = _alphas.front().alpha;
    if (t >= _alphas.back().time) {
        alpha = _alphas.back().alpha;
    } else {
        for (size_t i = 1; i < _alphas.size(); ++i) {
            if (t < _alphas[i].time) {
                const auto &a = _alphas[i - 1], &b = _alphas[i];
                float span = b.time - a.time;
                alpha = t <= a.time
                            ? a.alpha
                            : a.alpha + (b.alpha - a.alpha) * (span > 0.f ? (t - a.time) / span : 1.f);
                break;
            }
        }
    }
    // The alpha inside the colour keys is ignored; only the alpha keys count.
    return {rgb.r, rgb.g, rgb.b, alpha};
}
