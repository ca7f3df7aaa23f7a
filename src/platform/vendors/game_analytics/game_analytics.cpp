/*
 * Packs the arguments of each NewCustomEvent overload into an Event and passes it to Send, which
 * appends it to the file and then adds it to the recent list. One State holds the two flags and
 * that list; Send checks the failing flag but not the initialized one.
 */
#include "platform/vendors/game_analytics/game_analytics.h"

#include <stdexcept>

#include "engine/json/json.h"
#include "platform/vendors/jsonl_file.h"

namespace platform::vendors {
namespace {

struct State {
    bool initialized = false;
    bool failing = false;
    std::vector<GameAnalytics::Event> recent;
};

State& Get() {
    static State state;
    return state;
}

void Send(GameAnalytics::Event event) {
    State& state = Get();
    // Thrown before anything is written, so a failed event reaches neither the file nor the recent
    // list.
    if (state.failing) throw std::runtime_error("game analytics: the service failed");
    engine::json::Value line;
    engine::json::Writer out = line.Write();
    out.Member("event").SetString(event.Name);
    engine::json::Writer params = out.Member("params");
    params.SetObject();
    for (const auto& [key, value] : event.Parameters)
        params.Member(key).Write(value);
    AppendJsonLine(GameAnalytics::FileName, line.Dump(), GameAnalytics::MaxFileBytes);
    // Comes last because it moves the event away, and the line above is built from its strings.
    KeepRecent(state.recent, std::move(event));
}

} // namespace

void GameAnalytics::Initialize() { Get().initialized = true; }
bool GameAnalytics::IsInitialized() { return Get().initialized; }

void GameAnalytics::NewCustomEvent(std::string_view name) { Send({std::string(name), {}}); }

void GameAnalytics::NewCustomEvent(std::string_view name, std::string_view value) {
    // A single value goes under the fixed key "value": name "level" with value "3" gives the
    // parameters {"value":"3"}.
    Send({std::string(name), {{"value", std::string(value)}}});
}

void GameAnalytics::NewCustomEvent(std::string_view name, const Texts& parameters) {
    Send({std::string(name), parameters});
}

const std::vector<GameAnalytics::Event>& GameAnalytics::Recent() { return Get().recent; }
void GameAnalytics::ClearRecent() { Get().recent.clear(); }
void GameAnalytics::SetFailing(bool failing) { Get().failing = failing; }

} // namespace platform::vendors
