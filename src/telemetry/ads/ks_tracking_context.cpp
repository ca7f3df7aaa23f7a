#include "telemetry/ads/ks_tracking_context.h"

#include "foundation/player/profile_documents.h"
#include "telemetry/trackers/tracking_params.h"

namespace marlow {

// TODO(campaign): the condition is CampaignSystem::Instance()->Config() once the campaign system exists; the campaign
// document the profile reads is the same one.
int KSTrackingContext::LevelIndex() {
    try {
        if (!ProfileDocuments::Campaign()) return 0;
        return TrackingParams::GetRunLevel().Index;
    } catch (const std::exception&) { return 0; }
}

std::string KSTrackingContext::LevelLabel() {
    try {
        if (!ProfileDocuments::Campaign()) return {};
        return TrackingParams::GetRunLevel().Id;
    } catch (const std::exception&) { return {}; }
}

TrackingParameters KSTrackingContext::BuildParams(const TrackingParameters* parameters) {
    TrackingParameters result = parameters ? *parameters : TrackingParameters();
    if (std::string label = LevelLabel(); !label.empty()) result[std::string(LevelLabelKey)] = std::move(label);
    return result;
}

} // namespace marlow
