#include "telemetry/remote_config/activated_config.h"

#include "platform/vendors/remote_config/remote_config_service.h"

namespace marlow::ActivatedConfig {
namespace {

// The project of the build's remote configuration. One build ships one project's settings.
std::string& BuildProjectId() {
    static std::string id = DefaultProjectId;
    return id;
}

} // namespace

std::string GetValue(std::string_view key) {
    return platform::vendors::RemoteConfigService::Current().GetValue(std::string(key)).Text;
}

std::vector<std::pair<std::string, std::string>> AllValues() {
    std::vector<std::pair<std::string, std::string>> values;
    for (const auto& [key, value] : platform::vendors::RemoteConfigService::Current().AllValues())
        values.emplace_back(key, value.Text);
    return values;
}

std::string ProjectId() { return BuildProjectId(); }
void SetProjectId(std::string_view id) { BuildProjectId() = std::string(id); }

} // namespace marlow::ActivatedConfig
