/*
 * Turns a chosen row into a match start and builds the texts and picture path a row shows. Texts
 * come from the dictionary first and fall back to the map's own name or an English sentence.
 */
#include "screens/LevelList.h"

#include <cmath>

#include "arena/MapDatas.h"
#include "arena/MapsManager.h"
#include "platform/scene/Engine.h"
#include "platform/storage/DataFolder.h"
#include "services/LocalizationManager.h"

LevelList::Hooks& LevelList::hooks() {
    return Engine::Service<Hooks>();
}

void LevelList::Select(int index) {
    MapsManager* maps = MapsManager::Instance.get();
    if (!maps) return;
    // The index is read back afterwards, because that is how a refusal shows; the hook must run
    // only for the map asked for.
    maps->SetCurrentLevel(index);
    if (maps->GetCurrentLevelIndex() != index) return;  // refused
    if (auto& play = hooks().PlayInMap) play();
}

std::string LevelList::MapName(const MapDatas& map) {
    if (auto t = LocalizationManager::GetInstance().GetValue("MAP_" + map.m_Name)) return *t;
    return map.m_Name;
}

std::string LevelList::UnlockSentence(float unlockValue) {
    // Rounded to a whole number: 50.6 is shown as 51.
    std::string number = std::to_string(static_cast<int>(std::lround(unlockValue)));
    std::string pattern = LocalizationManager::GetInstance()
                              .GetValue("MAP_UNLOCK_COVER")
                              .value_or("Cover {0}% of the precedent map to unlock");
    if (auto at = pattern.find("{0}"); at != std::string::npos) pattern.replace(at, 3, number);
    return pattern;
}

std::string LevelList::PicturePath(const MapDatas& map) {
    return DataFolder::File("MapsScreenshot_" + std::to_string(map.m_Order) + ".png");
}
