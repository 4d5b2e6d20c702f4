#pragma once
#include <functional>
#include <string>

#include "platform/scene/Scene.h"

// Opens a web address from a button (privacy policy, terms).
class OpenUrl : public Component {
public:
    // What actually opens an address, true when it did; the platform layer installs its own
    // (the system browser). Until then the request is only logged.
    static inline std::function<bool(const std::string&)> Opener;

    // Whether the address was handed to the opener and it said it opened it.
    bool OpenURL(const std::string& url);
};
