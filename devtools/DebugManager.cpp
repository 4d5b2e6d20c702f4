/*
 * Backs an in-game test panel whose controls read and change the live state of the game manager,
 * the board, the camera and the player colour. EnableTestMode opens the panel, and until then
 * ToggleDisplay does nothing. On opening, SyncToggles and Init copy the current values into the
 * controls through setters that do not notify, so filling the panel does not run the callbacks.
 * Edits travel the other way: a callback finds its target, parses the text if there is any, and
 * writes the value straight into the object that owns it. Scene references and manager instances
 * may be missing, so each is tested before use and its part is skipped when absent.
 */
#include "devtools/DebugManager.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "arena/Playground.h"
#include "core/FollowTarget.h"
#include "match/GameManager.h"
#include "participants/ColorManager.h"
#include "participants/Player.h"
#include "participants/ZoneManager.h"
#include "platform/input/Joystick.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Vignette.h"
#include "platform/storage/Settings.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSprites.h"
#include "screens/BackKeyHandlers.h"
#include "screens/UIManager.h"

namespace {

// Init reads the backdrop colours and the text callbacks write them under these same three keys,
// so both directions have to keep using the same one for each field.
constexpr const char* kTop = "_ColorTop";
constexpr const char* kMid = "_ColorMid";
constexpr const char* kBot = "_ColorBot";
// Player count put back when the bots are switched on again. The count from before is not
// remembered, so a game that had 8 players comes back with 14.
constexpr int kClassicPlayers = 14;

void SetText(InputField* field, const std::string& text) {
    if (field) field->SetTextWithoutNotify(text);
}

void SetPreview(Image* preview, Color c) {
    if (preview) preview->color = c;
}

// "#" is optional in the field.
std::optional<Color> ParseColor(const InputField* field) {
    // A missing field gives the same empty result as text that does not parse.
    if (!field) return std::nullopt;
    std::string_view t = field->text();
    // At most one "#" is taken off and one is put back, so "FF0000" and "#FF0000" both reach the
    // parser as "#FF0000".
    if (!t.empty() && t.front() == '#') t.remove_prefix(1);
    return Color::ParseHtml("#" + std::string(t));
}

// Setting without notifying matters most for the bots' switch: a sync that ran its callback could
// kill the bots merely because the panel was opened.
void SetToggle(const Ref<Toggle>& t, bool on) {
    if (Toggle* toggle = t.get()) toggle->SetIsOnWithoutNotify(on);
}

}  // namespace

void DebugManager::Awake() {
    Instance = this;
    if (SceneObject* w = references.testModeWindow.get()) w->SetActive(false);
}

void DebugManager::OnDestroy() {
    // Clears the shared reference only while it still points here, so an instance that has taken
    // the place since is not wiped by the old one going away.
    if (Instance.get() == this) Instance.reset();
}

void DebugManager::Start() {
    Camera* cam = Camera::main();
    // With aspect as width over height, a 1080 by 2400 screen gives 0.45 and is scaled down, while
    // 1080 by 1920 gives about 0.56 and keeps its size. Exactly 0.5 keeps it too.
    if (cam && cam->aspect() < 0.5f)
        if (SceneObject* p = references.testModeMainPanel.get())
            p->transform()->SetLocalScale({kNarrowScale, kNarrowScale, kNarrowScale});
    // The back key backs out of the reset question, then folds the open panel away.
    BackKeyHandlers::Add(this, [this] {
        // Tested before the panel, since the question lies on top of it: one press drops the
        // question, and a second one folds the panel.
        if (SceneObject* q = references.resetConfirm.get(); q && q->activeSelf()) {
            CALLBACK_BUTTON_CancelResetGame();
            return true;
        }
        // With nothing open to close, false reports the key as not handled here.
        if (!_testModeEnabled || !_isShown) return false;
        ToggleDisplay();
        return true;
    });
}

void DebugManager::EnableTestMode() {
    if (SceneObject* w = references.testModeWindow.get()) w->SetActive(true);
    if (SceneObject* p = references.testModeMainPanel.get()) p->SetActive(true);
    _testModeEnabled = true;
    _isShown = true;
    if (CanvasGroup* g = references.testModeToggleDisplay.get()) g->alpha = 1.f;
    FillDropdowns();
    SyncToggles();
    Log::Info("HidePromo");
    Init();
}

void DebugManager::ToggleDisplay() {
    if (!_testModeEnabled) return;
    _isShown = !_isShown;
    if (SceneObject* p = references.testModeMainPanel.get()) p->SetActive(_isShown);
    // The tab stays findable but quiet while the panel is away.
    if (CanvasGroup* g = references.testModeToggleDisplay.get()) g->alpha = _isShown ? 1.f : 0.5f;
    // Values may have changed while the panel was folded, so they are read again on each showing.
    // Folding needs no refresh.
    if (_isShown) {
        SyncToggles();
        Init();
    }
}

void DebugManager::FillDropdowns() {
    // Once: opening the panel again must not append the options a second time.
    if (_dropdownsFilled) {
        ColorManager* colors = ColorManager::Instance.get();
        if (Dropdown* d = references.playerColorDropdown.get(); d && colors) {
            std::vector<int> indexes = colors->GetPossibleColorIndexes();
            // The dropdown's value is a position in the list of possible colours, not a colour
            // index. With possible indexes 2, 5 and 7 and a player colour of 5, the value set is
            // 1.
            for (size_t i = 0; i < indexes.size(); ++i)
                if (indexes[i] == colors->PlayerColorIndex()) d->SetValueWithoutNotify(int(i));
            if (Image* img = d->GetComponent<Image>())
                img->color = colors->GetColorForIndex(colors->PlayerColorIndex());
        }
        return;
    }
    _dropdownsFilled = true;
    if (Dropdown* ab = references.abTestDropDown.get()) {
        // "None", then the cohorts of this build (there are none).
        ab->AddOptions(std::vector<std::string>{"None"});
        ab->SetValueWithoutNotify(1);
    }
    ColorManager* colors = ColorManager::Instance.get();
    Dropdown* d = references.playerColorDropdown.get();
    if (!d || !colors) return;
    std::vector<Dropdown::OptionData> options;
    std::vector<int> indexes = colors->GetPossibleColorIndexes();
    // The first option stays selected when the player's colour is not among the possible ones.
    int current = 0;
    for (size_t i = 0; i < indexes.size(); ++i) {
        Color c = colors->GetColorForIndex(indexes[i]);
        options.push_back({c.ToHtmlRGB(), UiSprites::Solid(c)});
        if (indexes[i] == colors->PlayerColorIndex()) current = int(i);
    }
    d->AddOptions(options);
    d->SetValueWithoutNotify(current);
    // The emptiness test guards the lookup below: with no possible colours, current is still 0 and
    // would index past the end.
    if (Image* img = d->GetComponent<Image>(); img && !indexes.empty())
        img->color = colors->GetColorForIndex(indexes[size_t(current)]);
}

void DebugManager::SyncToggles() {
    auto& r = references;
    if (GameManager* gm = GameManager::instance.get()) {
        // Matches the callback, which sets the count to 1 to leave the human alone, so one player
        // or fewer shows as bots disabled.
        SetToggle(r.toggleDisableEnemies, gm->NbPlayers <= 1);
        SetToggle(r.toggleUnlockSkins, gm->UnlockSkins());
        // The switch says "disable" while the manager stores "enable", so the value is negated
        // here and again in the callback.
        SetToggle(r.toggleDisableFeedback, !gm->EnableFeedbacks());
        SetToggle(r.toggleDisableCrown, gm->CrownDisabled());
        SetToggle(r.toggleHideUI, gm->HideUI());
        SetToggle(r.toggleHidePlayer, gm->HidePlayer());
        SetToggle(r.toggleHidePseudos, gm->HidePseudos());
        SetToggle(r.toggleForceCrownOnPlayer, gm->ForceCrownOnPlayer());
    }
    if (Image* j = r.imageJoystick.get()) {
        auto* group = j->GetComponent<CanvasGroup>();
        // The group is added by the callback the first time the switch is used. Without one,
        // nothing has been faded and the joystick counts as shown.
        SetToggle(r.toggleShowJoystick, !group || group->alpha > 0.f);
    }
    if (Camera* cam = r.Cam.get())
        if (auto* v = cam->GetComponent<Vignette>()) SetToggle(r.toggleDesactiveCamVignette, !v->enabled());
}

// Fills the text fields and colour previews from the live objects. Each block depends on its own
// owner, so a missing board, for instance, leaves its fields as they were and the camera's are
// still filled.
void DebugManager::Init() {
    auto& r = references;
    if (GameManager* gm = GameManager::instance.get()) {
        SetText(r.textColorBackgroundTop.get(), gm->GetBackgroundColor(kTop).ToHtmlRGB());
        SetText(r.textColorBackgroundMid.get(), gm->GetBackgroundColor(kMid).ToHtmlRGB());
        SetText(r.textColorBackgroundBot.get(), gm->GetBackgroundColor(kBot).ToHtmlRGB());
        SetPreview(r.imageColorBackgroundTop.get(), gm->GetBackgroundColor(kTop));
        SetPreview(r.imageColorBackgroundMid.get(), gm->GetBackgroundColor(kMid));
        SetPreview(r.imageColorBackgroundBot.get(), gm->GetBackgroundColor(kBot));
        SetText(r.textCamSizeMin.get(), NumberText(gm->CameraMinSize));
        SetText(r.textCamSizeMax.get(), NumberText(gm->CameraMaxSize));
    }
    if (Playground* pg = Playground::Instance.get()) {
        SetText(r.textColorPlayground.get(), pg->Color.ToHtmlRGB());
        SetText(r.textColorPlaygroundShadow.get(), pg->ShadowColor.ToHtmlRGB());
        SetPreview(r.imageColorPlayground.get(), pg->Color);
        SetPreview(r.imageColorPlaygroundShadow.get(), pg->ShadowColor);
    }
    if (Camera* cam = r.Cam.get()) {
        if (auto* follow = cam->GetComponent<FollowTarget>()) {
            // The offset comes from the follow component rather than the camera's position,
            // because that is the value SetCamOffset edits.
            Vector3 o = follow->references.offset;
            SetText(r.textCamOffsetX.get(), NumberText(o.x));
            SetText(r.textCamOffsetY.get(), NumberText(o.y));
            SetText(r.textCamOffsetZ.get(), NumberText(o.z));
        }
        Vector3 e = cam->transform()->eulerAngles();
        SetText(r.textCamRotationX.get(), NumberText(e.x));
        SetText(r.textCamRotationY.get(), NumberText(e.y));
        SetText(r.textCamRotationZ.get(), NumberText(e.z));
    }
}

// ---------------------------------------------------------------------------------------------
// Toggles.

void DebugManager::CALLBACK_TOGGLE_ToggleDisableEnemies(bool b) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // Switching the bots back on changes only the count here; no player is created by this call.
    if (!b) {
        gm->NbPlayers = kClassicPlayers;
        return;
    }
    // The count drops before the bots die, so code that runs during a death already reads 1.
    gm->NbPlayers = 1;
    // The bots go; the human, when he plays, stays on the board alone.
    if (ZoneManager* zm = ZoneManager::Instance())
        for (Player* p : zm->GetPlayers())
            if (p->IsIA) p->Die(true);
}

void DebugManager::CALLBACK_TOGGLE_ToggleUnlockSkins(bool b) {
    if (GameManager* gm = GameManager::instance.get()) gm->SetUnlockSkins(b);
}
void DebugManager::CALLBACK_TOGGLE_ToggleDisableFeedback(bool b) {
    if (GameManager* gm = GameManager::instance.get()) gm->SetEnableFeedbacks(!b);
}
void DebugManager::CALLBACK_TOGGLE_ToggleDisableCrown(bool b) {
    if (GameManager* gm = GameManager::instance.get()) gm->SetCrownDisabled(b);
}
void DebugManager::CALLBACK_TOGGLE_ToggleHideUI(bool b) {
    if (GameManager* gm = GameManager::instance.get()) gm->SetHideUI(b);
}
void DebugManager::CALLBACK_TOGGLE_ToggleHidePlayer(bool b) {
    if (GameManager* gm = GameManager::instance.get()) gm->SetHidePlayer(b);
}
void DebugManager::CALLBACK_TOGGLE_ToggleHidePseudos(bool b) {
    if (GameManager* gm = GameManager::instance.get()) gm->SetHidePseudos(b);
}
void DebugManager::CALLBACK_TOGGLE_ToggleForceCrownOnPlayer(bool b) {
    if (GameManager* gm = GameManager::instance.get()) gm->SetForceCrownOnPlayer(b);
}

void DebugManager::CALLBACK_TOGGLE_ToggleShowJoystick(bool b) {
    // Hidden, the joystick still steers; only its base and stick are not drawn.
    if (Joystick* j = references.joystick.get()) j->SetHideOnRelease(b);
    // Both images get the same treatment, and a missing one does not stop the other.
    for (Image* i : {references.imageJoystick.get(), references.imageStick.get()}) {
        if (!i) continue;
        // Through a group, so the ring and dot drawn inside them go too.
        auto* group = i->GetComponent<CanvasGroup>();
        if (!group) group = i->gameObject()->AddComponent<CanvasGroup>();
        // SyncToggles reads this alpha back from the joystick image to set the switch, so hiding
        // it by other means would leave the switch showing the wrong state.
        group->alpha = b ? 1.f : 0.f;
    }
}

void DebugManager::CALLBACK_TOGGLE_ToggleDesactiveCamVignette(bool b) {
    // The switch means "vignette off" and SetVignette takes "on", hence the negation.
    SetVignette(!b);
}

void DebugManager::SetVignette(bool on) {
    if (Camera* cam = references.Cam.get())
        if (auto* v = cam->GetComponent<Vignette>()) v->SetEnabled(on);
}

// ---------------------------------------------------------------------------------------------
// Buttons and the colour dropdown.

void DebugManager::CALLBACK_BUTTON_ResetGame() {
    // The question and the reset button swap places, so only one of them is on screen. Without a
    // question object there is no way to confirm, and the call ends in a warning.
    if (SceneObject* q = references.resetConfirm.get()) {
        q->SetActive(true);
        if (SceneObject* b = references.resetButton.get()) b->SetActive(false);
        return;
    }
    Log::Warning("Reset game: no confirmation in the scene; nothing erased");
}

// Undoes the swap made by CALLBACK_BUTTON_ResetGame. The back key comes through here as well, so
// both ways out restore the button.
void DebugManager::CALLBACK_BUTTON_CancelResetGame() {
    if (SceneObject* q = references.resetConfirm.get()) q->SetActive(false);
    if (SceneObject* b = references.resetButton.get()) b->SetActive(true);
}

void DebugManager::CALLBACK_BUTTON_ConfirmResetGame() {
    Settings::DeleteAll();
    SetVignette(true);
    Log::Warning("Reset game: every saved value erased");
    // The reload is asked for after the erase, so that the scene starts over from the emptied
    // settings.
    Engine::LoadScene(Engine::ActiveSceneName());
}

void DebugManager::CALLBACK_EVENT_OnPlayerColorChanged(int index) {
    ColorManager* colors = ColorManager::Instance.get();
    if (!colors) return;
    std::vector<int> indexes = colors->GetPossibleColorIndexes();
    // The index is a dropdown position and has to be translated through the same list that filled
    // the options. With possible indexes 2, 5 and 7, position 1 means colour 5, and position 3 is
    // ignored.
    if (index < 0 || index >= int(indexes.size())) return;
    int colorIndex = indexes[size_t(index)];
    if (Dropdown* d = references.playerColorDropdown.get())
        if (Image* img = d->GetComponent<Image>()) img->color = colors->GetColorForIndex(colorIndex);
    colors->SetPlayerSpecificColor(colorIndex);
    // Comes after the colour is stored, so that the home screen's cube can take the new one.
    if (UIManager* ui = UIManager::Instance.get()) ui->UpdateHomeCubeColor();
}

// ---------------------------------------------------------------------------------------------
// Text fields. A text that does not parse keeps the value, and the field shows it again.

void DebugManager::SetBackdropColor(const char* key, InputField* field, Image* preview) {
    // Shared by the three backdrop callbacks, which must pass a key, field and preview that belong
    // together. The manager's colour and the preview change only once the text has parsed.
    GameManager* gm = GameManager::instance.get();
    if (!gm || !field) return;
    std::optional<Color> c = ParseColor(field);
    if (!c) {
        Log::Warning(std::string("Not a colour: \"") + field->text() + "\"; the colour stays");
        SetText(field, gm->GetBackgroundColor(key).ToHtmlRGB());
        return;
    }
    SetPreview(preview, *c);
    gm->SetBackgroundColor(key, *c);
}

void DebugManager::CALLBACK_TEXT_OnColorBackgroundTopChange() {
    SetBackdropColor(kTop, references.textColorBackgroundTop.get(), references.imageColorBackgroundTop.get());
}
void DebugManager::CALLBACK_TEXT_OnColorBackgroundMidChange() {
    SetBackdropColor(kMid, references.textColorBackgroundMid.get(), references.imageColorBackgroundMid.get());
}
void DebugManager::CALLBACK_TEXT_OnColorBackgroundBotChange() {
    SetBackdropColor(kBot, references.textColorBackgroundBot.get(), references.imageColorBackgroundBot.get());
}

void DebugManager::SetBoardColor(bool shadow) {
    Playground* pg = Playground::Instance.get();
    InputField* field =
        (shadow ? references.textColorPlaygroundShadow : references.textColorPlayground).get();
    if (!pg || !field) return;
    ::Color& color = shadow ? pg->ShadowColor : pg->Color;
    std::optional<::Color> c = ParseColor(field);
    if (!c) {
        Log::Warning(std::string("Not a colour: \"") + field->text() + "\"; the board colour stays");
        SetText(field, color.ToHtmlRGB());
        return;
    }
    // The assignment goes through the reference into the board's own field. It has to come before
    // SetColor or SetShadowColor, which take no argument and so cannot be handed the new colour.
    color = *c;
    SetPreview((shadow ? references.imageColorPlaygroundShadow : references.imageColorPlayground).get(), *c);
    if (shadow)
        pg->SetShadowColor();
    else
        pg->SetColor();
}

void DebugManager::CALLBACK_TEXT_OnColorPlaygroundChange() {
    SetBoardColor(false);
}
void DebugManager::CALLBACK_TEXT_OnColorPlaygroundShadowChange() {
    SetBoardColor(true);
}

void DebugManager::SetCamOffset(int axis, InputField* field) {
    Camera* cam = references.Cam.get();
    FollowTarget* follow = cam ? cam->GetComponent<FollowTarget>() : nullptr;
    if (!follow || !field) return;
    // A reference into the follow component, so assigning the component below changes the live
    // offset and needs no separate apply step.
    Vector3& o = follow->references.offset;
    // Axis 0 is x, 1 is y, and any other value falls to z.
    float& component = axis == 0 ? o.x : axis == 1 ? o.y : o.z;
    if (std::optional<float> v = ParseNumber(field->text())) {
        component = *v;
        return;
    }
    Log::Warning(std::string("Not a number: \"") + field->text() + "\"; the camera offset stays");
    SetText(field, NumberText(component));
}

void DebugManager::SetCamRotation(int axis, InputField* field) {
    Camera* cam = references.Cam.get();
    if (!cam || !field) return;
    // Unlike the offset, this is a copy, so it must be written back whole. From (50, 0, 0), typing
    // 30 for axis 1 sets (50, 30, 0), and the other two angles return as they were read.
    Vector3 e = cam->transform()->eulerAngles();
    float& component = axis == 0 ? e.x : axis == 1 ? e.y : e.z;
    if (std::optional<float> v = ParseNumber(field->text())) {
        component = *v;
        cam->transform()->SetEulerAngles(e);
        return;
    }
    Log::Warning(std::string("Not a number: \"") + field->text() + "\"; the camera rotation stays");
    // The component is still the angle read above, since it is assigned only when the text parses.
    SetText(field, NumberText(component));
}

void DebugManager::SetCamSize(float& size, InputField* field) {
    if (!field) return;
    std::optional<float> v = ParseNumber(field->text());
    // Zero and negative sizes are refused just like text that is no number: "0" or "-3" logs the
    // warning and the field returns to the current size.
    if (v && *v > 0.f) {
        size = *v;
        return;
    }
    Log::Warning(std::string("Not a camera size: \"") + field->text() + "\"; the size stays");
    SetText(field, NumberText(size));
}

void DebugManager::CALLBACK_TEXT_OnCamSizeMinChange() {
    if (GameManager* gm = GameManager::instance.get())
        SetCamSize(gm->CameraMinSize, references.textCamSizeMin.get());
}

void DebugManager::CALLBACK_TEXT_OnCamSizeMaxChange() {
    if (GameManager* gm = GameManager::instance.get())
        SetCamSize(gm->CameraMaxSize, references.textCamSizeMax.get());
}

std::optional<float> DebugManager::ParseNumber(const std::string& text) {
    size_t b = text.find_first_not_of(" \t");
    // Empty or blank text holds no number, and stopping here also guarantees at least one
    // character for the plus-sign test below.
    if (b == std::string::npos) return std::nullopt;
    // One past the last character that is not blank, as from_chars takes a half-open range. For "
    // 2.5 " the range covers just "2.5".
    size_t e = text.find_last_not_of(" \t") + 1;
    const char* first = text.data() + b;
    const char* last = text.data() + e;
    if (*first == '+') ++first;  // from_chars takes no plus sign
    float v = 0.f;
    auto [end, ec] = std::from_chars(first, last, v);
    // Three separate refusals: no number or one out of a float's range, such as "+" or "1e99";
    // text left over, as in "2,5", where parsing stops at the comma; and "inf" or "nan", which
    // from_chars accepts.
    if (ec != std::errc() || end != last || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string DebugManager::NumberText(float value) {
    char buf[32];
    // Without a precision argument the output is the shortest that reads back equal, so 0.1f
    // becomes "0.1" and ParseNumber returns the same float. No terminating zero is written, which
    // is why the string is built from the two pointers.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}
