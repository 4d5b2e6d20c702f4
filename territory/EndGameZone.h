#pragma once
#include "core/types/Color.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/scene/Scene.h"

class MeshFilter;

// The coloured copy of a zone shown on the game-over screen.
class EndGameZone : public Component {
public:
    ::Color Color = ::Color::white();
    ::Color ShadowColor = ::Color::gray();
    MaterialPropertyBlock propBlock;
    Ref<MeshFilter> ShadowMesh;

    void Start() override;
};
