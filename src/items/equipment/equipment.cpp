/*
 * Moves gear between the bag and the profile's worn-item map and keeps its stat modifiers on the
 * player and weapon stats in step. Equip, UnEquip and ConsumeEquippedAsMergeMaterial share one
 * pattern: change the map and the modifiers, refresh the owner's effective stats, then raise the
 * events, so listeners see the finished state. The worn items live in the owner's playerData
 * alone, and the stats and the inventory are raw pointers that must stay alive while this object
 * is used. Buffs for a run's weapons are separate and go straight onto the weapon passed in.
 */
#include "items/equipment/equipment.h"

#include "combat/skills/weapon_skill_config_registry.h"
#include "combat/stats/approximately.h"
#include "combat/stats/stat.h"
#include "combat/weapons/weapon.h"
#include "foundation/player/player_model.h"
#include "items/config/item_config_manager.h"
#include "items/gear/gear_skill_buff.h"
#include "items/gear/gear_slot_upgrade_service.h"
#include "items/inventory/inventory.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/trackers/tracking_params.h"

namespace marlow {

namespace {
const ItemEquipmentConfig* GearOf(const ItemData* item) {
    return item ? ItemConfigManager::GetEquipmentConfig(item->codeItem) : nullptr;
}
} // namespace

Equipment::Equipment(PlayerModel& owner, BaseStats& playerStats, BaseStats& weaponStats, Inventory& inventoryPlayer)
    : owner_(&owner), playerStats_(&playerStats), weaponStats_(&weaponStats), inventory_(&inventoryPlayer) {}

void Equipment::SetStats(BaseStats& playerStats, BaseStats& weaponStats) {
    // Only the pointers change: modifiers already applied stay on the old objects, and none are
    // added to the new ones here.
    playerStats_ = &playerStats;
    weaponStats_ = &weaponStats;
}

void Equipment::LoadData() {
    // Raises no event and does not refresh the owner's effective stats. A second call would add
    // every modifier again.
    for (const ItemDataPtr& worn : GetListEquipped())
        if (worn) AddStatModifier(*worn);
}

Equipment::WornItems* Equipment::equippedItems() const { return &owner_->playerData.EquippedItems; }

// ---- wearing

void Equipment::Equip(EquipmentType typeEquip, const ItemDataPtr& item) {
    if (!item) return;
    // Also needed when the same item is equipped again: it takes the old modifiers off, and the
    // purge below removes the bag entry it made. Listeners get an extra pair of events while the
    // slot is empty.
    if (GetEquipped(typeEquip)) UnEquip(typeEquip);
    // Must come before AddStatModifier, because the modifiers depend on the item's level.
    GearSlotUpgradeService::ApplySlotLevelToItem(item.get(), &owner_->playerData);
    item->EnsureInstanceId();
    inventory_->PurgeBagSlotsForItem(item.get());
    equippedItems()->insert_or_assign(typeEquip, item);
    AddStatModifier(*item);
    RefreshOwnerStats();
    OnUpdate.Raise();
    OnUpdateEquipped.Raise(typeEquip);
    if (!item->codeItem.empty() && FirebaseManager::Instance())
        FirebaseManager::EquipGearEvent(TrackingParams::GetCurrentLevel(), FirebaseManager::GetTotalPlaytimeSeconds(),
                                        item->codeItem, TrackingParams::GetGearRarityName(item->Rarity()), item->level);
}

void Equipment::UnEquip(EquipmentType typeEquip) {
    // This copy of the pointer keeps the item alive once its slot is set to null.
    ItemDataPtr item = GetEquipped(typeEquip);
    if (!item) return;
    equippedItems()->insert_or_assign(typeEquip, nullptr);
    RemoveStatModifier(*item);
    RefreshOwnerStats();
    item->EnsureInstanceId();
    inventory_->AddItemToInventory(item);
    OnUpdate.Raise();
    OnUpdateEquipped.Raise(typeEquip);
}

ItemDataPtr Equipment::GetEquipped(EquipmentType typeEquip) const {
    const WornItems& worn = *equippedItems();
    auto found = worn.find(typeEquip);
    return found == worn.end() ? nullptr : found->second;
}

std::vector<ItemDataPtr> Equipment::GetListEquipped() const {
    std::vector<ItemDataPtr> list;
    for (const auto& [slot, item] : *equippedItems())
        list.push_back(item);
    return list;
}

bool Equipment::HasItem(const ItemData* item) const {
    // A null item or a code without a gear definition ends here, so GearOf(item) is non-null
    // whenever this method returns true.
    const ItemEquipmentConfig* gear = GearOf(item);
    if (!gear) return false;
    ItemDataPtr worn = GetEquipped(gear->EquipmentType);
    if (!worn) return false;
    // Instance ids 7 and 9 mean different items even when guiID agrees; if either id is 0, guiID
    // alone decides.
    if (worn->itemInstanceId > 0 && item->itemInstanceId > 0) return worn->itemInstanceId == item->itemInstanceId;
    return worn->guiID == item->guiID;
}

bool Equipment::ConsumeEquippedAsMergeMaterial(const ItemData* item) {
    if (!HasItem(item)) return false;
    const EquipmentType slot = GearOf(item)->EquipmentType;
    ItemDataPtr worn = GetEquipped(slot);
    // HasItem may have matched by guiID alone, so AreSameItem must agree too before the worn item
    // is given up.
    if (!worn || !ItemData::AreSameItem(worn.get(), item)) return false;
    RemoveStatModifier(*worn);
    equippedItems()->insert_or_assign(slot, nullptr);
    RefreshOwnerStats();
    OnUpdate.Raise();
    OnUpdateEquipped.Raise(slot);
    return true;
}

bool Equipment::CanUpgradeItem() const {
    for (const ItemDataPtr& worn : GetListEquipped())
        if (worn && ItemConfigManager::CanUpgradeItem(worn.get())) return true;
    return false;
}

// ---- stats

void Equipment::AddStatModifier(const ItemData& item) { ApplyStatModifier(item, 1); }

void Equipment::RemoveStatModifier(const ItemData& item) { ApplyStatModifier(item, -1); }

// The sign only chooses between adding and removing; it does not scale the value. Stats that the
// target does not have are skipped.
void Equipment::ApplyStatModifier(const ItemData& item, float sign) {
    const auto apply = [sign](BaseStats& stats, const StatValues& values) {
        for (const auto& [type, value] : values) {
            Stat* stat = stats.GetStat(type);
            if (!stat) continue;
            if (sign > 0)
                stat->AddModifier(value);
            else
                stat->RemoveModifier(value);
        }
    };
    apply(*playerStats_, ItemConfigManager::GetPlayerStatModifiersItem(&item));
    apply(*weaponStats_, ItemConfigManager::GetWeaponStatModifiersItem(&item));
}

void Equipment::RefreshOwnerStats() { owner_->RefreshEffectivePlayerStats(); }

// ---- weapons in a run

void Equipment::ApplyWeaponTargetModifiers(Weapon* weapon) {
    if (!weapon) return;
    const std::string id = weapon->GetWeaponInventoryId();
    if (id.empty()) return;
    for (const auto& [stat, value] : ItemConfigManager::GetEquippedWeaponTargetStatModifiers(id)) {
        if (stat == StatType::NONE || combat::Approximately(value, 0)) continue;
        // The bonus counts once for each level above the first: a value of 10 on a level 3 weapon
        // gives 10 x 2 = 20.
        if (stat == StatType::DamagePercentWhenMerged && weapon->Level() > 1)
            weapon->ApplyDamagePercentModifier(value * static_cast<float>(weapon->Level() - 1), WeaponTargetLogReason);
        else
            weapon->AddModifier(stat, value);
    }
    ApplyAttackStyleDamage(weapon, id);
}

void Equipment::ApplyAttackStyleDamage(Weapon* weapon, const std::string& inventoryId) {
    if (!weapon) return;
    const WeaponCombatProfile* profile = WeaponSkillConfigRegistry::GetProfile(inventoryId);
    if (!profile || !profile->AttackStyle) return;
    // Every attack style other than Melee takes the ranged bonus.
    const GearSkillBuffType style = *profile->AttackStyle == WeaponType::Melee ? GearSkillBuffType::DamagePercentMelee
                                                                               : GearSkillBuffType::DamagePercentRanged;
    const float bonus = GearSkillBuffResolver::GetAggregated(style).value;
    if (bonus > 0) weapon->ApplyDamagePercentModifier(bonus, AttackStyleLogReason);
}

} // namespace marlow
