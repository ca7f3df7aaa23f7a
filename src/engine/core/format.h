// The run-time formatter for texts with numbered placeholders ("{0} of {1}", "{0:0.##}", "{1:D2}"): localized texts
// and every other "{0}"-style text of the game. It never throws: a bad pattern or a missing argument leaves that
// placeholder as written and logs a warning.
//
// Placeholders are {index[,width][:format]}; "{{" and "}}" stand for braces. Numbers use the invariant culture (a
// point, no grouping unless the format asks). Formats: D2 (at least two digits), X2 (hexadecimal), F2 (two decimals),
// N2 (two decimals, grouped), P0 (percent: 0.5 gives "50 %"), G, and custom patterns such as 00, 0.#, 0.##, #,##0
// and +0;-0 (positive;negative;zero sections), which round half away from zero. Time points take u
// ("2024-01-05 07:08:09Z") and print as "01/05/2024 07:08:09" by default. Booleans print "True" and "False".
#pragma once

#include <chrono>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// One argument of a formatted text: a number, a text, a boolean or a UTC time.
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Float, Double, Bool, Text, Time };
    using TimePoint = std::chrono::system_clock::time_point;

    template <std::signed_integral T>
        requires(!std::same_as<T, char>)
    FormatArg(T value) : kind_(Kind::Signed), signed_(value), bits_(sizeof(T) * 8) {}
    template <std::unsigned_integral T>
        requires(!std::same_as<T, bool>)
    FormatArg(T value) : kind_(Kind::Unsigned), unsigned_(value), bits_(sizeof(T) * 8) {}
    FormatArg(bool value) : kind_(Kind::Bool), bool_(value) {}
    FormatArg(float value) : kind_(Kind::Float), double_(value) {}
    FormatArg(double value) : kind_(Kind::Double), double_(value) {}
    FormatArg(char value) : kind_(Kind::Text), text_(1, value) {}
    FormatArg(const char* value) : kind_(Kind::Text), text_(value ? value : "") {}
    FormatArg(std::string_view value) : kind_(Kind::Text), text_(value) {}
    FormatArg(const std::string& value) : kind_(Kind::Text), text_(value) {}
    FormatArg(TimePoint value) : kind_(Kind::Time), time_(value) {}

    Kind Type() const { return kind_; }
    int64_t Signed() const { return signed_; }
    uint64_t Unsigned() const { return unsigned_; }
    double Number() const { return double_; }
    bool Bool() const { return bool_; }
    const std::string& Text() const { return text_; }
    TimePoint Time() const { return time_; }
    int Bits() const { return bits_; } // width of an integer argument, for hexadecimal of negative values

private:
    Kind kind_;
    int64_t signed_ = 0;
    uint64_t unsigned_ = 0;
    double double_ = 0;
    bool bool_ = false;
    std::string text_;
    TimePoint time_{};
    int bits_ = 64;
};

// The pattern with each placeholder replaced by its argument.
std::string FormatList(std::string_view pattern, std::span<const FormatArg> args);

// Whether every placeholder of the pattern names one of that many arguments and the braces pair up: a text that
// fails can be shown as it stands rather than half filled in.
bool FitsArguments(std::string_view pattern, size_t argumentCount);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatList(pattern, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatList(pattern, list);
    }
}

// One value with one format, as inside a placeholder: FormatValue(12.345f, "0.##") gives "12.35".
std::string FormatValue(const FormatArg& value, std::string_view format = {});

} // namespace engine
