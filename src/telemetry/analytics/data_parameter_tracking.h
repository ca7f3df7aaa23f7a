// The parameter bag every analytics event is built from: the typed values of the SDK copy and, in the order they
// were added, the same values as text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "telemetry/analytics/tracking_value.h"

namespace marlow {

struct DataShowDebugParam {
    std::string Key;
    std::string Value;
};

class DataParameterTracking {
public:
    // Adding a key again replaces its typed value and appends a second text entry. Numbers are written as text in
    // the user's own number format.
    void AddParam(std::string_view key, std::string_view value);
    // A null text is kept as no value.
    void AddParam(std::string_view key, const char* value);
    void AddParam(std::string_view key, float value);
    void AddParam(std::string_view key, int32_t value);
    void AddParam(std::string_view key, double value);
    // Stored as the text "True" or "False", not as a bool.
    void AddParam(std::string_view key, bool value);

    // A copy of the typed values.
    TrackingParameters GetParameters() const { return Parameters; }
    // "{[key: value], [key: value], }"
    std::string GetDataShow() const;

    size_t Count() const { return Parameters.size(); }

    TrackingParameters Parameters;
    std::vector<DataShowDebugParam> dataShowDebugParams;
};

} // namespace marlow
