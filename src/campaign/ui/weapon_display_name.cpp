/*
 * Finds a weapon's name by trying several sources in turn and stopping at the first name that is
 * not empty.
 */
#include "campaign/ui/weapon_display_name.h"

#include "battlebag/battle_bag_item_so.h"
#include "campaign/model/weapon_inventory_config.h"
#include "foundation/config/config_manager.h"

namespace marlow {

namespace {
constexpr std::string_view FirstTierSuffix = "_1";
}

std::string WeaponDisplayName(std::string_view weaponId) {
    if (weaponId.empty()) return {};
    if (std::string name = BattleBagItemSO::GetLocalizedName(weaponId, {}); !name.empty()) return name;
    const auto& entries = ConfigManager::WeaponInventoryEntries();
    // An entry without a name does not end the search.
    if (auto found = entries.find(std::string(weaponId)); found != entries.end() && !found->second.DisplayName.empty())
        return found->second.DisplayName;
    const std::string firstTier = std::string(weaponId) + std::string(FirstTierSuffix);
    // The localized name is tested as well, so an item whose translation comes out empty still
    // falls through to the id.
    if (const BattleBagItemSO* item = BattleBagItemSO::GetFromID(firstTier); item && !item->DisplayName().empty())
        if (std::string name = item->LocalizedName(); !name.empty()) return name;
    return std::string(weaponId);
}

} // namespace marlow
