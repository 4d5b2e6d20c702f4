/*
 * Turns one element's local geometry and text into draw-list entries, applying the mapping and
 * group alpha last given to SetElement. That call has to come before an element's meshes and
 * lines, or they land with the previous element's placement and fade.
 */
#include "platform/ui/UiDrawContext.h"

#include <cmath>
#include <utility>

#include "platform/render/Color32.h"

void UiDrawContext::AddMesh(const UiMesh& mesh, const Texture* texture) {
    if (mesh.empty() || _alpha <= 0.f) return;
    // Invisible geometry (transparent touch areas) costs nothing to skip.
    bool visible = false;
    for (const UiVertex& v : mesh.vertices)
        if (v.color.a > 0.f) {
            visible = true;
            break;
        }
    if (!visible) return;
    // Mesh indices count from 0, so each one is shifted by this base when the triangles are
    // pushed.
    uint32_t base = _list.BeginTriangles(texture, BlendMode::Alpha, _canvas);
    _list.ReserveMore(mesh.vertices.size(), mesh.indices.size());
    for (const UiVertex& v : mesh.vertices) {
        Vector2 p = ToDraw(v.position);
        Color c = v.color;
        c.a *= _alpha;
        // Draw-list uvs have v = 0 at the top row; sprite uvs at the bottom.
        _list.PushVertex(p.x, p.y, Color32::From(c), v.uv.x, 1.f - v.uv.y);
    }
    // The bound drops an incomplete last triple: 7 indices give two triangles.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        _list.PushTriangle(base + mesh.indices[i], base + mesh.indices[i + 1], base + mesh.indices[i + 2]);
}

void UiDrawContext::AddTextLines(std::vector<UiTextLine>&& lines) {
    float rotation = _toScreen.Rotation();
    for (UiTextLine& line : lines) {
        if (line.text.empty()) continue;
        Color c = line.color;
        c.a *= _alpha;
        if (c.a <= 0.f) continue;
        TextRun run;
        run.text = std::move(line.text);
        run.pixelSize = line.pixelSize;
        run.color = Color32::From(c);
        run.position = ToDraw(line.topLeft);
        run.scale = line.scale;
        // Turns below a hundredth of a degree become exactly 0, so rounding noise from atan2 does
        // not count as rotation.
        run.rotation = std::fabs(rotation) < 0.01f ? 0.f : rotation;
        _list.AddText(std::move(run), _canvas);
    }
}
