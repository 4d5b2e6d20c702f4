#include <gtest/gtest.h>

#include <functional>

#include "core/StoredData.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Text.h"
#include "services/KelmHealth.h"
#include "tests/services/ServicesFixture.h"

namespace {

// Runs a check late in the frame, after every start.
class LateProbe : public Component {
public:
    std::function<void()> check;
    void LateUpdate() override {
        // An empty check is skipped, so the component can be added first and given its check
        // afterwards.
        if (check) check();
    }
};

// The health scene as the start-up flow uses it, with a stand-in game scene.
class HealthNoticeTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        Engine::RegisterScene("notice-test-game", [] { Engine::CreateObject("GameRoot"); });
    }
    // The notice scene: a Constant, the notice object with its "Agency" text, the component.
    KelmHealth* BuildNotice(bool isTest) {
        MakeConstant(isTest);
        SceneObject* health = Engine::CreateObject("Health");
        Engine::CreateObject("Agency", health->transform())->AddComponent<Text>();
        KelmHealth* notice = nullptr;
        // The factory fills in the component's fields before it hands the object over, and passes
        // the component out through the captured pointer.
        Engine::Instantiate([&](Transform*) {
            SceneObject* o = Engine::CreateObject("KelmHealth");
            notice = o->AddComponent<KelmHealth>();
            notice->health = health;
            notice->NextScene = "notice-test-game";
            return o;
        });
        return notice;
    }
    bool GameLoaded() const { return Engine::Find("GameRoot") != nullptr; }
};

TEST_F(HealthNoticeTest, TestModeSkipsTheNoticeAndLoadsTheGameAtOnce) {
    Settings::SetString(StoredData::lang, "en");  // a desktop player's choice
    KelmHealth* notice = BuildNotice(true);
    // Loading the game may destroy the notice scene, so the probe holds a Ref, which tests false
    // once its object is gone, instead of a raw pointer.
    Ref<SceneObject> health = notice->health;
    int shownFrames = 0;
    Engine::CreateObject("Probe")->AddComponent<LateProbe>()->check = [&] {
        // Runs in LateUpdate, so even a notice shown for a single frame would be counted.
        if (health && health->activeSelf()) ++shownFrames;
    };
    Frame();
    EXPECT_EQ(shownFrames, 0);
    EXPECT_TRUE(GameLoaded());
    EXPECT_EQ(Settings::GetString(StoredData::lang), "en") << "a desktop keeps the player's language";
}

TEST_F(HealthNoticeTest, XiaomiShowsTheNoticeWithTheRegistrationTextForThreeSeconds) {
    auto fake = AttachAndroid("xiaomi");
    fake->SetAnswer("getRuanZhu", std::string("布拉斯芬工作室"));
    KelmHealth* notice = BuildNotice(false);
    Frame();
    ASSERT_TRUE(notice->agencyText());
    EXPECT_EQ(notice->agencyText()->text, "著作权人：布拉斯芬工作室");
    EXPECT_TRUE(notice->health->activeSelf());
    // With the frame already stepped this makes 171 frames, or 171/60 = 2.85 s, just short of the
    // three seconds. The 15 that follow bring it to 186/60 = 3.1 s.
    Frames(170);  // 2.85 s
    EXPECT_FALSE(GameLoaded());
    Frames(15);
    EXPECT_TRUE(GameLoaded());
}

TEST_F(HealthNoticeTest, OverseasSetsEnglishAtEveryStartEvenAfterASwitchToChinese) {
    AttachAndroid("overseas");
    Settings::SetString(StoredData::lang, "zh");  // the player switched last time
    BuildNotice(false);
    Frame();
    EXPECT_TRUE(GameLoaded());
    // Both places have to change: the stored value for the next start and the live manager for
    // this one.
    EXPECT_EQ(Settings::GetString(StoredData::lang), "en");
    EXPECT_EQ(LocalizationManager::GetInstance().language, "en");
}

TEST_F(HealthNoticeTest, HwEduSkipsTheNoticeInChinese) {
    AttachAndroid("hwedu");
    BuildNotice(false);
    Frame();
    EXPECT_TRUE(GameLoaded());
    // Nothing was stored beforehand, so "zh" was written during this start.
    EXPECT_EQ(Settings::GetString(StoredData::lang), "zh");
}

}  // namespace
