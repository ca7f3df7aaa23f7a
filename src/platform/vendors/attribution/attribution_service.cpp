/*
 * Records attribution calls to a local JSON-lines file and a short in-memory list, and plays back
 * conversion data. The calls become a Record of text pairs that Keep writes. Start also posts one
 * answer to the main queue unless silence is scripted, and that answer goes to the listener given
 * to Init. The listener sits in a shared object, so a queued answer does not depend on the service
 * still being there.
 */
#include "platform/vendors/attribution/attribution_service.h"

#include "engine/core/main_queue.h"
#include "platform/vendors/jsonl_file.h"

namespace platform::vendors {
namespace {

std::unique_ptr<AttributionService>& Slot() {
    static std::unique_ptr<AttributionService> service;
    return service;
}

} // namespace

// Valid JSON that is not an object, such as an array or a bare number, is refused just like text
// that does not parse.
std::optional<engine::json::Value> AttributionService::CallbackStringToDictionary(const std::string& text) {
    engine::json::Value parsed;
    if (!engine::json::Parse(text, parsed) || !parsed.Read().IsObject()) return std::nullopt;
    return parsed;
}

// Secrets of up to four characters are hidden whole, since their last four would be all of them. A
// longer one such as "abcdefgh" becomes "****efgh", and the fixed four asterisks do not tell its
// length.
std::string AttributionService::Mask(const std::string& secret) {
    if (secret.empty()) return "(empty)";
    if (secret.size() <= 4) return "****";
    return "****" + secret.substr(secret.size() - 4);
}

AttributionService& AttributionService::Current() {
    if (!Slot()) Slot() = std::make_unique<AttributionStandIn>();
    return *Slot();
}

void AttributionService::Use(std::unique_ptr<AttributionService> service) { Slot() = std::move(service); }

void AttributionStandIn::Keep(Record record) {
    engine::json::Value line;
    engine::json::Writer out = line.Write();
    out.Member("kind").SetString(record.Kind);
    if (!record.Name.empty()) out.Member("name").SetString(record.Name);
    engine::json::Writer values = out.Member("values");
    // Makes "values" an object even when there are no pairs, as for "start".
    values.SetObject();
    for (const auto& [key, value] : record.Values)
        values.Member(key).SetString(value);
    AppendJsonLine(FileName, line.Dump(), MaxFileBytes);
    KeepRecent(recent_, std::move(record));
}

// The listener is moved into the existing shared object and the pointer is not replaced, so an
// answer already queued by Start calls the newest callbacks. The key is masked before Keep, so
// neither the file nor Recent() holds it in full.
void AttributionStandIn::Init(const std::string& devKey, const std::string& appId, AttributionListener listener) {
    initialized_ = true;
    *listener_ = std::move(listener);
    Keep({"init", "", {{"dev_key", Mask(devKey)}, {"app_id", appId}}});
}

void AttributionStandIn::Start() {
    // An install is new while this data folder has never seen a start.
    const bool firstLaunch = ReadJsonLines(FileName).empty() || [&] {
        for (const auto& r : recent_)
            if (r.Kind == "start") return false;
        // This is a plain text search, so it relies on Dump putting no space between the key and
        // its value.
        for (const auto& line : ReadJsonLines(FileName))
            if (line.find("\"kind\":\"start\"") != std::string::npos) return false;
        return true;
    }();
    ++starts_;
    // The start is recorded and counted before the script is looked at, so silent and failing
    // starts show up too.
    Keep({"start", "", {}});
    if (behaviour_ == Behaviour::Silence) return;
    std::shared_ptr<AttributionListener> listener = listener_;
    if (behaviour_ == Behaviour::Fail) {
        engine::MainQueue::Post([listener] {
            if (listener->ConversionDataFail) listener->ConversionDataFail("offline: no conversion data");
        });
        return;
    }
    // Scripted data is passed on exactly as given, without a check that it is valid JSON, which
    // lets tests send broken text. The organic answer is built in either case, because value_or
    // evaluates its argument first.
    std::string data = conversion_.value_or([&] {
        engine::json::Value organic;
        engine::json::Writer out = organic.Write();
        out.Member("af_status").SetString("Organic");
        out.Member("af_message").SetString("organic install");
        out.Member("is_first_launch").SetBool(firstLaunch);
        return organic.Dump();
    }());
    engine::MainQueue::Post([listener, data] {
        // The callback is tested when the queue runs, not when the answer is posted, so one set by
        // a later Init still counts.
        if (listener->ConversionDataSuccess) listener->ConversionDataSuccess(data);
    });
}

void AttributionStandIn::SetCustomerUserId(const std::string& userId) { Keep({"user_id", "", {{"id", userId}}}); }

void AttributionStandIn::SendEvent(const std::string& name, const AttributionTexts& values) {
    Keep({"event", name, values});
}

void AttributionStandIn::LogAdRevenue(const AdRevenueRecord& record, const AttributionTexts& additional) {
    AttributionTexts values = {{"monetization_network", record.MonetizationNetwork},
                               {"mediation_network", record.MediationNetwork},
                               {"currency", record.Currency},
                               {"revenue", [&] {
                                    // Values are texts, so the JSON writer turns the number into
                                    // one, in the same form a JSON number would have.
                                    engine::json::Value revenue;
                                    revenue.Write().SetDouble(record.Revenue);
                                    return revenue.Dump();
                                }()}};
    // The caller's pairs follow the four fixed ones; a repeated name does not replace the earlier
    // pair in the record.
    values.insert(values.end(), additional.begin(), additional.end());
    Keep({"ad_revenue", "", values});
}

void AttributionStandIn::SetConsentData(const AttributionConsent& consent) {
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    Keep({"consent",
          "",
          {{"subject_to_gdpr", flag(consent.SubjectToGdpr)},
           {"data_usage", flag(consent.DataUsage)},
           {"ads_personalization", flag(consent.AdsPersonalization)},
           {"ad_storage", flag(consent.AdStorage)}}});
}

void AttributionStandIn::UpdateServerUninstallToken(const std::string& token) {
    Keep({"uninstall_token", "", {{"token", Mask(token)}}});
}

void AttributionStandIn::Log(const std::string& name, const std::string& text) {
    Keep({"log", name, {{"text", text}}});
}

} // namespace platform::vendors
