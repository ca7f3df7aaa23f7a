// The fixed date-time text of stored preferences: "MM/dd/yyyy HH:mm:ss", month first, 24-hour clock, no zone.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace marlow::DateExtension {

std::string ConvertDateTimeToString(std::chrono::system_clock::time_point dateTime);
// Reads exactly that form, as written and without zone conversion; any other text gives the current UTC time.
std::chrono::system_clock::time_point ConverStringToDateTime(std::string_view dateTimeString);

} // namespace marlow::DateExtension
