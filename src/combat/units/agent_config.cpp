/*
 * Finds a unit's definition by id among the loaded configs and returns it as a shared pointer,
 * which keeps it alive for the caller.
 */
#include "combat/units/agent_config.h"

#include "foundation/config/config_manager.h"

namespace marlow {

std::shared_ptr<const AgentConfig> AgentConfigExtension::GetAgentConfig(std::string_view agentID) {
    if (agentID.empty()) return nullptr;
    const auto& configs = ConfigManager::AgnetConfigs();
    auto found = configs.find(std::string(agentID));
    return found != configs.end() ? found->second : nullptr;
}

} // namespace marlow
