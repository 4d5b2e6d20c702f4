/*
 * Pins down Position as a value type: componentwise equality, sums and scaling, the exact text
 * form, hashing fit for an unordered_set, and arithmetic that wraps.
 */
#include "geometry/Position.h"

#include <gtest/gtest.h>

#include <climits>
#include <unordered_set>

namespace {

TEST(Position, ComparesAddsAndScalesComponentwise) {
    Position a(3, -4), b(3, -4), c(-4, 3);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a != c);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a.Equals(c));
    EXPECT_EQ(a + c, Position(-1, -1));
    EXPECT_EQ(a * 3, Position(9, -12));
    EXPECT_EQ(-2 * a, Position(-6, 8));
    EXPECT_EQ(Position(), Position(0, 0));
}

TEST(Position, ToStringUsesTheGameFormat) {
    EXPECT_EQ(Position(12, -7).ToString(), "[Position] (12, -7)");
}

TEST(Position, EqualPositionsHashAlikeAndSwappedOnesApart) {
    EXPECT_EQ(Position(5, 9).GetHashCode(), Position(5, 9).GetHashCode());
    EXPECT_NE(Position(5, 9).GetHashCode(), Position(9, 5).GetHashCode());
    // The third entry equals the first, so the set keeps two of the three.
    std::unordered_set<Position> set = {{1, 2}, {2, 1}, {1, 2}};
    EXPECT_EQ(set.size(), 2u);
}

// Overflow wraps instead of being undefined.
TEST(Position, ArithmeticWrapsOnOverflow) {
    EXPECT_EQ(Position(INT_MAX, 0) + Position(1, 0), Position(INT_MIN, 0));
    // 2^31 does not fit in an int, so negating INT_MIN wraps back to INT_MIN.
    EXPECT_EQ(Position(INT_MIN, 1) * -1, Position(INT_MIN, -1));
}

}  // namespace
