#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/pathfinding/PathfindingSystem.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/Physics2DWorld.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Scene.h"
#include "tests/support/EngineFixture.h"

// One session leaves as much state behind as it can; after Reset the next one, in the same
// process, must find a fresh world (ctest runs every test in its own process, so both sessions
// live in one test).
namespace {

bool gLeftoverRan = false;
bool gCacheDestroyed = false;
int gResetHookRuns = 0;

struct GameCache {
    int value = 0;
    ~GameCache() { gCacheDestroyed = true; }
};

struct Leftover : Component {
    Leftover() {
        RegisterMethod("Late", [] { gLeftoverRan = true; });
    }
    void Start() override {
        Invoke("Late", 30.f);
        StartCoroutine(Wait());
    }
    Routine Wait() {
        co_await WaitSeconds{30.f};
        gLeftoverRan = true;
    }
};

class WorldResetTest : public EngineFixture {};

void LeaveEverythingBehind() {
    Engine::AddResetHook([] { ++gResetHookRuns; });
    Engine::RegisterScene("reset-test", [] {});
    Engine::LoadSceneNow("reset-test");
    SceneObject* keep = Engine::CreateObject("keep");
    Engine::DontDestroyOnLoad(keep);
    keep->AddComponent<Leftover>();
    keep->AddComponent<CircleCollider2D>()->isTrigger = true;
    keep->AddComponent<Rigidbody2D>();
    Engine::Destroy(keep, 60.f);
    Physics2D::IgnoreLayerCollision(3, 4);
    Physics2D::SetGravity({0.f, 5.f});
    Physics2D::SetAutoSyncTransforms(false);
    PathfindingSystem::SetObstacleLayerMask(1 << 2);
    RenderSettings::SetAmbientLight(Color::black());
    Engine::Service<GameCache>().value = 42;
    Time::SetTimeScale(0.5f);
    Time::SetMaximumDeltaTime(0.5f);
    Engine::Quit();
    Engine::StepFrames(120, 1.f / 60.f);
    ASSERT_NE(Engine::FindService<Physics2DWorld>(), nullptr);
    ASSERT_GT(Time::time(), 0.f);
}

TEST_F(WorldResetTest, TheNextSessionFindsAFreshWorld) {
    gLeftoverRan = gCacheDestroyed = false;
    gResetHookRuns = 0;
    LeaveEverythingBehind();
    Engine::Reset();

    EXPECT_TRUE(gCacheDestroyed) << "a game cache kept as a service is destroyed by Reset";
    EXPECT_EQ(gResetHookRuns, 1) << "reset hooks run once per Reset";
    EXPECT_EQ(Engine::ObjectCount(), 0);
    EXPECT_EQ(Engine::FindService<GameCache>(), nullptr);
    EXPECT_EQ(Engine::FindService<Physics2DWorld>(), nullptr);
    EXPECT_EQ(Engine::ActiveSceneName(), "");
    EXPECT_FALSE(Engine::QuitRequested());

    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::time(), 0.f);
    EXPECT_EQ(Time::unscaledTime(), 0.f);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 0.1f);

    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(3, 4));
    EXPECT_EQ(Physics2D::gravity().y, -9.81f);
    EXPECT_TRUE(Physics2D::autoSyncTransforms());
    EXPECT_EQ(PathfindingSystem::ObstacleLayerMask(), PathfindingSystem::kDefaultObstacleLayers);
    EXPECT_FLOAT_EQ(RenderSettings::ambientLight().r, 0.48f);

    // The routine, the delayed call and the timed destroy of the first test never fire here.
    Engine::StepFrames(40 * 60, 1.f / 60.f);
    EXPECT_FALSE(gLeftoverRan);
}

// The world still running when the program ends is freed too, objects before the services they
// may use. In the sanitizer build a leak fails the child's exit, so this also proves nothing of
// a session is left unreachable.
bool gHolderFreed = false;

struct ExitCache {
    ~ExitCache() {
        std::fputs(gHolderFreed ? "cache freed after its holder\n" : "cache freed first\n", stderr);
    }
};

struct CacheHolder : Component {
    ~CacheHolder() override { gHolderFreed = true; }
};

TEST(WorldAtExitTest, TheLastWorldIsFreedWhenTheProgramEnds) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            Engine::Reset();
            SceneObject* holder = Engine::CreateObject("holder");
            holder->AddComponent<CacheHolder>();
            holder->AddComponent<Leftover>();
            holder->AddComponent<CircleCollider2D>();
            holder->AddComponent<Rigidbody2D>();
            Engine::CreateObject("child", holder->transform());
            Engine::Service<ExitCache>();
            Physics2D::IgnoreLayerCollision(3, 4);
            Engine::StepFrames(10, 1.f / 60.f);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "cache freed after its holder");
}

}  // namespace
