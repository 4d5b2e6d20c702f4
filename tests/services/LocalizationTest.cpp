/*
 * Checks the dictionary loader, the first choice of a language and how things on screen follow a
 * switch. A line of key, Chinese and English becomes one entry, and GetValue picks the field that
 * suits the current language. The text and image components take up a change on the next frame.
 * The language lives in the manager and in Settings alike, so a test that wants a fresh choice has
 * to clear both. Phrases is a separate table with its own current language.
 */
#include <gtest/gtest.h>

#include "core/StoredData.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/ButtonMgr.h"
#include "services/LocalizationImage.h"
#include "services/LocalizationText.h"
#include "tests/services/ServicesFixture.h"

namespace {

TEST_F(ServicesFixture, DictionaryLinesNeedExactlyThreeFields) {
    LocalizationManager& m = LocalizationManager::GetInstance();
    // The manager starts with the shipped dictionary loaded, so the count is compared with the
    // size before.
    size_t before = m.size();
    LogCapture log;
    // Of the seven lines, T_ONE, T_CRLF and T_LAST are taken. T_SHORT has two fields, T_LONG has
    // four, one line has no key and one repeats T_ONE: each of these costs one warning and adds
    // nothing.
    int added = m.Load(
        "T_ONE=一=One\n"
        "T_CRLF=二=Two\r\n"
        "T_SHORT=三\n"
        "T_LONG=四=Four=IV\n"
        "=无=Nobody\n"
        "T_ONE=重复=Again\n"
        "T_LAST=五=Five\n");  // a final line feed: the empty line after it is no entry
    EXPECT_EQ(added, 3);
    EXPECT_EQ(m.size(), before + 3);
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);  // short, long, no key, repeated key
    m.setLang("en");
    EXPECT_EQ(m.GetValue("T_ONE"), "One");   // the first definition stays
    EXPECT_EQ(m.GetValue("T_CRLF"), "Two");  // no carriage return left in the text
    EXPECT_EQ(m.GetValue("T_LAST"), "Five");
    EXPECT_FALSE(m.GetValue("T_SHORT"));
    m.setLang("zh");
    EXPECT_EQ(m.GetValue("T_ONE"), "一");
}

TEST_F(ServicesFixture, TheShippedDictionaryCoversBothLanguages) {
    // Capturing must begin before GetInstance: SetUp has dropped the manager, so the dictionary is
    // loaded by that first call and its warnings would otherwise be missed.
    LogCapture log;
    LocalizationManager& m = LocalizationManager::GetInstance();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_GT(m.size(), 20u);
    for (const char* key : {"PLAY", "TUTORIAL_OK", "REVIVE_BUTTON", "GAMEOVER_HOME", "HEALTH_TITLE"}) {
        m.setLang("zh");
        auto zh = m.GetValue(key);
        m.setLang("en");
        auto en = m.GetValue(key);
        // Stops before either optional is read. The comparison further down then catches a key
        // whose English was copied into the Chinese field.
        ASSERT_TRUE(zh && en) << key;
        EXPECT_FALSE(zh->empty());
        EXPECT_NE(*zh, *en) << key;
    }
}

TEST_F(ServicesFixture, FirstUseChoosesTheLanguageFromTheChannel) {
    struct Case {
        bool android;
        const char* channel;
        const char* expected;
    } cases[] = {{true, "overseas", "en"}, {true, "xiaomi", "zh"}, {true, "none", "zh"}};
    // A channel "none" reported by Android gives Chinese, whereas a desktop with the same channel
    // name follows its locale.
    for (const Case& c : cases) {
        Engine::Reset();
        // The settings and the manager are both cleared, or the "en" stored by the overseas case
        // would decide the next one.
        Settings::UseMemory();
        AndroidPlayer::Detach();
        LocalizationManager::ResetInstance();
        if (c.android) AttachAndroid(c.channel);
        MakeConstant(!c.android);
        EXPECT_EQ(LocalizationManager::GetInstance().language, c.expected) << c.channel;
        EXPECT_EQ(Settings::GetString(StoredData::lang), c.expected);
    }
    // A stored language wins over the channel.
    LocalizationManager::ResetInstance();
    // Stored while no manager exists, so the next GetInstance reads it. "fr" is kept as it stands,
    // although the dictionary has no such field.
    Settings::SetString(StoredData::lang, "fr");
    EXPECT_EQ(LocalizationManager::GetInstance().language, "fr");
}

TEST_F(ServicesFixture, TextsAndImagesFollowALanguageSwitchOnTheNextFrame) {
    // Covers the whole test, because the count at the end spans all the frames and language
    // switches.
    LogCapture log;
    Settings::SetString(StoredData::lang, "zh");
    Text* text = Engine::CreateObject("Play")->AddComponent<Text>();
    text->gameObject()->AddComponent<LocalizationText>()->key = "PLAY";
    Text* missing = Engine::CreateObject("Missing")->AddComponent<Text>();
    // A leftover text makes the difference visible between a component that clears it and one that
    // never writes.
    missing->text = "stale";
    missing->gameObject()->AddComponent<LocalizationText>()->key = "NO_SUCH_KEY";
    auto zh = Sprite::Create(std::make_shared<Texture2D>(2, 2));
    auto en = Sprite::Create(std::make_shared<Texture2D>(2, 2));
    Image* image = Engine::CreateObject("Logo")->AddComponent<Image>();
    auto* li = image->gameObject()->AddComponent<LocalizationImage>();
    li->zh = zh;
    li->en = en;
    Frame();
    EXPECT_EQ(text->text, "开始游戏");
    EXPECT_EQ(missing->text, "");
    EXPECT_EQ(image->sprite, zh);

    // The language button, as the publisher's menu has it.
    auto* lang = Engine::CreateObject("LangBtn")->AddComponent<ButtonMgr>();
    lang->btnName = ButtonMgr::BTN::LANG;
    // Called directly rather than through a press. The new language is stored at once, but the
    // text and the picture change only with the next frame.
    lang->changeLang();
    EXPECT_EQ(Settings::GetString(StoredData::lang), "en");
    Frame();
    EXPECT_EQ(text->text, "PLAY");
    EXPECT_EQ(image->sprite, en);

    // Any other language reads English and leaves the pictures alone.
    LocalizationManager::GetInstance().setLang("fr");
    Frame();
    EXPECT_EQ(text->text, "PLAY");
    EXPECT_EQ(image->sprite, en);
    lang->changeLang();  // from anything but "zh" back to Chinese
    Frame();
    EXPECT_EQ(text->text, "开始游戏");
    EXPECT_EQ(image->sprite, zh);
    // The missing key was named once, not every frame it was looked up.
    EXPECT_EQ(log.CountContaining("no text for NO_SUCH_KEY"), 1);
}

TEST_F(ServicesFixture, PhrasesFollowTheDeviceLanguage) {
    EXPECT_EQ(Phrases::GetTranslation("PLAYER"), "Player");
    EXPECT_EQ(Phrases::GetTranslation("BEST"), "BEST");
    // The key is matched exactly as spelt, and the {X} placeholder stays in the text returned.
    EXPECT_EQ(Phrases::TryGetTranslation("_LEVLE_UP_LVL_TXT"), "Level {X}");
    EXPECT_FALSE(Phrases::TryGetTranslation("NOPE"));
    // The switch counts from the next lookup; no frame is needed.
    Phrases::SetCurrentLanguage("Chinese");
    EXPECT_EQ(Phrases::GetTranslation("PLAYER"), "玩家");
}

}  // namespace
