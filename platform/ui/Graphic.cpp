/*
 * Draws a rectangle in its colour and tint, and gives derived graphics the steps to reuse. Draw
 * first lets the object's effects add what lies behind, then builds the mesh, lets the effects
 * change it and adds it to the frame. Effects caches the effect list by the transform's tree
 * version, while tint works the fade out from the clock whenever it is asked.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/BaseMeshEffect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Kept(gameObject(), _rect, _rectTree);
}

const std::vector<BaseMeshEffect*>& Graphic::Effects() const {
    uint64_t tree = transform()->treeVersion();
    if (_effectsTree != tree) {
        _effects = gameObject()->GetComponents<BaseMeshEffect>();
        _effectsTree = tree;
    }
    return _effects;
}

Canvas* Graphic::canvas() const {
    return Canvas::Of(gameObject());
}

void Graphic::CrossFadeColor(Color target, float duration) {
    // Asking again for the same target leaves a running fade alone instead of starting it over.
    if (target == _tintTo) return;
    // Read before _tintTo changes: a white to black fade cut off halfway goes on from mid grey,
    // without a jump.
    _tintFrom = tint();
    _tintTo = target;
    _tintStart = Time::unscaledTime();
    _tintDuration = duration;
}

Color Graphic::tint() const {
    // A zero duration shows the target at once and keeps the division below from zero.
    if (_tintDuration <= 0.f) return _tintTo;
    float t = (Time::unscaledTime() - _tintStart) / _tintDuration;
    return t >= 1.f ? _tintTo : Color::Lerp(_tintFrom, _tintTo, t);
}

void Graphic::PopulateMesh(UiMesh& mesh) {
    Rect r = rectTransform()->rect();
    mesh.AddRect(r.xMin(), r.yMin(), r.xMax(), r.yMax(), 0.f, 0.f, 1.f, 1.f, drawColor());
}

void Graphic::Draw(UiDrawContext& ctx) {
    DrawEffectsBehind(ctx);
    UiMesh mesh;
    PopulateMesh(mesh);
    ApplyEffects(mesh);
    ctx.AddMesh(mesh, mainTexture());
}

void Graphic::ApplyEffects(UiMesh& mesh) const {
    // By index: an effect that adds a component makes the list be found again under it.
    const std::vector<BaseMeshEffect*>& effects = Effects();
    for (size_t i = 0; i < effects.size(); ++i)
        if (effects[i]->enabled()) effects[i]->ModifyMesh(mesh);
}

void Graphic::DrawEffectsBehind(UiDrawContext& ctx) const {
    const std::vector<BaseMeshEffect*>& effects = Effects();
    for (size_t i = 0; i < effects.size(); ++i)
        if (effects[i]->enabled()) effects[i]->DrawBehind(ctx, *this);
}

void Graphic::ApplyTextEffects(std::vector<UiTextLine>& lines) const {
    const std::vector<BaseMeshEffect*>& effects = Effects();
    for (size_t i = 0; i < effects.size(); ++i)
        if (effects[i]->enabled()) effects[i]->ModifyText(lines);
}
