/*
 * Builds the manager nodes of a scene and registers the start-up work of the trackers. The two
 * functions are separate: one fills the scene it is given at once, the other only stores callbacks
 * that the engine runs around the first scene. The active-day and current-level trackers check
 * repeatedly for the analytics manager, so they need not start after it is ready.
 */
#include "telemetry/telemetry_startup.h"

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "telemetry/ads/admob_manager.h"
#include "telemetry/ads/max_analytics.h"
#include "telemetry/ads/max_events.h"
#include "telemetry/ads/max_manager.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/attribution/app_flyer_manager.h"
#include "telemetry/trackers/active_day_tracker.h"
#include "telemetry/trackers/ads_tracker.h"
#include "telemetry/trackers/run_analytics_tracker.h"
#include "telemetry/trackers/user_property_tracker.h"

namespace marlow {

void AddTelemetryObjects(engine::Scene& scene) {
    scene.CreateNode("FirebaseManager").Add<FirebaseManager>();

    engine::Node& admob = scene.CreateNode("AdmobManager");
    admob.Add<GoogleAdsConsentManager>();
    admob.Add<AppOpenAdController>();
    admob.Add<BannerAdController>();
    admob.Add<AdmobManager>().IsPersistence = true;

    engine::Node& max = scene.CreateNode("MAXManager");
    max.Add<MAXAnalytics>();
    max.Add<MAXEvents>();
    max.Add<MAXManager>();

    scene.CreateNode("AppFlyerManager").Add<AppFlyerManager>();
}

void RegisterTelemetryStartupHooks() {
    engine::World::AddStartupHook(engine::StartupHook::BeforeFirstScene, [] { AdsTracker::Subscribe(); });
    // Creating a tracker needs a running world with an active scene to hold its node; without a
    // world, ActiveDayTracker::Create and CurrentLevelTracker::Create do nothing. Both add a new
    // node on each call without looking for an existing one, so a second run of this hook would
    // leave two of each polling.
    engine::World::AddStartupHook(engine::StartupHook::AfterFirstScene, [] {
        ActiveDayTracker::Create();
        CurrentLevelTracker::Create();
        UserPropertyTracker::Create();
        RunAnalyticsTracker::Create();
    });
}

} // namespace marlow
