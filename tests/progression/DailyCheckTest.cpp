#include <gtest/gtest.h>

#include "platform/scene/AppLifecycle.h"
#include "platform/storage/Settings.h"
#include "progression/AchievementManager.h"
#include "progression/PassiveDailyCheck.h"
#include "progression/UtcDate.h"
#include "tests/progression/ProgressionFixture.h"

namespace {

using std::chrono::hours;

class DailyCheckTest : public ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        gm->SetEnableAchievements(true);
        Engine::CreateObject("Achievements")->AddComponent<AchievementManager>();
        now = *UtcDate::Parse("2026-12-20T10:00:00Z");
        UtcDate::ClockSource = [this] { return now; };
    }
    void TearDown() override {
        UtcDate::ClockSource = nullptr;
        AppLifecycle::Reset();
        ProgressionFixture::TearDown();
    }
    // A launch: the check runs two frames after it starts.
    PassiveDailyCheck* Launch() {
        auto* check = Engine::CreateObject("Daily")->AddComponent<PassiveDailyCheck>();
        Frames(3);
        return check;
    }
    int Days() const { return Settings::GetInt("ConsecutiveDays"); }
    UtcDate::TimePoint now;
};

TEST_F(DailyCheckTest, AReturnMoreThanADayLaterCountsAndTheReferenceMovesEachVisit) {
    auto* check = Engine::CreateObject("Daily")->AddComponent<PassiveDailyCheck>();
    Settings::SetString("LastConnection", UtcDate::Format(now - hours(25)));
    Frame();
    EXPECT_EQ(Days(), 0);  // not before the end of the second frame
    Frames(2);
    EXPECT_EQ(Days(), 1);
    EXPECT_EQ(Settings::GetString("LastConnection"), "2026-12-20T10:00:00Z");

    // 23 hours later: nothing, but that visit is the new reference...
    now += hours(23);
    Engine::Destroy(check->gameObject());
    Launch();
    EXPECT_EQ(Days(), 1);
    // ...so 23 more hours (46 after the counted visit) still count nothing.
    now += hours(23);
    Launch();
    EXPECT_EQ(Days(), 1);
    now += hours(25);
    Launch();
    EXPECT_EQ(Days(), 2);
}

TEST_F(DailyCheckTest, AFirstLaunchOnlyRecordsTheVisit) {
    Launch();
    EXPECT_EQ(Days(), 0);
    EXPECT_EQ(Settings::GetString("LastConnection"), "2026-12-20T10:00:00Z");
}

TEST_F(DailyCheckTest, FocusAndResumeCheckAndQuittingRecordsTheTime) {
    PassiveDailyCheck* check = Launch();
    now += hours(30);
    AppLifecycle::Raise(AppEvent::FocusGained);
    EXPECT_EQ(Days(), 1);
    now += hours(30);
    AppLifecycle::Raise(AppEvent::FocusLost);  // losing focus checks nothing
    EXPECT_EQ(Days(), 1);
    AppLifecycle::Raise(AppEvent::Resume);
    EXPECT_EQ(Days(), 2);
    now += hours(2);
    AppLifecycle::Raise(AppEvent::Quit);
    EXPECT_EQ(Settings::GetString("LastConnection"), UtcDate::Format(now));
    // Gone, it hears nothing more.
    Engine::Destroy(check->gameObject());
    Frame();
    now += hours(30);
    AppLifecycle::Raise(AppEvent::Resume);
    EXPECT_EQ(Days(), 2);
}

TEST_F(DailyCheckTest, DatesWrittenInTheOldUsFormStillRead) {
    struct Case {
        const char* text;
        const char* iso;  // empty: unreadable
    } cases[] = {
        {"12/19/2026 9:00:00 AM", "2026-12-19T09:00:00Z"},
        {"12/19/2026 12:30:05 PM", "2026-12-19T12:30:05Z"},
        {"12/19/2026 12:00:00 AM", "2026-12-19T00:00:00Z"},
        {"1/2/2027 11:59:59 PM", "2027-01-02T23:59:59Z"},
        {"2026-12-19T09:00:00Z", "2026-12-19T09:00:00Z"},
        {"13/19/2026 9:00:00 AM", ""},
        {"2026-02-30T09:00:00Z", ""},
        {"yesterday", ""},
        // A year that would not write back in four digits, or before the clock's epoch.
        {"12/24/20217 10:00:51 PM", ""},
        {"1/1/1969 1:00:00 AM", ""},
        {"9999-12-31T23:59:59Z", "9999-12-31T23:59:59Z"},
    };
    for (const Case& c : cases) {
        auto t = UtcDate::Parse(c.text);
        if (*c.iso == 0) {
            EXPECT_FALSE(t.has_value()) << c.text;
        } else {
            ASSERT_TRUE(t.has_value()) << c.text;
            EXPECT_EQ(UtcDate::Format(*t), c.iso) << c.text;
            EXPECT_EQ(UtcDate::Parse(UtcDate::FormatUs(*t)), t) << c.text;
        }
    }
    // A store written by the old form counts the day as before.
    Settings::SetString("LastConnection", UtcDate::FormatUs(now - hours(26)));
    Launch();
    EXPECT_EQ(Days(), 1);
    // Garbage is a visit now: nothing counted, nothing lost.
    Settings::SetString("LastConnection", "garbage");
    now += hours(48);
    Launch();
    EXPECT_EQ(Days(), 1);
    EXPECT_EQ(Settings::GetString("LastConnection"), UtcDate::Format(now));
}

}  // namespace
