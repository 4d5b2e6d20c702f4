#include "core/Migration.h"

#include "core/StoredData.h"
#include "platform/storage/Settings.h"

void Migration::Awake() {
    if (!Settings::HasKey(StoredData::first_launch)) return;
    // The maker's kit counts an upgraded install as already launched before.
    Settings::SetInt(StoredData::Brassfen_AppLaunchCount, 2);
    Settings::DeleteKey(StoredData::first_launch);
}
