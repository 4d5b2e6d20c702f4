/*
 * Builds a shadow by repeating the graphic's mesh or text lines in the effect colour, then adding
 * the original last so that it is drawn on top. Offsets supplies the shift of each copy and its
 * share of the alpha; both modifiers use it the same way, so an override changes mesh and text
 * shadows alike.
 */
#include "platform/ui/Shadow.h"

#include <cmath>
#include <iterator>

#include "core/types/Maths.h"

void Shadow::Offsets(std::vector<Vector2>& offsets, float& alphaEach) const {
    alphaEach = 1.f;
    offsets.push_back(effectDistance);
    // A hard shadow is this single copy at full alpha.
    if (softness <= 0.f) return;
    // A centre copy, an inner and an outer ring: overlapping translucent copies fade out
    // towards the rim like a blur.
    constexpr int kOuter = 12, kInner = 6;
    for (int i = 0; i < kOuter; ++i) {
        float a = float(i) * 2.f * Maths::PI / kOuter;
        offsets.push_back(effectDistance + Vector2(std::cos(a), std::sin(a)) * softness);
    }
    for (int i = 0; i < kInner; ++i) {
        // The half step turns the inner ring by 30 degrees.
        float a = (float(i) + 0.5f) * 2.f * Maths::PI / kInner;
        offsets.push_back(effectDistance + Vector2(std::cos(a), std::sin(a)) * (softness * 0.5f));
    }
    // 1 + 12 + 6 copies give 1/19 each. The count is right only if the list came in empty, as both
    // callers pass it.
    alphaEach = 1.f / float(offsets.size());
}

void Shadow::ModifyMesh(UiMesh& mesh) {
    if (mesh.empty()) return;
    std::vector<Vector2> offsets;
    float share = 1.f;
    Offsets(offsets, share);
    const size_t n = mesh.vertices.size();
    UiMesh out;
    // One more than the offsets, for the original: a quad with a soft shadow takes 4 * 20 = 80
    // vertices.
    out.vertices.reserve(n * (offsets.size() + 1));
    out.indices.reserve(mesh.indices.size() * (offsets.size() + 1));
    for (Vector2 o : offsets) {
        // Indices count from each copy's own first vertex: for a quad, index 2 of the second copy
        // becomes 6.
        uint32_t base = uint32_t(out.vertices.size());
        for (const UiVertex& v : mesh.vertices) {
            UiVertex s = v;
            s.position = v.position + o;
            float a = effectColor.a * (useGraphicAlpha ? v.color.a : 1.f);
            // Spread copies share the alpha so that where all of them overlap it adds up to `a`.
            if (share < 1.f) a = 1.f - std::pow(1.f - Maths::Clamp01(a), share);
            // Only the alpha of the source colour can carry over, never its hue.
            s.color = effectColor.WithAlpha(a);
            out.vertices.push_back(s);
        }
        for (uint32_t i : mesh.indices) out.indices.push_back(base + i);
    }
    uint32_t base = uint32_t(out.vertices.size());
    out.vertices.insert(out.vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
    for (uint32_t i : mesh.indices) out.indices.push_back(base + i);
    mesh = std::move(out);
}

void Shadow::ModifyText(std::vector<UiTextLine>& lines) {
    if (lines.empty()) return;
    std::vector<Vector2> offsets;
    float share = 1.f;
    Offsets(offsets, share);
    std::vector<UiTextLine> out;
    out.reserve(lines.size() * (offsets.size() + 1));
    for (Vector2 o : offsets)
        for (const UiTextLine& l : lines) {
            UiTextLine s = l;
            s.topLeft = l.topLeft + o;
            float a = effectColor.a * (useGraphicAlpha ? l.color.a : 1.f);
            // As for meshes: an alpha of 0.5 over 19 copies gives about 0.036 each, and 19 such
            // layers together cover 0.5 again.
            if (share < 1.f) a = 1.f - std::pow(1.f - Maths::Clamp01(a), share);
            s.color = effectColor.WithAlpha(a);
            out.push_back(std::move(s));
        }
    // Moving the originals is fine because the copies are already made and lines is replaced next.
    out.insert(out.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    lines = std::move(out);
}
