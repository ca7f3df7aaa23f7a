// Helpers for tests that expect the code under test to log.
#pragma once

#include <string>

#include "engine/core/log.h"

namespace testsupport {

// Lets the current test log errors that contain the text without failing.
void AllowLoggedError(std::string text);

// Asserts that some entry of the level contains the text, and allows it when it is an error.
inline bool Logged(engine::LogLevel level, const std::string& text) {
    if (level == engine::LogLevel::Error) AllowLoggedError(text);
    return engine::Log::Contains(level, text);
}

// Asserts that some entry of the level reads exactly the text, nothing before or after it.
inline bool LoggedExactly(engine::LogLevel level, const std::string& text) {
    if (level == engine::LogLevel::Error) AllowLoggedError(text);
    for (const auto& entry : engine::Log::History())
        if (entry.Level == level && entry.Message == text) return true;
    return false;
}

} // namespace testsupport
