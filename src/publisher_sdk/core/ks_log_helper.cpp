/*
 * Builds each line on the calling thread and hands it to the main-thread dispatcher for writing. A
 * line logged on the main thread is written at once, so it can appear ahead of lines that other
 * threads queued earlier; one from another thread is dropped when no dispatcher exists.
 */
#include "publisher_sdk/core/ks_log_helper.h"

#include <string>

#include "engine/core/log.h"
#include "publisher_sdk/core/ks_main_thread_dispatcher.h"

namespace KestrelSDK::Utils {
namespace {

using Public::Common::KSMainThreadDispatcher;

void Write(engine::LogLevel level, std::string line) {
    // The callback owns its text, because it may run after the caller's string is gone.
    KSMainThreadDispatcher::EnqueueCallback([level, line = std::move(line)] { engine::Log::Write(level, line); });
}

} // namespace

void KSLogHelper::Log(std::string_view message) {
    Write(engine::LogLevel::Info, std::string(LogHead) + std::string(message));
}

void KSLogHelper::TrackingLog(std::string_view message) {
    Write(engine::LogLevel::Info, std::string(TrackingHead) + std::string(message));
}

void KSLogHelper::Warning(std::string_view message) {
    Write(engine::LogLevel::Info, std::string(WarningHead) + std::string(message));
}

void KSLogHelper::Error(std::string_view message) {
    Write(engine::LogLevel::Error, std::string(ErrorHead) + std::string(message) + " ");
}

void KSLogHelper::Exception(const std::exception_ptr& error) {
    if (!error) return;
    std::string what;
    // An exception_ptr gives no direct access to its message, so it is rethrown and caught here.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) { what = e.what(); } catch (...) {
        what = "an exception of an unknown kind";
    }
    KSMainThreadDispatcher::EnqueueCallback([what] { engine::Log::Error("[Exception] {}", what); });
}

} // namespace KestrelSDK::Utils
