#include "core/ObjectPool.h"

#include <algorithm>

#include "platform/log/Log.h"

SceneObject* ObjectPool::GetNext() {
    if (!m_prefab && m_pool.empty()) {
        Log::Error("ObjectPool: no template set on " + name());
        return nullptr;
    }
    for (;;) {
        // The size field can run ahead of the array (editor value, or asked before Awake filled it).
        int n = std::min(m_poolSize, static_cast<int>(m_pool.size()));
        // Triangular probing from the last cursor: +1, then +2 more, then +3 more...
        for (int k = 1; k <= n - 1; ++k) {
            m_index = (m_index + k) % n;
            SceneObject* o = m_pool[static_cast<size_t>(m_index)].get();
            if (o && !o->activeSelf()) {
                o->SetActive(true);
                return o;
            }
        }
        size_t before = m_pool.size();
        Reallocate();
        if (m_pool.size() == before) return nullptr;  // cannot grow (no template)
    }
}

void ObjectPool::ResetAll() {
    for (auto& o : m_pool)
        if (o) o->SetActive(false);
}

void ObjectPool::Reallocate() {
    std::vector<Ref<SceneObject>> list = m_pool;
    if (m_prefab) {
        for (int i = 0; i < reallocationSize; ++i) {
            SceneObject* o = Engine::Instantiate(m_prefab, transform());
            if (!o) break;
            o->SetActive(false);
            list.emplace_back(o);
        }
    } else {
        Log::Warning("ObjectPool: " + name() + " has no template to grow from");
    }
    m_pool = std::move(list);
    m_poolSize = static_cast<int>(m_pool.size());
}
