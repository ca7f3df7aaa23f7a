// The loader-scene component that starts tracking: Firebase's dependency check on its first frame, the
// orchestrator once the SDK's start-up says consent is settled. It survives scene changes.
#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "publisher_sdk/core/tracking/ks_tracking_orchestrator.h"

namespace KestrelSDK::Analytics::Internal {

class KSAnalyticsController : public engine::Component {
public:
    void Initialize(bool isConsent, bool isATTAuthorized);
    const std::shared_ptr<Tracking::Core::KSTrackingOrchestrator>& Orchestrator() const { return _orchestrator; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Tracking::Core::KSTrackingOrchestrator> _orchestrator;
};

} // namespace KestrelSDK::Analytics::Internal
