#pragma once
#include <utility>
#include <vector>

#include "core/types/Random.h"

// In-place shuffle where every order is equally likely.
class FisherYatesRandom {
public:
    FisherYatesRandom() = delete;

    // Draws from the game-wide random source.
    template <class T>
    static std::vector<T>& Fisher_Yates_CardDeck_Shuffle(std::vector<T>& list) {
        return Fisher_Yates_CardDeck_Shuffle(list, Random::Source());
    }

    template <class T>
    static std::vector<T>& Fisher_Yates_CardDeck_Shuffle(std::vector<T>& list, RandomSource& random) {
        int count = static_cast<int>(list.size());
        int remaining = count;
        for (int index = 0; index < count; ++index) {
            // An integer draw on [0, remaining): a float draw on [0, 1] could reach `count` itself.
            int r = index + random.Range(0, remaining);
            using std::swap;
            swap(list[index], list[r]);
            --remaining;
        }
        return list;
    }
};
