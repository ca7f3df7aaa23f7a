// What the analytics manager reads straight from the remote configuration service, past the SDK: the activated value
// of a key, every activated value, and the project the build's configuration belongs to.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace marlow::ActivatedConfig {

// The activated text of the key; empty when it has none.
std::string GetValue(std::string_view key);
// Every activated key with its text, in the service's order.
std::vector<std::pair<std::string, std::string>> AllValues();
// The project the build's remote configuration belongs to; another build (another environment) installed over this
// one brings another id.
inline constexpr const char* DefaultProjectId = "marlow-game";
std::string ProjectId();

} // namespace marlow::ActivatedConfig
