#include "run/view/battle_extract_popup_config.h"

#include <optional>

#include "engine/json/json.h"
#include "foundation/localization/localization_manager.h"
#include "platform/resource_store.h"

namespace marlow {

namespace {
std::shared_ptr<const BattleExtractPopupConfig>& CachedExtractConfig() {
    static std::shared_ptr<const BattleExtractPopupConfig> cached;
    return cached;
}
} // namespace

std::string BattleExtractPopupConfig::Localize(const std::string& keyOrText) {
    std::string text;
    return Loc::TryGet(keyOrText, text) ? text : keyOrText;
}

std::shared_ptr<const BattleExtractPopupConfig> BattleExtractPopupConfig::Load() {
    auto& cached = CachedExtractConfig();
    if (cached) return cached;
    const std::string file = std::string(ResourcePath) + ".json";
    std::optional<std::string> text = platform::ResourceStore::Main().ReadText(file);
    if (!text) return nullptr;
    auto asset = std::make_shared<BattleExtractPopupConfig>();
    if (engine::json::Status status = engine::json::Populate(*asset, *text, file); !status) {
        status.Log();
        return nullptr;
    }
    cached = asset;
    return cached;
}

void BattleExtractPopupConfig::ResetCache() { CachedExtractConfig().reset(); }

} // namespace marlow
