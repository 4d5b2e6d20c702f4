#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "progression/Achievement.h"
#include "progression/AchievementManager.h"
#include "progression/InventoryManager.h"
#include "progression/Skin.h"
#include "scenes/skins/SkinCatalogue.h"
#include "services/LocalizationManager.h"
#include "tests/participants/ParticipantFixture.h"

namespace {

// The authored catalogue as the game loads it.
class SkinCatalogueTest : public ParticipantFixture {
protected:
    // How far the model rises above the board (participants stand along -z).
    static float Height(SceneObject* model) {
        float top = 0.f;
        for (Renderer* r : model->GetComponentsInChildren<Renderer>())
            if (r->HasContent()) top = std::max(top, -r->bounds().min().z);
        return top;
    }
};

TEST_F(SkinCatalogueTest, EverySkinHasAModelAnIconAPriceAndOneAchievement) {
    InventoryManager* inv = InventoryManager::instance.get();
    AchievementManager* am = AchievementManager::instance.get();
    ASSERT_NE(inv, nullptr);
    ASSERT_NE(am, nullptr);
    const auto& skins = inv->GetSkinList();
    ASSERT_GE(skins.size(), 16u);
    EXPECT_EQ(skins.front()->id, "CUBE");
    EXPECT_TRUE(skins.front()->defaultSkin);
    EXPECT_EQ(inv->GetCurrentSkin()->id, "CUBE");

    std::set<std::string> ids;
    int previousPrice = -1;
    for (const auto& s : skins) {
        SCOPED_TRACE(s->id);
        EXPECT_TRUE(ids.insert(s->id).second) << "ids are unique";
        SceneObject* model = Engine::Instantiate(s->skinGo);
        ASSERT_NE(model, nullptr);
        std::vector<Skin*> looks = model->GetComponentsInChildren<Skin>(true);
        ASSERT_EQ(looks.size(), 1u);
        EXPECT_EQ(model->GetComponent<Skin>(), looks[0]) << "on the model's root";
        std::set<Renderer*> distinct;
        for (const auto& r : looks[0]->Renderers) {
            ASSERT_TRUE(r);
            EXPECT_TRUE(distinct.insert(r.get()).second) << "a renderer listed twice";
        }
        EXPECT_EQ(distinct.size(), model->GetComponentsInChildren<Renderer>(true).size());
        // An icon drawn from the model: something opaque on a clear ground.
        ASSERT_TRUE(s->icon);
        const auto& px = s->icon->texture()->pixels();
        long opaque = std::count_if(px.begin(), px.end(), [](const Color32& c) { return c.a > 200; });
        EXPECT_GT(opaque, long(px.size() / 10));
        EXPECT_LT(opaque, long(px.size() * 9 / 10));
        // A ladder from free to a long-term goal, in catalogue order.
        EXPECT_GT(s->price, previousPrice);
        previousPrice = s->price;
        // The crown clears the model: it floats crownOffset + 1 above the board.
        float h = Height(model);
        EXPECT_GT(s->crownOffset + 1.f, h + 0.2f) << "model height " << h;
        EXPECT_LT(s->crownOffset + 1.f, h + 0.8f) << "model height " << h;
        Engine::DestroyImmediate(model);
        // One achievement per earned skin; the free cube needs none.
        int earnedBy = 0;
        for (const auto& a : am->Achievements()) earnedBy += a->unlockableSkinId == s->id;
        EXPECT_EQ(earnedBy, s->defaultSkin ? 0 : 1);
    }
    EXPECT_GT(previousPrice, 20 * skins[1]->price);
}

TEST_F(SkinCatalogueTest, AchievementsHaveDescriptionsInBothLanguages) {
    AchievementManager* am = AchievementManager::instance.get();
    std::map<std::string, int> perClass;
    for (const auto& a : am->Achievements()) {
        SCOPED_TRACE(a->achievementId);
        ++perClass[a->ClassName()];
        LocalizationManager& dic = LocalizationManager::GetInstance();
        for (const std::string& lang : {LocalizationManager::english, LocalizationManager::chinese}) {
            dic.setLang(lang);
            std::string text = a->GetDescription();
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(text.find("ACH_"), std::string::npos) << "a key shown as it stands: " << text;
            EXPECT_EQ(text.find("{X}"), std::string::npos) << text;
        }
    }
    // Every kind the game feeds earns something.
    for (const char* cls : {"KillXPlayer", "MapXpc", "PacificMapXpc", "Kingslayer", "Multikill", "Revive",
                            "TimeOutsideZone", "ConsecutiveDays"})
        EXPECT_GE(perClass[cls], 1) << cls;
}

}  // namespace

namespace {

// A catalogue edited by hand or cut short: the rows the game can use stay, each other one is
// named in a warning, and nothing reaches the shop or the achievements that would break them.
TEST(SkinCatalogueParse, RowsTheGameCannotUseAreLeftOutWithAWarning) {
    LogCapture log;
    std::optional<SkinCatalogueData> d = SkinCatalogue::Parse(R"({
      "skins": [
        {"id": "CUBE", "model": "SKIN_CUBE", "defaultSkin": true, "price": -5, "crownOffset": 1e30},
        {"id": "", "model": "SKIN_DUCK"},
        {"id": "CUBE", "model": "SKIN_DUCK"},
        {"id": "TWO WORDS", "model": "SKIN_DUCK"},
        {"id": "DUCK", "model": "", "price": 100},
        {"id": "FROG", "model": "SKIN_FROG", "price": 300, "crownOffset": 0.1}
      ],
      "achievements": [
        {"class": "MapXpc", "objective": 30000000, "skin": "FROG"},
        {"class": "MapXpc", "objective": 50, "skin": "FROG"},
        {"class": "NoSuchClass", "objective": 1},
        {"class": "KillXPlayer", "objective": -3},
        {"class": "Revive", "objective": 5, "skin": "GHOST"}
      ]})");
    ASSERT_TRUE(d);
    ASSERT_EQ(d->skins.size(), 2u);
    EXPECT_EQ(d->skins[0].id, "CUBE");
    EXPECT_EQ(d->skins[0].price, 0);
    EXPECT_EQ(d->skins[0].crownOffset, 0.f);
    EXPECT_EQ(d->skins[1].id, "FROG");
    EXPECT_FLOAT_EQ(d->skins[1].crownOffset, 0.1f);
    ASSERT_EQ(d->achievements.size(), 2u);
    EXPECT_EQ(d->achievements[0].objective, 50);  // a percent objective past 100 would overflow
    EXPECT_EQ(d->achievements[1].skin, "GHOST");  // kept: unlocking an unknown skin does nothing
    // Seven rows left out, two values mended, one unknown skin named.
    EXPECT_EQ(log.Count(LogLevel::Warning), 10);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    for (const char* notACatalogue : {"", "[1, 2", "\"skins\"", "{\"skins\": 7}"}) {
        LogCapture quiet;
        std::optional<SkinCatalogueData> none = SkinCatalogue::Parse(notACatalogue);
        EXPECT_TRUE(!none || (none->skins.empty() && none->achievements.empty())) << notACatalogue;
    }
}

}  // namespace
