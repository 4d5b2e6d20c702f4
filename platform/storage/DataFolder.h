#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The folder where the game keeps its files besides the settings store (pictures of territories
// and maps). Empty when there is none — a memory-only run — and then no picture is kept.
//
// The file calls below never throw: a failure (full disk, read-only folder, missing file) gives
// false or an empty result and one log line naming the file. Callers that pass `why` get the
// reason there instead of the log line, to say in their own line what was not kept.
class DataFolder {
public:
    static const std::string& Path();
    static void SetPath(const std::string& folder);
    // Path() + "/" + name, or empty when there is no folder.
    static std::string File(const std::string& name);

    // True when `path`, with every link and ".." resolved, lies strictly inside the folder.
    static bool Contains(const std::string& path);
    static bool Exists(const std::string& path);
    static bool CreateFolder(const std::string& path, std::string* why = nullptr);
    // Writes through a temporary file next to `path`, so a failed write leaves no half picture
    // and never damages an older file of the same name.
    static bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes,
                          std::string* why = nullptr);
    // A file longer than `maxBytes` is not read (one log line): stored files are outside data.
    static bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes, size_t maxBytes = SIZE_MAX);
    static bool RemoveFile(const std::string& path);

    // Failures on demand for tests: every write (and folder creation) fails as on a full disk, or
    // writes and removals fail as in a read-only folder. Reads are never affected.
    enum class Fault { None, DiskFull, ReadOnly };
    static void SetFault(Fault fault);
    static Fault CurrentFault();
};
