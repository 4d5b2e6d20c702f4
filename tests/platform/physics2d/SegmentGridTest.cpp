// The grid's cells against what they must hold: every live segment in exactly the cells its box
// covers, once each, in the live order right after a layout, through fresh layouts, batches and
// edits that outgrow a cell's room between layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/types/Random.h"
#include "platform/physics2d/SegmentGrid.h"

namespace {

// A wobbly ring with its points about 0.5 apart, as an outline has them.
std::vector<Vector2> Ring(RandomSource& rng, int n, float radius) {
    std::vector<Vector2> pts;
    for (int k = 0; k < n; ++k) {
        float a = 6.2831853f * k / n, r = radius * rng.Range(0.95f, 1.05f);
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return pts;
}

// Every cell holds exactly the live ids whose box covers it, once each; with `ordered`, in the
// order of `live` (the order a layout files them in).
void ExpectCellsHold(const SegmentGrid& grid, const std::vector<uint32_t>& live, bool ordered,
                     const char* when) {
    ASSERT_FALSE(grid.flat()) << when;
    std::vector<std::vector<uint32_t>> expected(static_cast<size_t>(grid.columns()) * grid.rows());
    for (uint32_t id : live) {
        const Aabb2D& b = grid.box(id);
        for (int y = grid.CellY(b.min.y); y <= grid.CellY(b.max.y); ++y)
            for (int x = grid.CellX(b.min.x); x <= grid.CellX(b.max.x); ++x)
                expected[static_cast<size_t>(y) * grid.columns() + x].push_back(id);
    }
    for (int y = 0; y < grid.rows(); ++y)
        for (int x = 0; x < grid.columns(); ++x) {
            auto cell = grid.Cell(x, y);
            std::vector<uint32_t> got(cell.begin(), cell.end());
            std::vector<uint32_t> want = expected[static_cast<size_t>(y) * grid.columns() + x];
            if (!ordered) {
                std::sort(got.begin(), got.end());
                std::sort(want.begin(), want.end());
            }
            ASSERT_EQ(got, want) << when << ": cell " << x << "," << y;
        }
}

}  // namespace

TEST(SegmentGridTest, CellsHoldExactlyTheirSegmentsThroughLayoutsAndEdits) {
    RandomSource rng{77};
    for (int round = 0; round < 6; ++round) {
        const int n = rng.Range(40, 2500);
        const std::vector<Vector2> ring = Ring(rng, n, n * 0.5f / 6.2831853f);
        std::vector<Aabb2D> boxes;
        for (int k = 0; k < n; ++k) boxes.push_back(Aabb2D::Of(ring[k], ring[(k + 1) % n]));

        // The same segments filed as a ring (into a new or a used grid) and through a batch of
        // inserts into a used grid.
        SegmentGrid fresh, batched;
        for (uint32_t i = 0; i < 30; ++i) {
            batched.Insert(i, Aabb2D::Of({float(i), 0}, {float(i) + 1, 1}));
            if (round % 2) fresh.Insert(i, Aabb2D::Of({float(i), 0}, {float(i) + 1, 1}));
        }
        fresh.AssignRing(ring);
        batched.BeginBatch();
        batched.RemoveAll();
        for (uint32_t i = 0; i < boxes.size(); ++i) batched.Insert(i, boxes[i]);
        batched.EndBatch();
        std::vector<uint32_t> live(boxes.size());
        for (uint32_t i = 0; i < live.size(); ++i) live[i] = i;
        ExpectCellsHold(fresh, live, true, "fresh");
        ExpectCellsHold(batched, live, true, "batched");
        ASSERT_EQ(fresh.columns(), batched.columns());
        ASSERT_EQ(fresh.rows(), batched.rows());
        for (uint32_t i = 0; i < boxes.size(); ++i) {
            ASSERT_TRUE(fresh.box(i).min.ExactlyEquals(boxes[i].min) &&
                        fresh.box(i).max.ExactlyEquals(boxes[i].max));
        }

        // Edits between layouts: stretches taken out and filed again elsewhere on the ring, one
        // by one and in batches, so cells fill past the room their layout gave them.
        for (int edit = 0; edit < 20; ++edit) {
            const bool batch = edit % 2 == 1;
            if (batch) fresh.BeginBatch();
            const int from = rng.Range(0, n), len = rng.Range(1, 12);
            for (int k = 0; k < len; ++k) {
                uint32_t id = static_cast<uint32_t>((from + k) % n);
                if (rng.Range(0, 3) == 0) {
                    fresh.Remove(id);
                    std::erase(live, id);
                } else {
                    // Moved next to a neighbour's box: more ids in cells that already hold some.
                    const Aabb2D& near = boxes[static_cast<size_t>(rng.Range(0, n))];
                    Vector2 shift{rng.Range(-0.3f, 0.3f), rng.Range(-0.3f, 0.3f)};
                    boxes[id] = Aabb2D::Of(near.min + shift, near.max + shift);
                    fresh.Insert(id, boxes[id]);
                    if (std::find(live.begin(), live.end(), id) == live.end()) live.push_back(id);
                }
            }
            if (batch) fresh.EndBatch();
            ExpectCellsHold(fresh, live, false, batch ? "after a batch" : "after single edits");
        }
        // Everything out, then a few back: the layout stays and the cells start empty.
        fresh.RemoveAll();
        for (uint32_t i = 0; i < 5; ++i) fresh.Insert(i, boxes[i]);
        ExpectCellsHold(fresh, {0, 1, 2, 3, 4}, true, "after taking everything out");
    }
}

// A ring filed again and again into one grid, longer and shorter, with repeated points and
// points on the axes (ties between equal coordinates, zeros of both signs), comes out as it does
// in a fresh grid, and its extent is the points' box and widest segment taken one by one.
TEST(SegmentGridTest, RingsFiledIntoAUsedGridMatchAFreshOne) {
    RandomSource rng{5};
    SegmentGrid used;
    for (int n : {300, 900, 120, 2000, 40, 2000, 13}) {
        std::vector<Vector2> ring = Ring(rng, n, n * 0.5f / 6.2831853f);
        for (int k = 0; k + 3 < n; k += 7) ring[k + 1] = ring[k];  // repeated points
        ring[0].x = 0.f;
        ring[n / 2].x = -0.f;
        ring[n / 4].y = -0.f;
        const SegmentGrid::RingExtent got = used.AssignRing(ring);
        SegmentGrid fresh;
        const SegmentGrid::RingExtent want = fresh.AssignRing(ring);

        Aabb2D box;
        float widest = 0.f;
        for (int k = 0; k < n; ++k) {
            box.Add(ring[k]);
            const Vector2 s = Aabb2D::Of(ring[k], ring[(k + 1) % n]).Size();
            widest = std::max(widest, std::max(s.x, s.y));
        }
        for (const SegmentGrid::RingExtent& e : {got, want}) {
            EXPECT_TRUE(e.box.min.ExactlyEquals(box.min) && e.box.max.ExactlyEquals(box.max)) << n;
            EXPECT_EQ(e.maxSpan, widest) << n;
        }
        ASSERT_EQ(used.columns(), fresh.columns()) << n;
        ASSERT_EQ(used.rows(), fresh.rows()) << n;
        EXPECT_TRUE(used.extent().min.ExactlyEquals(fresh.extent().min) &&
                    used.extent().max.ExactlyEquals(fresh.extent().max))
            << n;
        ASSERT_EQ(used.live(), fresh.live()) << n;
        for (uint32_t i = 0; i < static_cast<uint32_t>(n); ++i) {
            const Aabb2D b = Aabb2D::Of(ring[i], ring[(i + 1) % n]);
            ASSERT_TRUE(used.box(i).min.ExactlyEquals(b.min) && used.box(i).max.ExactlyEquals(b.max)) << n;
        }
        if (!fresh.flat()) ExpectCellsHold(used, used.live(), true, "refiled ring");
    }
}
