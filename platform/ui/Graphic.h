#pragma once
#include "core/types/Color.h"
#include "platform/render/Texture.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiDrawContext.h"
#include "platform/ui/UiMesh.h"

class BaseMeshEffect;
class Canvas;
class RectTransform;

// Something a canvas draws: a coloured rectangle by default; Image, RawImage and Text refine it.
// A graphic is hit by UI ray casts inside its rectangle when raycastTarget is set.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // The tint a selectable puts over the colour (pressed, disabled looks), faded over
    // `duration` seconds of unscaled time.
    void CrossFadeColor(Color target, float duration);
    Color tint() const;
    // Colour as drawn: colour times tint.
    Color drawColor() const { return color * tint(); }

    // Geometry in local space; the base draws the rectangle in the colour.
    virtual void PopulateMesh(UiMesh& mesh);
    virtual const Texture* mainTexture() const { return nullptr; }
    // Builds the mesh, lets effects on the object change it, and adds it to the frame.
    virtual void Draw(UiDrawContext& ctx);
    // Fine hit test inside the rectangle (local point); the rectangle itself is checked first.
    virtual bool IsRaycastLocationValid(Vector2 /*local*/) const { return true; }

protected:
    // Runs the mesh effects on this object (shadows, outlines) in order.
    void ApplyEffects(UiMesh& mesh) const;
    void ApplyTextEffects(std::vector<UiTextLine>& lines) const;
    void DrawEffectsBehind(UiDrawContext& ctx) const;

private:
    // The effects on this object, found again when its tree changes (they are asked for on
    // every draw).
    const std::vector<BaseMeshEffect*>& Effects() const;

    mutable RectTransform* _rect = nullptr;
    mutable uint64_t _rectTree = ~uint64_t(0);
    mutable std::vector<BaseMeshEffect*> _effects;
    mutable uint64_t _effectsTree = ~uint64_t(0);
    Color _tintFrom = Color::white();
    Color _tintTo = Color::white();
    double _tintStart = 0.0;
    float _tintDuration = 0.f;
};
