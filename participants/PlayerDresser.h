#pragma once
#include "platform/scene/Scene.h"

// Dresses a participant when it starts (after its trail is cleared): picks what it wears, puts
// the model under its skin container and sets its colours and the crown's height. A participant
// without one, or whose dresser has nothing to offer (false), wears the plain cube in its zone's
// colour.
class PlayerDresser : public Component {
public:
    virtual bool Apply() = 0;
};
