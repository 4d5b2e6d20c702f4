#pragma once
#include "platform/scene/Scene.h"

// The back key (Escape on a desktop keyboard) quits the game.
class QuitOnEscapeOrBack : public Component {
public:
    void Update() override;
};
