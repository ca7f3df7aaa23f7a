/*
 * Links chests and their keys in both directions through the chest table in ProfileDocuments: a
 * map lookup gives a chest's key code, a scan of the table gives the chest of a key code. The
 * other two queries build on the first lookup, so to them a missing table and an unknown id look
 * the same as a chest without keys.
 */
#include "offers/chests/shop_chest_key_catalog.h"

#include "foundation/player/profile_documents.h"
#include "items/config/item_config.h"
#include "items/config/item_config_manager.h"
#include "offers/chests/chest_config.h"

namespace marlow {

std::string ShopChestKeyCatalog::GetKeyResourceCode(std::string_view chestId) {
    const ChestConfigTable* chests = ProfileDocuments::Chests();
    if (!chests || chestId.empty()) return {};
    const auto found = chests->find(std::string(chestId));
    return found == chests->end() ? std::string() : found->second.KeyResourceCode;
}

bool ShopChestKeyCatalog::IsShopGearChest(std::string_view chestId) { return !GetKeyResourceCode(chestId).empty(); }

std::string ShopChestKeyCatalog::GetKeyTmpSpriteName(std::string_view chestId) {
    const std::string code = GetKeyResourceCode(chestId);
    if (!code.empty())
        if (const ItemConfig* key = ItemConfigManager::GetConfig(code); key && !key->IconId.empty()) return key->IconId;
    return "ChestKey";
}

bool ShopChestKeyCatalog::TryParseChestIdFromResourceCode(std::string_view codeReward, std::string& chestId) {
    const ChestConfigTable* chests = ProfileDocuments::Chests();
    if (!chests || codeReward.empty()) return false;
    // If two chests shared a key code, the first in the table's iteration order would win. On
    // false, chestId keeps the caller's value.
    for (const auto& [id, config] : *chests) {
        if (config.KeyResourceCode.empty() || config.KeyResourceCode != codeReward) continue;
        chestId = id;
        return true;
    }
    return false;
}

} // namespace marlow
