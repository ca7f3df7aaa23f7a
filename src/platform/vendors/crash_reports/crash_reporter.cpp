#include "platform/vendors/crash_reports/crash_reporter.h"

#include <nlohmann/json.hpp>

#include "platform/vendors/jsonl_file.h"

namespace platform::vendors {
namespace {

std::string& StoredUserId() {
    static std::string id;
    return id;
}

void Write(nlohmann::ordered_json line) {
    AppendJsonLine(CrashReporter::FileName, line.dump(), CrashReporter::MaxFileBytes);
}

} // namespace

void CrashReporter::SetUserId(std::string_view id) {
    StoredUserId() = std::string(id);
    Write({{"user_id", StoredUserId()}});
}

void CrashReporter::Log(std::string_view message) { Write({{"log", std::string(message)}}); }

void CrashReporter::SetCustomKey(std::string_view key, std::string_view value) {
    Write({{"key", std::string(key)}, {"value", std::string(value)}});
}

void CrashReporter::LogException(std::string_view type, std::string_view message) {
    Write({{"exception", std::string(type)}, {"message", std::string(message)}});
}

const std::string& CrashReporter::UserId() { return StoredUserId(); }

} // namespace platform::vendors
