/*
 * Collects an event's parameters in two parallel forms: a typed map for the SDK and an ordered
 * list of texts. Each AddParam overload writes to both, so the two must be changed together. The
 * map holds one value per key while the list keeps repeats, so Count can be smaller than the list.
 */
#include "telemetry/analytics/data_parameter_tracking.h"

#include <algorithm>

#include "engine/core/format.h"
#include "platform/device.h"

namespace marlow {

std::string TrackingValueText(const TrackingValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else
                return engine::FormatValue(engine::FormatArg(v));
        },
        value);
}

std::string TrackingValueUserText(const TrackingValue& value) {
    std::string text = TrackingValueText(value);
    // Only real numbers get the user's separator: where it is a comma, 1.5 becomes "1,5", while a
    // text such as "v1.2" keeps its dot.
    if (std::holds_alternative<float>(value) || std::holds_alternative<double>(value))
        std::replace(text.begin(), text.end(), '.', platform::Device::DecimalSeparator());
    return text;
}

// Without this overload a string literal would choose the bool one, because pointer to bool is a
// built-in conversion and string_view needs a constructor. The null test comes first, as a
// string_view must not be built from a null pointer.
void DataParameterTracking::AddParam(std::string_view key, const char* value) {
    if (value) {
        AddParam(key, std::string_view(value));
        return;
    }
    // No text stays no value; its text entry reads empty.
    Parameters[std::string(key)] = std::monostate();
    dataShowDebugParams.push_back({std::string(key), std::string()});
}

void DataParameterTracking::AddParam(std::string_view key, std::string_view value) {
    Parameters[std::string(key)] = std::string(value);
    dataShowDebugParams.push_back({std::string(key), std::string(value)});
}

void DataParameterTracking::AddParam(std::string_view key, float value) {
    Parameters[std::string(key)] = value;
    dataShowDebugParams.push_back({std::string(key), TrackingValueUserText(value)});
}

void DataParameterTracking::AddParam(std::string_view key, int32_t value) {
    Parameters[std::string(key)] = value;
    dataShowDebugParams.push_back({std::string(key), TrackingValueText(value)});
}

void DataParameterTracking::AddParam(std::string_view key, double value) {
    Parameters[std::string(key)] = value;
    dataShowDebugParams.push_back({std::string(key), TrackingValueUserText(value)});
}

void DataParameterTracking::AddParam(std::string_view key, bool value) {
    const std::string text = value ? "True" : "False";
    Parameters[std::string(key)] = text;
    dataShowDebugParams.push_back({std::string(key), text});
}

std::string DataParameterTracking::GetDataShow() const {
    std::string text = "{";
    // Each entry brings its own trailing separator, and an empty bag gives "{}".
    for (const DataShowDebugParam& param : dataShowDebugParams)
        text += "[" + param.Key + ": " + param.Value + "], ";
    text += "}";
    return text;
}

} // namespace marlow
