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
