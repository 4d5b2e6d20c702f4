#pragma once
#include <vector>

#include "core/types/Vector2.h"
#include "core/types/Vector3.h"
#include "platform/scene/Scene.h"

// Shows a fixed mesh given in the editor on its own mesh filter.
class MeshZone : public Component {
public:
    std::vector<Vector3> newVertices;
    std::vector<Vector2> newUV;
    std::vector<int> newTriangles;

    void Start() override;
    void Update() override;
};
