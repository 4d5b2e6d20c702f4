/*
 * Converts between whole-second UTC times and text by way of Fields, a plain calendar record.
 * Format and FormatUs split a time with ToFields and print it; Parse tries the ISO form, then the
 * en-US one, and calls FromFields only on fields that Valid accepts. No time zone offset is
 * applied on either path.
 */
#include "progression/UtcDate.h"

#include <cstdio>

namespace {

using std::chrono::days;
using std::chrono::seconds;

struct Fields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Expects fields that passed Valid. The date gives whole days since 1970 and the clock is added in
// seconds: 23:05:09 adds 82800 + 300 + 9 = 83109.
UtcDate::TimePoint FromFields(const Fields& f) {
    std::chrono::year_month_day ymd{std::chrono::year{f.year}, std::chrono::month{unsigned(f.month)},
                                    std::chrono::day{unsigned(f.day)}};
    std::chrono::sys_days d{ymd};
    return UtcDate::TimePoint{std::chrono::duration_cast<seconds>(d.time_since_epoch())} +
           seconds{f.hour * 3600 + f.minute * 60 + f.second};
}

Fields ToFields(UtcDate::TimePoint t) {
    // Rounds down to midnight even before 1970, so `rest` stays within 0 to 86399. For 83109 the
    // lines below give 23, 5 and 9.
    auto d = std::chrono::floor<days>(t);
    std::chrono::year_month_day ymd{std::chrono::sys_days{d}};
    long long rest = (t - d).count();
    Fields f;
    f.year = int(ymd.year());
    f.month = int(unsigned(ymd.month()));
    f.day = int(unsigned(ymd.day()));
    f.hour = int(rest / 3600);
    f.minute = int(rest / 60 % 60);
    f.second = int(rest % 60);
    return f;
}

// Years past 9999 would be written with five digits, which the ISO form does not read back.
bool Valid(const Fields& f) {
    // Second 60 is let through for leap seconds; FromFields carries it over, so 23:59:60 becomes
    // midnight of the next day.
    if (f.year < 1970 || f.year > 9999 || f.month < 1 || f.month > 12 || f.hour < 0 || f.hour > 23 ||
        f.minute < 0 || f.minute > 59 || f.second < 0 || f.second > 60)
        return false;
    std::chrono::year_month_day ymd{std::chrono::year{f.year}, std::chrono::month{unsigned(f.month)},
                                    std::chrono::day{unsigned(f.day)}};
    // Checks the day against the length of its month: 30 February fails, and 29 February passes in
    // leap years only.
    return ymd.ok();
}

}  // namespace

UtcDate::TimePoint UtcDate::Now() {
    if (ClockSource) return ClockSource();
    return std::chrono::floor<seconds>(Clock::now());
}

std::string UtcDate::Format(TimePoint t) {
    Fields f = ToFields(t);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", f.year, f.month, f.day, f.hour, f.minute,
                  f.second);
    return buf;
}

std::string UtcDate::FormatUs(TimePoint t) {
    Fields f = ToFields(t);
    // Hours 0 and 12 both show as 12, told apart by AM and PM; 23 shows as 11 PM.
    int h12 = f.hour % 12 == 0 ? 12 : f.hour % 12;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%d/%d/%04d %d:%02d:%02d %s", f.month, f.day, f.year, h12, f.minute,
                  f.second, f.hour < 12 ? "AM" : "PM");
    return buf;
}

std::optional<UtcDate::TimePoint> UtcDate::Parse(const std::string& text) {
    Fields f;
    int used = 0;
    // %n stores how many characters were read and does not count towards the 6. Once all six
    // numbers match, a bad tail or date ends the parse without trying the other form.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &f.year, &f.month, &f.day, &f.hour, &f.minute,
                    &f.second, &used) == 6) {
        std::string tail = text.substr(size_t(used));
        if ((tail.empty() || tail == "Z") && Valid(f)) return FromFields(f);
        return std::nullopt;
    }
    // The en-US general form: month/day/year, 12-hour clock with AM or PM.
    char ampm[3] = {0, 0, 0};
    // The ISO attempt may have left values behind: for 12/24/2026 it reads 12 as the year before
    // it stops at the slash.
    f = Fields{};
    if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d %2[AaPpMm]%n", &f.month, &f.day, &f.year, &f.hour,
                    &f.minute, &f.second, ampm, &used) == 7 &&
        size_t(used) == text.size()) {
        if (f.hour < 1 || f.hour > 12) return std::nullopt;
        bool pm = ampm[0] == 'P' || ampm[0] == 'p';
        // The remainder turns 12 into 0 before the half day is added: 12 AM gives 0, 12 PM gives
        // 12 and 11 PM gives 23.
        f.hour = f.hour % 12 + (pm ? 12 : 0);
        if (Valid(f)) return FromFields(f);
    }
    return std::nullopt;
}
