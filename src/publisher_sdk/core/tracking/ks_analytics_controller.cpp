/*
 * Ties tracking to the life of one scene component. Awake subscribes to the init event, and Start
 * registers remote config and begins Firebase's preparation. When the event fires, Initialize
 * builds the orchestrator and hands it to KSTracking; OnDestroy unsubscribes, then calls
 * DestroyEvent on both singletons.
 */
#include "publisher_sdk/core/tracking/ks_analytics_controller.h"

#include "engine/scene/scene.h"
#include "publisher_sdk/core/ks_remote_config_firebase.h"
#include "publisher_sdk/core/tracking/ks_firebase_tracking_service.h"
#include "publisher_sdk/core/tracking/ks_tracking.h"

namespace KestrelSDK::Analytics::Internal {

using KestrelSDK::Public::Common::KSEvent;

void KSAnalyticsController::Awake() {
    // A node already in the persistent scene skips the call.
    if (&GetNode().GetScene() != &GetWorld().PersistentScene()) GetWorld().DontDestroyOnLoad(GetNode());
    KSEvent::Tracking::OnInitTracking.Add(*this, &KSAnalyticsController::Initialize);
}

void KSAnalyticsController::Start() {
    RemoteConfig::KSRemoteConfigFirebase::Instance().RegisterEvent();
    // Firebase's check starts before consent is known.
    Tracking::Providers::Firebase::KSFirebaseTrackingService::Prepare();
}

void KSAnalyticsController::Initialize(bool isConsent, bool isATTAuthorized) {
    // Each init event builds a fresh orchestrator that replaces the one held here. It is
    // initialized before KSTracking receives it.
    auto orchestrator = std::make_shared<Tracking::Core::KSTrackingOrchestrator>();
    _orchestrator = orchestrator;
    orchestrator->Initialize(isConsent, isATTAuthorized);
    Tracking::Public::KSTracking::Instance().InitializeEvent(orchestrator);
}

void KSAnalyticsController::OnDestroy() {
    KSEvent::Tracking::OnInitTracking.Remove(*this, &KSAnalyticsController::Initialize);
    Tracking::Public::KSTracking::Instance().DestroyEvent();
    RemoteConfig::KSRemoteConfigFirebase::Instance().DestroyEvent();
}

} // namespace KestrelSDK::Analytics::Internal
