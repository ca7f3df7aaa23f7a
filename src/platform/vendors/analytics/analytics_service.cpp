#include "platform/vendors/analytics/analytics_service.h"

#include "engine/core/main_queue.h"
#include "engine/json/json.h"
#include "platform/vendors/jsonl_file.h"

namespace platform::vendors {
namespace {

std::unique_ptr<AnalyticsService>& Slot() {
    static std::unique_ptr<AnalyticsService> service;
    return service;
}

// SetObject comes first so that an empty list still gives an object. An int64_t is written as an
// integer and does not pass through double, which could not hold values above 2^53 exactly.
void WriteParameters(engine::json::Writer out, const std::vector<AnalyticsParameter>& parameters) {
    out.SetObject();
    for (const auto& p : parameters) {
        engine::json::Writer member = out.Member(p.Name);
        if (const auto* text = std::get_if<std::string>(&p.Value))
            member.SetString(*text);
        else if (const auto* whole = std::get_if<int64_t>(&p.Value))
            member.SetInt(*whole);
        else
            member.SetDouble(std::get<double>(p.Value));
    }
}

} // namespace

AnalyticsService& AnalyticsService::Current() {
    if (!Slot()) Slot() = std::make_unique<AnalyticsStandIn>();
    return *Slot();
}

// The previous service is destroyed here, together with its TokenReceived event, so references
// taken from Current earlier must not be used afterwards.
void AnalyticsService::Use(std::unique_ptr<AnalyticsService> service) { Slot() = std::move(service); }

void AnalyticsStandIn::CheckAndFixDependencies(std::function<void(const DependencyResult&)> done) {
    if (behaviour_ == Behaviour::Silence || !done) return;
    DependencyResult result;
    if (behaviour_ == Behaviour::Unavailable) result.Status = "UnavailableMissing";
    // Status keeps its default "Available" on this path, so callers have to ask Available(), which
    // also looks at Faulted, and not compare Status alone.
    if (behaviour_ == Behaviour::Fail) {
        result.Faulted = true;
        result.Message = "the analytics service could not start";
    }
    // The result is captured by value and the service not at all, so the answer still arrives if
    // Use replaces the service first.
    engine::MainQueue::Post([done = std::move(done), result] { done(result); });
}

void AnalyticsStandIn::Keep(Record record) {
    engine::json::Value line;
    engine::json::Writer out = line.Write();
    out.Member("kind").SetString(record.Kind);
    if (!record.Name.empty()) out.Member("name").SetString(record.Name);
    if (record.Kind == "event") WriteParameters(out.Member("params"), record.Parameters);
    if (record.Kind == "user_property" || record.Kind == "user_id") out.Member("value").SetString(record.Value);
    if (record.Kind == "consent") WriteParameters(out.Member("settings"), record.Parameters);
    // The line is complete before the record is moved into recent_, because the writers above read
    // from it.
    AppendJsonLine(FileName, line.Dump(), MaxFileBytes);
    KeepRecent(recent_, std::move(record));
}

void AnalyticsStandIn::SetUserId(const std::string& userId) { Keep({"user_id", "", {}, userId}); }

void AnalyticsStandIn::SetUserProperty(const std::string& name, const std::string& value) {
    Keep({"user_property", name, {}, value});
}

void AnalyticsStandIn::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    Keep({"event", name, parameters, ""});
}

void AnalyticsStandIn::SetConsent(const std::vector<std::pair<std::string, AnalyticsConsent>>& consent) {
    std::vector<AnalyticsParameter> settings;
    // Each status becomes a text parameter, so Keep can write consent with WriteParameters:
    // {"ad_storage", Denied} ends up as "ad_storage": "denied" under "settings".
    for (const auto& [type, status] : consent)
        settings.push_back({type, std::string(status == AnalyticsConsent::Granted ? "granted" : "denied")});
    Keep({"consent", "", settings, ""});
}

void AnalyticsStandIn::ResetAnalyticsData() { Keep({"reset", "", {}, ""}); }

// Returns copies filtered from recent_, so events that have already dropped out of that short list
// are missing here.
std::vector<AnalyticsStandIn::Record> AnalyticsStandIn::Events() const {
    std::vector<Record> events;
    for (const auto& r : recent_)
        if (r.Kind == "event") events.push_back(r);
    return events;
}

} // namespace platform::vendors
