#include "scenes/screens/ScreensScene.h"

#include <string>

#include "core/GameManager.h"
#include "participants/NameManager.h"
#include "platform/input/Joystick.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/SoftShadow.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSprites.h"
#include "scenes/screens/ScreenIcons.h"
#include "screens/CameraCanvasScaler.h"
#include "screens/GameOverPanel.h"
#include "screens/HomePanel.h"
#include "screens/QuitOnEscapeOrBack.h"
#include "screens/RVPanel.h"
#include "screens/SettingsBar.h"
#include "screens/TutorialPanel.h"
#include "screens/UIAlphaFollow.h"
#include "screens/UIManager.h"
#include "screens/UIRankShadow.h"
#include "screens/UIRealTimeRankingElement.h"
#include "screens/UITextThickness.h"
#include "services/ButtonMgr.h"
#include "services/Constant.h"
#include "services/LocalizationText.h"
#include "services/Phrases.h"
#include "services/RewardNode.h"

namespace {

// The screens' colours.
const Color kInk = Color::FromBytes(44, 48, 69);
const Color kInkSoft = Color::FromBytes(110, 116, 140);
const Color kCream = Color::FromBytes(255, 250, 238);
const Color kPlay = Color::FromBytes(255, 122, 69);
const Color kPlayEdge = Color::FromBytes(209, 79, 36);
const Color kGreen = Color::FromBytes(59, 210, 117);
const Color kGreenEdge = Color::FromBytes(38, 135, 75);
const Color kBlue = Color::FromBytes(62, 168, 251);
const Color kBlueEdge = Color::FromBytes(42, 112, 168);
const Color kGold = Color::FromBytes(255, 204, 0);
const Color kGoldEdge = Color::FromBytes(240, 138, 12);
const Color kRed = Color::FromBytes(252, 74, 60);
const Color kRedEdge = Color::FromBytes(168, 49, 39);
const Color kDisc{0.f, 0.f, 0.f, 0.f};  // settings discs start invisible
const Color kDim{0.06f, 0.07f, 0.14f, 0.62f};
const Color kShadowInk{0.08f, 0.10f, 0.22f, 0.28f};

// --- small builders ------------------------------------------------------------------------------

RectTransform* Rect(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                    Vector2 pivot = {0.5f, 0.5f}) {
    RectTransform* rt = UiFactory::CreateRect(name, parent, size);
    rt->Place(anchor, pos, size, pivot);
    return rt;
}

RectTransform* Full(const std::string& name, Transform* parent) {
    RectTransform* rt = UiFactory::CreateRect(name, parent);
    rt->Stretch();
    return rt;
}

Image* Img(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size, Color color,
           std::shared_ptr<Sprite> sprite = nullptr, Vector2 pivot = {0.5f, 0.5f}) {
    Image* img = UiFactory::CreateImage(name, parent, size, color);
    img->rectTransform()->Place(anchor, pos, size, pivot);
    img->sprite = std::move(sprite);
    img->raycastTarget = false;
    return img;
}

Image* Rounded(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
               Color color, float radius, Vector2 pivot = {0.5f, 0.5f}) {
    Image* img = Img(name, parent, anchor, pos, size, color, UiSprites::RoundedRect(radius), pivot);
    img->type = Image::Type::Sliced;
    return img;
}

SoftShadow* Soft(Graphic* g, float radius, Vector2 offset = {0.f, -8.f}, float blur = 14.f,
                 Color c = kShadowInk) {
    auto* s = g->gameObject()->AddComponent<SoftShadow>();
    s->radius = radius;
    s->offset = offset;
    s->blur = blur;
    s->color = c;
    return s;
}

Shadow* HardShadow(Graphic* g, Color c, Vector2 d) {
    auto* s = g->gameObject()->AddComponent<Shadow>();
    s->effectColor = c;
    s->effectDistance = d;
    return s;
}

Text* Label(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
            int fontSize, Color color, TextAnchor align = TextAnchor::MiddleCenter,
            const std::string& key = "") {
    Text* t = UiFactory::CreateText(name, parent, "", fontSize, color, align, size);
    t->rectTransform()->Place(anchor, pos, size);
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    if (!key.empty()) t->gameObject()->AddComponent<LocalizationText>()->key = key;
    return t;
}

// A thick outline in eight directions, then a drop copy under it: chunky title lettering.
void Chunky(Text* t, Color outline, float width, Color drop, float depth) {
    for (Vector2 d : {Vector2{width * 0.7f, width * 0.7f}, Vector2{width, 0.f}, Vector2{0.f, width}}) {
        auto* o = t->gameObject()->AddComponent<Outline>();
        o->effectColor = outline;
        o->effectDistance = d;
    }
    if (depth > 0.f) HardShadow(t, drop, {0.f, -depth});
}

// A rounded, pressable button with a darker lower lip, a soft shadow and a localized label.
Button* ChunkyButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                     Color face, Color edge, const std::string& key, int fontSize) {
    Button* b = UiFactory::CreateButton(name, parent, "", size, face, edge);
    b->GetComponent<RectTransform>()->Place(anchor, pos, size);
    if (Transform* label = b->transform()->Find("Label")) {
        auto* t = label->gameObject()->GetComponent<Text>();
        t->fontSize = fontSize;
        t->horizontalOverflow = HorizontalWrapMode::Overflow;
        label->gameObject()->AddComponent<LocalizationText>()->key = key;
    }
    return b;
}

// An icon on a button, left of its label (which moves right to make room).
Image* ButtonIcon(Button* b, std::shared_ptr<Sprite> sprite, float size, float labelShift) {
    RectTransform* brt = b->GetComponent<RectTransform>();
    float w = brt->size().x;
    Image* icon = Img("Icon", b->transform(), {0.5f, 0.5f}, {-w * 0.5f + size * 0.5f + 34.f, 2.f},
                      {size, size}, Color::white(), std::move(sprite));
    if (Transform* label = b->transform()->Find("Label"))
        label->gameObject()->GetComponent<RectTransform>()->Stretch(8.f + labelShift, 4.f, 8.f, 4.f);
    return icon;
}

// --- home -----------------------------------------------------------------------------------------

// A dark translucent disc with a white icon that fades in and out with it (settings entries).
Image* SettingsDisc(const std::string& name, Transform* parent, Vector2 pos, std::shared_ptr<Sprite> icon,
                    Color start = kDisc) {
    Image* disc = Img(name, parent, {0.f, 0.f}, pos, {76.f, 76.f}, start, UiSprites::Circle());
    Image* glyph = Img("Icon", disc->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {48.f, 48.f}, Color::white(),
                       std::move(icon));
    auto* follow = glyph->gameObject()->AddComponent<UIAlphaFollow>();
    follow->target = disc;
    follow->factor = 1.f / SettingsBar::kOpenAlpha;
    return disc;
}

Button* DiscButton(Image* disc) {
    disc->raycastTarget = true;
    auto* b = disc->gameObject()->AddComponent<Button>();
    b->targetGraphic = disc;
    b->transition = Selectable::Transition::None;
    return b;
}

SettingsBar* BuildSettings(Transform* home, UIManager::EditorReferences& r) {
    RectTransform* group = Rect("LeftElements", home, {0.f, 1.f}, {24.f, -24.f}, {360.f, 200.f}, {0.f, 1.f});
    r.LeftElements = group;
    // The bar sits behind the gear while closed and slides down one row when opened.
    RectTransform* barRect = Rect("SettingsBar", group->transform(), {0.f, 0.f}, {0.f, SettingsBar::kClosedY},
                                  {360.f, 84.f}, {0.f, 0.5f});
    auto* bar = barRect->gameObject()->AddComponent<SettingsBar>();
    auto& s = bar->references;

    RectTransform* vibration =
        Rect("VibrationButton", barRect->transform(), {0.f, 0.5f}, {50.f, 0.f}, {76.f, 76.f});
    Image* hit = vibration->gameObject()->AddComponent<Image>();
    hit->color = Color::clear();
    auto* vibrationButton = vibration->gameObject()->AddComponent<Button>();
    vibrationButton->targetGraphic = hit;
    vibrationButton->transition = Selectable::Transition::None;
    vibrationButton->interactable = false;
    s.VibrationButton = vibrationButton;
    s.VibrationOnImage =
        SettingsDisc("VibrationOn", vibration->transform(), {38.f, 38.f}, ScreenIcons::Vibration());
    s.VibrationOffImage =
        SettingsDisc("VibrationOff", vibration->transform(), {38.f, 38.f}, ScreenIcons::VibrationOff());
    vibrationButton->onClick.AddListener(bar, [bar] { bar->TriggerVibration(); });

    // The privacy entry is the publisher's button: it shows only on channels that have one.
    Image* policy = SettingsDisc("PolicyButton", barRect->transform(), {138.f, 42.f}, ScreenIcons::Shield());
    auto* policyButton = DiscButton(policy);
    policyButton->interactable = false;
    policy->gameObject()->AddComponent<ButtonMgr>()->btnName = ButtonMgr::BTN::YINSI;
    s.PolicyImage = policy;
    s.PolicyButton = policyButton;

    // The gear, drawn over the closed bar.
    Image* gearDisc = Img("SettingsButton", group->transform(), {0.f, 0.f}, {50.f, SettingsBar::kClosedY},
                          {84.f, 84.f}, Color(0.f, 0.f, 0.f, SettingsBar::kOpenAlpha), UiSprites::Circle());
    auto* settingsButton = DiscButton(gearDisc);
    Image* gear = Img("Gear", gearDisc->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {56.f, 56.f}, Color::white(),
                      ScreenIcons::Gear());
    s.SettingsButton = settingsButton;
    s.SettingImage = gear;
    settingsButton->onClick.AddListener(bar, [bar] { bar->TriggerSettings(); });
    r.SettingsBar = bar;
    return bar;
}

void BuildCoins(Transform* home, UIManager::EditorReferences& r) {
    Image* pill = Rounded("CoinsCounterContainer", home, {1.f, 1.f}, {-24.f, -46.f}, {190.f, 64.f},
                          Color(0.f, 0.f, 0.f, 0.25f), 32.f, {1.f, 0.5f});
    Img("Coin", pill->transform(), {0.f, 0.5f}, {34.f, 0.f}, {50.f, 50.f}, Color::white(),
        ScreenIcons::Coin());
    Text* count = Label("CoinsCounter", pill->transform(), {0.f, 0.5f}, {118.f, 0.f}, {110.f, 56.f}, 34,
                        Color::white());
    HardShadow(count, Color(0.f, 0.f, 0.f, 0.35f), {0.f, -2.f});
    r.CoinsCounterContainer = pill->rectTransform();
    r.CoinsCounter = count;
}

void BuildTitle(Transform* home) {
    Text* title = Label("Title", home, {0.5f, 1.f}, {0.f, -250.f}, {700.f, 130.f}, 100, Color::white(),
                        TextAnchor::MiddleCenter, "TITLE");
    Chunky(title, kPlayEdge, 5.f, Color::FromBytes(140, 48, 20), 10.f);
    Text* sub = Label("Subtitle", home, {0.5f, 1.f}, {0.f, -345.f}, {600.f, 50.f}, 34, kInk,
                      TextAnchor::MiddleCenter, "SUBTITLE");
    HardShadow(sub, Color(1.f, 1.f, 1.f, 0.8f), {0.f, -2.f});
}

void BuildBestAndName(Transform* bottom, UIManager::EditorReferences& r) {
    // The name field, left of centre.
    InputField* name = UiFactory::CreateInputField("NameField", bottom, "", {310.f, 86.f});
    auto* nameRect = name->GetComponent<RectTransform>();
    nameRect->Place({0.5f, 0.f}, {-10.f, 420.f}, {310.f, 86.f}, {1.f, 0.5f});
    name->GetComponent<Image>()->color = Color::white();
    Soft(name->GetComponent<Image>(), 20.f, {0.f, -6.f});
    name->characterLimit = 12;
    if (Text* t = name->textComponent.get()) {
        t->fontSize = 34;
        t->alignment = TextAnchor::MiddleCenter;
        t->color = kInk;
        t->rectTransform()->Stretch(20.f, 6.f, 58.f, 6.f);
    }
    if (Graphic* ph = name->placeholder.get()) {
        if (auto* t = dynamic_cast<Text*>(ph)) {
            t->fontSize = 30;
            t->alignment = TextAnchor::MiddleCenter;
            t->rectTransform()->Stretch(20.f, 6.f, 58.f, 6.f);
            t->gameObject()->AddComponent<LocalizationText>()->key = "NAME_HINT";
        }
    }
    Img("Pencil", name->transform(), {1.f, 0.5f}, {-34.f, 0.f}, {38.f, 38.f}, kInkSoft,
        ScreenIcons::Pencil());
    r.NameField = name;

    // The best score: a bar that fills with the best share of the board, right of centre.
    RectTransform* best =
        Rect("BestContainer", bottom, {0.5f, 0.f}, {10.f, 420.f}, {310.f, 86.f}, {0.f, 0.5f});
    Image* track = Rounded("Track", best->transform(), {0.5f, 0.f}, {0.f, 22.f}, {310.f, 40.f},
                           Color(1.f, 1.f, 1.f, 0.75f), 20.f);
    Soft(track, 20.f, {0.f, -4.f}, 10.f);
    Image* barShadow =
        Rounded("BestBarShadow", best->transform(), {0.5f, 0.f}, {0.f, 16.f}, {310.f, 40.f}, kGoldEdge, 20.f);
    barShadow->type = Image::Type::Filled;
    barShadow->fillMethod = Image::FillMethod::Horizontal;
    Image* bar = Rounded("BestBar", best->transform(), {0.5f, 0.f}, {0.f, 22.f}, {310.f, 40.f}, kGold, 20.f);
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    Img("Crown", best->transform(), {0.f, 0.f}, {22.f, 24.f}, {30.f, 30.f}, Color::white(),
        ScreenIcons::Crown());
    Text* label = Label("BestLabel", best->transform(), {0.f, 1.f}, {8.f, -18.f}, {160.f, 36.f}, 26, kInk,
                        TextAnchor::MiddleLeft, "BEST_LABEL");
    label->rectTransform()->SetPivot({0.f, 0.5f});
    label->rectTransform()->SetAnchoredPosition({8.f, -18.f});
    Text* score = Label("BestScoreText", best->transform(), {1.f, 1.f}, {-8.f, -18.f}, {200.f, 36.f}, 30,
                        kInk, TextAnchor::MiddleRight);
    score->rectTransform()->SetPivot({1.f, 0.5f});
    score->rectTransform()->SetAnchoredPosition({-8.f, -18.f});
    r.BestContainer = best;
    r.BestBar = bar;
    r.BestBarShadow = barShadow;
    r.BestScoreText = score;
}

void BuildPlay(Transform* bottom, UIManager::EditorReferences& r) {
    Image* shadow =
        Rounded("PlayButtonShadow", bottom, {0.5f, 0.f}, {0.f, 242.f}, {440.f, 130.f}, kPlayEdge, 34.f);
    Soft(shadow, 34.f, {0.f, -10.f}, 18.f);
    Button* play = ChunkyButton("PlayBtn", bottom, {0.5f, 0.f}, {0.f, 254.f}, {440.f, 130.f}, kPlay,
                                kPlayEdge, "PLAY", 56);
    Image* icon = ButtonIcon(play, ScreenIcons::Play(), 64.f, 70.f);
    r.PlayButton = play->transform();
    r.PlayButtonShadow = shadow->transform();
    r.PlayButtonImage = play->GetComponent<Image>();
    r.PlayIcon = icon;
    r.PlayButtonImages = {play->GetComponent<Image>(), shadow};
}

// The publisher's buttons along the bottom edge; each decides from the channel whether it shows.
void BuildPublisherRow(Transform* bottom) {
    struct Entry {
        const char* name;
        ButtonMgr::BTN kind;
        const char* key;
        float x;
    };
    const Entry row[] = {
        {"PrivacyBtn", ButtonMgr::BTN::YINSI, "PRIVACY", -270.f},
        {"SupportBtn", ButtonMgr::BTN::KEFU, "KEFU", -90.f},
        {"MoreGamesBtn", ButtonMgr::BTN::MOREGAME, "MORE_GAMES", 90.f},
        {"ExitBtn", ButtonMgr::BTN::EXIT, "EXIT", 270.f},
    };
    for (const Entry& e : row) {
        Image* pill = Rounded(e.name, bottom, {0.5f, 0.f}, {e.x, 70.f}, {164.f, 56.f},
                              Color(1.f, 1.f, 1.f, 0.85f), 28.f);
        pill->raycastTarget = true;
        Soft(pill, 28.f, {0.f, -4.f}, 10.f);
        auto* b = pill->gameObject()->AddComponent<Button>();
        b->targetGraphic = pill;
        b->colors.pressedColor = {0.85f, 0.85f, 0.85f, 1.f};
        Label("Label", pill->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {160.f, 50.f}, 26, kInk,
              TextAnchor::MiddleCenter, e.key);
        pill->gameObject()->AddComponent<ButtonMgr>()->btnName = e.kind;
    }
    // The language switch, on channels that have one.
    Image* lang = Rounded("LangBtn", bottom, {0.5f, 0.f}, {0.f, 140.f}, {164.f, 56.f},
                          Color(1.f, 1.f, 1.f, 0.85f), 28.f);
    lang->raycastTarget = true;
    auto* langButton = lang->gameObject()->AddComponent<Button>();
    langButton->targetGraphic = lang;
    Img("Globe", lang->transform(), {0.f, 0.5f}, {30.f, 0.f}, {34.f, 34.f}, kInk, ScreenIcons::Globe());
    Label("Label", lang->transform(), {0.5f, 0.5f}, {16.f, 0.f}, {120.f, 50.f}, 26, kInk,
          TextAnchor::MiddleCenter, "LANGUAGE");
    auto* langMgr = lang->gameObject()->AddComponent<ButtonMgr>();
    langMgr->btnName = ButtonMgr::BTN::LANG;
    langButton->onClick.AddListener(langMgr, [langMgr] { langMgr->changeLang(); });

    // The age badge, top right.
    Image* age = Img("AgeBadge", bottom, {1.f, 1.f}, {-66.f, -150.f}, {84.f, 104.f}, Color::white());
    age->preserveAspect = true;
    age->gameObject()->AddComponent<ButtonMgr>()->btnName = ButtonMgr::BTN::AGE;
}

void BuildHome(Transform* canvas, UIManager::EditorReferences& r) {
    RectTransform* home = Full("Home", canvas);
    r.Home = home->gameObject();
    BuildSettings(home->transform(), r);
    BuildCoins(home->transform(), r);
    BuildTitle(home->transform());
    RectTransform* bottom = Full("Bottom", home->transform());
    r.BottomElements = bottom;
    BuildBestAndName(bottom->transform(), r);
    BuildPlay(bottom->transform(), r);
    BuildPublisherRow(bottom->transform());
    RectTransform* right =
        Rect("RightElements", home->transform(), {1.f, 1.f}, {-24.f, -120.f}, {200.f, 200.f}, {1.f, 1.f});
    r.RightElements = right;
}

// --- in-match HUD --------------------------------------------------------------------------------

UIRealTimeRankingElement* RankingRow(const std::string& name, Transform* board, float y) {
    RectTransform* rowRect = Rect(name, board, {1.f, 1.f}, {0.f, y}, {330.f, 44.f}, {1.f, 0.5f});
    // A faint dark strip under the row's content keeps it readable over any territory colour.
    Image* shadowImg = Rounded("Shadow", rowRect->transform(), {1.f, 0.5f}, {-40.f, -4.f}, {330.f, 44.f},
                               Color(0.f, 0.f, 0.f, UIRankShadow::kAlpha), 22.f, {1.f, 0.5f});
    RectTransform* content =
        Rect("Content", rowRect->transform(), {1.f, 0.5f}, {-40.f, 0.f}, {330.f, 44.f}, {1.f, 0.5f});
    // The bar runs off the right edge: the further a row trails, the less of it shows.
    Image* bar = Rounded("Bar", content->transform(), {1.f, 0.5f}, {70.f, 0.f}, {150.f, 40.f}, kBlue, 20.f,
                         {1.f, 0.5f});
    HardShadow(bar, kBlueEdge, {0.f, -5.f});
    Text* text = Label("Score", content->transform(), {1.f, 0.5f}, {-90.f, 0.f}, {260.f, 40.f}, 26, kBlueEdge,
                       TextAnchor::MiddleRight);
    text->rectTransform()->SetPivot({1.f, 0.5f});
    text->rectTransform()->SetAnchoredPosition({-90.f, 0.f});
    auto* outline = text->gameObject()->AddComponent<Outline>();
    outline->effectColor = Color(1.f, 1.f, 1.f, 0.85f);
    outline->effectDistance = {2.f, 2.f};
    auto* row = rowRect->gameObject()->AddComponent<UIRealTimeRankingElement>();
    row->contentTransform = content;
    row->scoreText = text;
    row->backgroundImage = bar;
    auto* follow = shadowImg->gameObject()->AddComponent<UIRankShadow>();
    follow->Target = content;
    follow->Offset = {0.f, -4.f};
    return row;
}

void BuildGame(Transform* canvas, UIManager::EditorReferences& r) {
    RectTransform* game = Full("Game", canvas);
    r.Game = game->gameObject();

    // The thumb area covers the whole screen, under the HUD.
    Joystick* joystick = UiFactory::CreateJoystick("Joystick", game->transform(), {750.f, 1334.f});
    joystick->GetComponent<RectTransform>()->Stretch();

    RectTransform* top = Full("Top", game->transform());
    // The score bar: it fills against the best score and the score label rides on its end.
    RectTransform* gameBar = Rect("GameBar", top->transform(), {0.5f, 1.f}, {0.f, -62.f}, {650.f, 52.f});
    r.GameBar = gameBar->gameObject();
    Image* track = Rounded("Track", gameBar->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {650.f, 52.f},
                           Color(1.f, 1.f, 1.f, 0.7f), 26.f);
    Soft(track, 26.f, {0.f, -5.f}, 12.f);
    Image* barShadow = Rounded("GameBestBarshadow", gameBar->transform(), {0.5f, 0.5f}, {0.f, -7.f},
                               {650.f, 52.f}, kBlueEdge, 26.f);
    barShadow->type = Image::Type::Filled;
    barShadow->fillMethod = Image::FillMethod::Horizontal;
    Image* bar =
        Rounded("GameBestBar", gameBar->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {650.f, 52.f}, kBlue, 26.f);
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    HardShadow(bar, kBlueEdge, {0.f, -1.f});
    Text* score = Label("GameScoreText", gameBar->transform(), {1.f, 0.5f}, {-5.f, 0.f}, {220.f, 50.f}, 34,
                        Color::white(), TextAnchor::MiddleRight);
    score->rectTransform()->SetPivot({1.f, 0.5f});
    score->rectTransform()->SetAnchoredPosition({-5.f, 0.f});
    // The label takes the player's darker score colour; a white rim keeps it readable on the bar.
    Chunky(score, Color::white(), 2.5f, Color(0.f, 0.f, 0.f, 0.f), 0.f);
    Text* best = Label("GameBestScore", top->transform(), {0.5f, 1.f}, {200.f, -118.f}, {250.f, 40.f}, 26,
                       kInk, TextAnchor::MiddleRight);
    HardShadow(best, Color(1.f, 1.f, 1.f, 0.85f), {0.f, -2.f});
    r.GameBestBar = bar;
    r.GameBestBarshadow = barShadow;
    r.GameScoreText = score;
    r.GameBestScore = best;

    // Kills, top left under the bar.
    Image* killIcon = Img("GameKillIcon", top->transform(), {0.f, 1.f}, {70.f, -130.f}, {54.f, 54.f}, kRed,
                          ScreenIcons::Crosshair());
    HardShadow(killIcon, kRedEdge, {0.f, -3.f});
    Text* kills = Label("KillText", top->transform(), {0.f, 1.f}, {160.f, -130.f}, {120.f, 54.f}, 40, kInk,
                        TextAnchor::MiddleLeft);
    HardShadow(kills, Color(1.f, 1.f, 1.f, 0.85f), {0.f, -2.f});
    r.GameKillIcon = killIcon->gameObject();
    r.KillText = kills;

    // The live leaderboard, top right under the bar.
    RectTransform* board =
        Rect("Leaderboard", top->transform(), {1.f, 1.f}, {0.f, -170.f}, {340.f, 420.f}, {1.f, 1.f});
    r.Leaderboard = board->gameObject();
    r.rankingElements.clear();
    for (int i = 0; i < 6; ++i)
        r.rankingElements.push_back(
            RankingRow("Row" + std::to_string(i + 1), board->transform(), -26.f - 52.f * float(i)));
    r.localPlayerRanking = RankingRow("LocalPlayerRow", board->transform(), -26.f - 52.f * 6.f - 14.f);
}

// --- revive offer --------------------------------------------------------------------------------

void BuildRevive(Transform* canvas, UIManager::EditorReferences& r) {
    Image* dim = Img("RVPanel", canvas, {0.5f, 0.5f}, {0.f, 0.f}, {750.f, 1334.f}, kDim);
    dim->rectTransform()->Stretch();
    dim->raycastTarget = true;  // the board under the offer takes no taps
    RectTransform* popUp = Rect("RVPopUp", dim->transform(), {0.5f, 0.5f}, {0.f, 40.f}, {580.f, 700.f});
    Image* card = Rounded("Card", popUp->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {580.f, 700.f}, kCream, 36.f);
    card->rectTransform()->Stretch();
    Soft(card, 36.f, {0.f, -12.f}, 24.f, Color(0.f, 0.f, 0.f, 0.35f));
    Label("Title", popUp->transform(), {0.5f, 1.f}, {0.f, -70.f}, {540.f, 70.f}, 52, kInk,
          TextAnchor::MiddleCenter, "REVIVE_TITLE");
    Label("Text", popUp->transform(), {0.5f, 1.f}, {0.f, -130.f}, {540.f, 44.f}, 28, kInkSoft,
          TextAnchor::MiddleCenter, "REVIVE_TEXT");
    // The heart empties as the offer runs out.
    Img("HeartBack", popUp->transform(), {0.5f, 0.5f}, {0.f, 60.f}, {250.f, 250.f},
        Color::FromBytes(252, 74, 60, 60), ScreenIcons::Heart());
    Image* heart = Img("FillHeart", popUp->transform(), {0.5f, 0.5f}, {0.f, 60.f}, {250.f, 250.f}, kRed,
                       ScreenIcons::Heart());
    heart->type = Image::Type::Filled;
    heart->fillMethod = Image::FillMethod::Vertical;
    heart->fillOrigin = int(Image::OriginVertical::Bottom);
    HardShadow(heart, kRedEdge, {0.f, -6.f});
    Text* time =
        Label("TimeText", popUp->transform(), {0.5f, 0.5f}, {0.f, 70.f}, {200.f, 120.f}, 96, Color::white());
    HardShadow(time, kRedEdge, {0.f, -5.f});

    Button* accept = ChunkyButton("ExtraLifeButton", popUp->transform(), {0.5f, 0.f}, {0.f, 170.f},
                                  {420.f, 120.f}, kGreen, kGreenEdge, "REVIVE_BUTTON", 50);
    ButtonIcon(accept, ScreenIcons::Video(), 62.f, 64.f);
    Text* refuseLabel = Label("RefuseRVButton", popUp->transform(), {0.5f, 0.f}, {0.f, 62.f}, {300.f, 60.f},
                              30, kInkSoft, TextAnchor::MiddleCenter, "REVIVE_REFUSE");
    refuseLabel->raycastTarget = true;
    auto* refuse = refuseLabel->gameObject()->AddComponent<Button>();
    refuse->targetGraphic = refuseLabel;

    auto* panel = dim->gameObject()->AddComponent<RVPanel>();
    panel->references.FillHeart = heart;
    panel->references.TimeText = time;
    // Refusing ends the offer as its running out would.
    refuse->onClick.AddListener(panel, [] {
        if (GameManager* gm = GameManager::instance.get()) gm->DismissRewardedVideo();
    });
    r.RVPanel = panel;
    r.RvPopUp = popUp->transform();
    r.AcceptRVButton = accept;
    r.RefuseRVButton = refuse;
    dim->gameObject()->SetActive(false);
}

// --- game over -----------------------------------------------------------------------------------

Text* BigScore(const std::string& name, Transform* parent, Vector2 pos, Text** shadowOut) {
    Text* shadow =
        Label(name + "Shadow", parent, {0.5f, 1.f}, pos + Vector2{0.f, -7.f}, {520.f, 120.f}, 96, kBlueEdge);
    auto* thick = shadow->gameObject()->AddComponent<Outline>();
    thick->effectColor = kBlueEdge;
    thick->effectDistance = {3.f, 3.f};
    Text* main = Label(name, parent, {0.5f, 1.f}, pos, {520.f, 120.f}, 96, Color::white());
    auto* outline = main->gameObject()->AddComponent<Outline>();
    outline->effectColor = kBlue;
    outline->effectDistance = {3.f, 3.f};
    shadow->gameObject()->AddComponent<UITextThickness>()->target = main;
    *shadowOut = shadow;
    return main;
}

Image* FilledBar(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, Color color,
                 float radius) {
    Image* bar = Rounded(name, parent, {0.5f, 1.f}, pos, size, color, radius);
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    return bar;
}

void BuildGameOver(Transform* canvas, UIManager::EditorReferences& r) {
    RectTransform* over = Full("GameOver", canvas);
    r.GameOver = over->gameObject();

    // The victory burst behind the picture of the territory (the top third of the screen).
    RectTransform* victory = Rect("VictoryFX", over->transform(), {0.5f, 1.f}, {0.f, -230.f}, {560.f, 560.f});
    Img("Burst", victory->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {560.f, 560.f}, kGold.WithAlpha(0.55f),
        ScreenIcons::Burst());
    Image* crown = Img("Crown", victory->transform(), {0.5f, 0.5f}, {0.f, 170.f}, {110.f, 110.f}, kGold,
                       ScreenIcons::Crown());
    HardShadow(crown, kGoldEdge, {0.f, -6.f});
    Text* win = Label("VictoryText", victory->transform(), {0.5f, 0.5f}, {0.f, -190.f}, {600.f, 80.f}, 60,
                      Color::white(), TextAnchor::MiddleCenter, "VICTORY");
    Chunky(win, kGoldEdge, 4.f, Color::FromBytes(170, 90, 8), 7.f);
    r.VictoryFX = victory->gameObject();

    // The figures, on a card under the picture, with its heading on a ribbon.
    Image* content = Rounded("GameOverContent", over->transform(), {0.5f, 0.f}, {0.f, 570.f}, {640.f, 420.f},
                             Color(1.f, 1.f, 1.f, 0.95f), 36.f);
    Soft(content, 36.f, {0.f, -10.f}, 20.f);
    Image* ribbon =
        Rounded("Heading", content->transform(), {0.5f, 1.f}, {0.f, 0.f}, {300.f, 64.f}, kInk, 32.f);
    Soft(ribbon, 32.f, {0.f, -4.f}, 10.f);
    Label("Title", ribbon->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {290.f, 60.f}, 34, Color::white(),
          TextAnchor::MiddleCenter, "GAMEOVER_TITLE");
    r.GameOverContent = content->gameObject();
    Transform* c = content->transform();

    RectTransform* without = Full("WithoutCoins", c);
    Transform* w = without->transform();
    Label("ScoreLabel", w, {0.5f, 1.f}, {0.f, -58.f}, {500.f, 40.f}, 28, kInkSoft, TextAnchor::MiddleCenter,
          "GAMEOVER_SCORE");
    Text* scoreShadow = nullptr;
    Text* score = BigScore("GameOverScoreText", w, {0.f, -128.f}, &scoreShadow);
    RectTransform* barContent = Rect("GameOverScoreBarContent", w, {0.5f, 1.f}, {0.f, -222.f}, {520.f, 44.f});
    Rounded("Track", barContent->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {520.f, 44.f},
            Color::FromBytes(232, 236, 245), 22.f);
    Image* barShadow = FilledBar("GameOverScoreBarShadow", barContent->transform(), {0.f, -28.f},
                                 {520.f, 44.f}, kBlueEdge, 22.f);
    barShadow->rectTransform()->Place({0.5f, 0.5f}, {0.f, -6.f}, {520.f, 44.f});
    Image* bar =
        FilledBar("GameOverScoreBar", barContent->transform(), {0.f, -22.f}, {520.f, 44.f}, kBlue, 22.f);
    bar->rectTransform()->Place({0.5f, 0.5f}, {0.f, 0.f}, {520.f, 44.f});
    HardShadow(bar, kBlueEdge, {0.f, -1.f});
    Text* best = Label("GameOverBestScoreText", w, {0.5f, 1.f}, {-120.f, -300.f}, {260.f, 50.f}, 34, kInk,
                       TextAnchor::MiddleLeft);
    Label("BestLabel", w, {0.5f, 1.f}, {-120.f, -340.f}, {260.f, 34.f}, 24, kInkSoft, TextAnchor::MiddleLeft,
          "GAMEOVER_BEST");
    Img("KillIcon", w, {0.5f, 1.f}, {110.f, -300.f}, {46.f, 46.f}, kRed, ScreenIcons::Crosshair());
    Text* killsShadow = Label("GameOverShadowKillText", w, {0.5f, 1.f}, {200.f, -304.f}, {120.f, 50.f}, 40,
                              Color(0.f, 0.f, 0.f, 0.14f), TextAnchor::MiddleLeft);
    Text* kills = Label("GameOverKillText", w, {0.5f, 1.f}, {200.f, -300.f}, {120.f, 50.f}, 40, kInk,
                        TextAnchor::MiddleLeft);
    killsShadow->gameObject()->AddComponent<UITextThickness>()->target = kills;
    Label("KillLabel", w, {0.5f, 1.f}, {150.f, -340.f}, {200.f, 34.f}, 24, kInkSoft, TextAnchor::MiddleCenter,
          "GAMEOVER_KILLS");
    r.WithoutCoins = without->gameObject();
    r.GameOverScoreText = score;
    r.GameOverScoreShadowText = scoreShadow;
    r.GameOverBestScoreText = best;
    r.GameOverScoreBarContent = barContent->gameObject();
    r.GameOverScoreBar = bar;
    r.GameOverScoreBarShadow = barShadow;
    r.GameOverKillText = kills;
    r.GameOverShadowKillText = killsShadow;

    // The coin layout: the figures and what they earned.
    RectTransform* with = Full("WithCoins", c);
    Transform* wc = with->transform();
    Text* coinShadow = nullptr;
    Text* coinScore = BigScore("CoinsGameOverScoreText", wc, {0.f, -92.f}, &coinShadow);
    RectTransform* coinBarContent =
        Rect("CoinsGameOverScoreBarContent", wc, {0.5f, 1.f}, {0.f, -176.f}, {520.f, 36.f});
    Rounded("Track", coinBarContent->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {520.f, 36.f},
            Color::FromBytes(232, 236, 245), 18.f);
    Image* coinBarShadow = FilledBar("CoinsGameOverScoreBarShadow", coinBarContent->transform(), {0.f, 0.f},
                                     {520.f, 36.f}, kBlueEdge, 18.f);
    coinBarShadow->rectTransform()->Place({0.5f, 0.5f}, {0.f, -5.f}, {520.f, 36.f});
    Image* coinBar = FilledBar("CoinsGameOverScoreBar", coinBarContent->transform(), {0.f, 0.f},
                               {520.f, 36.f}, kBlue, 18.f);
    coinBar->rectTransform()->Place({0.5f, 0.5f}, {0.f, 0.f}, {520.f, 36.f});
    struct RewardRow {
        const char* key;
        const char* name;
        float y;
    };
    const RewardRow rows[] = {{"COINS_SCORE", "CoinsRewardScore", -230.f},
                              {"COINS_KILL", "CoinsRewardKill", -285.f},
                              {"COINS_TOTAL", "CoinsRewardTotal", -360.f}};
    Text* rewardTexts[3] = {};
    for (int i = 0; i < 3; ++i) {
        const RewardRow& rr = rows[i];
        bool total = i == 2;
        Label(std::string(rr.name) + "Label", wc, {0.5f, 1.f}, {-120.f, rr.y}, {300.f, 50.f}, total ? 34 : 28,
              total ? kInk : kInkSoft, TextAnchor::MiddleLeft, rr.key);
        if (i == 0) {
            Text* recap = Label("CoinsGameOverScoreTextRecap", wc, {0.5f, 1.f}, {60.f, rr.y}, {120.f, 50.f},
                                26, kInkSoft, TextAnchor::MiddleRight);
            r.CoinsGameOverScoreTextRecap = recap;
        }
        if (i == 1) {
            Img("KillIcon", wc, {0.5f, 1.f}, {40.f, rr.y}, {34.f, 34.f}, kRed, ScreenIcons::Crosshair());
            Text* coinKills = Label("CoinsGameOverKillText", wc, {0.5f, 1.f}, {100.f, rr.y}, {80.f, 50.f}, 28,
                                    kInkSoft, TextAnchor::MiddleLeft);
            r.CoinsGameOverKillText = coinKills;
        }
        rewardTexts[i] = Label(rr.name, wc, {0.5f, 1.f}, {180.f, rr.y}, {120.f, 50.f}, total ? 40 : 32,
                               kGoldEdge, TextAnchor::MiddleRight);
        Img("Coin", wc, {0.5f, 1.f}, {268.f, rr.y}, {40.f, 40.f}, Color::white(), ScreenIcons::Coin());
    }
    Rounded("Rule", wc, {0.5f, 1.f}, {0.f, -322.f}, {540.f, 4.f}, Color::FromBytes(232, 236, 245), 2.f);
    r.WithCoins = with->gameObject();
    r.CoinsGameOverScoreText = coinScore;
    r.CoinsGameOverScoreShadowText = coinShadow;
    r.CoinsGameOverScoreBarContent = coinBarContent->gameObject();
    r.CoinsGameOverScoreBar = coinBar;
    r.CoinsGameOverScoreBarShadow = coinBarShadow;
    r.CoinsRewardScore = rewardTexts[0];
    r.CoinsRewardKill = rewardTexts[1];
    r.CoinsRewardTotal = rewardTexts[2];
    with->gameObject()->SetActive(false);

    Button* home = ChunkyButton("HomeBtn", over->transform(), {0.5f, 0.f}, {0.f, 170.f}, {440.f, 124.f},
                                kBlue, kBlueEdge, "GAMEOVER_HOME", 50);
    ButtonIcon(home, ScreenIcons::Home(), 60.f, 64.f);
    r.OkButton = home;
    r.OkButtonImage = home->GetComponent<Image>();
    if (Transform* l = home->transform()->Find("Label"))
        r.OkButtonText = l->gameObject()->GetComponent<Text>();
    over->gameObject()->AddComponent<GameOverPanel>();
}

// The camera that shows the copy of the final territory on the game-over screen: far from the
// board, seeing only the copy's layer.
void BuildGameOverCamera(UIManager::EditorReferences& r) {
    SceneObject* o = Engine::CreateObject("GameOverCamera");
    o->transform()->SetPosition({0.f, -10000.f, -50.f});
    auto* cam = o->AddComponent<Camera>();
    cam->depth = 5.f;
    cam->orthographicSize = 20.f;
    cam->cullingMask = 1 << UIManager::kEndZoneLayer;
    cam->backgroundColor = Color::FromBytes(233, 246, 255);
    r.GameOverCamera = cam;
    o->SetActive(false);
}

// --- tutorial ------------------------------------------------------------------------------------

TutorialPanel* BuildTutorial(Transform* canvas) {
    RectTransform* root = Full("Tutorial", canvas);
    auto* tutorial = root->gameObject()->AddComponent<TutorialPanel>();
    Image* panel = Img("Panel", root->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {750.f, 1334.f}, kDim);
    panel->rectTransform()->Stretch();
    panel->raycastTarget = true;
    Image* card =
        Rounded("Card", panel->transform(), {0.5f, 0.5f}, {0.f, 30.f}, {640.f, 1000.f}, kCream, 40.f);
    Soft(card, 40.f, {0.f, -12.f}, 24.f, Color(0.f, 0.f, 0.f, 0.35f));
    Transform* c = card->transform();
    Label("Title", c, {0.5f, 1.f}, {0.f, -70.f}, {560.f, 70.f}, 50, kInk, TextAnchor::MiddleCenter,
          "TUTORIAL_TITLE");
    struct Step {
        std::shared_ptr<Sprite> picture;
        const char* key;
    };
    const Step steps[] = {{ScreenIcons::TutorialSteer(), "TUTORIAL_STEP1"},
                          {ScreenIcons::TutorialTrail(), "TUTORIAL_STEP2"},
                          {ScreenIcons::TutorialCapture(), "TUTORIAL_STEP3"},
                          {ScreenIcons::TutorialDanger(), "TUTORIAL_STEP4"}};
    for (int i = 0; i < 4; ++i) {
        float y = -200.f - 170.f * float(i);
        Image* pic = Img("Step" + std::to_string(i + 1), c, {0.5f, 1.f}, {-190.f, y}, {150.f, 150.f},
                         Color::white(), steps[i].picture);
        Soft(pic, 20.f, {0.f, -4.f}, 10.f);
        Image* badge = Img("Number", pic->transform(), {0.f, 1.f}, {8.f, -8.f}, {44.f, 44.f}, kPlay,
                           UiSprites::Circle());
        Label("N", badge->transform(), {0.5f, 0.5f}, {0.f, 1.f}, {44.f, 44.f}, 28, Color::white(),
              TextAnchor::MiddleCenter)
            ->text = std::to_string(i + 1);
        Text* t = Label("Text", c, {0.5f, 1.f}, {90.f, y}, {370.f, 140.f}, 32, kInk, TextAnchor::MiddleLeft,
                        steps[i].key);
        t->horizontalOverflow = HorizontalWrapMode::Wrap;
    }
    // The close button is the panel's direct child "CloseBtn", over the card's foot.
    ChunkyButton("CloseBtn", panel->transform(), {0.5f, 0.5f}, {0.f, -380.f}, {380.f, 110.f}, kPlay,
                 kPlayEdge, "TUTORIAL_OK", 46);
    panel->gameObject()->SetActive(false);
    return tutorial;
}

void EnsureBridgeObjects() {
    if (!Constant::instance) Engine::CreateObject("Constant")->AddComponent<Constant>();
    if (!Engine::Find("RewardNode")) Engine::CreateObject("RewardNode")->AddComponent<RewardNode>();
}

SceneObject* BuildScreensTree(UIManager* ui) {
    EnsureBridgeObjects();
    // The participants' names and the HUD labels come from the phrase table.
    NameManager::LanguageSource = [] { return Phrases::CurrentLanguage(); };
    NameManager::PhraseSource = [](const std::string& term) { return Phrases::TryGetTranslation(term); };

    UIManager::EditorReferences& r = ui->references;
    SceneObject* root = Engine::CreateObject("UICanvas");
    root->layer = 5;  // the UI layer
    RectTransform::Ensure(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 10;
    // Scale so the whole reference layout fits on any screen shape.
    auto* scaler = root->AddComponent<CameraCanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {kScreensReferenceWidth, kScreensReferenceHeight};
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    root->AddComponent<GraphicRaycaster>();
    canvas->UpdateRoot();
    r.Canvas = canvas;
    root->AddComponent<QuitOnEscapeOrBack>();
    Transform* t = root->transform();

    r.OverCrossPromo = Full("OverCrossPromo", t)->gameObject();
    BuildHome(t, r);
    BuildGame(t, r);
    BuildGameOver(t, r);
    BuildGameOverCamera(r);
    BuildRevive(t, r);
    TutorialPanel* tutorial = BuildTutorial(t);
    auto* home = r.Home->AddComponent<HomePanel>();
    home->_tutorialPanel = tutorial;

    if (InputField* name = r.NameField.get()) {
        name->onValueChanged.AddListener(ui, [ui](const std::string& s) { ui->SetPlayerName(s); });
        name->onEndEdit.AddListener(ui, [ui](const std::string& s) { ui->EndEditPlayerName(s); });
    }
    r.Game->SetActive(false);
    r.GameOver->SetActive(false);
    return root;
}

}  // namespace

void BuildScreens(UIManager* ui) {
    if (!ui) return;
    // As a template, so every component wakes once the whole tree and its references are there.
    Engine::Instantiate([ui](Transform*) { return BuildScreensTree(ui); });
}
