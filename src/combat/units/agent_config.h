// The definition of a unit by id: the experience it is worth and its base stats. Read from every document of the
// "Configs/AgentConfig/" folder, merged by id.
#pragma once

#include <tsl/ordered_map.h>

#include <memory>
#include <string_view>

#include "combat/stats/stat.h"
#include "engine/json/record.h"

namespace marlow {

struct AgentConfig {
    int32_t Exp = 0;
    // Health and Damage are scaled by the spawn multiplier; the others are used as they stand.
    tsl::ordered_map<StatType, float> Stats;
    RECORD(Exp, Stats)
};

namespace AgentConfigExtension {
// Null when the definitions are not loaded, the id is empty or has no entry.
std::shared_ptr<const AgentConfig> GetAgentConfig(std::string_view agentID);
} // namespace AgentConfigExtension

} // namespace marlow
