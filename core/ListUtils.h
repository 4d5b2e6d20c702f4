#pragma once
#include <type_traits>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Ref.h"

class ListUtils {
public:
    ListUtils() = delete;

    // Destroys the scene object of every element, in list order, then empties the list. Elements
    // already destroyed (or never set) are passed over.
    template <class T>
    static void ClearAndDestroy(std::vector<Ref<T>>& list) {
        static_assert(std::is_base_of_v<Component, T>, "ClearAndDestroy takes a list of components");
        for (Ref<T>& element : list)
            if (T* component = element.get()) Engine::Destroy(component->gameObject());
        list.clear();
    }
    // The same for a list of live components gathered this frame.
    template <class T>
    static void ClearAndDestroy(std::vector<T*>& list) {
        static_assert(std::is_base_of_v<Component, T>, "ClearAndDestroy takes a list of components");
        for (T* component : list)
            if (component && component->IsAlive()) Engine::Destroy(component->gameObject());
        list.clear();
    }
};
