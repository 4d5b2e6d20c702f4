#pragma once
#include <functional>
#include <vector>

#include "platform/scene/Scene.h"

// Panels of the layers above the screens (the room screens, the test panel) that the back key
// closes before it does anything else. Each handler says whether it took the press; the newest
// is asked first, and a handler goes with its owner.
class BackKeyHandlers {
public:
    using Handler = std::function<bool()>;

    static void Add(Component* owner, Handler handler);
    // Offers one press to the live handlers, newest first; true when one took it.
    static bool Offer();

private:
    struct Entry {
        Ref<Component> owner;
        Handler handler;
    };
    std::vector<Entry> _entries;
};
