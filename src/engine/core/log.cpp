/*
 * Sends a log line to a bounded in-memory record, to standard error if its level passes the
 * filter, and to one optional listener. One mutex guards the state they share. Write does the
 * record and the console under the lock and calls the listener last, after releasing it; the
 * setters take the same lock, so a change never lands in the middle of that locked step.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "engine/core/log_history.h"

namespace engine {
namespace {

struct LogState {
    std::mutex Mutex;
    std::vector<LogEntry> History;
    size_t HistoryLimit = log_history::DefaultLimit;
    Log::Listener Listener;
    LogLevel ConsoleLevel = LogLevel::Info;
    bool ConsoleEnabled = true;
};

// Built on first use, so code that logs while other globals are still being constructed finds it
// ready.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    auto& state = State();
    Listener listener;
    {
        // With a limit of 1000, the 1001st line first cuts the record to 500 entries and then
        // makes it 501; halving spares a shift of the whole record on every later write.
        std::lock_guard lock(state.Mutex);
        // Full: the older half goes, so that a long session holds at most the limit.
        if (state.History.size() >= state.HistoryLimit)
            state.History.erase(state.History.begin(), state.History.end() - std::ptrdiff_t(state.HistoryLimit / 2));
        state.History.push_back({level, std::string(message)});
        if (state.ConsoleEnabled && level >= state.ConsoleLevel)
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
        // Copied here and called after the lock is released: the mutex is not recursive, so a
        // listener that logs must not run while it is held.
        listener = state.Listener;
    }
    if (listener) listener(LogEntry{level, std::string(message)});
}

const std::vector<LogEntry>& Log::History() { return State().History; }

void log_history::SetLimit(size_t lines) {
    std::lock_guard lock(State().Mutex);
    // Zero becomes one, so the line just written always fits.
    State().HistoryLimit = std::max<size_t>(lines, 1);
    std::vector<LogEntry>& history = State().History;
    if (history.size() > State().HistoryLimit)
        history.erase(history.begin(), history.end() - std::ptrdiff_t(State().HistoryLimit));
    // A lower limit gives back what the longer record held.
    history.shrink_to_fit();
}

size_t log_history::Limit() {
    std::lock_guard lock(State().Mutex);
    return State().HistoryLimit;
}

void Log::ClearHistory() {
    std::lock_guard lock(State().Mutex);
    State().History.clear();
}

bool Log::Contains(LogLevel level, std::string_view text) {
    std::lock_guard lock(State().Mutex);
    for (const auto& entry : State().History)
        if (entry.Level == level && entry.Message.find(text) != std::string::npos) return true;
    return false;
}

void Log::SetConsoleLevel(LogLevel least) {
    std::lock_guard lock(State().Mutex);
    State().ConsoleLevel = least;
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().Mutex);
    State().ConsoleEnabled = enabled;
}

void Log::SetListener(Listener listener) {
    std::lock_guard lock(State().Mutex);
    State().Listener = std::move(listener);
}

} // namespace engine
