#include "geometry/Position.h"

int32_t Position::GetHashCode() const {
    // Both fields mixed, so (a, b) and (b, a) differ.
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u;
    h ^= static_cast<uint32_t>(y) + 0x7F4A7C15u + (h << 6) + (h >> 2);
    return static_cast<int32_t>(h);
}

std::string Position::ToString() const {
    return "[Position] (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}
