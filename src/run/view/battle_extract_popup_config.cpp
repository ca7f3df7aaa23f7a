/*
 * Resolves the popup's texts through the localization table, where a failed lookup gives back the
 * string passed in, and forwards loading and resetting of the shared asset to ResourceAsset.
 */
#include "run/view/battle_extract_popup_config.h"

#include "foundation/config/resource_asset.h"
#include "foundation/localization/localization_manager.h"

namespace marlow {

std::string BattleExtractPopupConfig::Localize(const std::string& keyOrText) {
    std::string text;
    return Loc::TryGet(keyOrText, text) ? text : keyOrText;
}

std::shared_ptr<const BattleExtractPopupConfig> BattleExtractPopupConfig::Load() {
    return ResourceAsset<BattleExtractPopupConfig>::Load();
}

void BattleExtractPopupConfig::ResetCache() { ResourceAsset<BattleExtractPopupConfig>::Reset(); }

} // namespace marlow
