#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/jobs/JobSystem.h"
#include "platform/log/Log.h"
#include "platform/resources/JsonUtility.h"

namespace {

struct PathList {
    std::vector<std::string> ScreenshotPaths;
    template <class A>
    void Visit(A& a) {
        a.Field("ScreenshotPaths", ScreenshotPaths);
    }
};

struct Inner {
    int id = 0;
    std::string label;
    template <class A>
    void Visit(A& a) {
        a.Field("id", id);
        a.Field("label", label);
    }
};

struct Outer {
    float ratio = 0.f;
    bool on = false;
    Inner one;
    std::vector<Inner> many;
    template <class A>
    void Visit(A& a) {
        a.Field("ratio", ratio);
        a.Field("on", on);
        a.Field("one", one);
        a.Field("many", many);
    }
};

TEST(JsonUtility, PathListMatchesTheStoredForm) {
    PathList p{{"/data/screenshots/screen_540x960_0.png", "b.png"}};
    std::string json = JsonUtility::ToJson(p);
    EXPECT_EQ(json, R"({"ScreenshotPaths":["/data/screenshots/screen_540x960_0.png","b.png"]})");
    PathList back;
    ASSERT_TRUE(JsonUtility::FromJson(json, back));
    EXPECT_EQ(back.ScreenshotPaths, p.ScreenshotPaths);
}

// File names on Linux are bytes, not UTF-8: writing them must not abort the game.
TEST(JsonUtility, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    struct Case {
        std::string text;
        std::string written;
    } cases[] = {
        {std::string("\x01\xff", 2), "\\u0001\xEF\xBF\xBD"},
        {"shot_\xc3.png", "shot_\xEF\xBF\xBD.png"},                // a cut two-byte sequence
        {"\xed\xa0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a UTF-16 surrogate
    };
    for (const Case& c : cases) {
        LogCapture log;
        PathList p{{c.text, "b.png"}};
        std::string json = JsonUtility::ToJson(p, true);
        EXPECT_NE(json.find(c.written), std::string::npos) << json;
        EXPECT_EQ(log.CountContaining("not UTF-8"), 1);
        PathList back;
        ASSERT_TRUE(JsonUtility::FromJson(json, back));
        ASSERT_EQ(back.ScreenshotPaths.size(), 2u);
        EXPECT_EQ(back.ScreenshotPaths[1], "b.png");
    }
}

TEST(JsonUtility, NestedRecordsRoundTripAndBadTextLeavesTheRecordAlone) {
    // Filled member by member: GCC 12 at -O3 takes the braced form's inner strings for
    // uninitialised (-Wmaybe-uninitialized), which they are not.
    Outer o;
    o.ratio = 0.25f;
    o.on = true;
    o.one.id = 1;
    o.one.label = "a";
    o.many.resize(2);
    o.many[0].id = 2;
    o.many[0].label = "b";
    o.many[1].id = 3;
    o.many[1].label = "中";
    Outer back;
    ASSERT_TRUE(JsonUtility::FromJson(JsonUtility::ToJson(o), back));
    EXPECT_EQ(back.ratio, 0.25f);
    EXPECT_TRUE(back.on);
    EXPECT_EQ(back.one.label, "a");
    ASSERT_EQ(back.many.size(), 2u);
    EXPECT_EQ(back.many[1].label, "中");

    LogCapture log;
    PathList keep{{"x"}};
    EXPECT_FALSE(JsonUtility::FromJson("{not json", keep));
    EXPECT_FALSE(JsonUtility::FromJson("[1,2]", keep));
    EXPECT_EQ(keep.ScreenshotPaths, std::vector<std::string>{"x"});
    // Wrong member types are skipped, the rest is read.
    ASSERT_TRUE(JsonUtility::FromJson(R"({"ScreenshotPaths": 5})", keep));
    EXPECT_EQ(keep.ScreenshotPaths, std::vector<std::string>{"x"});
}

TEST(JobSystem, ScheduleThenPollOrBlock) {
    std::atomic<int> sum{0};
    std::vector<JobHandle> handles;
    for (int i = 1; i <= 50; ++i) handles.push_back(JobSystem::Schedule([&sum, i] { sum += i; }));
    for (auto& h : handles) h.Complete();
    for (auto& h : handles) EXPECT_TRUE(h.IsCompleted());
    EXPECT_EQ(sum.load(), 50 * 51 / 2);
    JobHandle none;
    EXPECT_FALSE(none.IsCompleted());
    none.Complete();  // harmless
}

}  // namespace

// Jobs queued while wakes are held all reach the workers after one release (each worker that
// takes a job wakes the next), and one asked for while still held runs on its caller.
TEST(JobSystem, HeldWakesReachEveryQueuedJobOnceReleased) {
    JobSystem::WaitIdle();
    const std::thread::id main = std::this_thread::get_id();
    std::atomic<int> onWorkers{0}, ran{0};
    JobSystem::HoldWakes();
    std::vector<JobHandle> handles;
    for (int i = 0; i < 12; ++i)
        handles.push_back(JobSystem::Schedule([&, main] {
            ++ran;
            if (std::this_thread::get_id() != main) ++onWorkers;
        }));
    int inline_ = 0;
    JobHandle asked = JobSystem::Schedule([&inline_] { ++inline_; });
    asked.Complete();
    EXPECT_EQ(inline_, 1);
    JobSystem::ReleaseWakes();
    // No Complete here: that would run them on this thread. Wait for the workers instead.
    auto allDone = [&] {
        return std::all_of(handles.begin(), handles.end(),
                           [](const JobHandle& h) { return h.IsCompleted(); });
    };
    for (int spin = 0; spin < 10000 && !allDone(); ++spin)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(allDone());
    EXPECT_EQ(ran.load(), 12);
    EXPECT_EQ(onWorkers.load(), 12);
}

TEST(JobSystem, DeterministicModeFinishesInsideSchedule) {
    JobSystem::SetDeterministic(true);
    int v = 0;
    JobHandle h = JobSystem::Schedule([&v] { v = 42; });
    EXPECT_TRUE(h.IsCompleted());
    EXPECT_EQ(v, 42);
    JobSystem::SetDeterministic(false);
}

// Every worker held by a job of its own until `release` (or a 3 s deadline), so that whatever is
// queued next can only run on a caller helping out, or once the workers are let go.
struct BusyWorkers {
    BusyWorkers() {
        JobSystem::WaitIdle();
        for (int i = 0; i < JobSystem::WorkerCount(); ++i)
            blockers.push_back(JobSystem::Schedule([this] {
                ++running;
                while (!release && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
            }));
        while (running < JobSystem::WorkerCount()) std::this_thread::yield();
    }
    ~BusyWorkers() {
        release = true;
        for (auto& h : blockers) h.Complete();
    }
    std::atomic<bool> release{false};
    std::atomic<int> running{0};
    const std::chrono::steady_clock::time_point deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(3);
    std::vector<JobHandle> blockers;
};

// Waiting on a job a worker is running, the caller works through the queue meanwhile: here the
// job it waits on can only end early once a queued job has run, and every worker is busy.
TEST(JobSystem, WaitingOnARunningJobRunsTheQueuedOnesMeanwhile) {
    BusyWorkers busy;
    const std::thread::id main = std::this_thread::get_id();
    std::atomic<int> onMain{0};
    std::vector<JobHandle> queued;
    for (int i = 0; i < 5; ++i)
        queued.push_back(JobSystem::Schedule([&, main, i] {
            if (std::this_thread::get_id() == main) ++onMain;
            if (i == 4) busy.release = true;
        }));
    busy.blockers[0].Complete();
    EXPECT_LT(std::chrono::steady_clock::now(), busy.deadline);
    EXPECT_EQ(onMain.load(), 5);
    for (auto& h : busy.blockers) h.Complete();
    for (auto& h : queued) EXPECT_TRUE(h.IsCompleted());
}

// A long job (a picture's decode) waits for a worker even while the caller helps: the short job
// queued behind it is the one the caller takes.
TEST(JobSystem, AWaitingCallerLeavesLongJobsToTheWorkers) {
    BusyWorkers busy;
    const std::thread::id main = std::this_thread::get_id();
    std::atomic<bool> longOnMain{false}, shortOnMain{false};
    JobHandle longJob =
        JobSystem::ScheduleLong([&, main] { longOnMain = std::this_thread::get_id() == main; });
    JobHandle shortJob = JobSystem::Schedule([&, main] {
        shortOnMain = std::this_thread::get_id() == main;
        busy.release = true;
    });
    busy.blockers[0].Complete();
    EXPECT_LT(std::chrono::steady_clock::now(), busy.deadline);
    // Polled, not waited on: Complete would run a job no worker took yet on the caller.
    while (!longJob.IsCompleted() && std::chrono::steady_clock::now() < busy.deadline)
        std::this_thread::yield();
    EXPECT_TRUE(longJob.IsCompleted());
    EXPECT_TRUE(shortOnMain.load());
    EXPECT_FALSE(longOnMain.load());
}
