#include "geometry/Triangulator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "core/types/Random.h"
#include "platform/jobs/JobSystem.h"
#include "platform/log/Log.h"
#include "tests/geometry/TestPolygons.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

struct Case {
    const char* name;
    std::vector<Vector2> points;
    std::vector<int> expected;
};

class TriangulateCases : public ::testing::TestWithParam<Case> {};

TEST_P(TriangulateCases, EmitsTheDocumentedIndices) {
    const Case& c = GetParam();
    Triangulator fast(c.points);
    EXPECT_THAT(fast.Triangulate(), ElementsAreArray(c.expected));
    Triangulator reference(c.points);
    EXPECT_THAT(reference.TriangulateReference(), ElementsAreArray(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, TriangulateCases,
    ::testing::Values(Case{"CounterClockwiseTriangle", {{0, 0}, {1, 0}, {0, 1}}, {1, 0, 2}},
                      Case{"ClockwiseTriangle", {{0, 0}, {0, 1}, {1, 0}}, {1, 2, 0}},
                      Case{"UnitSquare", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {3, 2, 1, 1, 0, 3}},
                      Case{"ClockwiseUnitSquare", {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, {0, 1, 2, 2, 3, 0}},
                      Case{"ThreeCollinearPoints", {{0, 0}, {1, 0}, {2, 0}}, {}}, Case{"NoPoints", {}, {}},
                      Case{"OnePoint", {{3, 4}}, {0, 0, 0}},
                      Case{"TwoPoints", {{3, 4}, {5, 6}}, {0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every triangle comes out clockwise and the set covers the outline's area.
TEST(Triangulator, TrianglesRunClockwiseAndCoverAConcaveOutline) {
    std::vector<Vector2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    Triangulator t(l);
    std::vector<int> tris = t.Triangulate();
    ASSERT_EQ(tris.size(), 12u);
    EXPECT_EQ(t.nbIndices, 12);
    double area = 0;
    for (size_t k = 0; k < tris.size(); k += 3) {
        Vector2 a = l[tris[k]], b = l[tris[k + 1]], c = l[tris[k + 2]];
        float cross = Vector2::Cross(b - a, c - a);
        EXPECT_LT(cross, 0.f) << "triangle " << k / 3;
        area += -cross * 0.5;
    }
    EXPECT_DOUBLE_EQ(area, 3.0);
}

TEST(Triangulator, AreaIsSignedByWinding) {
    std::vector<Vector2> ccw = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    std::vector<Vector2> cw(ccw.rbegin(), ccw.rend());
    EXPECT_FLOAT_EQ(Triangulator(ccw).Area(), 4.f);
    EXPECT_FLOAT_EQ(Triangulator(cw).Area(), -4.f);
}

TEST(Triangulator, InsideTriangleCountsEdgesAndCorners) {
    Vector2 A{0, 0}, B{4, 0}, C{0, 4};
    EXPECT_TRUE(Triangulator::InsideTriangle(A, B, C, {1, 1}));
    EXPECT_TRUE(Triangulator::InsideTriangle(A, B, C, {2, 0}));  // on an edge
    EXPECT_TRUE(Triangulator::InsideTriangle(A, B, C, {2, 2}));  // on the hypotenuse
    EXPECT_TRUE(Triangulator::InsideTriangle(A, B, C, B));       // a corner
    EXPECT_FALSE(Triangulator::InsideTriangle(A, B, C, {3, 3}));
    EXPECT_FALSE(Triangulator::InsideTriangle(A, B, C, {-0.001f, 1}));
}

// Positions, not points, are compared: a second copy of a corner elsewhere in the ring blocks it.
TEST(Triangulator, SnipIsBlockedByACopyOfACorner) {
    std::vector<Vector2> pts = {{0, 0}, {1, 0}, {0, 1}, {5, 5}, {1, 0}};
    Triangulator t(pts);
    std::vector<int> ring = {0, 1, 2, 3, 4};
    EXPECT_FALSE(t.Snip(0, 1, 2, 5, ring));
    EXPECT_TRUE(t.Snip(0, 1, 2, 3, ring));   // the copy lies beyond the first three entries
    EXPECT_FALSE(t.Snip(0, 2, 1, 3, ring));  // turns right
}

// A repeated point makes the walk give up part-way; what was found is kept, reversed.
TEST(Triangulator, GivesUpOnARepeatedPointAndKeepsTheTrianglesFound) {
    std::vector<Vector2> pts = {{0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}, {1, 1}};
    Triangulator t(pts);
    std::vector<int> tris = t.Triangulate();
    Triangulator r(pts);
    EXPECT_EQ(tris, r.TriangulateReference());
    EXPECT_EQ(tris.size() % 3, 0u);
    EXPECT_LT(tris.size(), 3u * (pts.size() - 2));
    for (int i : tris) EXPECT_TRUE(i >= 0 && i < static_cast<int>(pts.size()));
}

TEST(Triangulator, WarnsAboutTooFewPointsAndNonFiniteOnes) {
    LogCapture log;
    std::vector<Vector2> one = {{0, 0}};
    Triangulator(one).Triangulate();
    EXPECT_EQ(log.CountContaining("fewer than three points"), 1);
    std::vector<Vector2> bad = {{0, 0}, {1, 0}, {NAN, 1}, {0, 1}};
    Triangulator t(bad);
    std::vector<int> tris = t.Triangulate();
    EXPECT_EQ(log.CountContaining("non-finite point at index : 2"), 1);
    // A NaN corner is never an ear, and a NaN point blocks nothing.
    for (size_t k = 0; k < tris.size(); k += 3)
        EXPECT_TRUE(tris[k] != 2 && tris[k + 1] != 2 && tris[k + 2] != 2);
}

// --- background form ---------------------------------------------------------------------------

// Occupies every worker so that a run scheduled meanwhile stays queued until released.
class WorkerBlocker {
public:
    WorkerBlocker() {
        int workers = JobSystem::WorkerCount();
        for (int i = 0; i < workers; ++i)
            _handles.push_back(JobSystem::Schedule([this] {
                ++_running;
                while (!_release) std::this_thread::yield();
            }));
        while (_running < workers) std::this_thread::yield();
    }
    ~WorkerBlocker() { Release(); }
    void Release() {
        _release = true;
        for (auto& h : _handles) h.Complete();
    }

private:
    std::atomic<int> _running{0};
    std::atomic<bool> _release{false};
    std::vector<JobHandle> _handles;
};

TEST(TriangulatorJob, IdleTriangulatorCollectsNothing) {
    Triangulator t;
    EXPECT_FALSE(t.isTriangulating);
    EXPECT_FALSE(t.UpdateJobStatus(false));
    EXPECT_FALSE(t.UpdateJobStatus(true));
}

TEST(TriangulatorJob, BusyRunIsWaitedForOnTheFourthPoll) {
    std::vector<Vector2> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Triangulator t;
    {
        WorkerBlocker blocker;
        t.TriangulateWithJob(square);
        EXPECT_TRUE(t.isTriangulating);
        EXPECT_FALSE(t.UpdateJobStatus(false));
        EXPECT_FALSE(t.UpdateJobStatus(false));
        EXPECT_FALSE(t.UpdateJobStatus(false));
        // The fourth poll waits (here it runs the queued task itself).
        EXPECT_TRUE(t.UpdateJobStatus(false));
    }
    EXPECT_FALSE(t.isTriangulating);
    EXPECT_THAT(t.indexes, ElementsAre(3, 2, 1, 1, 0, 3));
    EXPECT_FALSE(t.UpdateJobStatus(false));
    EXPECT_THAT(t.indexes, ElementsAre(3, 2, 1, 1, 0, 3));  // kept until the next collection
}

TEST(TriangulatorJob, FinishedRunIsCollectedOnTheFirstPoll) {
    Triangulator t;
    t.TriangulateWithJob(std::vector<Vector2>{{0, 0}, {1, 0}, {0, 1}});
    t.triangulateHandle.Complete();
    EXPECT_TRUE(t.UpdateJobStatus(false));
    EXPECT_THAT(t.indexes, ElementsAre(1, 0, 2));
}

TEST(TriangulatorJob, ForceCompleteCollectsAtOnce) {
    Triangulator t;
    WorkerBlocker blocker;
    t.TriangulateWithJob(std::vector<Vector2>{{0, 0}, {0, 1}, {1, 0}});
    EXPECT_TRUE(t.UpdateJobStatus(true));
    EXPECT_THAT(t.indexes, ElementsAre(1, 2, 0));
}

TEST(TriangulatorJob, FewerThanThreePointsCollectEmptyOnce) {
    Triangulator t;
    t.TriangulateWithJob(std::vector<Vector2>{{1, 1}, {2, 2}});
    EXPECT_TRUE(t.UpdateJobStatus(true));
    EXPECT_THAT(t.indexes, IsEmpty());
    EXPECT_FALSE(t.UpdateJobStatus(true));
}

// Polled once per frame, runs on fresh outlines give the same triangles as the synchronous form,
// growing and shrinking (a run reuses the buffers of the last one collected).
TEST(TriangulatorJob, SuccessiveRunsMatchTheSynchronousForm) {
    RandomSource rnd(7);
    Triangulator t;
    for (int run = 0; run < 20; ++run) {
        const int n = run % 2 == 0 ? 50 + run * 37 : 900 - run * 40;
        std::vector<Vector2> outline = TestPolygons::NoisyCircle(n, 5.f, 0.2f, rnd);
        t.TriangulateWithJob(outline);
        int polls = 1;
        while (!t.UpdateJobStatus(false)) ++polls;
        EXPECT_LE(polls, 4);
        EXPECT_EQ(t.indexes, Triangulator(outline).Triangulate()) << "run " << run;
    }
}

// A new run over an uncollected one drops the old result without touching its buffers.
TEST(TriangulatorJob, RestartingAnUncollectedRunWarnsAndUsesTheNewPoints) {
    LogCapture log;
    Triangulator t;
    {
        WorkerBlocker blocker;
        t.TriangulateWithJob(std::vector<Vector2>{{0, 0}, {1, 0}, {0, 1}});
        t.TriangulateWithJob(std::vector<Vector2>{{0, 0}, {0, 1}, {1, 0}});
    }
    EXPECT_EQ(log.CountContaining("never collected"), 1);
    EXPECT_TRUE(t.UpdateJobStatus(true));
    EXPECT_THAT(t.indexes, ElementsAre(1, 2, 0));
}

// The run owns its buffers: dropping the triangulator before its queued run starts is harmless,
// the run still finishes, and the pool goes on answering correctly.
TEST(TriangulatorJob, DestroyingTheOwnerMidRunIsSafe) {
    RandomSource rnd(3);
    std::vector<Vector2> outline = TestPolygons::NoisyCircle(20000, 10.f, 0.1f, rnd);
    {
        WorkerBlocker blocker;  // the run waits in the queue while its owner goes
        Triangulator t;
        t.TriangulateWithJob(outline);
        EXPECT_TRUE(t.isTriangulating);
    }
    JobSystem::WaitIdle();

    Triangulator next;
    next.TriangulateWithJob(outline);
    ASSERT_TRUE(next.UpdateJobStatus(true));
    Triangulator direct(outline);
    EXPECT_EQ(next.indexes, direct.Triangulate());
    EXPECT_FALSE(next.indexes.empty());
}

}  // namespace
