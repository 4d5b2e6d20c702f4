#pragma once
#include "platform/scene/Scene.h"

// Off a match, the bots keep playing on the board behind the menus; their floating names would
// sit among the menu's buttons and read as part of it. They are hidden while any screen but the
// match's is up and come back when a match starts (unless the names are switched off); so are
// their level bars.
class NamesHideUnderMenus : public Component {
public:
    void LateUpdate() override;

private:
    bool _inMatch = false;  // the match screen was up last frame
};
