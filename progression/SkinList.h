#pragma once
#include <string>
#include <vector>

#include "platform/scene/Scene.h"

class SkinSlot;

// Builds the rows of the skin collection from the inventory: every owned skin (in the order they
// became owned), then every skin not owned (catalogue order). In the coin variant both groups are
// sorted by price, cheapest first, equal prices keeping catalogue order. Init() rebuilds the slots
// from scratch each time the collection opens.
class SkinList : public Component {
public:
    Ref<Component> Carousel;  // kept for the layout
    // Template of one slot; its root carries a SkinSlot.
    Template skinSlotPrefab;

    const std::vector<Ref<SkinSlot>>& List() const { return slotList; }
    void Start() override { _started = true; }
    void Init();

private:
    std::vector<Ref<SkinSlot>> slotList;
    bool _started = false;
};
