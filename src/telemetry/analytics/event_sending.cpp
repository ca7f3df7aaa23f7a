/*
 * Sends an event first to the SDK through the live manager and then, as texts, to the secondary
 * service. Both steps run inside Guarded, so an exception in the first skips the second and
 * ReportError takes over.
 */
#include "telemetry/analytics/event_sending.h"

#include "telemetry/analytics/firebase_manager.h"

namespace marlow::event_sending {

using platform::vendors::GameAnalytics;

void SendSdkCopy(std::string_view name, const DataParameterTracking& bag) {
    if (bag.Count() == 0) return;
    if (FirebaseManager* manager = FirebaseManager::Instance()) manager->LogEvent(name, bag.GetParameters());
}

void SendMirror(std::string_view name, const MirrorTexts& texts) { GameAnalytics::NewCustomEvent(name, texts); }
void SendMirror(std::string_view name) { GameAnalytics::NewCustomEvent(name); }

void ReportError(std::string_view x) {
    // Two separate blocks, so a failure of the first service does not keep the error from the
    // second.
    try {
        if (FirebaseManager* manager = FirebaseManager::Instance()) manager->LogEvent("error_event", "event_name", x);
    } catch (const std::exception&) {}
    try {
        GameAnalytics::NewCustomEvent("error_event", x);
    } catch (const std::exception&) {}
}

void Put(MirrorTexts& texts, std::string_view key, std::string value) {
    // A replaced key keeps its place: a=1, b=2, a=3 gives a=3, b=2.
    for (auto& [k, v] : texts)
        if (k == key) {
            v = std::move(value);
            return;
        }
    texts.emplace_back(std::string(key), std::move(value));
}

void SendCustomEvent(std::string_view name, const DataParameterTracking& bag, const TrackingLevel* level) {
    Guarded(name, [&] {
        SendSdkCopy(name, bag);
        MirrorTexts texts;
        for (const DataShowDebugParam& param : bag.dataShowDebugParams)
            Put(texts, param.Key, param.Value);
        // Put last, so the level's id wins over a "level_id" from the bag.
        if (level) Put(texts, "level_id", level->Id);
        SendMirror(name, texts);
    });
}

} // namespace marlow::event_sending
