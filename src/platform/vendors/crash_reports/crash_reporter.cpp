/*
 * Turns each reporting call into a JSON object of text members and appends it to the log file
 * through Write. The user id is also kept in memory, where SetUserId replaces it and UserId reads
 * it back.
 */
#include "platform/vendors/crash_reports/crash_reporter.h"

#include "engine/json/json.h"
#include "platform/vendors/jsonl_file.h"

namespace platform::vendors {
namespace {

// Built on first use, so it is ready even for a call made during another file's static
// initialization.
std::string& StoredUserId() {
    static std::string id;
    return id;
}

// One line of text members, in the order given.
void Write(std::initializer_list<std::pair<std::string_view, std::string_view>> members) {
    engine::json::Value line;
    engine::json::Writer out = line.Write();
    out.SetObject();
    for (const auto& [name, value] : members)
        out.Member(name).SetString(value);
    AppendJsonLine(CrashReporter::FileName, line.Dump(), CrashReporter::MaxFileBytes);
}

} // namespace

void CrashReporter::SetUserId(std::string_view id) {
    StoredUserId() = std::string(id);
    Write({{"user_id", StoredUserId()}});
}

void CrashReporter::Log(std::string_view message) { Write({{"log", message}}); }

void CrashReporter::SetCustomKey(std::string_view key, std::string_view value) {
    Write({{"key", key}, {"value", value}});
}

void CrashReporter::LogException(std::string_view type, std::string_view message) {
    Write({{"exception", type}, {"message", message}});
}

// The reference stays valid, but its text changes with the next SetUserId.
const std::string& CrashReporter::UserId() { return StoredUserId(); }

} // namespace platform::vendors
