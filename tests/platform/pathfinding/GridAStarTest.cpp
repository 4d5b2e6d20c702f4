/*
 * Checks the grid search and the grid beneath it against simpler ways of getting the same answer.
 * Run is compared with a plain Dijkstra from GridOracle.h, with RunReference on larger grids, and
 * with itself advanced in small steps. Nearest-node lookups are compared with a scan over every
 * node. Random grids come from fixed seeds, so a failure can be repeated, and small hand-made
 * grids pin down corners, bad ends and layout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/log/Log.h"
#include "platform/pathfinding/GridAStar.h"
#include "platform/pathfinding/GridGraph.h"
#include "tests/platform/pathfinding/GridOracle.h"

namespace {

// Each node is blocked independently with the given chance, so the share is met only on average.
// The result depends on the generator's state, and calls must keep their order to give the same
// grids.
GridGraph RandomGrid(int w, int d, double blockedShare, std::mt19937& rng) {
    GridGraph g;
    g.SetDimensions(w, d, 1.f, {});
    std::bernoulli_distribution blocked(blockedShare);
    for (int n = 0; n < g.nodeCount(); ++n) g.SetWalkable(n, !blocked(rng));
    return g;
}

TEST(GridAStar, FindsTheCheapestLegalPathOnRandomGrids) {
    std::mt19937 rng(7);
    // One search object serves every grid, so anything left over from an earlier run would show up
    // as a wrong result.
    GridAStar search;
    int found = 0, none = 0;
    for (double share : {0.0, 0.15, 0.3, 0.42}) {
        for (int round = 0; round < 40; ++round) {
            // Unequal sides make a mix-up of x and z visible.
            GridGraph g = RandomGrid(37, 23, share, rng);
            std::uniform_int_distribution<int> pick(0, g.nodeCount() - 1);
            int a = pick(rng), b = pick(rng);
            // With both ends forced open, NoPath can only mean that walls separate them. This has
            // to come before the oracle runs, so both searches see the same grid.
            g.SetWalkable(a, true);
            g.SetWalkable(b, true);
            uint32_t best = OracleCost(g, a, b);
            GridAStar::Status s = search.Run(g, a, b);
            SCOPED_TRACE(testing::Message() << "share " << share << " round " << round);
            if (best == UINT32_MAX) {
                EXPECT_EQ(s, GridAStar::Status::NoPath);
                ++none;
                continue;
            }
            ASSERT_EQ(s, GridAStar::Status::Found);
            std::vector<int> nodes = search.PathNodes();
            ASSERT_FALSE(nodes.empty());
            EXPECT_EQ(nodes.front(), a);
            EXPECT_EQ(nodes.back(), b);
            EXPECT_EQ(PathCost(g, nodes), best);  // legal moves only, and no dearer than needed
            // Costs are counted in thousandths of a node step and nodes are 1 unit apart here, so
            // a cost of 5000 is a length of 5.
            EXPECT_NEAR(search.PathLength(), best / 1000.f, 1e-3f);
            ++found;
        }
    }
    // The table covers both outcomes.
    EXPECT_GT(found, 50);
    // Guards against a change of seed or shares that would leave the NoPath branch almost
    // untested.
    EXPECT_GT(none, 5);
}

// Board-sized grids with rectangular blocks, as territories and trails leave them: the jumping
// search and the node-by-node one agree on every outcome and cost, and both paths are legal.
TEST(GridAStar, JumpingSearchMatchesTheNodeByNodeSearch) {
    std::mt19937 rng(21);
    GridAStar jumping, reference;
    int found = 0, none = 0;
    for (double share : {0.05, 0.2, 0.35, 0.5}) {
        GridGraph g;
        g.SetDimensions(200, 200, 2.f, {});
        std::uniform_int_distribution<int> pos(0, 199), len(1, 8);
        // Counts cells and not rectangles: a share of 0.05 on 40000 nodes stops once 2000 are
        // blocked. Cells already blocked are not counted again, so overlaps don't end the loop
        // early.
        for (int blocked = 0; blocked < share * g.nodeCount();) {
            int x0 = pos(rng), z0 = pos(rng), w = len(rng), d = len(rng);
            // Rectangles are clipped at the edge: one starting at 197 with length 8 covers only
            // 197 to 199.
            for (int z = z0; z < std::min(200, z0 + d); ++z)
                for (int x = x0; x < std::min(200, x0 + w); ++x)
                    if (g.IsWalkable(g.NodeIndex(x, z))) {
                        g.SetWalkable(g.NodeIndex(x, z), false);
                        ++blocked;
                    }
        }
        std::uniform_int_distribution<int> pick(0, g.nodeCount() - 1);
        for (int round = 0; round < 60; ++round) {
            // The ends are not forced open here, so both searches must also agree about blocked
            // ends.
            int a = pick(rng), b = pick(rng);
            SCOPED_TRACE(testing::Message() << "share " << share << " from " << a << " to " << b);
            GridAStar::Status expected = reference.RunReference(g, a, b);
            ASSERT_EQ(jumping.Run(g, a, b), expected);
            if (expected != GridAStar::Status::Found) {
                ++none;
                continue;
            }
            ++found;
            // Several paths can be equally cheap, so lengths and costs are compared and the node
            // lists are not.
            EXPECT_EQ(jumping.PathLength(), reference.PathLength());
            EXPECT_EQ(PathCost(g, jumping.PathNodes()), PathCost(g, reference.PathNodes()));
            EXPECT_EQ(jumping.PathNodes().front(), a);
            EXPECT_EQ(jumping.PathNodes().back(), b);
            // Jumping is meant to save work, so it may expand no more nodes than the plain search
            // does.
            EXPECT_LE(jumping.Expanded(), reference.Expanded());
        }
    }
    EXPECT_GT(found, 100);
    EXPECT_GT(none, 10);  // blocked ends and walled-in pockets
}

TEST(GridAStar, NeverCutsABlockedCorner) {
    // Two cells blocked diagonally: the straight diagonal between the free ones is not allowed.
    GridGraph g;
    g.SetDimensions(2, 2, 1.f, {});
    g.SetWalkable(g.NodeIndex(1, 0), false);
    GridAStar search;
    EXPECT_EQ(search.Run(g, g.NodeIndex(0, 0), g.NodeIndex(1, 1)), GridAStar::Status::Found);
    // Three nodes are the start, the free corner and the goal. A path of two would be the
    // forbidden diagonal.
    EXPECT_EQ(search.PathNodes().size(), 3u);  // around, through (0, 1)
    g.SetWalkable(g.NodeIndex(0, 1), false);
    // With both side cells blocked only the diagonal is left, so there is no path at all.
    EXPECT_EQ(search.Run(g, g.NodeIndex(0, 0), g.NodeIndex(1, 1)), GridAStar::Status::NoPath);
}

TEST(GridAStar, SlicedSearchGivesTheSameAnswerAsOneRun) {
    std::mt19937 rng(99);
    GridGraph g = RandomGrid(120, 120, 0.3, rng);
    // Ends near opposite corners make the search long enough to need many slices.
    int a = g.NodeIndex(2, 2), b = g.NodeIndex(117, 115);
    g.SetWalkable(a, true);
    g.SetWalkable(b, true);
    GridAStar whole, sliced;
    GridAStar::Status expected = whole.Run(g, a, b);
    sliced.Begin(g, a, b);
    int slices = 0;
    while (sliced.Step(10) == GridAStar::Status::Running) ++slices;
    // A search that ended within a few steps would say nothing about stopping and resuming.
    EXPECT_GT(slices, 5);
    EXPECT_EQ(sliced.status(), expected);
    // Here the node lists must match exactly: slicing may not even change which of several equal
    // paths is chosen.
    EXPECT_EQ(sliced.PathNodes(), whole.PathNodes());
}

TEST(GridAStar, BlockedOrMissingEndsFailAtOnce) {
    GridGraph g;
    g.SetDimensions(4, 4, 1.f, {});
    g.SetWalkable(5, false);
    GridAStar search;
    EXPECT_EQ(search.Run(g, 5, 0), GridAStar::Status::NoPath);
    // The grid has nodes 0 to 15, so 99 is outside it and is answered like a blocked end.
    EXPECT_EQ(search.Run(g, 0, 99), GridAStar::Status::NoPath);
    EXPECT_EQ(search.Run(g, 3, 3), GridAStar::Status::Found);
    // Start and goal being the same is a found path of one node.
    EXPECT_EQ(search.PathNodes(), std::vector<int>{3});
}

TEST(GridGraph, LayoutAndNearestNode) {
    GridGraph g;
    ASSERT_TRUE(g.SetDimensions(4, 2, 2.f, {10.f, 0.f, 0.f}));
    // The third vector is the grid's centre. Four nodes of size 2 span x from 6 to 14, so the
    // first centre is at 7, and two rows span y from -2 to 2, so the first is at -1.
    EXPECT_EQ(g.NodePosition(0, 0), Vector3(7.f, -1.f, 0.f));
    EXPECT_EQ(g.NodePosition(3, 1), Vector3(13.f, 1.f, 0.f));
    EXPECT_EQ(g.NodeAt({12.5f, 0.5f, 0.f}), g.NodeIndex(3, 1));
    EXPECT_EQ(g.NodeAt({-100.f, -100.f, 0.f}), g.NodeIndex(0, 0));  // clamped onto the grid

    // Block all but one column; the nearest walkable node to a point on the left is in it.
    for (int n = 0; n < g.nodeCount(); ++n) g.SetWalkable(n, g.NodeX(n) == 3);
    NearestNode near = g.GetNearest({7.f, 0.9f, 0.f});
    ASSERT_TRUE(near);
    // Both free nodes are 6 away in x. In y the upper one is 0.1 away and the lower one 1.9, so
    // the upper one wins.
    EXPECT_EQ(near.node, g.NodeIndex(3, 1));
    EXPECT_EQ(near.position, Vector3(13.f, 1.f, 0.f));
    // Any also accepts blocked nodes, so the node at (7, 1), only 0.1 away, is chosen.
    EXPECT_EQ(g.GetNearest({7.f, 0.9f, 0.f}, NearestConstraint::Any).node, g.NodeIndex(0, 1));

    for (int n = 0; n < g.nodeCount(); ++n) g.SetWalkable(n, false);
    NearestNode none = g.GetNearest({8.f, 0.f, 0.f});
    EXPECT_FALSE(none);
    // When nothing is walkable the result tests false and its position is the query point itself.
    EXPECT_EQ(none.position, Vector3(8.f, 0.f, 0.f));
}

TEST(GridGraph, NearestNodeIsTheTrueNearestAmongWalkableNodes) {
    std::mt19937 rng(3);
    GridGraph g = RandomGrid(30, 30, 0.6, rng);
    // The grid reaches from -15 to 15, so many of the points lie outside it.
    std::uniform_real_distribution<float> coord(-20.f, 20.f);
    for (int i = 0; i < 200; ++i) {
        Vector3 p{coord(rng), coord(rng), 0.f};
        NearestNode got = g.GetNearest(p);
        float best = INFINITY;
        for (int n = 0; n < g.nodeCount(); ++n)
            if (g.IsWalkable(n)) best = std::fmin(best, (g.NodePosition(n) - p).sqrMagnitude());
        ASSERT_TRUE(got);
        // Distances are compared and not node numbers, because two nodes may be equally near.
        EXPECT_FLOAT_EQ((got.position - p).sqrMagnitude(), best);
    }
}

TEST(GridGraph, BadDimensionsAreRefused) {
    // Has to exist before the refused calls, so that their errors are captured.
    LogCapture log;
    GridGraph g;
    ASSERT_TRUE(g.SetDimensions(3, 3, 1.f, {}));
    EXPECT_FALSE(g.SetDimensions(0, 5, 1.f, {}));
    EXPECT_FALSE(g.SetDimensions(5, 5, 0.f, {}));
    EXPECT_FALSE(g.SetDimensions(5, 5, NAN, {}));
    // Refused calls leave the earlier 3 by 3 grid as it was.
    EXPECT_EQ(g.nodeCount(), 9);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

}  // namespace
