/*
 * Keeps three parallel colour arrays and a list of the indexes still free. GetRandomColorIndex
 * takes an index out of that list and DeregisterColorIndex puts it back, while the human's index
 * is held in _playerColorIndex and kept out of it. The colour getters share one range check, so a
 * bad index yields colour 0 with a warning.
 */
#include "participants/ColorManager.h"

#include <algorithm>

#include "core/types/Random.h"
#include "participants/ColorUtils.h"
#include "participants/Player.h"
#include "participants/ZoneManager.h"
#include "platform/log/Log.h"
#include "territory/Zone.h"

// One index reads all three arrays: 0 gives 0x3EA8FB, with shadow 0x2F7EBD and score colour
// 0x2A70A8. An entry added to one array needs its partners at the same position in the others.
ColorManager::ColorManager()
    : _colors{0x3EA8FB, 0xB7B7B7, 0x383838, 0xAFE635, 0x0074A6, 0xF08A0C, 0xFC4A3C, 0xFF88A5,
              0xE069DB, 0xE54C99, 0x9B37E4, 0xFFCC00, 0x008B55, 0x33CCCC, 0x3BD275},
      _shadowColors{0x2F7EBD, 0x919191, 0x242424, 0x86B027, 0x005B82, 0xE16D38, 0xC93B30, 0xD66484,
                    0xB04DAC, 0xB03A76, 0x7A28B5, 0xFFA22F, 0x006940, 0x289E9E, 0x299151},
      _scoreColors{0x2A70A8, 0x727272, 0x000000, 0x789E23, 0x004D6E, 0xC9582E, 0xA83127, 0xBF5876,
                   0x994396, 0x943163, 0x6C24A1, 0xF08A0C, 0x005735, 0x2F8A8A, 0x26874B} {}

void ColorManager::Awake() {
    if (!Instance) Instance = this;
    // The list is filled from the palette's size before the human's draw, because the draw removes
    // its index from it. SetPalette does not rebuild the list, hence its place before Awake.
    _colorsIndexAvailable.clear();
    for (int i = 0; i < PaletteSize(); ++i) _colorsIndexAvailable.push_back(i);
    SetPlayerColor();
}

void ColorManager::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

bool ColorManager::SetPalette(std::vector<uint32_t> colors, std::vector<uint32_t> shadowColors,
                              std::vector<uint32_t> scoreColors) {
    if (colors.empty() || colors.size() != shadowColors.size() || colors.size() != scoreColors.size()) {
        Log::Error(
            "ColorManager: the palette arrays must be non-empty and of equal length; keeping the old one");
        return false;
    }
    _colors = std::move(colors);
    _shadowColors = std::move(shadowColors);
    _scoreColors = std::move(scoreColors);
    return true;
}

int ColorManager::SetPlayerColor() {
    return ApplyPlayerColor(Random::Range(0, PaletteSize()));
}

void ColorManager::SetPlayerSpecificColor(int index) {
    ApplyPlayerColor(Maths::Clamp(index, 0, PaletteSize() - 1));
}

// Going from 3 to 7: the new index is stored first, so 3 no longer counts as the human's and
// DeregisterColorIndex accepts it back; bots wearing 7 die, and 7 leaves the free list. Drawing
// the same index again releases nothing, since it is still the reserved one.
int ColorManager::ApplyPlayerColor(int index) {
    const int previous = _playerColorIndex;
    _playerColorIndex = index;
    if (previous >= 0) DeregisterColorIndex(previous);
    if (ZoneManager* zm = ZoneManager::instance.get()) {
        // Collect first: a death changes the registry.
        std::vector<Ref<Player>> wearing;
        for (Player* p : zm->GetPlayers())
            if (p && p->IsIA && p->OwnZone() && p->OwnZone()->IndexColor == index) wearing.emplace_back(p);
        // Checked again here, as an earlier death in this loop may have removed this player too.
        for (auto& p : wearing)
            if (p) p->Die(true);
    }
    std::erase(_colorsIndexAvailable, index);
    return index;
}

int ColorManager::GetRandomColorIndex() {
    if (_colorsIndexAvailable.empty()) return 0;
    int pos = Random::Range(0, static_cast<int>(_colorsIndexAvailable.size()));
    int index = _colorsIndexAvailable[static_cast<size_t>(pos)];
    // Taken out at once, so the next draw cannot return it. With 15 colours and one held by the
    // human, 14 draws succeed before the list is empty.
    _colorsIndexAvailable.erase(_colorsIndexAvailable.begin() + pos);
    return index;
}

void ColorManager::DeregisterColorIndex(int index) {
    if (index < 0 || index >= PaletteSize()) {
        Log::Warning("ColorManager: ignoring a colour index outside the palette: " + std::to_string(index));
        return;
    }
    // The human's colour stays reserved for him while his zone is gone (after a death, before the
    // next match): a bot taking it would share it with him when he comes back.
    if (index == _playerColorIndex) return;
    // Releasing an index that is already free must not list it twice, or two bots could draw the
    // same colour.
    if (std::find(_colorsIndexAvailable.begin(), _colorsIndexAvailable.end(), index) ==
        _colorsIndexAvailable.end())
        _colorsIndexAvailable.push_back(index);
}

int ColorManager::CheckedIndex(int index) const {
    if (index >= 0 && index < PaletteSize()) return index;
    Log::Warning("ColorManager: colour index outside the palette, using 0: " + std::to_string(index));
    return 0;
}

Color ColorManager::GetColorForIndex(int index) const {
    return ColorUtils::HexToColor(_colors[static_cast<size_t>(CheckedIndex(index))], 1.f);
}
Color ColorManager::GetShadowColorForIndex(int index) const {
    return ColorUtils::HexToColor(_shadowColors[static_cast<size_t>(CheckedIndex(index))], 1.f);
}
Color ColorManager::GetScoreColorForIndex(int index) const {
    return ColorUtils::HexToColor(_scoreColors[static_cast<size_t>(CheckedIndex(index))], 1.f);
}

std::vector<int> ColorManager::GetPossibleColorIndexes() const {
    std::vector<int> out;
    for (int i = 0; i < PaletteSize(); ++i) out.push_back(i);
    return out;
}
