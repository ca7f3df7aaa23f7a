#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex Mutex;
    std::vector<LogEntry> History;
    Log::Listener Listener;
    LogLevel ConsoleLevel = LogLevel::Info;
    bool ConsoleEnabled = true;
};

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

// Bounds the record so a long session cannot grow it without limit.
constexpr size_t MaxHistory = 20000;

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    auto& state = State();
    Listener listener;
    {
        std::lock_guard lock(state.Mutex);
        if (state.History.size() >= MaxHistory)
            state.History.erase(state.History.begin(), state.History.begin() + MaxHistory / 2);
        state.History.push_back({level, std::string(message)});
        if (state.ConsoleEnabled && level >= state.ConsoleLevel)
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
        listener = state.Listener;
    }
    if (listener) listener(LogEntry{level, std::string(message)});
}

const std::vector<LogEntry>& Log::History() { return State().History; }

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
