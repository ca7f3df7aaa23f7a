/*
 * Converts between time points and one fixed date-time text. Reading first checks the text against
 * a shape, then picks the numbers out by position, then checks their ranges. A failure at either
 * check falls through to the current time, so a caller cannot tell bad text from a real date.
 */
#include "foundation/core/date_extension.h"

#include "engine/core/clock.h"
#include "engine/core/format.h"

namespace marlow {

std::string DateExtension::ConvertDateTimeToString(std::chrono::system_clock::time_point dateTime) {
    return engine::Format("{0}", dateTime); // the invariant culture's general date-time is exactly this form
}

std::chrono::system_clock::time_point DateExtension::ConverStringToDateTime(std::string_view text) {
    using namespace std::chrono;
    // Positions of the digits in "MM/dd/yyyy HH:mm:ss".
    constexpr std::string_view Shape = "00/00/0000 00:00:00";
    bool matches = text.size() == Shape.size();
    // A wrong length skips the loop, so the text is not indexed past its end.
    for (size_t i = 0; matches && i < Shape.size(); ++i)
        matches = Shape[i] == '0' ? (text[i] >= '0' && text[i] <= '9') : text[i] == Shape[i];
    if (matches) {
        auto number = [&](size_t at, size_t count) {
            int value = 0;
            for (size_t i = at; i < at + count; ++i)
                value = value * 10 + (text[i] - '0');
            return value;
        };
        year_month_day date{year(number(6, 4)), month(static_cast<unsigned>(number(0, 2))),
                            day(static_cast<unsigned>(number(3, 2)))};
        int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
        // The shape lets 02/30/2024 and 25:00:00 through; they are refused here.
        if (date.ok() && hour < 24 && minute < 60 && second < 60)
            return sys_days(date) + hours(hour) + minutes(minute) + seconds(second);
    }
    return engine::Clock::Main().UtcNow();
}

} // namespace marlow
