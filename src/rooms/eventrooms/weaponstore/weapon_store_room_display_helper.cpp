/*
 * Turns a weapon key into the texts and picture that the popup's slots show. Names go through a
 * chain of sources that ends at the key itself, so a key that isn't empty always gives some text.
 * Names and icons share ResolveBagIconItem as their way to a bag item.
 */
#include "rooms/eventrooms/weaponstore/weapon_store_room_display_helper.h"

#include "battlebag/battle_bag_item_so.h"
#include "campaign/model/weapon_inventory_config.h"
#include "engine/core/format.h"
#include "foundation/config/config_manager.h"
#include "foundation/localization/localization_manager.h"

namespace marlow {

namespace {
constexpr std::string_view FirstTierSuffix = "_1";
constexpr std::string_view MissionItemPrefix = "EarnItem_";
} // namespace

// For the key "Rifle" this tries "Rifle_1", then "EarnItem_Rifle". The result can be null, so
// callers test it.
const BattleBagItemSO* WeaponStoreRoomDisplayHelper::ResolveBagIconItem(std::string_view key) {
    if (key.empty()) return nullptr;
    if (const BattleBagItemSO* first = BattleBagItemSO::GetFromID(std::string(key) + std::string(FirstTierSuffix)))
        return first;
    return BattleBagItemSO::GetMissionRelatedItem(std::string(MissionItemPrefix) + std::string(key));
}

std::string WeaponStoreRoomDisplayHelper::GetWeaponDisplayName(std::string_view key) {
    if (key.empty()) return {};
    if (std::string name = BattleBagItemSO::GetLocalizedName(key, {}); !name.empty()) return name;
    const auto& entries = ConfigManager::WeaponInventoryEntries();
    if (auto found = entries.find(std::string(key)); found != entries.end() && !found->second.DisplayName.empty())
        return found->second.DisplayName;
    // An item without a display name is skipped before its localized name is asked for, and the
    // key is used instead.
    if (const BattleBagItemSO* item = ResolveBagIconItem(key); item && !item->DisplayName().empty())
        if (std::string name = item->LocalizedName(); !name.empty()) return name;
    return std::string(key);
}

std::string WeaponStoreRoomDisplayHelper::GetWeaponIcon(std::string_view key) {
    const BattleBagItemSO* item = ResolveBagIconItem(key);
    return item ? item->Icon() : std::string();
}

// The sign comes from isBuff, so the magnitude must be passed as a positive number: 20 with isBuff
// false reads "-20%". The colour ends before the stat's name.
std::string WeaponStoreRoomDisplayHelper::FormatDamageDelta(int magnitudePercent, bool isBuff) {
    const std::string delta = engine::Format("{0}{1}%", isBuff ? "+" : "-", magnitudePercent);
    return "<color=#" + std::string(isBuff ? BuffColorHex : DebuffColorHex) + ">" + delta + "</color> " +
           Loc::Get("stat_name_damage");
}

} // namespace marlow
