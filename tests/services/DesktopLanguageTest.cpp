/*
 * Checks how a desktop run picks its language. SystemLocale reduces the locale variables to "zh"
 * or "en", and LocalizationManager takes that result when nothing is stored. The choice is made
 * when the manager is first fetched after ResetInstance, so the locale, the stored value and
 * runLanguage must be set before GetInstance. The fixture changes the real process environment and
 * therefore saves and restores it around each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "core/StoredData.h"
#include "core/SystemLocale.h"
#include "platform/storage/Settings.h"
#include "tests/services/ServicesFixture.h"

namespace {

TEST(SystemLocale, ChineseForZhLocalesEnglishOtherwise) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        Env env;
        const char* expected;
    } cases[] = {
        {{}, "en"},
        {{{"LANG", "zh_CN.UTF-8"}}, "zh"},
        {{{"LANG", "zh"}}, "zh"},
        {{{"LANG", "en_US.UTF-8"}}, "en"},
        {{{"LANG", "fr_FR.UTF-8"}}, "en"},
        {{{"LANG", "C"}}, "en"},
        {{{"LC_ALL", "en_GB.UTF-8"}, {"LANG", "zh_CN.UTF-8"}}, "en"},  // LC_ALL wins
        {{{"LC_MESSAGES", "zh_TW.UTF-8"}, {"LANG", "en_US"}}, "zh"},   // then the messages category
        {{{"LC_ALL", ""}, {"LANG", "zh_HK.UTF-8"}}, "zh"},             // an empty variable is unset
        {{{"LANGUAGE", "zh_CN:en"}}, "zh"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (auto& [k, v] : c.env) shown += k + "=" + v + " ";
        // The variables are read through a function, so the table never touches the real
        // environment. Null stands for an unset variable, as with getenv. An empty LC_ALL comes
        // through as an empty string and must be passed over, so that LANG=zh_HK still gives "zh".
        EXPECT_EQ(SystemLocale::Language([&](const char* name) -> const char* {
                      auto it = c.env.find(name);
                      return it == c.env.end() ? nullptr : it->second.c_str();
                  }),
                  c.expected)
            << shown;
    }
}

// The desktop's locale for one test, put back afterwards.
class DesktopLanguageTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // All four are cleared, because an LC_ALL from the machine running the tests would outrank
        // the LANG set below.
        for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
            const char* old = std::getenv(v);
            // The value is copied, as getenv's pointer may not survive unsetenv. The optional
            // keeps an unset variable apart from an empty one.
            saved[v] = old ? std::optional<std::string>(old) : std::nullopt;
            unsetenv(v);
        }
        Settings::UseMemory();
    }
    void TearDown() override {
        for (auto& [k, v] : saved) v ? setenv(k.c_str(), v->c_str(), 1) : unsetenv(k.c_str());
        // runLanguage is static and outlives ResetInstance, so a leftover "en" would decide the
        // language of later tests.
        LocalizationManager::runLanguage.clear();
        ServicesFixture::TearDown();
    }
    std::map<std::string, std::optional<std::string>> saved;
};

TEST_F(DesktopLanguageTest, TheFirstStartFollowsTheLocaleAndAStoredChoiceIsKept) {
    for (auto [locale, expected] : {std::pair{"en_US.UTF-8", "en"}, std::pair{"zh_CN.UTF-8", "zh"}}) {
        SCOPED_TRACE(locale);
        // The first round stores "en", which would win over the Chinese locale of the second round
        // if it were not wiped.
        Settings::UseMemory();
        LocalizationManager::ResetInstance();
        setenv("LANG", locale, 1);
        MakeConstant(true);  // the desktop answers the channel as test mode does
        EXPECT_EQ(LocalizationManager::GetInstance().language, expected);
        EXPECT_EQ(Settings::GetString(StoredData::lang), expected);
        EXPECT_EQ(Phrases::CurrentLanguage(), std::string(expected) == "zh" ? "Chinese" : "English");
    }
    // The player chose English on a Chinese desktop: the next start keeps it.
    Settings::SetString(StoredData::lang, "en");
    // LANG is still zh_CN from the last round, so "en" can only come from the stored choice.
    LocalizationManager::ResetInstance();
    EXPECT_EQ(LocalizationManager::GetInstance().language, "en");
}

TEST_F(DesktopLanguageTest, ALanguageForOneRunIsShownButNotStored) {
    Settings::SetString(StoredData::lang, "zh");
    // The run's language beats the stored "zh" in the manager, while the last check shows that the
    // stored value is left as it was.
    LocalizationManager::runLanguage = "en";
    LocalizationManager::ResetInstance();
    EXPECT_EQ(LocalizationManager::GetInstance().language, "en");
    EXPECT_EQ(LocalizationManager::GetInstance().GetValue("PLAY"), "PLAY");
    EXPECT_EQ(Settings::GetString(StoredData::lang), "zh");
}

}  // namespace
