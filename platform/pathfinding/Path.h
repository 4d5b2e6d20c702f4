#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/types/Vector3.h"

// The answer to one path request.
struct Path {
    uint64_t id = 0;
    // Set when no path was found (no walkable node near an end, the ends not connected, an empty
    // graph, bad input); errorLog says which. vectorPath is then empty.
    bool error = false;
    std::string errorLog;
    // Positions of the nodes to follow, from the node nearest the start to the node nearest the
    // end (walkable nodes both).
    std::vector<Vector3> vectorPath;
    std::vector<int> nodes;
    Vector3 startPoint;  // as requested
    Vector3 endPoint;
    int searchedNodes = 0;
};

using PathCallback = std::function<void(const Path&)>;
