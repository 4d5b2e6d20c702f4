/*
 * Builds the test mode panel in code: a canvas holding a tab and a main panel, whose scrolled list
 * has switches, colours, player and camera fields and the reset. Column carries the vertical
 * cursor that the row helpers share, so the order of the calls is the order on screen. Controls
 * are stored in DebugManager's `references`, and their listeners call its methods. Localize runs
 * once the texts exist, because it finds them by their English wording. BuildDebugPanel wraps all
 * this in a template and instantiates it.
 */
#include "scenes/devtools/DebugPanelObjects.h"

#include <functional>
#include <string>

#include "devtools/DebugManager.h"
#include "devtools/DebugPanelOpener.h"
#include "platform/input/Joystick.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSprites.h"
#include "scenes/screens/WideScreens.h"
#include "screens/UIManager.h"
#include "services/LocalizationText.h"

namespace {

constexpr float kPanelWidth = 680.f;
constexpr float kPanelHeight = 1120.f;
// Usable width of a row. After the left margin of 16 it ends at 636, inside the list, which is 680
// - 40 = 640 wide.
constexpr float kContentWidth = 620.f;
constexpr float kRow = 64.f;
const Color kInk = Color::FromBytes(43, 48, 69);
const Color kDanger = Color::FromBytes(232, 76, 61);
const Color kDangerEdge = Color::FromBytes(176, 48, 38);

// Places rows from the top of the scrolled content.
struct Column {
    Transform* content;
    // Distance from the content's top down to the current row. It grows downwards while the UI's y
    // axis points up, hence the -y in the positions.
    float y = 12.f;

    // Uses 58 units in all: 10 of space above, then 48 for a text 44 high. The first heading moves
    // y from 12 to 22, is centred at -44 and leaves y at 70.
    void Heading(const std::string& text) {
        y += 10.f;
        Text* t = UiFactory::CreateText(text, content, text, 30, UiFactory::theme().accentEdge,
                                        TextAnchor::MiddleLeft, {kContentWidth, 44.f});
        t->rectTransform()->Place({0.f, 1.f}, {kContentWidth * 0.5f + 16.f, -y - 22.f},
                                  {kContentWidth, 44.f});
        y += 48.f;
    }
    // The anchored position of an element of `size` at `x` (its left edge) in the current row.
    void At(RectTransform* rt, float x, Vector2 size, float rowHeight = kRow) const {
        // Turns a left edge into the centre that Place is given: x 284 with width 220 gives 16 +
        // 284 + 110 = 410. It leaves y alone, so several elements can share a row until Next is
        // called.
        rt->Place({0.f, 1.f}, {16.f + x + size.x * 0.5f, -y - rowHeight * 0.5f}, size);
    }
    Text* Label(const std::string& text, float x, float width) const {
        Text* t = UiFactory::CreateText(text + " Label", content, text, 26, kInk, TextAnchor::MiddleLeft,
                                        {width, kRow});
        At(t->rectTransform(), x, {width, kRow});
        return t;
    }
    void Next(float h = kRow + 8.f) { y += h; }
};

InputField* Field(Column& col, const std::string& name, float x, float width, DebugManager* dm,
                  void (DebugManager::*callback)()) {
    InputField* f = UiFactory::CreateInputField(name, col.content, "", {width, 56.f});
    col.At(f->rectTransform(), x, {width, 56.f});
    f->characterLimit = 12;
    // The entered text is not passed on, since the callback takes no argument; callers therefore
    // store the returned field in `references`, where DebugManager can reach it.
    f->onEndEdit.AddListener(dm, [dm, callback](const std::string&) { (dm->*callback)(); });
    return f;
}

// Lays switches out in pairs, even indexes on the left and odd ones on the right. An even index
// above 0 first moves down a row, so indexes must be passed in order from 0, and the caller has to
// step past the last row. Each is 302 wide, with centres at 167 and 485.
Toggle* Switch(Column& col, int index, const std::string& label, bool on, DebugManager* dm,
               void (DebugManager::*callback)(bool)) {
    const float w = kContentWidth * 0.5f - 8.f;
    if (index % 2 == 0 && index > 0) col.Next(60.f);
    Toggle* t = UiFactory::CreateToggle(label, col.content, label, on, {w, 52.f});
    t->GetComponent<RectTransform>()->Place(
        {0.f, 1.f}, {16.f + (index % 2) * (w + 16.f) + w * 0.5f, -col.y - 26.f}, {w, 52.f});
    if (Text* text = t->GetComponentInChildren<Text>()) text->fontSize = 25;
    t->onValueChanged.AddListener(dm, [dm, callback](bool b) { (dm->*callback)(b); });
    return t;
}

// Fills `field` and `preview` for the caller. From the left edge of the row the label takes 0 to
// 250, the hash 250 to 280, the field 284 to 504 and the swatch 524 to 580, so a wider part would
// run into its neighbour.
void ColourRow(Column& col, const std::string& label, DebugManager* dm, Ref<InputField>& field,
               Ref<Image>& preview, void (DebugManager::*callback)()) {
    col.Label(label, 0.f, 250.f);
    Text* hash = UiFactory::CreateText(label + " Hash", col.content, "#", 28, UiFactory::theme().textMuted,
                                       TextAnchor::MiddleCenter, {30.f, kRow});
    col.At(hash->rectTransform(), 250.f, {30.f, kRow});
    field = Field(col, label + " Field", 284.f, 220.f, dm, callback);
    Image* swatch = UiFactory::CreateImage(label + " Preview", col.content, {56.f, 56.f}, Color::white());
    swatch->sprite = UiSprites::RoundedRect(12.f);
    swatch->type = Image::Type::Sliced;
    // The swatch is only for show and must not catch touches meant for the list.
    swatch->raycastTarget = false;
    col.At(swatch->rectTransform(), 524.f, {56.f, 56.f});
    preview = swatch;
    col.Next();
}

// The panel's texts in the game's two languages, by their English wording.
const std::pair<const char*, const char*> kPhrases[] = {
    {"Test mode", "DEBUG_TITLE"},
    {"TEST", "DEBUG_TAB"},
    {"Hide", "DEBUG_HIDE"},
    {"Switches", "DEBUG_SWITCHES"},
    {"Disable enemies", "DEBUG_NO_ENEMIES"},
    {"Unlock skins", "DEBUG_UNLOCK_SKINS"},
    {"Disable feedback", "DEBUG_NO_FEEDBACK"},
    {"Disable crown", "DEBUG_NO_CROWN"},
    {"Hide game UI", "DEBUG_HIDE_UI"},
    {"Hide player", "DEBUG_HIDE_PLAYER"},
    {"Hide names", "DEBUG_HIDE_NAMES"},
    {"Crown on player", "DEBUG_CROWN_PLAYER"},
    {"Show joystick", "DEBUG_SHOW_JOYSTICK"},
    {"No vignette", "DEBUG_NO_VIGNETTE"},
    {"Colours", "DEBUG_COLOURS"},
    {"Backdrop top", "DEBUG_BACKDROP_TOP"},
    {"Backdrop middle", "DEBUG_BACKDROP_MID"},
    {"Backdrop bottom", "DEBUG_BACKDROP_BOT"},
    {"Board", "DEBUG_BOARD"},
    {"Board shadow", "DEBUG_BOARD_SHADOW"},
    {"Player", "DEBUG_PLAYER"},
    {"Colour", "DEBUG_PLAYER_COLOUR"},
    {"A/B group", "DEBUG_AB_GROUP"},
    {"Camera", "DEBUG_CAMERA"},
    {"Offset", "DEBUG_OFFSET"},
    {"Rotation", "DEBUG_ROTATION"},
    {"Size", "DEBUG_SIZE"},
    {"min  max", "DEBUG_SIZE_HINT"},
    {"Saved data", "DEBUG_SAVED_DATA"},
    {"Reset game", "DEBUG_RESET"},
    {"Erase every saved value?", "DEBUG_RESET_QUESTION"},
    {"Erase", "DEBUG_ERASE"},
    {"Cancel", "DEBUG_CANCEL"},
};

// Every fixed text of the panel follows the game's language, like the screens under it.
void Localize(SceneObject* root) {
    // Inactive objects are searched too, because the reset question is already hidden when this
    // runs. The match is exact: a wording changed in the builder but not in kPhrases gets no
    // translation.
    for (Text* t : root->GetComponentsInChildren<Text>(true))
        for (const auto& [english, key] : kPhrases)
            if (t->text == english) t->gameObject()->AddComponent<LocalizationText>()->key = key;
}

// The label serves as both the object's name and its shown text, and the shown text is what
// Localize matches.
Button* SmallButton(Transform* parent, const std::string& label, Vector2 size, Color face, Color edge) {
    return UiFactory::CreateButton(label, parent, label, size, face, edge);
}

}  // namespace

// Returns the canvas object at the root of the panel. `ui` may be null; the joystick references
// are then left unset.
SceneObject* BuildDebugPanel(UIManager* ui) {
    // The parent argument is ignored because the canvas created here is the root.
    Template t = [ui](Transform*) {
        const UiTheme& th = UiFactory::theme();
        Canvas* canvas = UiFactory::CreateCanvas("DebugCanvas", {720.f, 1280.f}, 0.5f, 100);
        SceneObject* root = canvas->gameObject();
        // Added before the controls, since their listeners capture this pointer.
        auto* dm = root->AddComponent<DebugManager>();
        root->AddComponent<DebugPanelOpener>();
        // Has to be a reference: what is stored through `r` below must reach the manager itself
        // and not a copy.
        auto& r = dm->references;

        RectTransform* window = UiFactory::CreateRect("TestModeWindow", root->transform());
        window->Stretch();
        r.testModeWindow = window->gameObject();

        // The tab: shows or hides the main part once test mode is on.
        // Small and high in the corner, clear of the settings button below it.
        Button* tab = SmallButton(window->transform(), "TEST", {104.f, 42.f}, th.secondary, th.secondaryEdge);
        // Offsets are written as margin plus half the size, because the centre is what gets
        // placed: 16 + 52 leaves 16 to the left of a tab 104 wide, and 8 + 21 leaves 8 above it.
        tab->GetComponent<RectTransform>()->Place({0.f, 1.f}, {16.f + 52.f, -8.f - 21.f}, {104.f, 42.f});
        r.testModeToggleDisplay = tab->gameObject()->AddComponent<CanvasGroup>();
        tab->onClick.AddListener(dm, [dm] { dm->ToggleDisplay(); });

        Image* panel = UiFactory::CreatePanel("TestModeMainPanel", window->transform(),
                                              {kPanelWidth, kPanelHeight}, th.panel, 28.f);
        // On the 1280 high canvas, shifting the 1120 high panel down by 36 leaves 80 + 36 = 116
        // above it, which clears the tab ending at 50, and 44 below.
        panel->rectTransform()->Place({0.5f, 0.5f}, {0.f, -36.f}, {kPanelWidth, kPanelHeight});
        r.testModeMainPanel = panel->gameObject();
        Text* title = UiFactory::CreateText("Title", panel->transform(), "Test mode", 40, kInk,
                                            TextAnchor::MiddleLeft, {400.f, 70.f});
        title->rectTransform()->Place({0.f, 1.f}, {30.f + 200.f, -20.f - 35.f}, {400.f, 70.f});
        Button* hide = SmallButton(panel->transform(), "Hide", {140.f, 60.f}, th.secondary, th.secondaryEdge);
        hide->GetComponent<RectTransform>()->Place({1.f, 1.f}, {-30.f - 70.f, -24.f - 30.f}, {140.f, 60.f});
        // Calls the same toggle as the tab, so which state follows is decided in DebugManager and
        // not here.
        hide->onClick.AddListener(dm, [dm] { dm->ToggleDisplay(); });

        ScrollRect* scroll =
            UiFactory::CreateScrollView("Scroll", panel->transform(), {kPanelWidth - 40.f, 990.f});
        // The list stands 20 above the panel's bottom and reaches 1010, which leaves 110 at the
        // top for the title, ending at 90, and the Hide button, ending at 84.
        scroll->GetComponent<RectTransform>()->Place({0.5f, 0.f}, {0.f, 20.f + 495.f},
                                                     {kPanelWidth - 40.f, 990.f});
        if (auto* bg = scroll->GetComponent<Image>()) bg->color = Color::FromBytes(246, 247, 251);
        Column col{scroll->content->transform()};

        col.Heading("Switches");
        using D = DebugManager;
        r.toggleDisableEnemies =
            Switch(col, 0, "Disable enemies", false, dm, &D::CALLBACK_TOGGLE_ToggleDisableEnemies);
        r.toggleUnlockSkins =
            Switch(col, 1, "Unlock skins", false, dm, &D::CALLBACK_TOGGLE_ToggleUnlockSkins);
        r.toggleDisableFeedback =
            Switch(col, 2, "Disable feedback", false, dm, &D::CALLBACK_TOGGLE_ToggleDisableFeedback);
        r.toggleDisableCrown =
            Switch(col, 3, "Disable crown", false, dm, &D::CALLBACK_TOGGLE_ToggleDisableCrown);
        r.toggleHideUI = Switch(col, 4, "Hide game UI", false, dm, &D::CALLBACK_TOGGLE_ToggleHideUI);
        r.toggleHidePlayer = Switch(col, 5, "Hide player", false, dm, &D::CALLBACK_TOGGLE_ToggleHidePlayer);
        r.toggleHidePseudos = Switch(col, 6, "Hide names", false, dm, &D::CALLBACK_TOGGLE_ToggleHidePseudos);
        r.toggleForceCrownOnPlayer =
            Switch(col, 7, "Crown on player", false, dm, &D::CALLBACK_TOGGLE_ToggleForceCrownOnPlayer);
        // The one switch that starts on.
        r.toggleShowJoystick =
            Switch(col, 8, "Show joystick", true, dm, &D::CALLBACK_TOGGLE_ToggleShowJoystick);
        r.toggleDesactiveCamVignette =
            Switch(col, 9, "No vignette", false, dm, &D::CALLBACK_TOGGLE_ToggleDesactiveCamVignette);
        // Switch moves down only when a new pair begins, so the last pair, 8 and 9, is closed
        // here; without this the next heading would overlap it.
        col.Next(60.f);

        col.Heading("Colours");
        ColourRow(col, "Backdrop top", dm, r.textColorBackgroundTop, r.imageColorBackgroundTop,
                  &D::CALLBACK_TEXT_OnColorBackgroundTopChange);
        ColourRow(col, "Backdrop middle", dm, r.textColorBackgroundMid, r.imageColorBackgroundMid,
                  &D::CALLBACK_TEXT_OnColorBackgroundMidChange);
        ColourRow(col, "Backdrop bottom", dm, r.textColorBackgroundBot, r.imageColorBackgroundBot,
                  &D::CALLBACK_TEXT_OnColorBackgroundBotChange);
        ColourRow(col, "Board", dm, r.textColorPlayground, r.imageColorPlayground,
                  &D::CALLBACK_TEXT_OnColorPlaygroundChange);
        ColourRow(col, "Board shadow", dm, r.textColorPlaygroundShadow, r.imageColorPlaygroundShadow,
                  &D::CALLBACK_TEXT_OnColorPlaygroundShadowChange);

        col.Heading("Player");
        col.Label("Colour", 0.f, 250.f);
        Dropdown* colours = UiFactory::CreateDropdown("Player Colour", col.content, {}, {300.f, 60.f});
        col.At(colours->rectTransform(), 284.f, {300.f, 60.f});
        // Here the chosen index is passed on, unlike in the text fields, whose callbacks get
        // nothing.
        colours->onValueChanged.AddListener(dm, [dm](int i) { dm->CALLBACK_EVENT_OnPlayerColorChanged(i); });
        r.playerColorDropdown = colours;
        col.Next();
        col.Label("A/B group", 0.f, 250.f);
        Dropdown* ab = UiFactory::CreateDropdown("AB Group", col.content, {}, {300.f, 60.f});
        col.At(ab->rectTransform(), 284.f, {300.f, 60.f});
        r.abTestDropDown = ab;
        col.Next();

        col.Heading("Camera");
        // One camera row of three fields. `fields` and `callbacks` are matched by index, so entry
        // i of both must belong to the same axis, in the order X, Y, Z.
        struct Triple {
            const char* label;
            Ref<InputField>* fields[3];
            void (DebugManager::*callbacks[3])();
        };
        const Triple triples[] = {
            {"Offset",
             {&r.textCamOffsetX, &r.textCamOffsetY, &r.textCamOffsetZ},
             {&D::CALLBACK_TEXT_OnCamOffsetXChange, &D::CALLBACK_TEXT_OnCamOffsetYChange,
              &D::CALLBACK_TEXT_OnCamOffsetZChange}},
            {"Rotation",
             {&r.textCamRotationX, &r.textCamRotationY, &r.textCamRotationZ},
             {&D::CALLBACK_TEXT_OnCamRotationXChange, &D::CALLBACK_TEXT_OnCamRotationYChange,
              &D::CALLBACK_TEXT_OnCamRotationZChange}},
        };
        for (const Triple& tr : triples) {
            col.Label(tr.label, 0.f, 170.f);
            // The fields start at 170, 310 and 450 and are 128 wide, so the last ends at 578,
            // within the 620 of the row.
            for (int i = 0; i < 3; ++i) {
                // Gives names such as "Offset X". The label has to become a std::string first:
                // adding a character to a plain char pointer would move the pointer instead of
                // appending.
                std::string name = std::string(tr.label) + " " + "XYZ"[i];
                *tr.fields[i] = Field(col, name, 170.f + float(i) * 140.f, 128.f, dm, tr.callbacks[i]);
            }
            col.Next();
        }
        col.Label("Size", 0.f, 170.f);
        // Size has just two values, so it uses the first two columns of the rows above and puts
        // the hint where the third would be.
        r.textCamSizeMin = Field(col, "Size Min", 170.f, 128.f, dm, &D::CALLBACK_TEXT_OnCamSizeMinChange);
        r.textCamSizeMax = Field(col, "Size Max", 310.f, 128.f, dm, &D::CALLBACK_TEXT_OnCamSizeMaxChange);
        Text* range = UiFactory::CreateText("Size Hint", col.content, "min  max", 22, th.textMuted,
                                            TextAnchor::MiddleLeft, {140.f, kRow});
        col.At(range->rectTransform(), 452.f, {140.f, kRow});
        col.Next();

        col.Heading("Saved data");
        Button* reset = SmallButton(col.content, "Reset game", {300.f, 72.f}, kDanger, kDangerEdge);
        // The button and the question below both pass a row height of 80, which centres them on
        // the same line although their heights differ.
        col.At(reset->GetComponent<RectTransform>(), 0.f, {300.f, 72.f}, 80.f);
        reset->onClick.AddListener(dm, [dm] { dm->CALLBACK_BUTTON_ResetGame(); });
        r.resetButton = reset->gameObject();
        // The question replaces the button until it is answered.
        RectTransform* confirm = UiFactory::CreateRect("Reset Confirm", col.content, {kContentWidth, 80.f});
        col.At(confirm, 0.f, {kContentWidth, 80.f}, 80.f);
        Text* q = UiFactory::CreateText("Question", confirm->transform(), "Erase every saved value?", 26,
                                        kDanger, TextAnchor::MiddleLeft, {300.f, 80.f});
        // Measured from the left edge of the question's row, the text takes 0 to 300, Erase 310 to
        // 450 and Cancel 466 to 606, all within its 620.
        q->rectTransform()->Place({0.f, 0.5f}, {150.f, 0.f}, {300.f, 80.f});
        Button* yes = SmallButton(confirm->transform(), "Erase", {140.f, 64.f}, kDanger, kDangerEdge);
        yes->GetComponent<RectTransform>()->Place({0.f, 0.5f}, {310.f + 70.f, 0.f}, {140.f, 64.f});
        yes->onClick.AddListener(dm, [dm] { dm->CALLBACK_BUTTON_ConfirmResetGame(); });
        Button* no =
            SmallButton(confirm->transform(), "Cancel", {140.f, 64.f}, th.secondary, th.secondaryEdge);
        no->GetComponent<RectTransform>()->Place({0.f, 0.5f}, {466.f + 70.f, 0.f}, {140.f, 64.f});
        no->onClick.AddListener(dm, [dm] { dm->CALLBACK_BUTTON_CancelResetGame(); });
        // Starts hidden, since it lies over the reset button and the two would overlap if shown
        // together.
        confirm->gameObject()->SetActive(false);
        r.resetConfirm = confirm->gameObject();
        col.Next(100.f);
        // Must follow the last row, as the content's height comes from the cursor. With the rows
        // above y ends at 1422, so the content is 1434 high in a view of 990; rows added later
        // need their own Next to be counted.
        scroll->content->SetSizeDelta({0.f, col.y + 12.f});
        Localize(root);

        // In a wide window the panel keeps its width and fits the height; its list scrolls.
        if (WideLayout* wide = WideScreens::Attach(root, root->GetComponent<CanvasScaler>())) {
            constexpr float kWideHeight = 690.f;
            wide->Add(panel->rectTransform(),
                      WideLayout::Place({0.5f, 0.5f}, {0.f, 0.f}).Sized({kPanelWidth, kWideHeight}));
            // The tab a little larger, still clear of the settings button under it.
            wide->Add(tab->GetComponent<RectTransform>(),
                      WideLayout::Place({0.f, 1.f}, {8.f + 76.f, -8.f - 31.f}).Scaled(1.45f));
            // Keeps the 130 that the tall layout leaves around its list (1120 - 990). The list
            // becomes 690 - 130 = 560 high, centred 20 + 280 = 300 above the panel's bottom, again
            // with 110 free at the top.
            const float list = kWideHeight - 130.f;
            wide->Add(
                scroll->GetComponent<RectTransform>(),
                WideLayout::Place({0.5f, 0.f}, {0.f, 20.f + list / 2.f}).Sized({kPanelWidth - 40.f, list}));
        }

        // Looked up once, while the panel is built; a camera that becomes the main one later is
        // not picked up here.
        r.Cam = Camera::main();
        // The joystick belongs to the game screen and not to this panel. Inactive children are
        // searched as well, so it is found while hidden. Its background and handle are checked
        // separately, so one missing part leaves only its own reference unset.
        if (ui && ui->references.Game)
            if (Joystick* j = ui->references.Game->GetComponentInChildren<Joystick>(true)) {
                r.joystick = j;
                if (SceneObject* b = j->background.get()) r.imageJoystick = b->GetComponent<Image>();
                if (SceneObject* h = j->handle.get()) r.imageStick = h->GetComponent<Image>();
            }
        return root;
    };
    return Engine::Instantiate(t);
}
