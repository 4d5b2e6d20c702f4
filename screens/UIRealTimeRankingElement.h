#pragma once
#include <functional>
#include <string>

#include "core/types/Color.h"
#include "platform/scene/Scene.h"

class RectTransform;
class Text;
class Image;

// One row of the live leaderboard: "rank- percent% name" on an opaque bar in the participant's
// colour, in black or white ink, whichever reads better on it; a name too long for the bar ends
// in an ellipsis. Rows slide right the further they trail the leader.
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
    // `name` cut on whole characters, with "…", until `fits` accepts the row's text.
    static std::string FitName(float percent, const std::string& name, int position,
                               const std::function<bool(const std::string&)>& fits);
};
