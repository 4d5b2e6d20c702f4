#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>

// Dates the progression stores: written as ISO 8601 UTC ("2026-12-24T23:05:09Z"); read in that
// form and in the older en-US general form ("12/24/2026 11:05:09 PM"), so existing stores keep
// working.
class UtcDate {
public:
    using Clock = std::chrono::system_clock;
    using TimePoint = std::chrono::time_point<Clock, std::chrono::seconds>;

    // The current time, or the installed clock's (tests).
    static TimePoint Now();
    static inline std::function<TimePoint()> ClockSource;

    static std::string Format(TimePoint t);
    // Nothing for text in neither form.
    static std::optional<TimePoint> Parse(const std::string& text);
    // The en-US general form, for tests of stores written before.
    static std::string FormatUs(TimePoint t);
};
