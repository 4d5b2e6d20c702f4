#include "screens/WideLayout.h"

#include "platform/render/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

void WideLayout::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

void WideLayout::Add(RectTransform* element, const Place& wide) {
    if (!element) return;
    _entries.push_back({element, wide, {}});
    // Added while already wide: into place at once, keeping its tall place for the way back.
    if (_wide) Move(_entries.back(), true);
}

void WideLayout::OnShapeChanged(std::function<void(bool wide)> call) {
    if (!call) return;
    if (_wide) call(true);
    _calls.push_back(std::move(call));
}

void WideLayout::Follow() {
    bool wide = WideWindow(::Screen::width(), ::Screen::height());
    if (wide != _wide) Apply(wide);
}

void WideLayout::Move(Entry& e, bool wide) {
    RectTransform* rt = e.element.get();
    if (!rt) return;
    if (wide) {
        // Taken now, not when added: what the screens did to it since (the alternative home, the
        // taller phone's insets) is what it goes back to.
        e.tall = {rt->anchorMin(),        rt->anchorMax(), rt->pivot(),
                  rt->anchoredPosition(), rt->sizeDelta(), rt->transform()->localScale()};
        rt->SetAnchors(e.wide.anchor, e.wide.anchorMax.value_or(e.wide.anchor));
        if (e.wide.pivot) rt->SetPivot(*e.wide.pivot);
        if (e.wide.size) rt->SetSizeDelta(*e.wide.size);
        if (!e.wide.keepPosition) rt->SetAnchoredPosition(e.wide.position);
        if (e.wide.scale) rt->transform()->SetLocalScale(Vector3::one() * *e.wide.scale);
    } else {
        rt->SetAnchors(e.tall.anchorMin, e.tall.anchorMax);
        rt->SetPivot(e.tall.pivot);
        rt->SetSizeDelta(e.tall.size);
        if (!e.wide.keepPosition) rt->SetAnchoredPosition(e.tall.position);
        rt->transform()->SetLocalScale(e.tall.scale);
    }
}

void WideLayout::Apply(bool wide) {
    _wide = wide;
    if (CanvasScaler* s = scaler.get()) s->referenceResolution = wide ? wideReference : tallReference;
    for (Entry& e : _entries) Move(e, wide);
    for (auto& call : _calls) call(wide);
}
