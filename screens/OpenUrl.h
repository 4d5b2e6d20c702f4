#pragma once
#include <functional>
#include <string>

#include "platform/scene/Scene.h"

// Opens a web address from a button (privacy policy, terms).
class OpenUrl : public Component {
public:
    // What actually opens an address; the platform layer installs its own (the system browser).
    // Until then the request is only logged.
    static inline std::function<void(const std::string&)> Opener;

    void OpenURL(const std::string& url);
};
