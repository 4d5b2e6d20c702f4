#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/MatchEvents.h"
#include "core/types/Color.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "screens/ScreenshotAlbum.h"

class Button;
class Camera;
class Canvas;
class Image;
class InputField;
class LevelListSlot;
class Light;
class Material;
class Player;
class RVPanel;
class RectTransform;
class SettingsBar;
class Skin;
class SkinCarousel;
class Sprite;
struct MapDatas;
class Text;
class UIRealTimeRankingElement;

// The one screen controller: home, game (the in-match HUD) and game-over screens, the revive
// pop-up, and what each of them shows.
class UIManager : public Component {
public:
    enum class Screen { None, Home, Game, GameOver };
    static inline Ref<UIManager> Instance;

    static constexpr float kTallAspect = 0.5f;
    static constexpr float kReturnHomeDelay = 5.f;
    static constexpr float kPopUpDuration = 0.3f;
    // The game-over camera sees only this layer: the copy of the final territory.
    static constexpr int kEndZoneLayer = 8;

    struct EditorReferences {
        // Whole UI.
        Ref<::Canvas> Canvas;
        Ref<SceneObject> DebugMode;
        // Screen roots.
        Ref<SceneObject> Home;
        Ref<SceneObject> Game;
        Ref<SceneObject> GameOver;
        Ref<SceneObject> OverCrossPromo;
        // Home.
        Ref<Image> BestBar;
        Ref<Image> BestBarShadow;
        float BaseBestBarFill = 0.115f;
        Ref<Text> BestScoreText;
        Ref<RectTransform> BestContainer;
        Ref<InputField> NameField;
        Ref<Transform> PlayButton;
        Ref<Transform> PlayButtonShadow;
        Ref<Image> PlayButtonImage;
        Ref<Image> PlayIcon;
        std::vector<Ref<Image>> PlayButtonImages;
        Ref<SceneObject> HomeCamera;
        Ref<SceneObject> HomeLight;
        Ref<Light> HomeSpotLight;
        Ref<Transform> SkinContainer;
        Ref<Transform> PlayerHighLight;
        Ref<RectTransform> LeftElements;
        Ref<RectTransform> RightElements;
        Ref<RectTransform> BottomElements;
        Ref<::SettingsBar> SettingsBar;
        Ref<RectTransform> SkinButton;
        Ref<SceneObject> SkinButtonNotif;
        Ref<Text> CoinsCounter;
        Ref<RectTransform> CoinsCounterContainer;
        Ref<SceneObject> BackgroundPlane;
        Ref<SceneObject> BanniereBackground;
        Ref<SceneObject> MapsBtn;
        Ref<SceneObject> MapsBtnBar;
        Ref<SceneObject> MapsBtnBarShadow;
        // Maps mode: the level list and its row template, the unlock pop-up, the chosen map's icon.
        Ref<SceneObject> LevelList;
        Ref<Transform> LevelListContent;
        std::function<SceneObject*(Transform* parent)> LevelSlot;
        Ref<SceneObject> MapUnlockPanel;
        Ref<RectTransform> MapUnlockPopUp;
        Ref<Image> MapUnlockLogo;
        Ref<Text> MapUnlockName;
        Ref<Button> MapUnlockButton;
        Ref<Image> MapIcon;
        Ref<SceneObject> PokedexBtn;
        Ref<SceneObject> PokedexBtnShadow;
        // The collection: the gallery of saved territory pictures, the grid its slots go in, the
        // slot template (its first child's image shows the picture) and the text shown while
        // there is no picture yet.
        Ref<SceneObject> Pokedex;
        Ref<Transform> PokedexContent;
        std::function<SceneObject*(Transform* parent)> PokedexSlot;
        Ref<SceneObject> PokedexEmpty;
        // Game.
        Ref<SceneObject> GameCamera;
        Ref<SceneObject> GameLight;
        Ref<Image> GameBestBar;
        Ref<Image> GameBestBarshadow;
        float GameBestBarFill = 0.383f;
        Ref<Text> GameScoreText;
        Ref<Text> GameBestScore;
        Ref<Text> KillText;
        Ref<SceneObject> Leaderboard;
        Ref<SceneObject> GameBar;
        Ref<SceneObject> GameKillIcon;
        std::vector<Ref<UIRealTimeRankingElement>> rankingElements;
        Ref<UIRealTimeRankingElement> localPlayerRanking;
        // Revive pop-up.
        Ref<::RVPanel> RVPanel;
        Ref<Transform> RvPopUp;
        Ref<Button> RefuseRVButton;
        Ref<Button> AcceptRVButton;
        // Game over.
        Ref<Camera> GameOverCamera;
        Ref<SceneObject> GameOverContent;
        Ref<SceneObject> VictoryFX;
        Ref<Text> GameOverScoreText;
        Ref<Text> GameOverScoreShadowText;
        Ref<Text> GameOverBestScoreText;
        Ref<SceneObject> GameOverScoreBarContent;
        Ref<Image> GameOverScoreBar;
        Ref<Image> GameOverScoreBarShadow;
        Ref<Button> OkButton;
        Ref<Image> OkButtonImage;
        Ref<Text> OkButtonText;
        Ref<Text> GameOverKillText;
        Ref<Text> GameOverShadowKillText;
        Ref<SceneObject> EndZone;  // the copy of the final territory, put here by the participant
        Ref<Text> CoinsGameOverScoreText;
        Ref<Text> CoinsGameOverScoreShadowText;
        Ref<Text> CoinsGameOverScoreTextRecap;
        Ref<SceneObject> CoinsGameOverScoreBarContent;
        Ref<Image> CoinsGameOverScoreBar;
        Ref<Image> CoinsGameOverScoreBarShadow;
        Ref<Text> CoinsGameOverKillText;
        Ref<Text> CoinsRewardScore;
        Ref<Text> CoinsRewardKill;
        Ref<Text> CoinsRewardTotal;
        Ref<SceneObject> WithCoins;
        Ref<SceneObject> WithoutCoins;
        // Skins: the skin camera's container (models shown in the UI go under it) and the shared
        // look of a skin not owned yet.
        Ref<Transform> CameraSkinContainer;
        std::shared_ptr<Material> LockedSkinMaterial;
        // The skin menu (its carousel, and the light over the centred model) and the picture of
        // the home preview that SkinContainer's camera draws.
        Ref<SceneObject> SkinMenu;
        Ref<::SkinCarousel> SkinCarousel;
        Ref<Light> SkinSpotLight;
        Ref<SceneObject> HomeSkinView;
    };
    EditorReferences references;

    UIManager();
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void SubscribeToMatch();

    // Screen flow.
    void Home();
    void ShowGame();
    void ShowGameOver(bool screenshotZone, Player* victoryPlayer);
    // Runs 5 s into the game-over screen. The territory copy is not removed here but when the
    // player leaves the screen (Home), so the picture stays as long as the screen does.
    void ReturnHome();
    void SetNewHome();
    void SetBestScore(float bestScore);
    void UpdateCoins(int nb);
    void ShowRVPanel();
    void HideRvPanel();
    // Older spelling kept for callers written before the revive offer existed.
    void ShowRvPanel() { ShowRVPanel(); }
    void ShowGDPRButton(bool show);
    void SetFirstPlayerName();
    void SetPlayerName(const std::string& name);
    void EndEditPlayerName(const std::string& name);
    bool IPhoneX() const { return _iPhoneX; }

    // HUD and game over.
    void UpdateScore(float score);
    void UpdateRanking();
    // One participant as the leaderboard shows it.
    struct RankingEntry {
        float percent = 0.f;
        std::string name;
        int ownerId = 0;
        bool hasZone = false;  // the colours below are the zone's
        Color main, shadow, score;
    };
    // Fills the rows from a ranking, highest share first (what UpdateRanking does with the board's).
    void ShowRanking(const std::vector<RankingEntry>& sorted);
    void UpdateKillCount(int killCount);
    void SetGameOverScore(float endScore, int kill);
    void SetEndZone();
    void CleanEndZone();
    // In a wide window the territory's picture sits where the victory burst is, beside the
    // figures; in a tall one above them. Followed when the window changes shape.
    void FitEndZoneToWindow();

    // Colours of the game screen's best-score bar and its shadow (a map's best is stored in them).
    Color BestBarColor() const;
    Color BestBarShadowColor() const;

    // Skins: the worn skin on the home screen, the inventory told whether the menus show, the
    // level-up pop-up's equip, and the badge on the skins button.
    void DisplayHomeSelectedSkin();
    void SetInventoryOnMenu(bool onMenu);
    void EquipSkin(const std::string& skinId);
    bool SkinNotif() const { return _skinNotif; }
    void SetSkinNotif(bool value);
    // The skin menu: opening moves the home screen's sides away and fades the play button;
    // HideSkin (the end of the carousel's close) brings them back.
    static constexpr float kSkinMenuMove = 0.15f;
    static constexpr float kSkinMenuSideOffset = 150.f;
    void ShowSkins();
    void HideSkin();
    void CloseSkinCarousel();
    bool SkinMenuOpen() const { return references.SkinMenu && references.SkinMenu->activeInHierarchy(); }
    // The home preview's cube takes the player colour (after the test panel changed it).
    void UpdateHomeCubeColor();
    void CheckCheatCode(const std::string& /*name*/) {}

    // Pictures of final territories: the stored list (read before the first frame), a new
    // picture at the end of a match, their file names, and the gallery that shows them.
    int MaxScreenshotNumber = 100;
    void LoadScreenshotPaths();
    // False (logged) when there is no territory, camera or folder, or the file cannot be written;
    // the match goes on either way.
    bool TakeEndShapeScreenshot();
    // The full path of a new picture (its folder is made; empty, with the reason in `why`, when it
    // cannot be) and the same path relative to the data folder; both use the stamp of the picture
    // being taken, else the clock's.
    std::string ScreenShotName(int width, int height, std::string* why = nullptr);
    std::string ScreenShotShortName(int width, int height);
    const ScreenshotItems& ScreenItems() const { return _screenItems; }
    void ShowPokedex();
    void HidePokedex();
    bool PokedexOpen() const { return references.Pokedex && references.Pokedex->activeInHierarchy(); }
    // A stored picture path as a sprite over the whole picture; none when the path is not one of
    // ours or its file is missing or unreadable.
    std::shared_ptr<Sprite> LoadSprite(const std::string& path);
    // Maps mode: the level list (rows built once, refreshed at each showing), the pop-up that
    // announces a newly opened map, and the picture of a map's best result.
    void PopulateLevelList();
    void ShowLevelList();
    void HideLevelList();
    void ShowMapUnlock(MapDatas* level);
    void HideMapUnlock();
    void SetSelectedLevelIcon(std::shared_ptr<Sprite> icon);
    // Writes the map's picture; false when there is no map, territory, camera or folder for it.
    bool TakeMapScreenshot();
    const std::vector<Ref<LevelListSlot>>& LevelListSlots() const { return _levelListSlots; }
    // The human wears the plain cube (the HUD bars then take his palette colours).
    bool WearsDefaultSkin() const;

    // State, for tests and tools.
    Screen CurrentScreen() const { return _screen; }
    float ShownBestScore() const { return _shownBestScore; }
    int ShownCoins() const { return _shownCoins; }
    bool RvPanelShown() const { return _rvPanelShown; }
    float GameOverPercent() const { return _endScore; }
    int GameOverKills() const { return _endKills; }
    Player* VictoryPlayer() const { return _victoryPlayer.get(); }
    bool ZoneLargerThanTaller() const { return _zoneLargerThanTaller; }

    static std::string PercentText(float percent);

private:
    void ApplyTallLayout();
    // The home preview's light: the worn skin's colour, or the player's with the plain cube.
    void TintHomeSpotLight();
    // The score bars' colours: the palette's with the plain cube, the worn skin's zone colours else.
    void PlayerColors(Color& main, Color& shadow, Color& score) const;
    // The worn skin's model on the home screen (the preview), if built.
    Skin* HomePreviewSkin() const;
    void RedirectToCoinLayout();
    static void Show(const Ref<SceneObject>& o, bool on);

    std::vector<MatchEvents::Subscription> _subscriptions;

    // What the HUD shows now, so that it can follow the board when nobody told it of a change.
    float _hudScore = -1.f;
    int _hudKills = -1;
    std::vector<std::pair<int, float>> _hudRanking;

    Screen _screen = Screen::None;
    ScreenshotItems _screenItems;
    std::string _shotStamp;  // one stamp for both names of the picture being taken
    std::vector<Ref<LevelListSlot>> _levelListSlots;
    Tween _mapUnlockTween;
    bool _skinNotif = false;
    // Each play-button image's own alpha, taken the first time the skin menu fades it.
    std::vector<std::pair<Ref<Image>, float>> _playButtonAlphas;
    std::vector<Tween> _skinMenuTweens;
    float _shownBestScore = 0.f;
    int _shownCoins = 0;
    bool _rvPanelShown = false;
    int _endKills = 0;

    bool _zoneLargerThanTaller = false;
    // Where the territory copy's centre is placed from the game-over camera, for a tall window
    // and now.
    Vector3 _endZoneTall, _endZoneAt;
    Ref<Player> _victoryPlayer;
    bool _iPhoneX = false;
    bool _newHomeApplied = false;
    float _endScore = 0.f;

    Tween _rvPopUpTween;
    Tween _gameBestBarTween;
    Tween _gameBestBarShadowTween;
    Tween _gameScoreTextTween;
    Tween _victoryScoreTween;
    Tween _victoryScoreShadowTween;
};
