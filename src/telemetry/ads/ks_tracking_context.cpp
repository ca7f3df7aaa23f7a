/*
 * Reads the run's level through TrackingParams for ad requests, turning a missing campaign
 * configuration or a std::exception into 0 or an empty label, so a failed read does not stop the
 * ad call.
 */
#include "telemetry/ads/ks_tracking_context.h"

#include "campaign/model/campaign_system.h"
#include "telemetry/trackers/tracking_params.h"

namespace marlow {

int KSTrackingContext::LevelIndex() {
    try {
        if (!CampaignSystem::Config()) return 0;
        return TrackingParams::GetRunLevel().Index;
    } catch (const std::exception&) { return 0; }
}

std::string KSTrackingContext::LevelLabel() {
    try {
        if (!CampaignSystem::Config()) return {};
        return TrackingParams::GetRunLevel().Id;
    } catch (const std::exception&) { return {}; }
}

TrackingParameters KSTrackingContext::BuildParams(const TrackingParameters* parameters) {
    TrackingParameters result = parameters ? *parameters : TrackingParameters();
    // With no label, a "level_label" the caller passed stays as it is; otherwise this one replaces
    // it.
    if (std::string label = LevelLabel(); !label.empty()) result[std::string(LevelLabelKey)] = std::move(label);
    return result;
}

} // namespace marlow
