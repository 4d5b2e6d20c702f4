/*
 * Passes a web address to the installed Opener and returns its answer; an empty address is refused
 * before that.
 */
#include "screens/OpenUrl.h"

#include "platform/log/Log.h"

bool OpenUrl::OpenURL(const std::string& url) {
    if (url.empty()) {
        Log::Warning("OpenURL: no address given");
        return false;
    }
    Log::Debug("OpenURL " + url.substr(0, 200));
    if (!Opener) return false;
    if (Opener(url)) return true;
    Log::Warning("OpenURL: the address was not opened");
    return false;
}
