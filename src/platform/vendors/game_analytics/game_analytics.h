// The game's secondary analytics service: custom events with text values. Here nothing leaves the machine: each event
// is appended as one JSON line to "game_analytics.jsonl" in the data folder (the oldest half is dropped past
// MaxFileBytes), and the last few events are kept in memory for tests.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::vendors {

class GameAnalytics {
public:
    static constexpr const char* FileName = "game_analytics.jsonl";
    static constexpr size_t MaxFileBytes = 256 * 1024;

    using Texts = std::vector<std::pair<std::string, std::string>>;
    struct Event {
        std::string Name;
        Texts Parameters;
    };

    // Starts the service; events sent before are still written.
    static void Initialize();
    static bool IsInitialized();

    static void NewCustomEvent(std::string_view name);
    static void NewCustomEvent(std::string_view name, std::string_view value);
    static void NewCustomEvent(std::string_view name, const Texts& parameters);

    // ---- for tests
    // The events sent so far (the last RecentRecords() of them), oldest first.
    static const std::vector<Event>& Recent();
    static void ClearRecent();
    // While set, every send throws std::runtime_error, as a broken service would.
    static void SetFailing(bool failing);
};

} // namespace platform::vendors
