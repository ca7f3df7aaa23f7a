#include "offers/chests/shop_chest_key_catalog.h"

#include "foundation/player/profile_documents.h"
#include "offers/chests/chest_config.h"

namespace marlow {

bool ShopChestKeyCatalog::IsShopGearChest(std::string_view chestId) {
    const ChestConfigTable* chests = ProfileDocuments::Chests();
    if (!chests || chestId.empty()) return false;
    const auto found = chests->find(std::string(chestId));
    return found != chests->end() && !found->second.KeyResourceCode.empty();
}

bool ShopChestKeyCatalog::TryParseChestIdFromResourceCode(std::string_view codeReward, std::string& chestId) {
    const ChestConfigTable* chests = ProfileDocuments::Chests();
    if (!chests || codeReward.empty()) return false;
    for (const auto& [id, config] : *chests) {
        if (config.KeyResourceCode.empty() || config.KeyResourceCode != codeReward) continue;
        chestId = id;
        return true;
    }
    return false;
}

} // namespace marlow
