/*
 * An integer pair that can serve as a key in hashed containers. Equality and the hash both read
 * exactly x and y, so equal positions always hash alike, and sums and products go through unsigned
 * copies of the fields.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// A small integer grid coordinate. Arithmetic wraps around on overflow instead of being undefined.
struct Position {
    int32_t x = 0;
    int32_t y = 0;

    constexpr Position() = default;
    constexpr Position(int32_t x_, int32_t y_) : x(x_), y(y_) {}

    constexpr bool operator==(const Position& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Position& o) const { return !(*this == o); }
    constexpr Position operator+(const Position& o) const {
        return {Wrap(Bits(x) + Bits(o.x)), Wrap(Bits(y) + Bits(o.y))};
    }
    constexpr Position operator*(int32_t k) const {
        return {Wrap(Bits(x) * Bits(k)), Wrap(Bits(y) * Bits(k))};
    }

    bool Equals(const Position& o) const { return *this == o; }
    int32_t GetHashCode() const;
    // "[Position] (x, y)"
    std::string ToString() const;

private:
    // Unsigned arithmetic is defined modulo 2^32: INT32_MAX + 1 becomes 0x80000000 here, and Wrap
    // turns it back into INT32_MIN.
    static constexpr uint32_t Bits(int32_t v) { return static_cast<uint32_t>(v); }
    static constexpr int32_t Wrap(uint32_t v) { return static_cast<int32_t>(v); }
};

constexpr Position operator*(int32_t k, const Position& p) {
    return p * k;
}

template <>
struct std::hash<Position> {
    size_t operator()(const Position& p) const {
        // The uint32_t step keeps a negative hash from being sign-extended into the upper half of
        // a 64-bit size_t.
        return static_cast<size_t>(static_cast<uint32_t>(p.GetHashCode()));
    }
};
