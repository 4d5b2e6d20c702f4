#pragma once
#include <string>

#include "platform/scene/Scene.h"

// On the home screen's name field. When the screens switch language the names on show switch
// with them: the default name in the field (a name the player typed stays) and the names of bots
// that are not on the new language's list.
class NamesFollowLanguage : public Component {
public:
    void Update() override;

private:
    void RenameField();
    static void RenameBots();
    std::string _language;  // the screens' language last seen
};
