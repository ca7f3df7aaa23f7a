// The SDK's logger. Every line begins with "KestrelSDK | [KS SDK] " and its kind; the writing is handed to the main
// thread (at once when already there). Warnings are written at the info level, as the SDK always did.
#pragma once

#include <exception>
#include <string_view>

namespace KestrelSDK::Utils {

class KSLogHelper {
public:
    static constexpr std::string_view LogHead = "KestrelSDK | [KS SDK] [LOG] ";
    static constexpr std::string_view TrackingHead = "KestrelSDK | [KS SDK] [Tracking] ";
    static constexpr std::string_view WarningHead = "KestrelSDK | [KS SDK] [WARNING] ";
    static constexpr std::string_view ErrorHead = "KestrelSDK | [KS SDK] [ERROR] ";

    static void Log(std::string_view message);
    static void TrackingLog(std::string_view message);
    static void Warning(std::string_view message);
    // An error line, ending in one blank.
    static void Error(std::string_view message);
    // The exception itself, through the engine's log; nothing for none.
    static void Exception(const std::exception_ptr& error);
};

} // namespace KestrelSDK::Utils
