/*
 * Formats and measures hundredths of a percent: 5034 prints as "50,34%" and, against an objective
 * of 50, gives 5034 / 5000.
 */
#include "progression/MapXpc.h"

#include <cstdio>

std::string MapXpc::GetStringCurrentState() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(GetRealCurrentState()) / 100.0);
    std::string text = buf;
    for (char& c : text)
        if (c == '.') c = ',';
    return text + "%";
}

float MapXpc::GetPercent() const {
    int goal = GetObjective() * 100;
    // An objective of zero or less counts as full.
    if (goal <= 0) return 1.f;
    return static_cast<float>(GetCurrentState()) / static_cast<float>(goal);
}
