#pragma once
#include <cstdint>
#include <vector>

#include "core/types/Color.h"
#include "platform/scene/Scene.h"

// The palette of participant colours. Hands out indexes so that no two participants on the board
// share one; the human's colour is drawn again each time the home screen shows.
class ColorManager : public Component {
public:
    static inline Ref<ColorManager> Instance;

    ColorManager();
    void Awake() override;
    void OnDestroy() override;

    int PlayerColorIndex() const { return _playerColorIndex; }
    // Draws a new colour for the human; a bot already wearing it dies.
    int SetPlayerColor();
    // The debug panel's choice; the index is clamped into the palette.
    void SetPlayerSpecificColor(int index);
    // A free index for a bot; 0 (already in use) when every colour is taken.
    int GetRandomColorIndex();
    void DeregisterColorIndex(int index);

    Color GetColorForIndex(int index) const;
    Color GetShadowColorForIndex(int index) const;
    Color GetScoreColorForIndex(int index) const;
    std::vector<int> GetPossibleColorIndexes() const;

    // Scene override of the three parallel arrays (packed 0xRRGGBB). Arrays of different or zero
    // length are refused with an error and the palette stays as it was. Call before Awake.
    bool SetPalette(std::vector<uint32_t> colors, std::vector<uint32_t> shadowColors,
                    std::vector<uint32_t> scoreColors);
    int PaletteSize() const { return static_cast<int>(_colors.size()); }
    const std::vector<int>& AvailableIndexes() const { return _colorsIndexAvailable; }

private:
    int ApplyPlayerColor(int index);
    int CheckedIndex(int index) const;

    std::vector<uint32_t> _colors;
    std::vector<uint32_t> _shadowColors;
    std::vector<uint32_t> _scoreColors;
    std::vector<int> _colorsIndexAvailable;
    int _playerColorIndex = -1;
};
