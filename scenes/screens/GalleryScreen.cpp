// The collection: the pictures button on the home screen and the gallery of saved territory
// pictures over it.
#include "scenes/screens/ScreenParts.h"

#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "scenes/screens/ScreenIcons.h"
#include "screens/PokedexLoader.h"
#include "screens/UIManager.h"
#include "services/LocalizationManager.h"

namespace ScreenParts {

namespace {

// The tile, its broken cover and the grid all take their size from this, so they stay in step.
// With the gallery's three columns, 3 x 196 plus two gaps of 14 comes to 616 units before padding.
constexpr float kCell = 196.f;
constexpr float kGap = 14.f;
const Color kWell = Color::FromBytes(222, 230, 242);
const Color kBrokenWell = Color::FromBytes(246, 232, 230);
const Color kBrokenInk = Color::FromBytes(196, 120, 112);

// One picture: a pale well that shows while the picture loads, the picture itself on the first
// child, and over the well a tile of its own (a cracked picture, "Unavailable") for a file that
// is gone or cannot be read.
SceneObject* BuildPokedexSlot(Transform* parent) {
    Image* well = Rounded("PokedexSlot", parent, {0.5f, 1.f}, {0.f, 0.f}, {kCell, kCell}, kWell, 24.f);
    Soft(well, 24.f, {0.f, -4.f}, 8.f);
    // Made before the broken tile, so it stays the first child and lies under that tile. At 184
    // units a side it leaves a rim of 6 units of the well around it.
    Image* picture = Img("Picture", well->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {kCell - 12.f, kCell - 12.f},
                         Color::white());
    // A picture that is not square keeps its shape inside the 184 unit square.
    picture->preserveAspect = true;
    picture->gameObject()->SetActive(false);
    // Same size and corner radius as the well, so once active it covers both the well and the
    // picture.
    Image* broken =
        Rounded("Broken", well->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {kCell, kCell}, kBrokenWell, 24.f);
    // Raised 18 units to make room for the words: the mark's lower edge is 57 units above the
    // tile's bottom, and the label, 36 high and centred at 30, ends at 48.
    Img("Mark", broken->transform(), {0.5f, 0.5f}, {0.f, 18.f}, {118.f, 118.f}, kBrokenInk,
        ScreenIcons::BrokenPicture());
    Text* label = Label("Label", broken->transform(), {0.5f, 0.f}, {0.f, 30.f}, {kCell - 16.f, 36.f}, 24,
                        kBrokenInk, TextAnchor::MiddleCenter, "POKEDEX_BROKEN");
    // Slots are built as the gallery opens: worded now, not a frame after the tile first shows.
    label->text = LocalizationManager::GetInstance().GetValue("POKEDEX_BROKEN").value_or("");
    broken->gameObject()->SetActive(false);
    return well->gameObject();
}

// The unpainted box holds the shadow, face and label, and goes out as r.PokedexBtn, so switching
// that one object off takes the whole button away. The tap target is the face, not the box.
void BuildPokedexButton(Transform* home, UIManager& ui, UIManager::EditorReferences& r) {
    // Right side, above the maps button; the left side and the bottom belong to other buttons.
    RectTransform* box =
        Rect("PokedexBtn", home, HomeLayout::kGallery.anchor, HomeLayout::kGallery.position, {150.f, 190.f});
    // Centred 8 units lower than the face and made before it, so a dark green lip shows along the
    // button's lower edge.
    Image* shadow = Rounded("PokedexBtnShadow", box->transform(), {0.5f, 1.f}, {0.f, -74.f}, {132.f, 132.f},
                            kGreenEdge, 30.f);
    Soft(shadow, 30.f, {0.f, -6.f}, 12.f);
    Image* face = Rounded("Face", box->transform(), {0.5f, 1.f}, {0.f, -66.f}, {132.f, 132.f}, kGreen, 30.f);
    face->raycastTarget = true;
    auto* button = face->gameObject()->AddComponent<Button>();
    button->targetGraphic = face;
    button->colors.pressedColor = {0.85f, 0.85f, 0.85f, 1.f};
    Img("Icon", face->transform(), {0.5f, 0.5f}, {0.f, 2.f}, {92.f, 92.f}, Color::white(),
        ScreenIcons::Pictures());
    // Wider than its 150 unit box, reaching 20 units past it on either side, which leaves room for
    // longer translations.
    Text* label = Label("Label", box->transform(), {0.5f, 0.f}, {0.f, 22.f}, {190.f, 40.f}, 28, kInk,
                        TextAnchor::MiddleCenter, "POKEDEX");
    HardShadow(label, Color(1.f, 1.f, 1.f, 0.8f), {0.f, -2.f});
    r.PokedexBtn = box->gameObject();
    r.PokedexBtnShadow = shadow->gameObject();
    // The callback holds ui by reference, so the UIManager has to outlive the button's clicks.
    button->onClick.AddListener(&ui, [&ui] { ui.ShowPokedex(); });
}

// Builds the gallery closed and hands its parts over through r: the panel, the grid's content, a
// slot builder and the empty notice. No slots are made here.
void BuildPokedexPanel(Transform* home, UIManager& ui, UIManager::EditorReferences& r) {
    // The callback sets up the content's layout: a grid fixed at three columns, so further
    // pictures add rows and the list grows downwards.
    ScrollCard gallery = BuildScrollCard("Pokedex", home, "POKEDEX_TITLE", kGreenEdge,
                                         Color::FromBytes(24, 92, 52), [](RectTransform* content) {
                                             auto* grid =
                                                 content->gameObject()->AddComponent<GridLayoutGroup>();
                                             grid->cellSize = {kCell, kCell};
                                             grid->spacing = {kGap, kGap};
                                             grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
                                             grid->constraintCount = 3;
                                             grid->padding = {16.f, 16.f, 14.f, 20.f};
                                             grid->childAlignment = TextAnchor::UpperCenter;
                                         });
    RectTransform* panel = gallery.panel;
    RectTransform* viewport = gallery.viewport;
    RectTransform* content = gallery.content;
    panel->gameObject()->AddComponent<PokedexLoader>();
    Image* card = gallery.card;

    // Hung on the viewport and not on the content, so the grid does not lay it out as a cell and
    // it does not scroll away.
    Text* empty = Label("Empty", viewport->transform(), {0.5f, 0.5f}, {0.f, 40.f}, {540.f, 200.f}, 34,
                        kInkSoft, TextAnchor::MiddleCenter, "POKEDEX_EMPTY");
    empty->horizontalOverflow = HorizontalWrapMode::Wrap;

    // A child of the card, outside the scrolling content, so it keeps its place however long the
    // list is.
    Button* back = ChunkyButton("ClosePokedex", card->transform(), {0.5f, 0.f}, {0.f, 78.f}, {320.f, 96.f},
                                kGreen, kGreenEdge, "POKEDEX_BACK", 40);
    back->onClick.AddListener(&ui, [&ui] { ui.HidePokedex(); });

    r.Pokedex = panel->gameObject();
    r.PokedexContent = content->transform();
    // Each call builds a new slot under the given parent. The lambda captures nothing, so it stays
    // valid after this function returns.
    r.PokedexSlot = [](Transform* parent) { return BuildPokedexSlot(parent); };
    r.PokedexEmpty = empty->gameObject();
    panel->gameObject()->SetActive(false);
}

}  // namespace

void BuildPokedex(Transform* canvas, UIManager& ui) {
    UIManager::EditorReferences& r = ui.references;
    // r.Home has to be filled in before this runs for the gallery to belong to the home screen;
    // with it null, the button and the panel go straight on the canvas.
    Transform* home = r.Home ? r.Home->transform() : canvas;
    // The button comes first so that the panel, a later sibling, is drawn over it.
    BuildPokedexButton(home, ui, r);
    BuildPokedexPanel(home, ui, r);
}

}  // namespace ScreenParts
