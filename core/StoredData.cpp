/*
 * Turns the game's values into the plain ints, floats and strings of the settings store and back.
 * The readers check what they find: a bad share or count reads as 0 with a warning, and an
 * unreadable colour or date gives nothing. Dates are written and parsed as UTC, so the text does
 * not depend on the device's time zone.
 */
#include "core/StoredData.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/log/Log.h"
#include "platform/storage/Settings.h"

bool StoredData::GetFlag(const std::string& key, bool defaultValue) {
    if (!Settings::HasKey(key)) return defaultValue;
    // A stored value other than 1 reads false, even when the default is true; the default serves
    // absent keys only.
    return Settings::GetInt(key, 0) == 1;
}

void StoredData::SetFlag(const std::string& key, bool value) {
    Settings::SetInt(key, value ? 1 : 0);
}
void StoredData::SetPresent(const std::string& key) {
    Settings::SetInt(key, 1);
}
bool StoredData::IsPresent(const std::string& key) {
    return Settings::HasKey(key);
}

float StoredData::GetShare(const std::string& key) {
    const float v = Settings::GetFloat(key, 0.f);
    if (std::isfinite(v) && v >= 0.f && v <= 100.f) return v;
    Log::Warning("StoredData: the share stored under " + key + " is not a percent; reading 0");
    return 0.f;
}

int StoredData::GetCount(const std::string& key) {
    const int v = Settings::GetInt(key, 0);
    if (v >= 0) return v;
    Log::Warning("StoredData: the count stored under " + key + " is negative; reading 0");
    return 0;
}

void StoredData::SetColor(const std::string& key, Color c) {
    Settings::SetString(key, c.ToHtmlRGB());
}

std::optional<Color> StoredData::GetColor(const std::string& key) {
    if (!Settings::HasKey(key)) return std::nullopt;
    auto c = Color::ParseHtml("#" + Settings::GetString(key));
    if (!c) Log::Warning("StoredData: unreadable colour under " + key);
    return c;
}

namespace {
std::tm Utc(long long s) {
    std::time_t t = static_cast<std::time_t>(s);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
}
}  // namespace

std::string StoredData::FormatShortDate(long long unixSeconds) {
    std::tm tm = Utc(unixSeconds);
    char buf[32];
    // std::tm counts months from 0 and years from 1900, hence the offsets; ParseDate takes them
    // off again.
    std::snprintf(buf, sizeof buf, "%d/%d/%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
    return buf;
}

std::string StoredData::FormatDateTime(long long unixSeconds) {
    std::tm tm = Utc(unixSeconds);
    // Hours 0 and 12 both show as 12, and 13 shows as 1; AM or PM tells the halves of the day
    // apart.
    int h12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d/%d/%04d %d:%02d:%02d %s", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900,
                  h12, tm.tm_min, tm.tm_sec, tm.tm_hour < 12 ? "AM" : "PM");
    return buf;
}

std::optional<long long> StoredData::ParseDate(const std::string& text) {
    int mo = 0, d = 0, y = 0, h = 0, mi = 0, s = 0;
    // Room for the two characters "%2s" may store and the terminating zero.
    char ampm[3] = {0, 0, 0};
    int n = std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d %2s", &mo, &d, &y, &h, &mi, &s, ampm);
    // Three fields are a date alone, seven a date with its time; a count in between means the time
    // was cut short or malformed.
    if (n != 3 && n != 7) return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || y < 1970 || h < 0 || h > 12 || mi < 0 || mi > 59 || s < 0 ||
        s > 60)
        return std::nullopt;
    if (n == 7) {
        bool pm = (ampm[0] == 'P' || ampm[0] == 'p');
        if (!pm && ampm[0] != 'A' && ampm[0] != 'a') return std::nullopt;
        // 12 becomes 0 before the PM shift, so 12 AM gives 0, 12 PM gives 12 and 1 PM gives 13.
        if (h == 12) h = 0;
        if (pm) h += 12;
    }
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // timegm reads the fields as UTC, where mktime would take them as local time and shift the
    // result.
    return static_cast<long long>(timegm(&tm));
}
