// The parameter tables that travel with analytics events and ad requests: text keys in insertion order, each with a
// boxed value (text, whole number, floating number or truth value).
#pragma once

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace KestrelSDK {

// std::monostate stands for a missing value.
using KSValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string>;
using KSParams = tsl::ordered_map<std::string, KSValue>;
// The table a caller hands to an ad show: the ads write "play_mode" and "level" into the caller's own table and keep
// it for the show's revenue events; none stands for no table.
using KSParamsRef = std::shared_ptr<KSParams>;

// The value's own text form: numbers in the invariant culture, truth values as "True" and "False", none as "".
std::string KSValueText(const KSValue& value);

} // namespace KestrelSDK
