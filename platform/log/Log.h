#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Debug lines are for developers: below the console's default level, shown with --verbose.
enum class LogLevel { Debug, Info, Warning, Error };

// The engine's debug log. Messages go to stderr (unless muted) and to every attached sink.
class Log {
public:
    static void Debug(std::string_view message);
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    using Sink = std::function<void(LogLevel, const std::string&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Minimum level printed to stderr; sinks always receive everything.
    static void SetConsoleLevel(LogLevel level);
    static void SetConsoleEnabled(bool enabled);
};

// Records every message written while it lives; tests use it to check what was logged.
class LogCapture {
public:
    struct Entry {
        LogLevel level;
        std::string message;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& Entries() const { return _entries; }
    int Count(LogLevel level) const;
    // Number of messages of any level that contain `text`.
    int CountContaining(std::string_view text) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<Entry> _entries;
    int _id;
};
