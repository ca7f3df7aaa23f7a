// The crossing between the game's parameter maps and the SDK's.
#pragma once

#include "publisher_sdk/core/ks_params.h"
#include "telemetry/analytics/tracking_value.h"

namespace marlow {

KestrelSDK::KSParams ToSdkParams(const TrackingParameters& parameters);
KestrelSDK::KSParams ToSdkParams(const TrackingParameters* parameters);

} // namespace marlow
