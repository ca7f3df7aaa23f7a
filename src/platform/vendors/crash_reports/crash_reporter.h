// The crash reporter: the user id it files reports under, breadcrumb log lines, custom keys and caught exceptions.
// Here nothing leaves the machine: each call is appended as a JSON line to "crash_reports.jsonl" in the data folder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::vendors {

class CrashReporter {
public:
    static constexpr const char* FileName = "crash_reports.jsonl";
    static constexpr size_t MaxFileBytes = 64 * 1024;

    static void SetUserId(std::string_view id);
    static void Log(std::string_view message);
    static void SetCustomKey(std::string_view key, std::string_view value);
    static void LogException(std::string_view type, std::string_view message);

    static const std::string& UserId();
};

} // namespace platform::vendors
