#pragma once
#include <memory>
#include <span>

#include "core/types/Color.h"
#include "core/types/Vector2.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

// Turns a flat outline into a closed prism: a front cap at z = frontDistance (towards the
// camera), a back cap at z = backDistance, and a wall along every outline edge.
class ExtrudeSprite : public Component {
public:
    Color extrudeColor = Color::white();
    float frontDistance = -0.249f;
    float backDistance = 0.249f;

    // Vertices 0..n-1 are the outline on the front, n..2n-1 the same points on the back. Every
    // face points out of the prism, whatever the winding of poly. The front is never behind
    // z = 0 nor the back in front of it. An outline of fewer than three points, or with a
    // non-finite one, gives an empty mesh (with a warning).
    static std::shared_ptr<Mesh> CreateMesh(std::span<const Vector2> poly, float frontDistance,
                                            float backDistance);
};
