#pragma once
#include <string>

#include "core/types/Color.h"
#include "platform/scene/Scene.h"

class RectTransform;
class Text;
class Image;

// One row of the live leaderboard: "rank- percent% name" on a bar in the participant's colours.
// Rows slide right the further they trail the leader.
class UIRealTimeRankingElement : public Component {
public:
    Ref<RectTransform> contentTransform;
    Ref<Text> scoreText;
    Ref<Image> backgroundImage;  // carries a shadow effect

    // offset 0 puts the row at x = -40 (the leader), 1 and beyond at -15.
    void Set(float percent, const std::string& pseudo, int position, float offset);
    void SetBarColor(Color mainColor, Color shadowColor, Color scoreColor);
    void SetDisplay(bool s);

    static std::string RowText(float percent, const std::string& pseudo, int position);
};
