// The tracking context attached to every ad request: the play mode, and the level of the run in progress (else the
// current campaign level) as an index and as its "level_label".
#pragma once

#include <string>
#include <string_view>

#include "telemetry/analytics/tracking_value.h"

namespace marlow {

class KSTrackingContext {
public:
    static constexpr std::string_view DefaultPlayMode = "normal";
    static constexpr std::string_view LevelLabelKey = "level_label";

    static std::string PlayMode() { return std::string(DefaultPlayMode); }
    // 0 without a campaign document, or when reading the level fails.
    static int LevelIndex();
    // Empty without a campaign document, or when reading the level fails.
    static std::string LevelLabel();
    // A copy of the caller's map with "level_label" set when there is a label; the caller's map is left alone.
    static TrackingParameters BuildParams(const TrackingParameters* parameters);
    static TrackingParameters BuildParams(const TrackingParameters& parameters) { return BuildParams(&parameters); }
};

} // namespace marlow
