// The attribution service as the SDK needs it: a start with its key and listener, the customer user id, in-app
// events with text values, ad revenue, consent data, the uninstall token, its own log call and deep links. The
// stand-in of this desktop sends nothing anywhere: each call is appended as one JSON line to
// "attribution_events.jsonl" in the data folder (the key and the token only masked), and the conversion data of an
// organic install arrives on a later frame after the start. Tests script the conversion data, a failure or silence.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/json/json.h"

namespace platform::vendors {

using AttributionTexts = std::vector<std::pair<std::string, std::string>>;

// The conversion-data callbacks; each may be empty.
struct AttributionListener {
    std::function<void(const std::string& conversionData)> ConversionDataSuccess;
    std::function<void(const std::string& error)> ConversionDataFail;
    std::function<void(const std::string& attributionData)> AppOpenAttribution;
    std::function<void(const std::string& error)> AppOpenAttributionFailure;
};

struct AttributionDeepLink {
    enum class Status { Found, NotFound, Error };
    Status LinkStatus = Status::NotFound;
    bool IsDeferred = false;
    // The link's parameters as an object.
    engine::json::Value Data;
};

struct AdRevenueRecord {
    std::string MonetizationNetwork;
    std::string MediationNetwork;
    std::string Currency;
    double Revenue = 0;
};

struct AttributionConsent {
    bool SubjectToGdpr = false;
    bool DataUsage = false;
    bool AdsPersonalization = false;
    bool AdStorage = false;
};

class AttributionService {
public:
    virtual ~AttributionService() = default;

    virtual void Init(const std::string& devKey, const std::string& appId, AttributionListener listener) = 0;
    // Conversion data follows on a later frame, at most once per start.
    virtual void Start() = 0;
    virtual void SetCustomerUserId(const std::string& userId) = 0;
    virtual void SendEvent(const std::string& name, const AttributionTexts& values) = 0;
    virtual void LogAdRevenue(const AdRevenueRecord& record, const AttributionTexts& additional) = 0;
    virtual void SetConsentData(const AttributionConsent& consent) = 0;
    virtual void UpdateServerUninstallToken(const std::string& token) = 0;
    virtual void Log(const std::string& name, const std::string& text) = 0;

    engine::Event<AttributionDeepLink> OnDeepLink;

    // The callback text as an object; none when it is not a JSON object.
    static std::optional<engine::json::Value> CallbackStringToDictionary(const std::string& text);
    // The last four characters behind asterisks: what of a key or token may be written down.
    static std::string Mask(const std::string& secret);

    static AttributionService& Current();
    static void Use(std::unique_ptr<AttributionService> service);
};

class AttributionStandIn : public AttributionService {
public:
    static constexpr const char* FileName = "attribution_events.jsonl";
    static constexpr size_t MaxFileBytes = 256 * 1024;

    enum class Behaviour {
        Answer,  // the scripted conversion data (an organic install by default) on the next frame
        Fail,    // the conversion data fails
        Silence, // nothing comes
    };
    struct Record {
        std::string Kind; // "init", "start", "user_id", "event", "ad_revenue", "consent", "uninstall_token", "log"
        std::string Name;
        AttributionTexts Values;
    };

    void Script(Behaviour behaviour) { behaviour_ = behaviour; }
    // The conversion data to answer with; none: the organic default, first launch on the first start in this
    // data folder.
    void ScriptConversion(std::optional<std::string> json) { conversion_ = std::move(json); }

    void Init(const std::string& devKey, const std::string& appId, AttributionListener listener) override;
    void Start() override;
    void SetCustomerUserId(const std::string& userId) override;
    void SendEvent(const std::string& name, const AttributionTexts& values) override;
    void LogAdRevenue(const AdRevenueRecord& record, const AttributionTexts& additional) override;
    void SetConsentData(const AttributionConsent& consent) override;
    void UpdateServerUninstallToken(const std::string& token) override;
    void Log(const std::string& name, const std::string& text) override;

    const std::vector<Record>& Recent() const { return recent_; }
    bool Initialized() const { return initialized_; }
    int StartCount() const { return starts_; }

private:
    void Keep(Record record);

    Behaviour behaviour_ = Behaviour::Answer;
    std::optional<std::string> conversion_;
    std::shared_ptr<AttributionListener> listener_ = std::make_shared<AttributionListener>();
    std::vector<Record> recent_;
    bool initialized_ = false;
    int starts_ = 0;
};

} // namespace platform::vendors
