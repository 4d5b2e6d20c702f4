/*
 * Paints the backdrop once, at Start, by giving its mesh one colour per vertex.
 */
#include "arena/Background.h"

#include <string>
#include <vector>

#include "core/types/Color.h"
#include "platform/log/Log.h"
#include "platform/render/MeshFilter.h"

void Background::Start() {
    MeshFilter* filter = GetComponent<MeshFilter>();
    Mesh* mesh = filter ? filter->mesh() : nullptr;
    // SetColors below passes exactly four colours, so another vertex count, or no mesh at all, is
    // only logged.
    if (!mesh || mesh->vertexCount() != 4) {
        Log::Warning("Background => the backdrop is not a four-vertex quad (" +
                     std::to_string(mesh ? mesh->vertexCount() : 0) + " vertices), left uncoloured");
        return;
    }
    const Color cream = Color::ParseHtml("#FFFBDB").value_or(Color::white());
    const Color mint = Color::ParseHtml("#ABF8E3").value_or(Color::white());
    // Vertices 0 and 2 get cream, 1 and 3 mint, so the gradient's direction follows the mesh's
    // vertex order.
    mesh->SetColors({cream, mint, cream, mint});
}
