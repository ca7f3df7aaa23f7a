// The developer's logging facade. Log, LogChannel, Warning and Error exist only in builds that define M_LOG_ENABLE
// (the debug builds; the release build does not), so that no log line of theirs costs anything in the shipped game:
// there their bodies are empty. Exception always writes.
#pragma once

#include <glm/glm.hpp>

#include <exception>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace marlow {

class MLogger {
public:
    // Switches the four info-level operations off at run time (on from start-up).
    static inline bool IsLogsEnabled = true;

    static void Log([[maybe_unused]] std::string_view mess) {
#ifdef M_LOG_ENABLE
        if (IsLogsEnabled) engine::Log::Info(mess);
#endif
    }
    static void Log([[maybe_unused]] std::string_view mess, [[maybe_unused]] const glm::vec4& color) {
#ifdef M_LOG_ENABLE
        if (IsLogsEnabled) engine::Log::Info(Colored(mess, color));
#endif
    }
    static void LogChannel([[maybe_unused]] std::string_view channelName, [[maybe_unused]] std::string_view mess) {
#ifdef M_LOG_ENABLE
        if (IsLogsEnabled) engine::Log::Info("#{}# {}", channelName, mess);
#endif
    }
    static void LogChannel([[maybe_unused]] std::string_view channelName, [[maybe_unused]] std::string_view mess,
                           [[maybe_unused]] const glm::vec4& color) {
#ifdef M_LOG_ENABLE
        if (IsLogsEnabled) engine::Log::Info("#{}# {}", channelName, Colored(mess, color));
#endif
    }
    static void Warning([[maybe_unused]] std::string_view mess) {
#ifdef M_LOG_ENABLE
        engine::Log::Warning(mess);
#endif
    }
    static void Error([[maybe_unused]] std::string_view mess) {
#ifdef M_LOG_ENABLE
        engine::Log::Error(mess);
#endif
    }
    static void Exception(const std::exception& exception);

    // "<color=#RRGGBB>mess</color>": the colour's red, green and blue (0 to 1) as two uppercase hex digits each.
    static std::string Colored(std::string_view mess, const glm::vec4& color);
};

} // namespace marlow
