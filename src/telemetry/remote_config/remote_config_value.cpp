/*
 * Reads the stored bytes as text and converts them on each call; no parsed result is kept. The
 * numeric getters share ReadNumber, which accepts a text only if the whole of it is a number.
 */
#include "telemetry/remote_config/remote_config_value.h"

#include <charconv>
#include <cmath>
#include <regex>

namespace marlow {
namespace {

// Invariant-culture number text: optional surrounding white space and sign.
std::string_view Trimmed(const std::string& text) {
    // The view points into text, which must outlive it.
    std::string_view view(text);
    while (!view.empty() && std::isspace(static_cast<unsigned char>(view.front())))
        view.remove_prefix(1);
    while (!view.empty() && std::isspace(static_cast<unsigned char>(view.back())))
        view.remove_suffix(1);
    // std::from_chars takes a leading minus but not a plus, so the plus is dropped here.
    if (!view.empty() && view.front() == '+') view.remove_prefix(1);
    return view;
}

template <class T>
T ReadNumber(const std::string& text) {
    std::string_view view = Trimmed(text);
    T value{};
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    // Parsing must use up the whole text: "12abc" gives 0, and so does "3.5" read as an integer.
    // Out of range also gives 0: "3000000000" is 0 as int32_t but intact as int64_t.
    if (error != std::errc() || end != view.data() + view.size() || view.empty()) return T{};
    return value;
}

} // namespace

bool RemoteConfigValue::BooleanValue() const {
    static const std::regex truePattern("^(1|true|t|yes|y|on)$", std::regex::icase);
    // Unlike the numbers, the text is not trimmed, so " true" is false.
    return std::regex_match(StringValue(), truePattern);
}

double RemoteConfigValue::DoubleValue() const { return ReadNumber<double>(StringValue()); }
float RemoteConfigValue::FloatValue() const { return ReadNumber<float>(StringValue()); }
int64_t RemoteConfigValue::LongValue() const { return ReadNumber<int64_t>(StringValue()); }
int32_t RemoteConfigValue::IntegerValue() const { return ReadNumber<int32_t>(StringValue()); }

// True for the text "nan", which std::from_chars accepts; a text such as "abc" reads as 0 and
// gives false.
bool RemoteConfigValue::isNAN() const { return std::isnan(DoubleValue()); }

void RemoteConfigValue::SetNumber(int32_t number) {
    // Shifting the unsigned copy gives the two's complement bytes for negatives too: 258 is stored
    // as 02 01 00 00, and -1 as four FF bytes.
    const auto bits = static_cast<uint32_t>(number);
    Data_ = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
             static_cast<uint8_t>(bits >> 24)};
}

} // namespace marlow
