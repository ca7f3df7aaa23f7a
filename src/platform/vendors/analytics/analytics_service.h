// The analytics service as the SDK's tracking needs it: a dependency check that answers later, the user id, user
// properties, events with typed parameters, the consent settings and the messaging token event. The stand-in of
// this desktop sends nothing anywhere: each call is appended as one JSON line to "analytics_events.jsonl" in the
// data folder (the oldest half is dropped past MaxFileBytes), and the last few are kept in memory for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/event.h"

namespace platform::vendors {

struct AnalyticsParameter {
    std::string Name;
    std::variant<std::string, int64_t, double> Value;
};

// The dependency check's outcome: a failed or cancelled check, or a finished one with its status.
struct DependencyResult {
    bool Faulted = false;
    bool Cancelled = false;
    std::string Message;              // the failure's text
    std::string Status = "Available"; // "Available" or the name of what is missing
    bool Available() const { return !Faulted && !Cancelled && Status == "Available"; }
};

enum class AnalyticsConsent { Granted, Denied };

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    // Answers on the main thread, never inside the call.
    virtual void CheckAndFixDependencies(std::function<void(const DependencyResult&)> done) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
    // Consent types ("ad_user_data", "ad_personalization", "ad_storage", "analytics_storage") with their status.
    virtual void SetConsent(const std::vector<std::pair<std::string, AnalyticsConsent>>& consent) = 0;
    // Forgets what was collected so far.
    virtual void ResetAnalyticsData() = 0;

    // The messaging service's token, whenever it changes.
    engine::Event<std::string> TokenReceived;

    // The service in use: the stand-in unless a test put another.
    static AnalyticsService& Current();
    static void Use(std::unique_ptr<AnalyticsService> service);
};

class AnalyticsStandIn : public AnalyticsService {
public:
    static constexpr const char* FileName = "analytics_events.jsonl";
    static constexpr size_t MaxFileBytes = 256 * 1024;

    enum class Behaviour {
        Available,   // the check succeeds on the next frame
        Unavailable, // the check finishes with a missing dependency
        Fail,        // the check fails
        Silence,     // the check never answers
    };
    // One recorded call: its kind ("event", "user_property", "user_id", "consent", "reset") and its content.
    struct Record {
        std::string Kind;
        std::string Name;
        std::vector<AnalyticsParameter> Parameters;
        std::string Value;
    };

    void Script(Behaviour behaviour) { behaviour_ = behaviour; }

    void CheckAndFixDependencies(std::function<void(const DependencyResult&)> done) override;
    void SetUserId(const std::string& userId) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    void SetConsent(const std::vector<std::pair<std::string, AnalyticsConsent>>& consent) override;
    void ResetAnalyticsData() override;

    const std::vector<Record>& Recent() const { return recent_; }
    // The recorded events only, oldest first.
    std::vector<Record> Events() const;

private:
    void Keep(Record record);

    Behaviour behaviour_ = Behaviour::Available;
    std::vector<Record> recent_;
};

} // namespace platform::vendors
