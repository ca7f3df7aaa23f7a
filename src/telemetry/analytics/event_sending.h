// How every typed event goes out: the SDK copy from a parameter bag (only through a started manager), the text copy
// to the secondary analytics service (always), and the "error_event" that takes the place of an event whose
// building or sending failed.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "platform/vendors/game_analytics/game_analytics.h"
#include "telemetry/analytics/data_parameter_tracking.h"
#include "telemetry/trackers/tracking_level.h"

namespace marlow::event_sending {

using MirrorTexts = platform::vendors::GameAnalytics::Texts;

// Sends the bag through the live manager when it holds a parameter.
void SendSdkCopy(std::string_view name, const DataParameterTracking& bag);
void SendMirror(std::string_view name, const MirrorTexts& texts);
void SendMirror(std::string_view name);
// "error_event" with "event_name" = x to the SDK, and the secondary event "error_event" with the value x. Never
// throws.
void ReportError(std::string_view x);
// The custom-event path: the SDK copy, then the mirror built from the bag's texts (the last text of a repeated key),
// with "level_id" set to the level's id when a level is given.
void SendCustomEvent(std::string_view name, const DataParameterTracking& bag, const TrackingLevel* level);

// Runs the event's body; an error becomes the error event under x and goes no further.
template <class F>
void Guarded(std::string_view x, F body) {
    try {
        body();
    } catch (const std::exception&) { ReportError(x); }
}

// Appends a key and text to a mirror map, replacing an earlier text of the key.
void Put(MirrorTexts& texts, std::string_view key, std::string value);

} // namespace marlow::event_sending
