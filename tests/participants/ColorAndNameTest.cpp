#include <algorithm>
#include <set>

#include "core/Phrases.h"
#include "participants/ColorManager.h"
#include "participants/ColorUtils.h"
#include "participants/NameManager.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Settings.h"
#include "tests/participants/ParticipantFixture.h"

TEST(ColorUtilsTest, HexToColorTakesTheLowThreeBytes) {
    struct Case {
        uint32_t hex;
        float alpha;
        Color expected;
    };
    const Case cases[] = {
        {0xFFCC00u, 1.f, {1.f, 0.8f, 0.f, 1.f}},
        {0x7F000000u, 0.5f, {0.f, 0.f, 0.f, 0.5f}},
        {0x3EA8FBu, 1.f, {62 / 255.f, 168 / 255.f, 251 / 255.f, 1.f}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorUtils::HexToColor(c.hex, c.alpha), c.expected) << std::hex << c.hex;
    EXPECT_EQ(ColorUtils::SetAlpha(Color::red(), 128), (Color{1.f, 0.f, 0.f, 128 / 255.f}));
    EXPECT_EQ(ColorUtils::SetAlpha(Color::red(), 0.25f), (Color{1.f, 0.f, 0.f, 0.25f}));
}

using ColorManagerTest = ParticipantFixture;

TEST_F(ColorManagerTest, HumanColourIsOutOfTheFreeList) {
    ColorManager* colors = ColorManager::Instance.get();
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(colors->AvailableIndexes().size(), 14u);
    int human = colors->PlayerColorIndex();
    for (int i : colors->AvailableIndexes()) EXPECT_NE(i, human);

    colors->SetPlayerSpecificColor(99);
    EXPECT_EQ(colors->PlayerColorIndex(), 14);
    colors->SetPlayerSpecificColor(-3);
    EXPECT_EQ(colors->PlayerColorIndex(), 0);
    EXPECT_EQ(colors->AvailableIndexes().size(), 14u);
}

TEST_F(ColorManagerTest, BotsGetDistinctColoursUntilThePaletteRunsOut) {
    ColorManager* colors = ColorManager::Instance.get();
    std::set<int> seen{colors->PlayerColorIndex()};
    for (int i = 0; i < 14; ++i) EXPECT_TRUE(seen.insert(colors->GetRandomColorIndex()).second);
    EXPECT_EQ(colors->GetRandomColorIndex(), 0);  // nothing left: a colour in use
    colors->DeregisterColorIndex(5);
    colors->DeregisterColorIndex(5);
    EXPECT_EQ(colors->AvailableIndexes().size(), 1u);
}

TEST_F(ColorManagerTest, ABotWearingTheHumansNewColourDies) {
    Player* bot = SpawnAt({20.f, 0.f}, false);
    Player* other = SpawnAt({-20.f, 0.f}, false);
    ASSERT_TRUE(bot && other);
    Ref<Player> ref(bot);
    int taken = bot->PlayerZone()->IndexColor;
    ColorManager::Instance->SetPlayerSpecificColor(taken);
    EXPECT_TRUE(bot->IsDead());
    EXPECT_FALSE(other->IsDead());
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ColorManager::Instance->PlayerColorIndex(), taken);
    for (int i : ColorManager::Instance->AvailableIndexes()) EXPECT_NE(i, taken);
}

// The human's colour stays his while he is off the board (dead, or between a lost match and the
// next): a bot spawned meanwhile never takes it, so the human never comes back wearing a bot's.
TEST_F(ColorManagerTest, TheHumansColourIsKeptForHimWhileHeIsOffTheBoard) {
    ColorManager* colors = ColorManager::Instance.get();
    Player* human = SpawnHuman({0.f, 0.f});
    ASSERT_NE(human, nullptr);
    const int his = colors->PlayerColorIndex();
    ASSERT_EQ(human->PlayerZone()->IndexColor, his);
    human->Die(true);
    human->KillPlayer(false, false);  // his zone fades out and gives its colour back
    Frames(30);
    ASSERT_EQ(Zones()->GetPlayerByID(1), nullptr);
    for (int i : colors->AvailableIndexes()) EXPECT_NE(i, his) << "free for a bot";
    std::vector<Player*> bots;
    for (int i = 0; i < 14; ++i)
        if (Player* b = SpawnAt({-60.f + 9.f * static_cast<float>(i), 50.f}, false)) bots.push_back(b);
    for (Player* b : bots) EXPECT_NE(b->PlayerZone()->IndexColor, his);

    Player* back = SpawnHuman({0.f, -40.f});
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->PlayerZone()->IndexColor, his);
}

// A bot that arrived this very frame wearing the human's new colour goes too, land and all.
TEST_F(ColorManagerTest, ABotArrivedThisFrameInTheHumansNewColourGoesToo) {
    Zone* zone = PlaceZone({30.f, 30.f}, 9, false);
    Frame();  // the zone starts and brings its participant, who starts on the next frame
    Player* bot = Zones()->GetPlayerByID(9);
    ASSERT_NE(bot, nullptr);
    ColorManager::Instance->SetPlayerSpecificColor(zone->IndexColor);
    EXPECT_TRUE(bot->IsDead());
    EXPECT_TRUE(zone->IsDestroyed);
}

TEST_F(ColorManagerTest, ZonesWearTheirPaletteEntry) {
    Player* bot = SpawnAt({20.f, 0.f}, false);
    Zone* z = bot->PlayerZone();
    ColorManager* colors = ColorManager::Instance.get();
    EXPECT_EQ(z->Color, colors->GetColorForIndex(z->IndexColor));
    EXPECT_EQ(bot->ExplosionColor(), z->Color);  // the cube skin takes the zone colour
    EXPECT_EQ(bot->SkinId, "CUBE");
}

class NameManagerTest : public ParticipantFixture {
protected:
    void SetUp() override {
        ParticipantFixture::SetUp();
        // The phrase table itself, whatever the scene put in.
        NameManager::LanguageSource = nullptr;
        NameManager::PhraseSource = nullptr;
    }
    void TearDown() override {
        Phrases::Reset();
        ParticipantFixture::TearDown();
    }
};

TEST_F(NameManagerTest, ListsHoldTheirNamesInTheirFormat) {
    std::vector<std::string> latin = NameManager::Split(NameManager::LIST_NAME());
    std::vector<std::string> chinese = NameManager::Split(NameManager::LIST_NAME_CHINESE());
    EXPECT_GE(latin.size(), 1150u);
    EXPECT_LE(latin.size(), 1250u);
    EXPECT_GE(chinese.size() - latin.size(), 400u);
    EXPECT_LE(chinese.size() - latin.size(), 460u);
    EXPECT_EQ(NameManager::LIST_NAME_CHINESE().rfind(NameManager::LIST_NAME() + ",", 0), 0u);
    for (const std::string& n : chinese) {
        EXPECT_FALSE(n.empty());
        EXPECT_EQ(n.find('\n'), std::string::npos);
    }
    for (size_t i = latin.size(); i < chinese.size(); ++i)
        EXPECT_GE(static_cast<unsigned char>(chinese[i][0]), 0xE0) << chinese[i];  // CJK in UTF-8
}

TEST_F(NameManagerTest, BotNamesFollowTheLanguage) {
    NameManager* names = NameManager::Instance.get();
    ASSERT_NE(names, nullptr);
    struct Case {
        const char* language;
        size_t candidates;
    };
    size_t latin = NameManager::NamesFor("English").size();
    size_t chinese = NameManager::NamesFor("Chinese").size();
    EXPECT_GT(chinese, latin);
    for (Case c : {Case{"English", latin}, Case{"French", latin}, Case{"Chinese", chinese}}) {
        SCOPED_TRACE(c.language);
        std::string language = c.language;
        Phrases::SetCurrentLanguage(language);
        const auto& pool = NameManager::NamesFor(language);
        EXPECT_EQ(pool.size(), c.candidates);
        bool sawCjk = false;
        for (int i = 0; i < 400; ++i) {
            std::string n = names->GetRandomName();
            EXPECT_NE(std::find(pool.begin(), pool.end(), n), pool.end());
            sawCjk |= static_cast<unsigned char>(n[0]) >= 0xE0;
        }
        EXPECT_EQ(sawCjk, language == "Chinese");
    }
}

TEST_F(NameManagerTest, PlayerNameIsStoredOrTheLocalizedDefault) {
    NameManager* names = NameManager::Instance.get();
    for (const char* language : {"English", "Chinese"}) {
        Phrases::SetCurrentLanguage(language);
        std::optional<std::string> phrase = Phrases::TryGetTranslation("PLAYER");
        EXPECT_EQ(names->GetPlayerName(), phrase.value_or("Player")) << language;
    }
    names->SetPlayerName("Kestrel");
    EXPECT_EQ(Settings::GetString("PLAYER_PREFS_PLAYER_NAME"), "Kestrel");
    EXPECT_EQ(names->GetPlayerName(), "Kestrel");
    // The default stored as it stood in one language reads as the default of the other.
    names->SetPlayerName("玩家");
    Phrases::SetCurrentLanguage("English");
    EXPECT_EQ(names->GetPlayerName(), "Player");
    Phrases::SetCurrentLanguage("Chinese");
    EXPECT_EQ(names->GetPlayerName(), "玩家");
    names->SetPlayerName("Kestrel");
    EXPECT_EQ(names->GetPlayerName(), "Kestrel");
}

// A stored name or a list entry of any size is cut to the name field's limit on whole code
// points, so one drawn label never costs more than a short name.
TEST_F(NameManagerTest, NamesFromTheStoreOrAListAreBounded) {
    NameManager* names = NameManager::Instance.get();
    const std::string huge(1000000, 'x');
    struct Case {
        std::string stored;
        std::string read;
    } cases[] = {
        {huge, "xxxxxxxxxxxx"},
        {"Kestrel", "Kestrel"},
        {"ÅngströmÅngström", "ÅngströmÅngs"},                          // two-byte letters stay whole
        {"龙龙龙龙龙龙龙龙龙龙龙龙龙龙", "龙龙龙龙龙龙龙龙龙龙龙龙"},  // twelve of fourteen
        {"Bad\xff\x01Name\nHere", "BadNameHere"},                      // junk bytes and controls dropped
    };
    for (const Case& c : cases) {
        LogCapture log;
        names->SetPlayerName(c.stored);
        EXPECT_EQ(names->GetPlayerName(), c.read);
        EXPECT_EQ(log.CountContaining("stored name"), c.read == c.stored ? 0 : 1);
    }
    LogCapture log;
    std::vector<std::string> list =
        NameManager::NamesOf("Ada," + huge + ",龙龙龙龙龙龙龙龙龙龙龙龙龙龙,\xff\xfe,Bo");
    EXPECT_EQ(list, (std::vector<std::string>{"Ada", "xxxxxxxxxxxx", "龙龙龙龙龙龙龙龙龙龙龙龙", "Bo"}));
    EXPECT_EQ(log.CountContaining("3 names of the list cut"), 1);
    // The shipped lists fit the field as they are.
    LogCapture shipped;
    NameManager::NamesOf(NameManager::LIST_NAME());
    NameManager::NamesOf(NameManager::LIST_NAME_CHINESE());
    EXPECT_EQ(shipped.CountContaining("cut to"), 0);
}

// The human's model stands out on land of his own colour, whatever the palette gave him; a bot's
// model wears its zone's colour as it is.
TEST_F(ParticipantFixture, TheHumansModelStandsOutOnHisOwnLand) {
    Player* human = SpawnHuman({0.f, 0.f});
    Player* bot = SpawnAt({20.f, 0.f}, false);
    ASSERT_TRUE(human && bot && human->Skin && bot->Skin);
    auto worn = [](Player* p) {
        Renderer* r = p->Skin->GetComponentInChildren<Renderer>(true);
        MaterialPropertyBlock block;
        r->GetPropertyBlock(block);
        return block.GetColor("_Color");
    };
    ColorManager* palette = ColorManager::Instance.get();
    ASSERT_TRUE(palette);
    for (int i = 0; i < palette->PaletteSize(); ++i) {
        SCOPED_TRACE("palette colour " + std::to_string(i));
        Color land = palette->GetColorForIndex(i);
        human->SetColor(land);
        bot->SetColor(land);
        EXPECT_GE(ColorUtils::ContrastRatio(worn(human), land), ColorUtils::kDistinctRatio);
        EXPECT_EQ(worn(bot), land);
    }
}
