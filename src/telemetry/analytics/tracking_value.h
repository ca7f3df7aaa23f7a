// One parameter value of an analytics event or an ad request: nothing, a text, a 32-bit float, a 32-bit or 64-bit
// integer, a 64-bit float or a bool; and the ordered map of them that events and ad requests carry.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include <tsl/ordered_map.h>

namespace marlow {

using TrackingValue = std::variant<std::monostate, std::string, float, int32_t, int64_t, double, bool>;
// Keys keep the order they were added in: the order is what the event lists.
using TrackingParameters = tsl::ordered_map<std::string, TrackingValue>;
// The text-only map of the secondary analytics service's copy of an event.
using TrackingTexts = tsl::ordered_map<std::string, std::string>;

// The value's text in the invariant culture: empty for nothing, "True"/"False" for a bool, integers in decimal,
// floats in their shortest form that reads back the same.
std::string TrackingValueText(const TrackingValue& value);
// The same text in the user's own number format, as the device writes a number by default: a float's decimal point
// becomes the user's decimal separator ("12,5" on a Portuguese device); everything else is as above.
std::string TrackingValueUserText(const TrackingValue& value);

} // namespace marlow
