#pragma once
#include <map>
#include <vector>

#include "core/types/Vector2.h"
#include "platform/input/BaseEventData.h"
#include "platform/input/PointerEventData.h"
#include "platform/input/RaycastResult.h"
#include "platform/scene/Scene.h"

class Canvas;

// Turns the mouse and touches into UI events: ray casts find the topmost target under each
// pointer, which gets enter/exit, down/up/click, and begin/drag/end events (drags start once the
// pointer moved pixelDragThreshold pixels); the wheel scrolls; the selected object gets an update
// every frame. Runs in the frame's input phase, after Start and before physics and Update, so
// handlers and every Update see this frame's input. One per world: EventSystem::current().
class EventSystem : public EngineService {
public:
    static EventSystem& current() { return Engine::Service<EventSystem>(); }

    int pixelDragThreshold = 10;
    // Presses closer together than this count as a double click (clickCount 2).
    float multiClickTime = 0.3f;

    // Every UI target under the point, topmost first (last drawn first).
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;
    // Is a UI target under the pointer (PointerState::kMouseId for the mouse, else a finger id)?
    bool IsPointerOverGameObject(int pointerId = -1) const;
    bool IsPointerOverUI(Vector2 screenPosition) const { return !RaycastAll(screenPosition).empty(); }

    SceneObject* currentSelectedGameObject() const { return _selected.get(); }
    void SetSelectedGameObject(SceneObject* object);
    // The tracked pointer with that id, or null when it is not down / not seen.
    const PointerEventData* GetPointer(int pointerId) const;

    // Enabled canvases on active objects, in the order they were enabled (Canvas keeps it).
    const std::vector<Canvas*>& Canvases() const;
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);

    // One frame of event processing; the engine runs it every frame.
    void Process();
    void InputStep() override { Process(); }

private:
    void UpdateCanvases() const;
    void ProcessPress(PointerEventData& e, SceneObject* current);
    void ProcessDrag(PointerEventData& e);
    void ProcessRelease(PointerEventData& e, SceneObject* current, bool canceled);
    void HandleEnterExit(PointerEventData& e, SceneObject* newEnter);
    void DeselectIfSelectionChanged(SceneObject* current);
    void Forget(PointerEventData& e);

    std::map<int, PointerEventData> _pointers;
    std::vector<Ref<Canvas>> _canvases;
    mutable std::vector<Canvas*> _liveCanvases;
    Ref<SceneObject> _selected;
    bool _selecting = false;
};
