/*
 * Names the game's screenshots and keeps the stored list of them. A new picture gets its name from
 * UniqueStamp and ShortName; Load reads the list back from Settings and filters it, Trim shortens
 * it from the front and deletes the files, and Save writes it out. Stored names are treated as
 * untrusted: Load and Trim pass them through Resolve, which gives an empty path for a name that
 * does not fit the pattern or leaves the data folder.
 */
#include "screens/ScreenshotAlbum.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "core/StoredData.h"
#include "platform/log/Log.h"
#include "platform/resources/JsonUtility.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Settings.h"

namespace {

constexpr const char* kPrefix = "/screenshots/screen_";
constexpr const char* kSuffix = ".png";
// Dropped entries are named one by one up to this many, then counted.
constexpr int kNamedWarnings = 5;

// Holds the replaceable clock; while it is null, Now uses the system time.
ScreenshotAlbum::Clock& ClockFn() {
    static ScreenshotAlbum::Clock clock = nullptr;
    return clock;
}

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Printable, short: a hostile entry may be huge or hold control bytes.
std::string Shown(const std::string& entry) {
    std::string out;
    for (char c : entry.substr(0, 80)) out += (c >= 32 && c < 127) ? c : '?';
    if (entry.size() > 80) out += "…";
    return out;
}

}  // namespace

std::string ScreenshotAlbum::Timestamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d_%H-%M-%S", &local);
    return buf;
}

void ScreenshotAlbum::SetClock(Clock clock) {
    ClockFn() = clock;
}

std::time_t ScreenshotAlbum::Now() {
    return ClockFn() ? ClockFn()() : std::time(nullptr);
}

std::string ScreenshotAlbum::ShortName(int width, int height, const std::string& stamp) {
    return std::string(kPrefix) + std::to_string(width) + "x" + std::to_string(height) + "_" + stamp +
           kSuffix;
}

std::string ScreenshotAlbum::UniqueStamp(int width, int height, const ScreenshotItems& items) {
    const std::string base = Timestamp(Now());
    const auto& list = items.ScreenshotPaths;
    // A second picture of the same size in the same second gets "_2" after its stamp, and so on up
    // to "_99". When all are taken the result is empty, which callers must check for.
    for (int n = 1; n < 100; ++n) {
        std::string stamp = n == 1 ? base : base + "_" + std::to_string(n);
        std::string name = ShortName(width, height, stamp);
        // List and folder are both checked, as either can hold a name the other lacks.
        if (std::find(list.begin(), list.end(), name) != list.end()) continue;
        if (DataFolder::Exists(DataFolder::File(name))) continue;
        return stamp;
    }
    return {};
}

bool ScreenshotAlbum::IsPictureName(const std::string& stored) {
    const std::string prefix = kPrefix;
    // The 4 is the length of ".png"; at least one character must stand between prefix and suffix.
    if (stored.size() > kMaxNameLength || stored.size() <= prefix.size() + 4) return false;
    if (stored.compare(0, prefix.size(), prefix) != 0 || !EndsWith(stored, kSuffix)) return false;
    if (stored.find("..") != std::string::npos) return false;
    // The middle part admits no dot or slash, so a name cannot lead into another folder.
    for (size_t i = prefix.size(); i < stored.size() - 4; ++i) {
        char c = stored[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string ScreenshotAlbum::Resolve(const std::string& stored) {
    if (!IsPictureName(stored)) return {};
    std::string full = DataFolder::File(stored);
    if (full.empty() || !DataFolder::Contains(full)) return {};
    return full;
}

ScreenshotItems ScreenshotAlbum::Load(bool* changed) {
    // Cleared first, so a missing key reports no change. It becomes true when the returned list
    // differs from the stored one, which tells the caller that saving is worthwhile.
    if (changed) *changed = false;
    ScreenshotItems items;
    if (!Settings::HasKey(StoredData::screenshotPaths)) return items;
    ScreenshotItems stored;
    if (!JsonUtility::FromJson(Settings::GetString(StoredData::screenshotPaths), stored)) {
        Log::Warning("Screenshots => the stored picture list is not a list; starting an empty one");
        if (changed) *changed = true;
        return items;
    }
    std::unordered_set<std::string> seen;
    int dropped = 0;
    for (std::string& entry : stored.ScreenshotPaths) {
        const bool safe = !Resolve(entry).empty();
        // The test for a repeat runs only on accepted names, so a bad entry is reported as bad
        // even when it is listed twice. The first of several equal entries keeps its place.
        if (safe && seen.insert(entry).second) {
            items.ScreenshotPaths.push_back(std::move(entry));
            continue;
        }
        if (++dropped <= kNamedWarnings)
            Log::Warning(std::string("Screenshots => dropped a stored picture entry ") +
                         (safe ? "listed twice: " : "that is not a picture of ours: ") + Shown(entry));
    }
    if (dropped > kNamedWarnings)
        Log::Warning("Screenshots => dropped " + std::to_string(dropped) + " stored picture entries in all");
    if (changed) *changed = dropped > 0;
    return items;
}

void ScreenshotAlbum::Save(const ScreenshotItems& items) {
    Settings::SetString(StoredData::screenshotPaths, JsonUtility::ToJson(items));
    Settings::Save();
}

int ScreenshotAlbum::Trim(ScreenshotItems& items, int max) {
    auto& list = items.ScreenshotPaths;
    // A negative max counts as 0 and empties the list.
    const size_t keep = size_t(std::max(max, 0));
    if (list.size() <= keep) return 0;
    // With 12 entries and a max of 10, the first 2 are dropped; the front is taken as the oldest
    // end, so new pictures belong at the back.
    const size_t drop = list.size() - keep;
    for (size_t i = 0; i < drop; ++i) {
        // Only a safe name is ever deleted; anything else just leaves the list.
        std::string file = Resolve(list[i]);
        if (file.empty()) continue;
        // A file already gone is no error; its entry is still removed below.
        if (!DataFolder::Exists(file)) continue;
        if (!DataFolder::RemoveFile(file))
            Log::Warning("Screenshots => could not delete the old picture " + file);
    }
    // Entries leave the list even when their file could not be deleted. Only the list in memory
    // changes here; storing it takes a call to Save.
    list.erase(list.begin(), list.begin() + std::ptrdiff_t(drop));
    return int(drop);
}
