#pragma once
#include <ctime>
#include <string>
#include <vector>

// The saved pictures of final territories, oldest first, as stored under "screenshotPaths": each
// path is relative to the data folder and begins with "/screenshots/".
struct ScreenshotItems {
    std::vector<std::string> ScreenshotPaths;
    template <class A>
    void Visit(A& a) {
        a.Field("ScreenshotPaths", ScreenshotPaths);
    }
};

// Names, the stored list and retention of the territory pictures.
//
// The stored list is outside data (anyone can edit the settings store), so a path is only ever
// read or deleted when it has the form the game writes — "/screenshots/screen_<letters, digits,
// '_' or '-'>.png", nothing else — and its resolved file lies inside the data folder.
class ScreenshotAlbum {
public:
    static constexpr size_t kMaxNameLength = 96;

    // Local time, "yyyy-MM-dd_HH-mm-ss".
    static std::string Timestamp(std::time_t when);
    // The clock pictures are named by; tests set their own (nullptr: the system's).
    using Clock = std::time_t (*)();
    static void SetClock(Clock clock);
    static std::time_t Now();

    // "/screenshots/screen_{w}x{h}_{stamp}.png".
    static std::string ShortName(int width, int height, const std::string& stamp);
    // A stamp for a new picture of this size: the clock's, or with "_2", "_3"… added when a
    // picture of that second is already saved or listed. Empty when every variant is taken.
    static std::string UniqueStamp(int width, int height, const ScreenshotItems& items);

    // The stored name has the form the game writes.
    static bool IsPictureName(const std::string& stored);
    // The file a stored name stands for, or empty when the name is not a picture name, there is
    // no data folder, or the file would lie outside it.
    static std::string Resolve(const std::string& stored);

    // The stored list with every entry that is not a safe picture name (or repeats an earlier
    // one) dropped with a warning; empty when nothing is stored or the text is not a list.
    // `changed` tells whether anything was dropped.
    static ScreenshotItems Load(bool* changed = nullptr);
    static void Save(const ScreenshotItems& items);
    // Deletes the oldest pictures until at most `max` are listed. A file already gone only
    // drops its entry; a file that cannot be deleted is logged and its entry dropped too, so
    // the list never grows past the limit. Gives the number of entries dropped.
    static int Trim(ScreenshotItems& items, int max);
};
