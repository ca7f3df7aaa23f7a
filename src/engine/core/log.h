// The engine's log: three levels, a console sink, and a record that tests can read.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel Level = LogLevel::Info;
    std::string Message;
};

class Log {
public:
    static void Write(LogLevel level, std::string_view message);

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    // The lines written since the last ClearHistory, oldest first: only the last ones, up to log_history::Limit().
    static const std::vector<LogEntry>& History();
    static void ClearHistory();
    // True when some entry of the level contains the text; tests use it to assert that a message was written.
    static bool Contains(LogLevel level, std::string_view text);

    // Whether lines also go to standard error (on by default; the playtest tool and tests turn it down to warnings).
    static void SetConsoleLevel(LogLevel least);
    static void SetConsoleEnabled(bool enabled);

    // A listener sees every entry as it is written (the test harness fails tests on unexpected errors this way).
    using Listener = std::function<void(const LogEntry&)>;
    static void SetListener(Listener listener);
};

} // namespace engine
