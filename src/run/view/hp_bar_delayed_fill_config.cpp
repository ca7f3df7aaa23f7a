#include "run/view/hp_bar_delayed_fill_config.h"

#include <optional>
#include <string>

#include "engine/json/json.h"
#include "platform/resource_store.h"

namespace marlow {
namespace {

std::shared_ptr<const HpBarDelayedFillConfig>& Cached() {
    static std::shared_ptr<const HpBarDelayedFillConfig> cached;
    return cached;
}

} // namespace

std::shared_ptr<const HpBarDelayedFillConfig> HpBarDelayedFillConfig::Load() {
    auto& cached = Cached();
    if (cached) return cached;
    const std::string file = std::string(ResourcePath) + ".json";
    std::optional<std::string> text = platform::ResourceStore::Main().ReadText(file);
    if (!text) return nullptr;
    auto asset = std::make_shared<HpBarDelayedFillConfig>();
    if (engine::json::Status status = engine::json::Populate(*asset, *text, file); !status) {
        status.Log();
        return nullptr;
    }
    cached = asset;
    return cached;
}

void HpBarDelayedFillConfig::ResetCache() { Cached().reset(); }

} // namespace marlow
