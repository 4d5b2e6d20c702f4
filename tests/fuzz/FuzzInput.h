#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/types/Vector2.h"

// Reads values from a fuzzer's bytes; past the end every read gives zero.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : _data(data), _size(size) {}
    bool empty() const { return _pos >= _size; }
    size_t remaining() const { return _pos < _size ? _size - _pos : 0; }
    uint8_t Byte() { return _pos < _size ? _data[_pos++] : 0; }
    // Mostly small board-sized values, now and then any float bit pattern (NaN, huge, tiny).
    float Coordinate() {
        uint8_t kind = Byte();
        if (kind < 16) {
            uint32_t bits = 0;
            for (int i = 0; i < 4; ++i) bits = (bits << 8) | Byte();
            float f;
            std::memcpy(&f, &bits, sizeof f);
            return f;
        }
        int16_t v = static_cast<int16_t>((Byte() << 8) | Byte());
        return static_cast<float>(v) / 256.f;  // -128 .. 128 in 1/256 steps
    }
    Vector2 Point() {
        float x = Coordinate();
        return {x, Coordinate()};
    }
    std::vector<Vector2> Path(size_t maxPoints) {
        size_t n = Byte() % (maxPoints + 1);
        std::vector<Vector2> path;
        for (size_t i = 0; i < n && !empty(); ++i) path.push_back(Point());
        return path;
    }

    // Mostly one of `names`, now and then up to 39 arbitrary bytes.
    std::string Text(std::initializer_list<const char*> names) {
        uint8_t pick = Byte();
        if (pick < 200) return names.begin()[pick % names.size()];
        std::string s(Byte() % 40, ' ');
        for (char& c : s) c = static_cast<char>(Byte());
        return s;
    }

private:
    const uint8_t* _data;
    size_t _size;
    size_t _pos = 0;
};
