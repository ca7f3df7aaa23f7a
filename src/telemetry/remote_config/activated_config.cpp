/*
 * Asks the current remote configuration service on each call and hands back only the text of its
 * values, keeping no cache here.
 */
#include "telemetry/remote_config/activated_config.h"

#include "platform/vendors/remote_config/remote_config_service.h"

namespace marlow::ActivatedConfig {

std::string GetValue(std::string_view key) {
    return platform::vendors::RemoteConfigService::Current().GetValue(std::string(key)).Text;
}

// The pairs are copies, so the caller's list stays as it was when the service's values change.
std::vector<std::pair<std::string, std::string>> AllValues() {
    std::vector<std::pair<std::string, std::string>> values;
    for (const auto& [key, value] : platform::vendors::RemoteConfigService::Current().AllValues())
        values.emplace_back(key, value.Text);
    return values;
}

// One build ships one project's settings.
std::string ProjectId() { return DefaultProjectId; }

} // namespace marlow::ActivatedConfig
