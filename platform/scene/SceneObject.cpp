#include "platform/scene/SceneObject.h"

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"

SceneObject::SceneObject(std::string objectName) : name(std::move(objectName)) {}

SceneObject::~SceneObject() {
    // Components leave their world's lists even when the object is freed without being destroyed.
    for (auto& c : _components) c->MarkDeadComponent();
    _transform.TreeChanged();
    // Children die with their parent; unlink so no transform keeps a pointer to freed memory.
    _transform.DetachFromParent();
    for (Transform* c : _transform._children) c->_parent = nullptr;
    _transform._children.clear();
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->_object = this;
    raw->_createdFrame = Time::frameCount();
    raw->_creationOrder = {_serial, Engine::NextSerial()};
    _components.push_back(std::move(c));
    ComponentsChanged();
    _transform.TreeChanged();
    raw->OnJoinWorld();
    if (Engine::IsBuilding())
        Engine::QueueAwake(raw);
    else if (_activeInHierarchy)
        Engine::AwakeAndEnable(raw);
}

void SceneObject::SetActive(bool value) {
    if (_activeSelf == value) return;
    _activeSelf = value;
    RefreshActive();
}

void SceneObject::SetLayerRecursively(int newLayer) {
    layer = newLayer;
    for (Transform* c : _transform.children()) c->gameObject()->SetLayerRecursively(newLayer);
}

void SceneObject::RefreshActive() {
    if (!IsAlive()) return;
    Transform* p = _transform.parent();
    bool now = _activeSelf && (!p || p->gameObject()->_activeInHierarchy);
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    _transform.TreeChanged();
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        // A template's own components wake once it is built; ones already awake react now.
        if (!c->IsAlive() || (Engine::IsBuilding() && !c->_awoken)) continue;
        if (now) {
            Engine::AwakeAndEnable(c);
        } else {
            Engine::Disable(c);
            Engine::StopRoutinesOf(c);
        }
        if (_activeInHierarchy != now) return;  // a callback flipped us again; that call finished the job
    }
    auto children = _transform.children();  // callbacks may re-parent
    for (Transform* c : children) c->gameObject()->RefreshActive();
}

void SceneObject::MarkDeadTree() {
    _transform.TreeChanged();
    for (auto& c : _components) c->MarkDeadComponent();
    MarkDead();
}

void SceneObject::PurgeDeadComponents() {
    ComponentsChanged();
    std::erase_if(_components, [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); });
}

void SceneObject::SendTriggerEnter(Collider2D* other) {
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->IsAlive() && _activeInHierarchy) c->OnTriggerEnter2D(other);
    }
}

void SceneObject::SendTriggerExit(Collider2D* other) {
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->IsAlive() && _activeInHierarchy) c->OnTriggerExit2D(other);
    }
}
