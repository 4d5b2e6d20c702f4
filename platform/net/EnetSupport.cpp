/*
 * Starts ENet once per process and reads a steady clock. A failed start is logged once, remembered
 * and returned to later callers without a retry.
 */
#include "platform/net/EnetSupport.h"

#include <enet/enet.h>

#include <chrono>
#include <mutex>

#include "platform/log/Log.h"

bool EnsureEnet() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        ok = enet_initialize() == 0;
        if (!ok) Log::Error("Network: ENet failed to start");
    });
    return ok;
}

double NetNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
