#include "screens/OpenUrl.h"

#include "platform/log/Log.h"

void OpenUrl::OpenURL(const std::string& url) {
    if (url.empty()) {
        Log::Warning("OpenURL: no address given");
        return;
    }
    Log::Info("OpenURL " + url);
    if (Opener) Opener(url);
}
