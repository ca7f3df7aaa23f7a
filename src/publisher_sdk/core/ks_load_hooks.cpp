/*
 * Hands the engine two callbacks for the application's load. The first runs the funnel's reset
 * ahead of the dispatcher's creation and the consent form registration; the second starts the
 * network watcher and then the AppsFlyer tracking service, once the first scene is there.
 */
#include "publisher_sdk/core/ks_load_hooks.h"

#include "engine/scene/scene.h"
#include "publisher_sdk/core/consent/view/consent_form_view.h"
#include "publisher_sdk/core/ks_init_funnel.h"
#include "publisher_sdk/core/ks_internet_checker.h"
#include "publisher_sdk/core/ks_main_thread_dispatcher.h"
#include "publisher_sdk/core/tracking/ks_appsflyer_tracking_service.h"

namespace KestrelSDK {

void RegisterLoadHooks() {
    engine::World::AddStartupHook(engine::StartupHook::BeforeFirstScene, [] {
        Public::Core::KSInitFunnel::ResetState();
        Public::Common::KSMainThreadDispatcher::Bootstrap();
        // The consent platform's forms are drawn by the game's own dialog.
        Public::Consent::ConsentFormView::Register();
    });
    engine::World::AddStartupHook(engine::StartupHook::AfterFirstScene, [] {
        Utils::KSInternetChecker::AutoStart();
        Analytics::Tracking::Providers::AppsFlyer::KSAppsFlyerTrackingService::AutoInit();
    });
}

} // namespace KestrelSDK
