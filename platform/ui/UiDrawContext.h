#pragma once
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/ScreenDrawable.h"
#include "platform/ui/UiAffine.h"
#include "platform/ui/UiMesh.h"
#include "platform/ui/UiTextLine.h"

class Canvas;
class Texture;

// What a graphic draws into: the frame's draw list, set up for one element (its local-to-screen
// mapping and the alpha its canvas groups give it).
class UiDrawContext {
public:
    UiDrawContext(DrawList& list, const RenderView& view, const Canvas* canvas)
        : _list(list), _view(view), _canvas(canvas) {}

    void SetElement(const UiAffine& toScreen, float alpha) {
        _toScreen = toScreen;
        _alpha = alpha;
    }
    const UiAffine& toScreen() const { return _toScreen; }
    float alpha() const { return _alpha; }
    const Canvas* canvas() const { return _canvas; }
    // Screen pixels per local unit of the current element.
    float pixelScale() const { return _toScreen.Scale(); }

    void AddMesh(const UiMesh& mesh, const Texture* texture);
    // Takes the lines' texts over.
    void AddTextLines(std::vector<UiTextLine>&& lines);

    DrawList& list() { return _list; }
    const RenderView& view() const { return _view; }
    // Local point to draw-list pixels (top-left origin).
    Vector2 ToDraw(Vector2 local) const {
        Vector2 s = _toScreen.Apply(local);
        return {s.x, float(_view.targetHeight) - s.y};
    }

private:
    DrawList& _list;
    RenderView _view;
    const Canvas* _canvas;
    UiAffine _toScreen;
    float _alpha = 1.f;
};
