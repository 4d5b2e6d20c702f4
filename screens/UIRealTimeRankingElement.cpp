/*
 * Fills and colours one leaderboard row. Set builds the row's text through FitName, which shortens
 * the name until it fits the measured width, then shifts the content sideways by the clamped
 * offset. SetBarColor derives the ink from the bar's colour.
 */
#include "screens/UIRealTimeRankingElement.h"

#include <cstdio>

#include "core/types/Maths.h"
#include "participants/ColorUtils.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"

std::string UIRealTimeRankingElement::RowText(float percent, const std::string& pseudo, int position) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d- %.2f%% ", position, percent);
    return buf + pseudo;
}

// Tries the whole name first, then drops one character at a time. If nothing fits, the result is
// the rank, the percentage and a lone ellipsis, even though `fits` refused it.
std::string UIRealTimeRankingElement::FitName(float percent, const std::string& name, int position,
                                              const std::function<bool(const std::string&)>& fits) {
    std::string text = RowText(percent, name, position);
    if (fits(text)) return text;
    std::string cut = name;
    while (!cut.empty()) {
        // Back off one whole UTF-8 character.
        size_t end = cut.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(cut[end]) & 0xC0u) == 0x80u) --end;
        // Erases from the character's lead byte: for "Zoé" (5A 6F C3 A9) `end` steps back from 3
        // to 2, leaving "Zo".
        cut.erase(end);
        while (!cut.empty() && cut.back() == ' ') cut.pop_back();
        text = RowText(percent, cut + "\u2026", position);
        if (fits(text)) return text;
    }
    return RowText(percent, "\u2026", position);
}

void UIRealTimeRankingElement::Set(float percent, const std::string& pseudo, int position, float offset) {
    if (Text* t = scoreText.get()) {
        float room = t->rectTransform() ? t->rectTransform()->rect().width : 0.f;
        // Measuring writes each candidate into the Text itself; the final assignment then settles
        // it. A width of zero or less accepts the full name uncut.
        t->text = FitName(percent, pseudo, position, [t, room](const std::string& text) {
            if (room <= 0.f) return true;
            t->text = text;
            return t->preferredWidth() <= room;
        });
    }
    if (RectTransform* rt = contentTransform.get())
        rt->SetAnchoredPosition({Maths::Lerp(-15.f, -40.f, Maths::Clamp01(offset)), 0.f});
}

// The outline takes the same ink as the text; scoreColor is ignored.
void UIRealTimeRankingElement::SetBarColor(Color mainColor, Color shadowColor, Color /*scoreColor*/) {
    if (Text* t = scoreText.get()) {
        t->color = ColorUtils::ReadableInk(mainColor);
        if (auto* stroke = t->gameObject()->GetComponent<Outline>()) stroke->effectColor = t->color;
    }
    if (Image* bg = backgroundImage.get()) {
        if (auto* shadow = bg->gameObject()->GetComponent<Shadow>()) shadow->effectColor = shadowColor;
        bg->color = mainColor;
    }
}

void UIRealTimeRankingElement::SetDisplay(bool s) {
    gameObject()->SetActive(s);
}
