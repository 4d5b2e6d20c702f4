#pragma once
#include <memory>

class Mesh;

// Registers the "Zone" template: the territory object (tag "Zone") with its own mesh, the shadow
// drawn behind it, the two meshes of the capture animation and the start disc under a newcomer.
void RegisterZoneTemplate();

// A flat disc facing the camera, centred on the origin.
std::shared_ptr<Mesh> MakeDiscMesh(float radius, int segments);
