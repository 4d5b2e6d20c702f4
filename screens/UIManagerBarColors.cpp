// The colours of the score bars: the player's palette colours with the plain cube, the worn
// skin's zone colours with any other skin, so the bars match the territory on the board.
#include "participants/ColorManager.h"
#include "platform/ui/Image.h"
#include "progression/Skin.h"
#include "screens/UIManager.h"

namespace {

const Color kDefaultBarColor = Color::FromBytes(255, 196, 61);
const Color kDefaultBarShadowColor = Color::FromBytes(214, 140, 20);

}  // namespace

void UIManager::PlayerColors(Color& main, Color& shadow, Color& score) const {
    main = kDefaultBarColor;
    shadow = kDefaultBarShadowColor;
    score = kDefaultBarShadowColor;
    if (!WearsDefaultSkin()) {
        if (const Skin* skin = HomePreviewSkin()) {
            main = skin->ZoneColor;
            shadow = skin->ZoneShadowColor;
            score = skin->ZoneShadowColor;
        }
        return;
    }
    ColorManager* colors = ColorManager::Instance.get();
    if (!colors || colors->PlayerColorIndex() < 0) return;
    int index = colors->PlayerColorIndex();
    main = colors->GetColorForIndex(index);
    shadow = colors->GetShadowColorForIndex(index);
    score = colors->GetScoreColorForIndex(index);
}

Color UIManager::BestBarColor() const {
    Image* bar = references.GameBestBar.get();
    return bar ? bar->color : kDefaultBarColor;
}

Color UIManager::BestBarShadowColor() const {
    Image* bar = references.GameBestBarshadow.get();
    return bar ? bar->color : kDefaultBarShadowColor;
}
