/*
 * Builds the home screen as a tree of UI objects and hands the parts that change later to the rest
 * of the program through UIManager::EditorReferences. BuildHome makes the full-size root and calls
 * the static builders, each of which hangs its objects on the parent it is given. Objects made
 * later under the same parent draw over earlier ones, so the order of the calls and of the lines
 * inside them is part of the layout. Presses leave by two routes: listeners that call the
 * SettingsBar or a ButtonMgr, and ButtonMgr components that are just told which kind of button
 * they sit on.
 */
#include "scenes/screens/ScreenParts.h"

#include <string>

#include "core/Phrases.h"
#include "match/GameManager.h"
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
#include "scenes/screens/ScreensScene.h"
#include "screens/CameraCanvasScaler.h"
#include "screens/GameOverPanel.h"
#include "screens/HomePanel.h"
#include "screens/NamesFollowLanguage.h"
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
#include "services/RewardNode.h"

namespace ScreenParts {

namespace {

// A dark translucent disc with a white icon that fades in and out with it (settings entries).
Image* SettingsDisc(const std::string& name, Transform* parent, Vector2 pos, std::shared_ptr<Sprite> icon,
                    Color start = kDisc) {
    // The position counts from the parent's lower left corner. Inside a 76 wide switch, {38, 38}
    // is therefore the middle, and the disc covers the hit area exactly.
    Image* disc = Img(name, parent, {0.f, 0.f}, pos, {76.f, 76.f}, start, UiSprites::Circle());
    Image* glyph = Img("Icon", disc->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {48.f, 48.f}, Color::white(),
                       std::move(icon));
    auto* follow = glyph->gameObject()->AddComponent<UIAlphaFollow>();
    follow->target = disc;
    // The reciprocal cancels the disc's translucency: kOpenAlpha times this factor is 1, so a
    // see-through disc can carry a fully opaque icon. If kOpenAlpha were 0.5, the factor would be
    // 2.
    follow->factor = 1.f / SettingsBar::kOpenAlpha;
    return disc;
}

// Makes an existing disc pressable. The disc has to be a raycast target to receive the press, and
// the None transition keeps the button from tinting it, which leaves its colour to the code that
// fades it.
Button* DiscButton(Image* disc) {
    disc->raycastTarget = true;
    auto* b = disc->gameObject()->AddComponent<Button>();
    b->targetGraphic = disc;
    b->transition = Selectable::Transition::None;
    return b;
}

// An on/off entry of the bar at `x`: an invisible hit area that holds the switch's two faces.
Button* SwitchButton(const char* name, Transform* bar, float x) {
    // The on and off faces are later laid over each other as children of this one object, so a
    // single button and listener serve both, whichever face is showing.
    RectTransform* rect = Rect(name, bar, {0.f, 0.5f}, {x, 0.f}, {76.f, 76.f});
    Image* hit = rect->gameObject()->AddComponent<Image>();
    hit->color = Color::clear();
    auto* button = rect->gameObject()->AddComponent<Button>();
    button->targetGraphic = hit;
    button->transition = Selectable::Transition::None;
    // The bar starts closed behind the gear, so its entries start unable to take presses. Nothing
    // in the builders turns them on; the SettingsBar receives the button pointers in its
    // references for that.
    button->interactable = false;
    return button;
}

}  // namespace

static SettingsBar* BuildSettings(Transform* home, UIManager::EditorReferences& r) {
    // Anchor and pivot are both the top left corner, so the offset is a plain margin of 24 from
    // the left and top edges whatever the canvas size.
    RectTransform* group = Rect("LeftElements", home, {0.f, 1.f}, {24.f, -24.f}, {360.f, 200.f}, {0.f, 1.f});
    r.LeftElements = group;
    // The bar sits behind the gear while closed and slides down one row when opened.
    RectTransform* barRect = Rect("SettingsBar", group->transform(), {0.f, 0.f}, {0.f, SettingsBar::kClosedY},
                                  {360.f, 84.f}, {0.f, 0.5f});
    auto* bar = barRect->gameObject()->AddComponent<SettingsBar>();
    // A reference, not a copy: the assignments below write straight into the component. A new
    // entry has to be stored here too, or the bar has no pointer to it.
    auto& s = bar->references;

    // Entries stand 88 apart, at x = 50, 138, 226 and 314: a 76 wide disc and a gap of 12. The
    // last one ends at 314 + 38 = 352, inside the bar's width of 360, so a fifth entry would need
    // a wider bar.
    Button* vibration = SwitchButton("VibrationButton", barRect->transform(), 50.f);
    s.VibrationButton = vibration;
    s.VibrationOnImage =
        SettingsDisc("VibrationOn", vibration->transform(), {38.f, 38.f}, ScreenIcons::Vibration());
    s.VibrationOffImage =
        SettingsDisc("VibrationOff", vibration->transform(), {38.f, 38.f}, ScreenIcons::VibrationOff());
    // The lambda keeps a raw pointer to the bar, so it must not run after the bar is destroyed.
    // The same holds for the other listeners of this bar.
    vibration->onClick.AddListener(bar, [bar] { bar->TriggerVibration(); });

    Button* music = SwitchButton("MusicButton", barRect->transform(), 138.f);
    s.MusicButton = music;
    s.MusicOnImage = SettingsDisc("MusicOn", music->transform(), {38.f, 38.f}, ScreenIcons::Music());
    s.MusicOffImage = SettingsDisc("MusicOff", music->transform(), {38.f, 38.f}, ScreenIcons::MusicOff());
    music->onClick.AddListener(bar, [bar] { bar->TriggerMusic(); });

    // The privacy entry is the publisher's button: it shows only on channels that have one.
    // The language entry: its label names the language a press switches to.
    Image* language = Img("LanguageButton", barRect->transform(), {0.f, 0.f}, {226.f, 42.f}, {76.f, 76.f},
                          kDisc, UiSprites::Circle());
    Text* languageLabel = Label("Label", language->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {76.f, 48.f}, 26,
                                Color::white(), TextAnchor::MiddleCenter, "SETTINGS_LANGUAGE");
    // Repeats by hand what SettingsDisc does for its icon, because this entry carries a text
    // instead of a sprite.
    auto* labelFollow = languageLabel->gameObject()->AddComponent<UIAlphaFollow>();
    labelFollow->target = language;
    labelFollow->factor = 1.f / SettingsBar::kOpenAlpha;
    auto* languageButton = DiscButton(language);
    languageButton->interactable = false;
    languageButton->onClick.AddListener(bar, [bar] { bar->TriggerLanguage(); });
    s.LanguageImage = language;
    s.LanguageButton = languageButton;

    // Placed from the bar's bottom edge, so y is 42, half the bar's height of 84. That is the same
    // line as the two switches, which hang on the bar's middle with y = 0.
    Image* policy = SettingsDisc("PolicyButton", barRect->transform(), {314.f, 42.f}, ScreenIcons::Shield());
    auto* policyButton = DiscButton(policy);
    policyButton->interactable = false;
    // No click listener is added for this entry, unlike its neighbours; the ButtonMgr beside the
    // Button is told its kind instead.
    policy->gameObject()->AddComponent<ButtonMgr>()->btnName = ButtonMgr::BTN::YINSI;
    s.PolicyImage = policy;
    s.PolicyButton = policyButton;

    // The gear, drawn over the closed bar.
    Image* gearDisc = Img("SettingsButton", group->transform(), {0.f, 0.f}, {50.f, SettingsBar::kClosedY},
                          {84.f, 84.f}, Color(0.f, 0.f, 0.f, SettingsBar::kOpenAlpha), UiSprites::Circle());
    // The gear's button keeps its default interactable state, as it is what opens the bar. Its
    // disc is created at kOpenAlpha, and it shares kClosedY with the bar so that it covers the
    // bar's first entry place while closed.
    auto* settingsButton = DiscButton(gearDisc);
    Image* gear = Img("Gear", gearDisc->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {56.f, 56.f}, Color::white(),
                      ScreenIcons::Gear());
    s.SettingsButton = settingsButton;
    // The reference is to the white gear glyph, not to the disc behind it; the disc can be reached
    // through SettingsButton.
    s.SettingImage = gear;
    settingsButton->onClick.AddListener(bar, [bar] { bar->TriggerSettings(); });
    r.SettingsBar = bar;
    return bar;
}

static void BuildCoins(Transform* home, UIManager::EditorReferences& r) {
    // Anchored so the alternative home's height for it (-5) is this same place, below the top edge.
    constexpr float kNewHomeY = -5.f;
    // The offset is fixed at -5, so the anchor makes up the rest. With a canvas of the reference
    // height H, the anchor lies at H - 41 and the pill's centre at H - 41 - 5 = H - 46, or 46
    // below the top edge. On a canvas of another height the 41 scales with it while the -5 does
    // not.
    float anchorY = 1.f - (46.f + kNewHomeY) / kScreensReferenceHeight;
    Image* pill = Rounded("CoinsCounterContainer", home, {1.f, anchorY}, {-24.f, kNewHomeY}, {190.f, 64.f},
                          Color(0.f, 0.f, 0.f, 0.25f), 32.f, {1.f, 0.5f});
    Img("Coin", pill->transform(), {0.f, 0.5f}, {34.f, 0.f}, {50.f, 50.f}, Color::white(),
        ScreenIcons::Coin());
    // The text box spans x = 63 to 173 of the 190 wide pill, clear of the coin, which ends at 34 +
    // 25 = 59. No text key is given because the number is written through r.CoinsCounter.
    Text* count = Label("CoinsCounter", pill->transform(), {0.f, 0.5f}, {118.f, 0.f}, {110.f, 56.f}, 34,
                        Color::white());
    HardShadow(count, Color(0.f, 0.f, 0.f, 0.35f), {0.f, -2.f});
    r.CoinsCounterContainer = pill->rectTransform();
    r.CoinsCounter = count;
}

// Takes no references because both texts are fixed by their keys. Their places come from
// HomeLayout, as the maps button's place does, so these parts are moved there and not here.
static void BuildTitle(Transform* home) {
    Text* title = Label("Title", home, HomeLayout::kTitle.anchor, HomeLayout::kTitle.position, {700.f, 130.f},
                        100, Color::white(), TextAnchor::MiddleCenter, "TITLE");
    Chunky(title, kPlayEdge, 5.f, Color::FromBytes(140, 48, 20), 10.f);
    Text* sub = Label("Subtitle", home, HomeLayout::kSubtitle.anchor, HomeLayout::kSubtitle.position,
                      {600.f, 50.f}, 34, kInk, TextAnchor::MiddleCenter, "SUBTITLE");
    HardShadow(sub, Color(1.f, 1.f, 1.f, 0.8f), {0.f, -2.f});
}

static void BuildBestAndName(Transform* bottom, UIManager::EditorReferences& r) {
    // The name field, left of centre.
    InputField* name = UiFactory::CreateInputField("NameField", bottom, "", {310.f, 86.f});
    auto* nameRect = name->GetComponent<RectTransform>();
    // The pivot is the right edge at -10, while the best score box has its left edge at +10.
    // Together they leave a gap of 20 about the centre line and cover x = -320 to 320. Changing
    // one width needs the same change to the other to stay balanced.
    nameRect->Place({0.5f, 0.f}, {-10.f, 420.f}, {310.f, 86.f}, {1.f, 0.5f});
    name->GetComponent<Image>()->color = Color::white();
    Soft(name->GetComponent<Image>(), 20.f, {0.f, -6.f});
    name->characterLimit = 12;
    if (Text* t = name->textComponent.get()) {
        t->fontSize = 34;
        t->alignment = TextAnchor::MiddleCenter;
        t->color = kInk;
        // The inset of 58 keeps typed names off the pencil, whose far side is 34 + 19 = 53 from
        // the field's right edge. The hint below uses the same insets so that it lies where the
        // name will appear.
        t->rectTransform()->Stretch(20.f, 6.f, 58.f, 6.f);
    }
    if (Graphic* ph = name->placeholder.get()) {
        // The placeholder is held as a general Graphic, so the cast decides whether there is a
        // text to style. If it is null or another kind of graphic, the hint is left alone and the
        // field still works.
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
    name->gameObject()->AddComponent<NamesFollowLanguage>();

    // The best score: a bar that fills with the best share of the board, right of centre.
    RectTransform* best =
        Rect("BestContainer", bottom, {0.5f, 0.f}, {10.f, 420.f}, {310.f, 86.f}, {0.f, 0.5f});
    // The lower part of the box, y = 2 to 42, belongs to the bar; the label and score take the
    // strip from 50 to 86. Track, shadow, bar and crown are created from back to front.
    Image* track = Rounded("Track", best->transform(), {0.5f, 0.f}, {0.f, 22.f}, {310.f, 40.f},
                           Color(1.f, 1.f, 1.f, 0.75f), 20.f);
    Soft(track, 20.f, {0.f, -4.f}, 10.f);
    Image* barShadow =
        Rounded("BestBarShadow", best->transform(), {0.5f, 0.f}, {0.f, 16.f}, {310.f, 40.f}, kGoldEdge, 20.f);
    // Shadow and bar are both filled horizontally, so both must be given the same share, or the
    // gold edge would end at a different place from the bar. The shadow lies 6 lower and shows as
    // a rim under it.
    barShadow->type = Image::Type::Filled;
    barShadow->fillMethod = Image::FillMethod::Horizontal;
    Image* bar = Rounded("BestBar", best->transform(), {0.5f, 0.f}, {0.f, 22.f}, {310.f, 40.f}, kGold, 20.f);
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    Img("Crown", best->transform(), {0.f, 0.f}, {22.f, 24.f}, {30.f, 30.f}, Color::white(),
        ScreenIcons::Crown());
    Text* label = Label("BestLabel", best->transform(), {0.f, 1.f}, {8.f, -18.f}, {160.f, 36.f}, 26, kInk,
                        TextAnchor::MiddleLeft, "BEST_LABEL");
    // The pivot is moved after Label has placed the text, so the position is given once more. The
    // 8 then measures to the text's left edge instead of its middle, whatever the box's width.
    label->rectTransform()->SetPivot({0.f, 0.5f});
    label->rectTransform()->SetAnchoredPosition({8.f, -18.f});
    Text* score = Label("BestScoreText", best->transform(), {1.f, 1.f}, {-8.f, -18.f}, {200.f, 36.f}, 30,
                        kInk, TextAnchor::MiddleRight);
    // Mirror of the label: the right edge is pinned 8 in from the box's right side, so a longer
    // score grows to the left.
    score->rectTransform()->SetPivot({1.f, 0.5f});
    score->rectTransform()->SetAnchoredPosition({-8.f, -18.f});
    r.BestContainer = best;
    r.BestBar = bar;
    r.BestBarShadow = barShadow;
    r.BestScoreText = score;
}

// The shadow is made before the button and 12 lower (242 against 254), so it stays behind and
// shows as a thick lower edge. They are separate siblings: moving or scaling one does not carry
// the other along, which is why both are put into the references.
static void BuildPlay(Transform* bottom, UIManager::EditorReferences& r) {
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
    // The face and its shadow in one list, so that both can be handled alike. The play icon is not
    // part of it.
    r.PlayButtonImages = {play->GetComponent<Image>(), shadow};
}

// The age rating badge, top right: a red card with the rating ("18+", set by the publisher
// button from the channel) over a white caption in the screen's language.
static void BuildAgeBadge(Transform* parent) {
    // Four nested cards shrink by fixed steps: 84, 78, 70 and 66 wide. The light rim is a full
    // card mostly covered by the red one on top, which leaves a line of (70 - 66) / 2 = 2 on each
    // side. The corner radii shrink as well, to keep the line's width even round the corners.
    const Vector2 size{84.f, 104.f};
    Image* age = Rounded("AgeBadge", parent, {1.f, 1.f}, {-66.f, -150.f}, size, kRedEdge, 12.f);
    Image* face = Rounded("Face", age->transform(), {0.5f, 0.5f}, {}, size - Vector2{6.f, 6.f}, kRed, 10.f);
    Image* rim = Rounded("Rim", face->transform(), {0.5f, 0.5f}, {}, size - Vector2{14.f, 14.f},
                         Color::FromBytes(255, 236, 230), 7.f);
    Rounded("Inside", rim->transform(), {0.5f, 0.5f}, {}, size - Vector2{18.f, 18.f}, kRed, 5.f);
    Text* rating =
        Label("Rating", age->transform(), {0.5f, 0.5f}, {0.f, 11.f}, {80.f, 48.f}, 38, Color::white());
    rating->text = "18+";
    Image* pill =
        Rounded("CaptionPill", age->transform(), {0.5f, 0.f}, {0.f, 22.f}, {66.f, 22.f}, Color::white(), 6.f);
    Label("Caption", pill->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {58.f, 22.f}, 13, kRedEdge,
          TextAnchor::MiddleCenter, "AGE_TIP");
    age->gameObject()->AddComponent<ButtonMgr>()->btnName = ButtonMgr::BTN::AGE;
}

// The publisher's buttons along the bottom edge; each decides from the channel whether it shows.
static void BuildPublisherRow(Transform* bottom) {
    // One pill of the row: object name, publisher button kind, text key, and offset from the
    // centre line.
    struct Entry {
        const char* name;
        ButtonMgr::BTN kind;
        const char* key;
        float x;
    };
    // The offsets are 180 apart for pills 164 wide, which leaves gaps of 16, and they mirror about
    // 0. Adding or removing an entry means spacing the others again by hand. The privacy entry has
    // the same kind as the policy entry of the settings bar.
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
    // The pill spans y = 112 to 168, between the row, whose top is at 98, and the play button's
    // shadow, which starts at 177.
    lang->raycastTarget = true;
    auto* langButton = lang->gameObject()->AddComponent<Button>();
    langButton->targetGraphic = lang;
    Img("Globe", lang->transform(), {0.f, 0.5f}, {30.f, 0.f}, {34.f, 34.f}, kInk, ScreenIcons::Globe());
    Label("Label", lang->transform(), {0.5f, 0.5f}, {16.f, 0.f}, {120.f, 50.f}, 26, kInk,
          TextAnchor::MiddleCenter, "LANGUAGE");
    auto* langMgr = lang->gameObject()->AddComponent<ButtonMgr>();
    langMgr->btnName = ButtonMgr::BTN::LANG;
    // This press is wired by hand to changeLang, whereas the pills in the loop add no listener of
    // their own.
    langButton->onClick.AddListener(langMgr, [langMgr] { langMgr->changeLang(); });

    // The parent is called bottom but covers the whole home screen, so the badge's top right
    // anchor is the screen's corner. It belongs to r.BottomElements, and moves or hides with it.
    BuildAgeBadge(bottom);
}

void BuildHome(Transform* canvas, UIManager::EditorReferences& r) {
    RectTransform* home = Full("Home", canvas);
    // Has to be set before BuildMaps runs, which hangs the maps button and the level list on this
    // object and falls back to the canvas if it is null.
    r.Home = home->gameObject();
    BuildTitle(home->transform());
    // After the title: the open bar's entries draw over its lettering.
    BuildSettings(home->transform(), r);
    BuildCoins(home->transform(), r);
    // Full size in spite of its name: its children reach the lower edge through their own anchors.
    // Created after the settings and coins, so it draws over them where they meet.
    RectTransform* bottom = Full("Bottom", home->transform());
    r.BottomElements = bottom;
    BuildBestAndName(bottom->transform(), r);
    BuildPlay(bottom->transform(), r);
    BuildPublisherRow(bottom->transform());
    // An empty box in the top right corner; the builders in this function put nothing into it and
    // just pass it on as r.RightElements.
    RectTransform* right =
        Rect("RightElements", home->transform(), {1.f, 1.f}, {-24.f, -120.f}, {200.f, 200.f}, {1.f, 1.f});
    r.RightElements = right;
}

}  // namespace ScreenParts
