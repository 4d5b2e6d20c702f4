/*
 * Passes log messages to stderr and to the attached sinks. The four level shortcuts all go through
 * Write, which works on one shared state: a mutex guards the sink map, the next sink id and the
 * console settings. LogCapture is one such sink, attached for as long as it lives, and counts what
 * it has recorded.
 */
#include "platform/log/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace {
struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    LogLevel consoleLevel = LogLevel::Info;
    bool console = true;
};
LogState& State() {
    // Built on first use, so code that logs during static initialisation finds it ready.
    static LogState s;
    return s;
}
const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "debug: ";
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        default:
            return "error: ";
    }
}
}  // namespace

void Log::Debug(std::string_view m) {
    Write(LogLevel::Debug, m);
}
void Log::Info(std::string_view m) {
    Write(LogLevel::Info, m);
}
void Log::Warning(std::string_view m) {
    Write(LogLevel::Warning, m);
}
void Log::Error(std::string_view m) {
    Write(LogLevel::Error, m);
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::string text(message);
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (s.console && level >= s.consoleLevel) std::fprintf(stderr, "%s%s\n", Prefix(level), text.c_str());
        // Copied so that the sinks run after the lock is released: the mutex is not recursive, and
        // a sink that logged or removed itself under it would deadlock.
        sinks = s.sinks;
    }
    for (auto& [id, sink] : sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Ids are not reused, so an old id cannot remove a later sink.
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

void Log::SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().consoleLevel = level;
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().console = enabled;
}

LogCapture::LogCapture() {
    _id = Log::AddSink([this](LogLevel l, const std::string& m) { _entries.push_back({l, m}); });
}
LogCapture::~LogCapture() {
    Log::RemoveSink(_id);
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& e : _entries) n += e.level == level;
    return n;
}

int LogCapture::CountContaining(std::string_view text) const {
    int n = 0;
    for (auto& e : _entries) n += e.message.find(text) != std::string::npos;
    return n;
}
