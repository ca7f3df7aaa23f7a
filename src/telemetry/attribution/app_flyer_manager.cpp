/*
 * Finds the attribution component on demand and sends its first-open event. Init keeps the node
 * alive, then uses a stored preference to decide whether FirstOpen runs. FirstOpen itself does not
 * look at that preference, so a direct call sends again.
 */
#include "telemetry/attribution/app_flyer_manager.h"

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "platform/preferences.h"
#include "publisher_sdk/core/ks_event.h"
#include "publisher_sdk/core/ks_sdk.h"
#include "telemetry/analytics/firebase_manager.h"

namespace marlow {

AppFlyerManager* AppFlyerManager::Instance() {
    if (!instance_) {
        if (engine::World* world = engine::World::Current())
            instance_ = engine::Ref<AppFlyerManager>(world->FindFirst<AppFlyerManager>());
    }
    return instance_.Get();
}

void AppFlyerManager::OnDestroy() {
    // Only the recorded component clears the record; destroying a duplicate leaves it in place.
    if (instance_.Get() == this) instance_.Reset();
}

void AppFlyerManager::Init() {
    GetWorld().DontDestroyOnLoad(GetNode());
    if (platform::Preferences::HasKey(FirstOpenKey)) return;
    // Stored before the send: the event is tried at most once per install.
    platform::Preferences::SetInt(FirstOpenKey, 1);
    // The SDK must exist by now: without it FirstOpen returns silently, and the key stored above
    // stops later launches from trying again.
    FirstOpen(FirebaseManager::UserID());
}

void AppFlyerManager::FirstOpen(std::string_view deviceId) {
    using KestrelSDK::Public::KSSDK;
    if (!KSSDK::Instance()) return;
    KestrelSDK::KSParams map;
    map["af_deviceID"] = std::string(deviceId);
    KSSDK::LogEvent("af_First_Open", map, KestrelSDK::Public::Common::KSEvent::ProviderType::AppsFlyer);
}

} // namespace marlow
