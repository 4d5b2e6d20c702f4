/*
 * Each frame, lays out the live canvases, ray casts under every pointer and turns the result into
 * handler calls. Process() drives it all: a PointerEventData kept per pointer id carries the
 * press, drag and hover state from one frame to the next, and the press, drag and release steps
 * read what earlier steps left there. Layout comes first so that hits are tested against current
 * rectangles. Pointers missing from the input are closed off afterwards, and the selected object
 * gets its update last.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <set>

#include "platform/input/EventHandlers.h"
#include "platform/input/InputState.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace {
// A canvas without a raycaster still takes part; only a raycaster that is present and disabled
// takes it out.
bool Raycastable(const Canvas* c) {
    if (!c->isActiveAndEnabled()) return false;
    if (auto* r = c->raycaster(); r && !r->enabled()) return false;
    return true;
}

// The world position depends on the target's canvas, so it is worked out again before events go to
// a different target. Without a canvas the previous value stays.
void FillWorld(PointerEventData& e, SceneObject* target) {
    if (Canvas* c = Canvas::Of(target)) e.worldPosition = c->ScreenToWorld(e.position);
}
}  // namespace

// Refills and returns one shared vector, so the next call overwrites the result. Callers in this
// class that loop over it take a copy first.
const std::vector<Canvas*>& EventSystem::Canvases() const {
    _liveCanvases.clear();
    for (const Ref<Canvas>& r : _canvases)
        if (Canvas* c = r.get(); c && c->isActiveAndEnabled()) _liveCanvases.push_back(c);
    return _liveCanvases;
}

void EventSystem::AddCanvas(Canvas* canvas) {
    // Removing first prevents duplicates and moves a canvas that is enabled again to the end,
    // which keeps the list in enabling order.
    RemoveCanvas(canvas);
    _canvases.emplace_back(canvas);
}

void EventSystem::RemoveCanvas(Canvas* canvas) {
    // Entries whose canvas no longer exists are dropped on the same pass.
    std::erase_if(_canvases, [canvas](const Ref<Canvas>& r) { return !r.get() || r.get() == canvas; });
}

void EventSystem::UpdateCanvases() const {
    std::vector<Canvas*> canvases = Canvases();
    for (Canvas* c : canvases)
        if (c->enabled()) c->RefreshLayout();
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    struct Hit {
        Canvas::OrderKey key;
        RaycastResult r;
    };
    std::vector<Hit> hits;
    const Vector2 pos = eventData.position;
    std::vector<Canvas::Item> items;
    std::vector<Canvas*> canvases = Canvases();
    for (Canvas* canvas : canvases) {
        if (!Raycastable(canvas)) continue;
        Camera* cam = canvas->EventCamera();
        if (cam) {
            if (!cam->pixelRect().Contains(pos)) continue;
            // The mask with 31 keeps the shift within the bits of a 32-bit int.
            if (!(cam->cullingMask & (1 << (canvas->gameObject()->layer & 31)))) continue;
        }
        Vector3 world = canvas->ScreenToWorld(pos);
        // Depth along the camera's forward axis, or 0 without a camera. It is reported in the
        // result but plays no part in the ordering.
        float distance =
            cam ? Vector3::Dot(world - cam->transform()->position(), cam->transform()->forward()) : 0.f;
        items.clear();
        canvas->CollectItems(items);
        for (const Canvas::Item& item : items) {
            Graphic* g = item.graphic;
            if (!g->raycastTarget || !item.blocksRaycasts) continue;
            if (item.clipped && !item.clip.Contains(pos)) continue;
            Vector2 local;
            // The pointer is taken into the graphic's local space, so rotated or scaled graphics
            // are tested against their own plain rectangle. One whose transform cannot be inverted
            // is skipped.
            if (!canvas->LocalToScreen(g->transform()).Invert(pos, local)) continue;
            Rect r = g->rectTransform()->rect();
            // Points exactly on an edge count as inside.
            if (local.x < r.xMin() || local.x > r.xMax() || local.y < r.yMin() || local.y > r.yMax())
                continue;
            if (!g->IsRaycastLocationValid(local)) continue;
            RaycastResult rr;
            rr.gameObject = g->gameObject();
            rr.screenPosition = pos;
            rr.worldPosition = world;
            rr.distance = distance;
            rr.sortingOrder = canvas->SortingOrder();
            rr.depth = item.depth;
            hits.push_back({canvas->DrawOrder(), rr});
        }
    }
    // Sorts topmost first: the canvas with the higher draw order wins, then the item with the
    // greater depth within equal keys. Full ties keep the order in which they were collected.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.key < b.key) return false;
        if (b.key < a.key) return true;
        return a.r.depth > b.r.depth;
    });
    for (size_t i = 0; i < hits.size(); ++i) {
        hits[i].r.index = int(i);
        results.push_back(hits[i].r);
    }
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const {
    PointerEventData e;
    e.position = screenPosition;
    std::vector<RaycastResult> out;
    RaycastAll(e, out);
    return out;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* e = GetPointer(pointerId);
    return e && e->pointerCurrentRaycast.isValid();
}

// The pointer refers into the map, so it is valid only until that entry is erased; for a touch
// that happens in the frame it lifts.
const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? nullptr : &it->second;
}

void EventSystem::SetSelectedGameObject(SceneObject* object) {
    if (_selecting) return;  // a select handler selecting something else: ignore the loop
    if (object == _selected.get()) return;
    _selecting = true;
    BaseEventData data;
    if (SceneObject* old = _selected.get()) ExecuteEvents::Execute(old, data, &IDeselectHandler::OnDeselect);
    // The new selection is stored after OnDeselect and before OnSelect, so the old object's
    // handler still sees itself as selected and the new one's handler sees itself.
    _selected = object;
    data.Reset();
    if (object) ExecuteEvents::Execute(object, data, &ISelectHandler::OnSelect);
    _selecting = false;
}

// Pressing a child of the selected object finds that same object as the handler and keeps the
// selection. Pressing anything else, or empty space, clears it before the press is delivered, so a
// down handler can then select its own object.
void EventSystem::DeselectIfSelectionChanged(SceneObject* current) {
    SceneObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(current);
    if (handler != _selected.get()) SetSelectedGameObject(nullptr);
}

void EventSystem::Process() {
    UpdateCanvases();
    InputState& input = Engine::Service<InputState>();
    std::set<int> seen;
    std::vector<RaycastResult> hits;
    for (const PointerState& p : input.pointers()) {
        seen.insert(p.id);
        auto [it, created] = _pointers.try_emplace(p.id);
        PointerEventData& e = it->second;
        // Starting a new pointer at its current position makes its first delta zero instead of a
        // jump from the default position.
        if (created) {
            e.pointerId = p.id;
            e.position = p.position;
        }
        e.isTouch = p.isTouch;
        e.Reset();
        // Must come before the next line, while e.position still holds the previous frame's value.
        e.delta = p.position - e.position;
        e.position = p.position;
        e.scrollDelta = p.id == PointerState::kMouseId ? input.mouseWheel() : Vector2::zero();
        RaycastAll(e, hits);
        if (hits.empty())
            e.pointerCurrentRaycast.Clear();
        else
            e.pointerCurrentRaycast = hits.front();
        SceneObject* current = e.pointerCurrentRaycast.gameObject.get();

        // A finger hovers only while it touches; the mouse always does. Enter comes before down.
        if (!p.isTouch || p.down || p.pressedThisFrame) HandleEnterExit(e, current);
        // Down, drag and release are separate checks in this order, so a press and release
        // reported in the same frame still give a complete click.
        if (p.pressedThisFrame) ProcessPress(e, current);
        if (p.down) ProcessDrag(e);
        if (p.releasedThisFrame) ProcessRelease(e, current, p.canceled);
        if (p.isTouch && !p.down) {
            HandleEnterExit(e, nullptr);
            // Erasing the entry ends the life of `e`, so the loop must move on at once. A finger's
            // hover is exited first because it has no position once lifted.
            _pointers.erase(it);
            continue;
        }
        if (e.IsScrolling() && current) {
            FillWorld(e, current);
            ExecuteEvents::ExecuteHierarchy(current, e, &IScrollHandler::OnScroll);
        }
    }
    // Pointers that vanished without a release (input reset): end what they started.
    for (auto it = _pointers.begin(); it != _pointers.end();) {
        if (seen.count(it->first)) {
            ++it;
            continue;
        }
        // The entry is needed to deliver the closing events, so it is erased only afterwards.
        Forget(it->second);
        it = _pointers.erase(it);
    }
    if (SceneObject* sel = _selected.get()) {
        BaseEventData data;
        ExecuteEvents::Execute(sel, data, &IUpdateSelectedHandler::OnUpdateSelected);
    }
}

void EventSystem::ProcessPress(PointerEventData& e, SceneObject* current) {
    e.eligibleForClick = true;
    e.delta = Vector2::zero();
    e.dragging = false;
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    // Keeps the hit of the press itself, since pointerCurrentRaycast is replaced every frame.
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    DeselectIfSelectionChanged(current);
    FillWorld(e, current);
    SceneObject* pressed = ExecuteEvents::ExecuteHierarchy(current, e, &IPointerDownHandler::OnPointerDown);
    // An object that handles only clicks still counts as pressed, otherwise ProcessRelease() would
    // have nothing to match the click against.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    double now = Time::unscaledTime();
    // Counts repeated presses on the same object. With the default 0.3 seconds, presses at 1.0 and
    // 1.2 give a count of 2, and one at 1.6 starts again at 1.
    if (pressed && pressed == e.lastPress.get() && now - e.clickTime < multiClickTime)
        ++e.clickCount;
    else
        e.clickCount = 1;
    e.clickTime = now;
    e.pointerPress = pressed;
    e.rawPointerPress = current;
    e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
    // Sent at press time, before the threshold is tested, so the handler can still clear
    // useDragThreshold and have the drag begin without it.
    if (SceneObject* d = e.pointerDrag.get())
        ExecuteEvents::Execute(d, e, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::ProcessDrag(PointerEventData& e) {
    SceneObject* drag = e.pointerDrag.get();
    if (!drag) return;
    if (!e.dragging) {
        float t = float(pixelDragThreshold);
        // Compares squares to avoid a root. At a threshold of 10, a move of (6, 7) gives 85 < 100
        // and waits, while (6, 8) gives exactly 100 and starts the drag.
        if (e.useDragThreshold && (e.pressPosition - e.position).sqrMagnitude() < t * t) return;
        FillWorld(e, drag);
        ExecuteEvents::Execute(drag, e, &IBeginDragHandler::OnBeginDrag);
        e.dragging = true;
        e.eligibleForClick = false;  // a drag never ends in a click
    }
    // A drag takes the pointer from whatever was pressed under it (a button in a scroll view).
    if (SceneObject* press = e.pointerPress.get(); press && press != e.pointerDrag.get()) {
        FillWorld(e, press);
        ExecuteEvents::Execute(press, e, &IPointerUpHandler::OnPointerUp);
        e.eligibleForClick = false;
        e.pointerPress.reset();
        e.rawPointerPress.reset();
    }
    // The reference is read again because the handlers called above may have destroyed the object.
    // The first OnDrag can follow OnBeginDrag in the same frame.
    if (SceneObject* d = e.pointerDrag.get(); d && e.IsPointerMoving()) {
        FillWorld(e, d);
        ExecuteEvents::Execute(d, e, &IDragHandler::OnDrag);
    }
}

// Delivers up, then click or drop, then end of drag. A canceled pointer still gets its up and end
// events, so handlers can undo their pressed or dragging state, but it causes neither click nor
// drop.
void EventSystem::ProcessRelease(PointerEventData& e, SceneObject* current, bool canceled) {
    if (SceneObject* press = e.pointerPress.get()) {
        FillWorld(e, press);
        ExecuteEvents::Execute(press, e, &IPointerUpHandler::OnPointerUp);
    }
    SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    SceneObject* press = e.pointerPress.get();
    // The click needs the release to resolve to the same object that was pressed. Sliding off a
    // button before letting go therefore gives it an up but no click.
    if (!canceled && press && press == clickHandler && e.eligibleForClick) {
        e.pointerClick = press;
        ExecuteEvents::Execute(press, e, &IPointerClickHandler::OnPointerClick);
    } else if (!canceled && e.dragging && e.pointerDrag.get() && current) {
        FillWorld(e, current);
        ExecuteEvents::ExecuteHierarchy(current, e, &IDropHandler::OnDrop);
    }
    e.eligibleForClick = false;
    // Remembered for the multi-click test in ProcessPress(). After a drag took the pointer away
    // this is null, so the next press counts from 1.
    e.lastPress = e.pointerPress;
    e.pointerPress.reset();
    e.rawPointerPress.reset();
    // The drag target is cleared only after this, so drop handlers above can still read from the
    // event what was being dragged.
    if (SceneObject* d = e.pointerDrag.get(); d && e.dragging) {
        FillWorld(e, d);
        ExecuteEvents::Execute(d, e, &IEndDragHandler::OnEndDrag);
    }
    e.dragging = false;
    e.pointerDrag.reset();
}

// Closes a pointer without a release: whatever is pressed gets its up, a running drag its end, and
// hovered objects their exit. No click or drop is sent.
void EventSystem::Forget(PointerEventData& e) {
    if (SceneObject* press = e.pointerPress.get())
        ExecuteEvents::Execute(press, e, &IPointerUpHandler::OnPointerUp);
    if (SceneObject* d = e.pointerDrag.get(); d && e.dragging)
        ExecuteEvents::Execute(d, e, &IEndDragHandler::OnEndDrag);
    HandleEnterExit(e, nullptr);
}

void EventSystem::HandleEnterExit(PointerEventData& e, SceneObject* newEnter) {
    SceneObject* old = e.pointerEnter.get();
    if (old == newEnter) return;
    // The lowest object both chains share keeps its hover; below it, exit old and enter new.
    std::vector<Transform*> newChain;
    // Chains run from the object up to its root. Moving from B to C, both children of A, finds A
    // as the common one: B gets an exit, C an enter, and A hears nothing.
    for (Transform* t = newEnter ? newEnter->transform() : nullptr; t; t = t->parent()) newChain.push_back(t);
    Transform* common = nullptr;
    for (Transform* t = old ? old->transform() : nullptr; t && !common; t = t->parent())
        if (std::find(newChain.begin(), newChain.end(), t) != newChain.end()) common = t;
    if (!old) {
        // Objects hovered before whose enter target was destroyed still get their exit.
        for (auto& h : e.hovered)
            if (SceneObject* o = h.get()) {
                bool keep = std::find(newChain.begin(), newChain.end(), o->transform()) != newChain.end();
                if (!keep) ExecuteEvents::Execute(o, e, &IPointerExitHandler::OnPointerExit);
            }
        e.hovered.clear();
    } else {
        // Exits go from the innermost object outwards. With no common parent, as when the pointer
        // leaves the UI, the whole old chain is exited.
        for (Transform* t = old->transform(); t && t != common; t = t->parent()) {
            SceneObject* o = t->gameObject();
            ExecuteEvents::Execute(o, e, &IPointerExitHandler::OnPointerExit);
            std::erase_if(e.hovered, [o](const Ref<SceneObject>& h) { return h.get() == o || !h.get(); });
        }
    }
    e.pointerEnter = newEnter;
    if (!newEnter) {
        e.hovered.clear();
        return;
    }
    // Enters also start at the innermost object, and each object is recorded in `hovered` so that
    // it can still be exited if the enter target is destroyed.
    for (Transform* t = newEnter->transform(); t && t != common; t = t->parent()) {
        SceneObject* o = t->gameObject();
        ExecuteEvents::Execute(o, e, &IPointerEnterHandler::OnPointerEnter);
        e.hovered.push_back(o);
    }
}
