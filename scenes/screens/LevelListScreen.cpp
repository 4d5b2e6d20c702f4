// The maps mode's screens: the maps button on the home screen, the level list and its rows, and
// the pop-up that announces a newly opened map.
#include "scenes/screens/ScreenParts.h"

#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSprites.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "scenes/screens/ScreenIcons.h"
#include "screens/LevelListSlot.h"
#include "screens/UIManager.h"
#include "services/SpriteResources.h"

namespace ScreenParts {

namespace {

// BuildLevelSlot's offsets are fixed numbers worked out for this row size, so a new width or
// height means going through them again.
constexpr float kRowWidth = 620.f;
constexpr float kRowHeight = 168.f;
const Color kLocked = Color::FromBytes(226, 228, 236);
const Color kBarTrack = Color::FromBytes(232, 234, 242);

// A radius of half the height gives round ends. The bar is anchored to the parent's centre;
// callers that need another anchor call Place on the result.
Image* FilledBar(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, Color color) {
    Image* bar = Rounded(name, parent, {0.5f, 0.5f}, pos, size, color, size.y / 2.f);
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    // Starts empty, so no progress shows before a real share has been set.
    bar->SetFillAmount(0.f);
    return bar;
}

// One row: icon and best picture on the left; name, best bar, share and unlock texts on the right.
SceneObject* BuildLevelSlot(Transform* parent) {
    // Makes one row in its neutral state: the icon has no picture, and the best picture, crown,
    // limit mark and unlock texts are hidden. The LevelListSlot gets pointers to all of these and
    // is what adapts the row to a level. The zero offset does not matter in the list, where the
    // content's layout group places the rows.
    Image* row =
        Rounded("LevelSlot", parent, {0.5f, 1.f}, {0.f, 0.f}, {kRowWidth, kRowHeight}, Color::white(), 28.f);
    row->raycastTarget = true;
    Soft(row, 28.f, {0.f, -5.f}, 10.f);
    auto* button = row->gameObject()->AddComponent<Button>();
    button->targetGraphic = row;
    button->colors.pressedColor = {0.9f, 0.9f, 0.9f, 1.f};
    button->colors.disabledColor = {0.93f, 0.93f, 0.95f, 1.f};
    auto* slot = row->gameObject()->AddComponent<LevelListSlot>();
    auto& s = slot->references;
    s.Button = button;
    Transform* t = row->transform();

    // Centre 84 and size 136 leave 16 on the left, and the same (168 - 136) / 2 = 16 above and
    // below. The well ends at 152, well before the text column.
    Image* well = Rounded("IconWell", t, {0.f, 0.5f}, {84.f, 0.f}, {136.f, 136.f},
                          Color::FromBytes(120, 190, 235), 24.f);
    s.Icon = Img("Icon", well->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {120.f, 120.f}, Color::white());
    s.Icon->preserveAspect = true;
    // The best picture covers the icon once there is one.
    Image* best =
        Img("IconBest", well->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {128.f, 128.f}, Color::white());
    // Slightly larger than the icon, 128 against 120, and a later sibling, so it draws on top of
    // it.
    best->preserveAspect = true;
    best->gameObject()->SetActive(false);
    s.IconBest = best;
    // Gold on a dark disc, on the icon's corner: readable over any best picture.
    Image* crowns = Img("Crowns", well->transform(), {1.f, 1.f}, {-6.f, -6.f}, {56.f, 56.f},
                        Color::FromBytes(44, 48, 69), UiSprites::Circle());
    Img("Crown", crowns->transform(), {0.5f, 0.5f}, {0.f, 2.f}, {40.f, 40.f}, kGold, ScreenIcons::Crown());
    // The crown is a child of the disc, so switching this one object shows or hides both.
    crowns->gameObject()->SetActive(false);
    s.Crowns = crowns->gameObject();

    // Texts pin their left edge here by a pivot of 0, set after Label and followed by the position
    // again. The bar box is placed by its centre instead and adds half its width: 190 + 153.5 =
    // 343.5, which brings its left edge to the same 190.
    const float x = 190.f;  // left edge of the text column
    s.NameText = Label("Name", t, {0.f, 1.f}, {x, -40.f}, {300.f, 46.f}, 34, kInk, TextAnchor::MiddleLeft);
    s.NameText->rectTransform()->SetPivot({0.f, 0.5f});
    s.NameText->rectTransform()->SetAnchoredPosition({x, -40.f});
    Text* share =
        Label("BestText", t, {1.f, 1.f}, {-26.f, -40.f}, {140.f, 46.f}, 30, kInk, TextAnchor::MiddleRight);
    share->rectTransform()->SetPivot({1.f, 0.5f});
    share->rectTransform()->SetAnchoredPosition({-26.f, -40.f});
    s.BestText = share;

    // The bar is 307 wide: its marker's position counts from its centre.
    RectTransform* barBox =
        Rect("BestBarContainer", t, {0.f, 0.f}, {x + LevelListSlot::kBarWidth / 2.f, 62.f},
             {LevelListSlot::kBarWidth, 30.f});
    // Back to front: track, shadow, fill, limit mark. The shadow lies 4 below the fill, and both
    // need the same fill amount to end at the same place.
    Rounded("Track", barBox->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {LevelListSlot::kBarWidth, 30.f},
            kBarTrack, 15.f);
    s.BestBarShadow = FilledBar("BestBarShadow", barBox->transform(), {0.f, -4.f},
                                {LevelListSlot::kBarWidth, 30.f}, kGoldEdge);
    s.BestBarFill =
        FilledBar("BestBarFill", barBox->transform(), {0.f, 0.f}, {LevelListSlot::kBarWidth, 30.f}, kGold);
    // At x = 0 the mark stands in the middle of the bar, so a share s belongs at (s - 0.5) * 307;
    // 0.75 gives 76.75. It is 46 tall on a 30 tall bar and so stands out by 8 above and below.
    RectTransform* limit = Rect("Limit", barBox->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {8.f, 46.f});
    Image* tick = limit->gameObject()->AddComponent<Image>();
    tick->sprite = UiSprites::RoundedRect(4.f);
    tick->type = Image::Type::Sliced;
    tick->color = kRed;
    limit->gameObject()->SetActive(false);
    s.Limit = limit;
    s.BestBarContainer = barBox->gameObject();

    // The two unlock texts take up the same box, and that box also overlaps the bar, so at most
    // one of the three should be active at a time. This one has no key, as its wording is filled
    // in through the reference.
    Text* unlock =
        Label("TextUnlock", t, {0.f, 0.f}, {x, 58.f}, {400.f, 70.f}, 24, kInkSoft, TextAnchor::MiddleLeft);
    unlock->rectTransform()->SetPivot({0.f, 0.5f});
    unlock->rectTransform()->SetAnchoredPosition({x, 58.f});
    unlock->horizontalOverflow = HorizontalWrapMode::Wrap;
    unlock->gameObject()->SetActive(false);
    s.TextUnlock = unlock;
    Text* unknown = Label("TextUnlockUnknow", t, {0.f, 0.f}, {x, 58.f}, {400.f, 70.f}, 24, kInkSoft,
                          TextAnchor::MiddleLeft, "MAP_UNKNOWN");
    unknown->rectTransform()->SetPivot({0.f, 0.5f});
    unknown->rectTransform()->SetAnchoredPosition({x, 58.f});
    unknown->horizontalOverflow = HorizontalWrapMode::Wrap;
    unknown->gameObject()->SetActive(false);
    // Its wording is fixed by the key, so the object is enough to switch it on and off.
    s.TextUnlockUnknow = unknown->gameObject();

    // The lambda holds a raw pointer to a component on the button's own object, so the two go away
    // together when the row is destroyed.
    button->onClick.AddListener(slot, [slot] { slot->SelectLevel(); });
    return row->gameObject();
}

// The box is a bare container for face, label and bar; the button sits on the face, so the label
// and bar below it are not part of the press area.
void BuildMapsButton(Transform* home, UIManager& ui, UIManager::EditorReferences& r) {
    RectTransform* box =
        Rect("MapsBtn", home, HomeLayout::kMaps.anchor, HomeLayout::kMaps.position, {150.f, 190.f});
    Image* face = Rounded("Face", box->transform(), {0.5f, 1.f}, {0.f, -66.f}, {132.f, 132.f}, kBlue, 30.f);
    Soft(face, 30.f, {0.f, -6.f}, 12.f);
    HardShadow(face, kBlueEdge, {0.f, -8.f});
    face->raycastTarget = true;
    auto* button = face->gameObject()->AddComponent<Button>();
    button->targetGraphic = face;
    button->colors.pressedColor = {0.85f, 0.85f, 0.85f, 1.f};
    Image* icon = Img("Icon", face->transform(), {0.5f, 0.5f}, {0.f, 4.f}, {96.f, 96.f}, Color::white(),
                      SpriteResources::Load("maps/icons/map_03"));
    icon->preserveAspect = true;
    Text* label = Label("Label", box->transform(), {0.5f, 0.f}, {0.f, 36.f}, {170.f, 40.f}, 28, kInk,
                        TextAnchor::MiddleCenter, "MAPS");
    HardShadow(label, Color(1.f, 1.f, 1.f, 0.8f), {0.f, -2.f});
    Rounded("BarTrack", box->transform(), {0.5f, 0.f}, {0.f, 8.f}, {120.f, 14.f}, Color(1.f, 1.f, 1.f, 0.8f),
            7.f);
    Image* barShadow = FilledBar("MapsBtnBarShadow", box->transform(), {0.f, 0.f}, {120.f, 14.f}, kBlueEdge);
    // FilledBar has anchored the bar to the box's centre, so Place moves it to the bottom edge.
    // The shadow goes to 6 and the bar to 8, level with the track, which leaves a rim of 2 showing
    // below.
    barShadow->rectTransform()->Place({0.5f, 0.f}, {0.f, 6.f}, {120.f, 14.f});
    Image* bar = FilledBar("MapsBtnBar", box->transform(), {0.f, 0.f}, {120.f, 14.f}, kBlue);
    bar->rectTransform()->Place({0.5f, 0.f}, {0.f, 8.f}, {120.f, 14.f});
    r.MapsBtn = box->gameObject();
    r.MapsBtnBar = bar->gameObject();
    r.MapsBtnBarShadow = barShadow->gameObject();
    r.MapIcon = icon;
    // Captures the UIManager by reference, so the manager has to outlive the button. The other
    // listeners in these builders that call it depend on the same.
    button->onClick.AddListener(&ui, [&ui] { ui.ShowLevelList(); });
}

// BuildScrollCard supplies the panel, the card and the scrolling content; the lambda adds the
// column layout to the content. The list is left without rows here: it hands over the content and
// a factory, and rows appear when that factory is called with the content as parent.
void BuildLevelListPanel(Transform* home, UIManager& ui, UIManager::EditorReferences& r) {
    ScrollCard list = BuildScrollCard("LevelList", home, "MAPS_TITLE", kBlueEdge,
                                      Color::FromBytes(26, 70, 110), [](RectTransform* content) {
                                          auto* column =
                                              content->gameObject()->AddComponent<VerticalLayoutGroup>();
                                          // With rows 168 tall, a spacing of 18 puts each row 186
                                          // below the one before.
                                          column->spacing = 18.f;
                                          column->padding = {20.f, 20.f, 14.f, 20.f};
                                          column->childAlignment = TextAnchor::UpperCenter;
                                      });
    RectTransform* panel = list.panel;
    Image* card = list.card;
    RectTransform* content = list.content;

    // Attached to the card and not to the content, so it stays in place while the rows scroll.
    Button* back = ChunkyButton("CloseLevelList", card->transform(), {0.5f, 0.f}, {0.f, 78.f}, {320.f, 96.f},
                                kBlue, kBlueEdge, "MAPS_BACK", 40);
    back->onClick.AddListener(&ui, [&ui] { ui.HideLevelList(); });

    r.LevelList = panel->gameObject();
    r.LevelListContent = content->transform();
    // Captures nothing, so it can be stored and called long after this function has returned. Each
    // call makes a new row, and clearing old ones is up to the caller.
    r.LevelSlot = [](Transform* parent) { return BuildLevelSlot(parent); };
    // Hidden last, once the whole panel is built; ShowLevelList is what the maps button calls to
    // bring it up.
    panel->gameObject()->SetActive(false);
}

// Hung on the canvas rather than on the home screen, so hiding the home object does not hide the
// pop-up.
void BuildMapUnlock(Transform* canvas, UIManager& ui, UIManager::EditorReferences& r) {
    RectTransform* panel = Full("MapUnlockPanel", canvas);
    Image* dim = panel->gameObject()->AddComponent<Image>();
    dim->color = kDim;
    // The dim layer covers the full canvas and catches presses, so nothing behind the pop-up can
    // be pressed while it is open.
    dim->raycastTarget = true;
    Image* card =
        Rounded("MapUnlockPopUp", panel->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {600.f, 720.f}, kCream, 40.f);
    Soft(card, 40.f, {0.f, -10.f}, 20.f);
    Text* title = Label("Title", card->transform(), {0.5f, 1.f}, {0.f, -80.f}, {560.f, 90.f}, 50,
                        Color::white(), TextAnchor::MiddleCenter, "MAP_UNLOCKED");
    Chunky(title, kGoldEdge, 4.f, Color::FromBytes(150, 80, 10), 6.f);
    // Shares the logo's centre and is created first, so the rays stand behind the map's picture.
    Img("Burst", card->transform(), {0.5f, 0.5f}, {0.f, 40.f}, {380.f, 380.f}, Color(1.f, 0.85f, 0.3f, 0.55f),
        ScreenIcons::Burst());
    Image* logo =
        Img("MapUnlockLogo", card->transform(), {0.5f, 0.5f}, {0.f, 40.f}, {260.f, 260.f}, Color::white());
    logo->preserveAspect = true;
    Text* name = Label("MapName", card->transform(), {0.5f, 0.f}, {0.f, 190.f}, {520.f, 60.f}, 40, kInk,
                       TextAnchor::MiddleCenter);
    Button* play = ChunkyButton("MapUnlockButton", card->transform(), {0.5f, 0.f}, {0.f, 90.f},
                                {340.f, 104.f}, kGreen, kGreenEdge, "MAP_UNLOCK_PLAY", 44);
    // Starts locked and has to be made interactable through r.MapUnlockButton. It is the one
    // control here that closes the pop-up, so leaving it locked would keep the dim layer in the
    // way.
    play->interactable = false;
    play->onClick.AddListener(&ui, [&ui] { ui.HideMapUnlock(); });
    r.MapUnlockPanel = panel->gameObject();
    r.MapUnlockPopUp = card->rectTransform();
    r.MapUnlockLogo = logo;
    r.MapUnlockName = name;
    r.MapUnlockButton = play;
    panel->gameObject()->SetActive(false);
}

}  // namespace

void BuildMaps(Transform* canvas, UIManager& ui) {
    UIManager::EditorReferences& r = ui.references;
    // Expects BuildHome to have filled in r.Home. Without it the button and list hang directly on
    // the canvas and no longer follow the home screen.
    Transform* home = r.Home ? r.Home->transform() : canvas;
    BuildMapsButton(home, ui, r);
    BuildLevelListPanel(home, ui, r);
    // Comes last so that the pop-up is a later sibling than the home screen and draws over it.
    BuildMapUnlock(canvas, ui, r);
}

}  // namespace ScreenParts
