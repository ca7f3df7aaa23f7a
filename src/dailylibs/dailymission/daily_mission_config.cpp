/*
 * Turns configuration text into a DailyMissionConfig in two steps, parsing it into a generic
 * document and then filling the record from that.
 */
#include "dailylibs/dailymission/daily_mission_config.h"

#include "engine/core/log.h"
#include "engine/json/json.h"

namespace MW::DailyMissions {

std::shared_ptr<DailyMissionConfig> DailyMissionConfig::FromJson(std::string_view json) {
    if (json.empty()) return nullptr;
    engine::json::Value document;
    if (auto status = engine::json::Parse(json, document); !status) {
        engine::Log::Error("[DailyMission] Invalid config json: " + status.Message());
        return nullptr;
    }
    auto config = std::make_shared<DailyMissionConfig>();
    // On failure the partly filled config is discarded, so callers get a populated object or null.
    if (auto status = engine::json::Populate(*config, document.Read()); !status) {
        engine::Log::Error("[DailyMission] Invalid config json: " + status.Message());
        return nullptr;
    }
    return config;
}

} // namespace MW::DailyMissions
