/*
 * Checks that the shuffle works in place, loses nothing, favours no order and repeats under a
 * fixed seed. Some tests pass their own random source, and the others let the shuffle draw from
 * the game's shared one.
 */
#include "core/FisherYatesRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

#include "core/types/Random.h"

namespace {

TEST(FisherYatesRandom, ShufflesInPlaceKeepingEveryElement) {
    std::vector<int> deck(52);
    std::iota(deck.begin(), deck.end(), 0);
    RandomSource rnd(3);
    std::vector<int>& same = FisherYatesRandom::Fisher_Yates_CardDeck_Shuffle(deck, rnd);
    EXPECT_EQ(&same, &deck);
    std::vector<int> sorted = deck;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(52);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(sorted, expected);
    // The fixed seed makes this repeatable; a shuffle that left the deck untouched would pass the
    // sorted comparison above.
    EXPECT_NE(deck, expected);
}

TEST(FisherYatesRandom, EmptyAndSingleListsAreFine) {
    std::vector<int> empty, one = {7};
    FisherYatesRandom::Fisher_Yates_CardDeck_Shuffle(empty);
    FisherYatesRandom::Fisher_Yates_CardDeck_Shuffle(one);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{7});
}

// Every order of three elements comes up about equally often.
TEST(FisherYatesRandom, AllOrdersAreEquallyLikely) {
    RandomSource rnd(11);
    std::map<std::vector<int>, int> counts;
    const int trials = 60000;
    for (int t = 0; t < trials; ++t) {
        // Refilled for each trial, so every shuffle starts from the same order.
        std::vector<int> v = {0, 1, 2};
        ++counts[FisherYatesRandom::Fisher_Yates_CardDeck_Shuffle(v, rnd)];
    }
    ASSERT_EQ(counts.size(), 6u);
    // Each order is expected 10000 times, give or take 1000, about eleven standard deviations.
    // Swapping each position with any of the three would give some orders about 8889 and others
    // about 11111, and fail.
    for (auto& [order, count] : counts) EXPECT_NEAR(count, trials / 6, trials / 60);
}

TEST(FisherYatesRandom, SeededGameSourceRepeats) {
    std::vector<int> a(20), b(20);
    std::iota(a.begin(), a.end(), 0);
    std::iota(b.begin(), b.end(), 0);
    Random::InitState(99);
    FisherYatesRandom::Fisher_Yates_CardDeck_Shuffle(a);
    // Seeding again rewinds the shared source, so the second shuffle makes the same draws as the
    // first.
    Random::InitState(99);
    FisherYatesRandom::Fisher_Yates_CardDeck_Shuffle(b);
    EXPECT_EQ(a, b);
}

}  // namespace
