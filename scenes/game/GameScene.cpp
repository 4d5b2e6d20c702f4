#include "scenes/game/GameScene.h"

#include <string>

#include "arena/MapLibrary.h"
#include "arena/MapsManager.h"
#include "arena/Playground.h"
#include "core/CoroutineRunner.h"
#include "core/FollowTarget.h"
#include "core/Migration.h"
#include "core/MonoSingleton.h"
#include "core/MusicManager.h"
#include "core/PoolManager.h"
#include "match/GameManager.h"
#include "participants/ZoneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Vignette.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "scenes/board/BoardObjects.h"
#include "scenes/devtools/DebugPanelObjects.h"
#include "scenes/health/HealthScene.h"
#include "scenes/modes/FeatureObjects.h"
#include "scenes/modes/MultiObjects.h"
#include "scenes/participants/ParticipantTemplates.h"
#include "scenes/screens/ScreensScene.h"
#include "scenes/skins/SkinCatalogue.h"
#include "scenes/skins/SkinScreens.h"
#include "screens/CaptureReward.h"
#include "screens/KillFeedback.h"
#include "screens/LevelList.h"
#include "screens/SettingsBar.h"
#include "screens/SoundEffects.h"
#include "screens/TrailEffects.h"
#include "screens/UIManager.h"

namespace {

// The game camera, looking at the board from the front and slightly below.
SceneObject* BuildCamera() {
    auto* camObj = Engine::CreateObject("Main Camera");
    camObj->tag = "MainCamera";
    // Tilted a little so each territory's shadow shows below it.
    camObj->transform()->SetPosition({0.f, -21.13f, -45.32f});
    camObj->transform()->SetRotation(Quaternion::Euler(-25.f, 0.f, 0.f));
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 20.f;
    cam->backgroundColor = Color::FromBytes(250, 244, 228);
    auto* follow = camObj->AddComponent<FollowTarget>();
    follow->references.offset = {0.f, -21.13f, -45.32f};
    follow->lerping = true;
    follow->lerpSpeed = 2.f;
    follow->moveSpeed = 6.f;
    follow->SetEnabled(false);  // Play switches it on
    // A soft vignette; the test panel can switch it off.
    camObj->AddComponent<Vignette>()->intensity = 0.2f;
    return camObj;
}

// A pool whose objects come from a registered template, looked up when the pool grows.
Ref<ObjectPool> MakePool(Transform* parent, const char* name, std::string templateName) {
    auto* o = Engine::CreateObject(name, parent);
    auto* pool = o->AddComponent<ObjectPool>();
    pool->m_prefab = [templateName](Transform* p) { return Engine::Instantiate(templateName, p); };
    return pool;
}

void BuildPools() {
    Template t = [](Transform*) {
        auto* root = Engine::CreateObject("PoolManager");
        auto* pm = root->AddComponent<PoolManager>();
        pm->TrailMaskPool = MakePool(root->transform(), "TrailMaskPool", "TrailMask");
        pm->DestroyFXPool = MakePool(root->transform(), "DestroyFXPool", "DestroyFX");
        // Trails are drawn by each participant's own line; the trail pool stays empty.
        auto* trail = Engine::CreateObject("TrailPool", root->transform())->AddComponent<ObjectPool>();
        trail->m_prefab = [](Transform* p) { return Engine::CreateObject("TrailPiece", p); };
        trail->reallocationSize = 0;
        pm->TrailPool = trail;
        return root;
    };
    Engine::Instantiate(t);
}

void BuildGameScene() {
    BuildParticipantManagers();
    BuildCamera();
    BuildPools();
    // Created before the screens, so its start step loads the saved settings before theirs shows them.
    auto* gm = Engine::CreateObject("GameManager")->AddComponent<GameManager>();
    // A row of the level list starts its match through the match lifecycle.
    LevelList::hooks().PlayInMap = [] {
        if (GameManager* g = GameManager::instance.get()) g->PlayInMap();
    };
    auto* managers = Engine::CreateObject("Managers");
    managers->AddComponent<Migration>();
    auto* music = managers->AddComponent<MusicManager>();
    BuildProgression(managers);
    managers->AddComponent<MapsManager>()->references.Levels = MapLibrary::Load();
    managers->AddComponent<ZoneManager>();
    auto* ui = managers->AddComponent<UIManager>();
    BuildScreens(ui);
    if (SettingsBar* bar = ui->references.SettingsBar.get()) {
        if (Image* on = bar->references.MusicOnImage.get()) music->music_on = on->gameObject();
        if (Image* off = bar->references.MusicOffImage.get()) music->music_off = off->gameObject();
    }
    BuildSkinScreens(ui);
    auto* board = Engine::CreateObject("Playground");
    board->AddComponent<Playground>();
    auto* background = Engine::CreateObject("Background");
    background->transform()->SetPosition({0.f, 0.f, 10.f});
    background->transform()->SetLocalScale({4.5f, 4.5f, 4.5f});
    BuildBoardObjects(board, background);
    // After the camera, so the shake goes on once the camera has followed.
    auto* effects = Engine::CreateObject("MatchEffects");
    effects->AddComponent<TrailEffects>();
    effects->AddComponent<CaptureReward>();
    effects->AddComponent<KillFeedback>();
    effects->AddComponent<SoundEffects>();
    gm->Background = background->transform();
    BuildFeatureManager();
    BuildDebugPanel(ui);
    BuildMultiplayer();
    MonoSingleton::Instance();
    CoroutineRunner::Instance();
}

}  // namespace

void RegisterGameScenes() {
    Engine::RegisterScene("game", BuildGameScene);
    RegisterHealthScene();
}
