// The stand-ins that record what the game sent keep every record in their files but only the last few in memory:
// the game reads none of those, and at 512 records each they held about a megabyte for good once a few runs had
// filled them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/vendors/ads/stand_in_ad_network.h"
#include "platform/vendors/analytics/analytics_service.h"
#include "platform/vendors/attribution/attribution_service.h"
#include "platform/vendors/game_analytics/game_analytics.h"
#include "platform/vendors/jsonl_file.h"

namespace {

namespace vendors = platform::vendors;

// The limit as the game has it, for one test: the test runner raises it for the tests that read what was sent.
class GameRecentRecords {
public:
    GameRecentRecords() : kept_(vendors::RecentRecords()) { vendors::SetRecentRecords(vendors::DefaultRecentRecords); }
    ~GameRecentRecords() { vendors::SetRecentRecords(kept_); }
    GameRecentRecords(const GameRecentRecords&) = delete;
    GameRecentRecords& operator=(const GameRecentRecords&) = delete;

private:
    size_t kept_;
};

TEST(RecentRecords, EachStandInKeepsOnlyTheLastFewInMemoryAndEveryOneInItsFile) {
    const GameRecentRecords limit;
    vendors::AnalyticsStandIn analytics;
    vendors::AttributionStandIn attribution;
    platform::ads::StandInAdNetwork network;
    vendors::GameAnalytics::ClearRecent();
    struct Case {
        const char* Who;
        const char* File;
        std::function<void(const std::string& name)> Send;
        // How many it holds in memory, and the name of the newest and the oldest.
        std::function<std::tuple<size_t, std::string, std::string>()> Held;
    };
    const auto held = [](const auto& records, auto name) -> std::tuple<size_t, std::string, std::string> {
        if (records.empty()) return {0, "", ""};
        return {records.size(), name(records.back()), name(records.front())};
    };
    const Case cases[] = {
        {"the analytics service", vendors::AnalyticsStandIn::FileName,
         [&](const std::string& name) { analytics.LogEvent(name, {}); },
         [&] { return held(analytics.Recent(), [](const auto& r) { return r.Name; }); }},
        {"attribution", vendors::AttributionStandIn::FileName,
         [&](const std::string& name) { attribution.SendEvent(name, {}); },
         [&] { return held(attribution.Recent(), [](const auto& r) { return r.Name; }); }},
        {"the ad network", platform::ads::StandInAdNetwork::EventsFile,
         [&](const std::string& name) { network.TrackEvent(name, {}); },
         [&] { return held(network.TrackedEvents(), [](const auto& r) { return r.Name; }); }},
        {"the game's analytics", vendors::GameAnalytics::FileName,
         [](const std::string& name) { vendors::GameAnalytics::NewCustomEvent(name); },
         [&] { return held(vendors::GameAnalytics::Recent(), [](const auto& r) { return r.Name; }); }},
    };
    // More than a few runs of the game send to any of them.
    constexpr size_t Sent = 600;
    // What "a few" may mean: a handful of records, not a run's worth.
    constexpr size_t AFew = 32;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Who);
        const size_t linesBefore = vendors::ReadJsonLines(c.File).size();
        for (size_t i = 0; i < Sent; ++i)
            c.Send("sent_" + std::to_string(i));
        const auto [count, newest, oldest] = c.Held();
        EXPECT_LE(count, AFew);
        EXPECT_EQ(count, vendors::DefaultRecentRecords);
        EXPECT_EQ(newest, "sent_" + std::to_string(Sent - 1));
        EXPECT_EQ(oldest, "sent_" + std::to_string(Sent - vendors::DefaultRecentRecords));
        EXPECT_EQ(vendors::ReadJsonLines(c.File).size(), linesBefore + Sent) << "the file keeps every record";
    }
}

} // namespace
