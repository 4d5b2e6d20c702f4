#include "screens/UIRealTimeRankingElement.h"

#include <cstdio>

#include "core/types/Maths.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"

std::string UIRealTimeRankingElement::RowText(float percent, const std::string& pseudo, int position) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d- %.2f%% ", position, percent);
    return buf + pseudo;
}

void UIRealTimeRankingElement::Set(float percent, const std::string& pseudo, int position, float offset) {
    if (Text* t = scoreText.get()) t->text = RowText(percent, pseudo, position);
    if (RectTransform* rt = contentTransform.get())
        rt->SetAnchoredPosition({Maths::Lerp(-15.f, -40.f, Maths::Clamp01(offset)), 0.f});
}

void UIRealTimeRankingElement::SetBarColor(Color mainColor, Color shadowColor, Color scoreColor) {
    if (Text* t = scoreText.get()) t->color = scoreColor;
    if (Image* bg = backgroundImage.get()) {
        if (auto* shadow = bg->gameObject()->GetComponent<Shadow>()) shadow->effectColor = shadowColor;
        bg->color = mainColor;
    }
}

void UIRealTimeRankingElement::SetDisplay(bool s) {
    gameObject()->SetActive(s);
}
