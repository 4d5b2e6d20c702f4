#pragma once
#include "platform/scene/Scene.h"

class Player;

// The participant's zone-contact part under the new cutting rule; without that rule zone entry
// and exit come from the containment test, so the part removes itself.
class Player2DCollider : public Component {
public:
    Ref<Player> player;

    void Start() override;
};
