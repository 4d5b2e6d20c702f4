#pragma once
#include <memory>

#include "platform/render/Rect.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

// A whole texture (or part of it, by uvRect) over the element's rectangle: render targets,
// pictures loaded at run time.
class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0.f, 0.f, 1.f, 1.f};  // v from the bottom

    const Texture* mainTexture() const override { return texture.get(); }
    void PopulateMesh(UiMesh& mesh) override;
};
