#pragma once
#include <optional>
#include <string>

#include "core/types/Vector3.h"
#include "platform/scene/Scene.h"

class Camera;
class CanvasGroup;
class Dropdown;
class Image;
class InputField;
class Joystick;
class Text;
class Toggle;

// The hidden test panel: presentation and rule switches of the GameManager, the backdrop and
// board colours, the camera's follow offset, rotation and zoom range, the player colour, and a
// reset of every saved value. Its controls are wired in the scene to the CALLBACK_ operations.
class DebugManager : public Component {
public:
    static inline Ref<DebugManager> Instance;
    // Scale of the main panel on screens narrower than 1:2.
    static constexpr float kNarrowScale = 0.8f;

    struct EditorReferences {
        Ref<SceneObject> testModeWindow;
        Ref<SceneObject> testModeMainPanel;
        Ref<CanvasGroup> testModeToggleDisplay;
        Ref<Camera> Cam;
        Ref<InputField> textColorBackgroundTop;
        Ref<Image> imageColorBackgroundTop;
        Ref<InputField> textColorBackgroundMid;
        Ref<Image> imageColorBackgroundMid;
        Ref<InputField> textColorBackgroundBot;
        Ref<Image> imageColorBackgroundBot;
        Ref<InputField> textColorPlayground;
        Ref<Image> imageColorPlayground;
        Ref<InputField> textColorPlaygroundShadow;
        Ref<Image> imageColorPlaygroundShadow;
        Ref<Dropdown> playerColorDropdown;
        Ref<Dropdown> abTestDropDown;
        Ref<Joystick> joystick;
        Ref<Image> imageJoystick;
        Ref<Image> imageStick;
        Ref<InputField> textCamOffsetX;
        Ref<InputField> textCamOffsetY;
        Ref<InputField> textCamOffsetZ;
        Ref<InputField> textCamRotationX;
        Ref<InputField> textCamRotationY;
        Ref<InputField> textCamRotationZ;
        Ref<InputField> textCamSizeMin;
        Ref<InputField> textCamSizeMax;
        // The switches, so that opening the panel shows the game's current state.
        Ref<Toggle> toggleDisableEnemies;
        Ref<Toggle> toggleUnlockSkins;
        Ref<Toggle> toggleDisableFeedback;
        Ref<Toggle> toggleDisableCrown;
        Ref<Toggle> toggleHideUI;
        Ref<Toggle> toggleHidePlayer;
        Ref<Toggle> toggleHidePseudos;
        Ref<Toggle> toggleForceCrownOnPlayer;
        Ref<Toggle> toggleShowJoystick;
        Ref<Toggle> toggleDesactiveCamVignette;
        // The reset asks first: its question and the answer buttons' row.
        Ref<SceneObject> resetButton;
        Ref<SceneObject> resetConfirm;
    };
    EditorReferences references;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool TestModeEnabled() const { return _testModeEnabled; }
    bool IsShown() const { return _isShown; }
    void EnableTestMode();
    // Shows or hides the panel's main part; the small test-mode tab stays.
    void ToggleDisplay();
    // The panel never opens from the player-name field.
    bool CheckCheatCode(const std::string& /*str*/) const { return false; }
    void Init();

    void CALLBACK_TOGGLE_ToggleDisableEnemies(bool b);
    void CALLBACK_TOGGLE_ToggleUnlockSkins(bool b);
    void CALLBACK_TOGGLE_ToggleDisableFeedback(bool b);
    void CALLBACK_TOGGLE_ToggleDisableCrown(bool b);
    void CALLBACK_TOGGLE_ToggleHideUI(bool b);
    void CALLBACK_TOGGLE_ToggleHidePlayer(bool b);
    void CALLBACK_TOGGLE_ToggleHidePseudos(bool b);
    void CALLBACK_TOGGLE_ToggleForceCrownOnPlayer(bool b);
    void CALLBACK_TOGGLE_ToggleShowJoystick(bool b);
    void CALLBACK_TOGGLE_ToggleDesactiveCamVignette(bool b);

    // Asks for a confirmation; only the confirmation erases.
    void CALLBACK_BUTTON_ResetGame();
    void CALLBACK_BUTTON_ConfirmResetGame();
    void CALLBACK_BUTTON_CancelResetGame();
    void CALLBACK_EVENT_OnPlayerColorChanged(int index);

    void CALLBACK_TEXT_OnColorBackgroundTopChange();
    void CALLBACK_TEXT_OnColorBackgroundMidChange();
    void CALLBACK_TEXT_OnColorBackgroundBotChange();
    void CALLBACK_TEXT_OnColorPlaygroundChange();
    void CALLBACK_TEXT_OnColorPlaygroundShadowChange();
    void CALLBACK_TEXT_OnCamOffsetXChange() { SetCamOffset(0, references.textCamOffsetX.get()); }
    void CALLBACK_TEXT_OnCamOffsetYChange() { SetCamOffset(1, references.textCamOffsetY.get()); }
    void CALLBACK_TEXT_OnCamOffsetZChange() { SetCamOffset(2, references.textCamOffsetZ.get()); }
    void CALLBACK_TEXT_OnCamRotationXChange() { SetCamRotation(0, references.textCamRotationX.get()); }
    void CALLBACK_TEXT_OnCamRotationYChange() { SetCamRotation(1, references.textCamRotationY.get()); }
    void CALLBACK_TEXT_OnCamRotationZChange() { SetCamRotation(2, references.textCamRotationZ.get()); }
    void CALLBACK_TEXT_OnCamSizeMinChange();
    void CALLBACK_TEXT_OnCamSizeMaxChange();

    // A finite number, the whole text (spaces around allowed); nothing otherwise.
    static std::optional<float> ParseNumber(const std::string& text);
    // The shortest text that reads back as the same float.
    static std::string NumberText(float value);

private:
    void SetCamOffset(int axis, InputField* field);
    void SetCamRotation(int axis, InputField* field);
    void SetBackdropColor(const char* key, InputField* field, Image* preview);
    void SetBoardColor(bool shadow);
    void SetCamSize(float& size, InputField* field);
    void FillDropdowns();
    void SyncToggles();
    void SetVignette(bool on);

    bool _testModeEnabled = false;
    std::string _cheatCode;  // not read
    bool _isShown = false;
    bool _dropdownsFilled = false;
};
