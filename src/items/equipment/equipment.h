// What the player wears: at most one gear item in each of the six slots, kept in the profile
// (PlayerData.EquippedItems; an emptied slot keeps its key with no item). Equipping takes the item out of the bag
// and unequipping puts it back; while an item is worn its stat modifiers (by level and rarity tier) sit on the
// player's and the weapons' persistent stats. The player model creates one and calls LoadData after loading.
//
//     model.EquipmentPlayer.Equip(EquipmentType::Armor, vest);   // the old armour goes back to the bag
#pragma once

#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/core/event.h"
#include "items/equipment_type.h"
#include "items/item_data.h"

namespace marlow {

class BaseStats;
class Inventory;
class PlayerModel;
class Weapon;

class Equipment {
public:
    using WornItems = tsl::ordered_map<EquipmentType, ItemDataPtr>;

    static constexpr const char* WeaponTargetLogReason = "Equipment_Buff_WeaponTarget";
    static constexpr const char* AttackStyleLogReason = "Equipment_AttackStyle";

    // The owner gives the profile and refreshes its effective stats after a change.
    Equipment(PlayerModel& owner, BaseStats& playerStats, BaseStats& weaponStats, Inventory& inventoryPlayer);
    Equipment(const Equipment&) = delete;
    Equipment& operator=(const Equipment&) = delete;

    // The player model rebuilt its persistent stats.
    void SetStats(BaseStats& playerStats, BaseStats& weaponStats);
    // Adds the modifiers of every worn item, once after the profile is loaded.
    void LoadData();

    // ---- wearing
    // The previous item of the slot goes back to the bag first; the item leaves every bag slot that holds it.
    void Equip(EquipmentType typeEquip, const ItemDataPtr& item);
    // The item goes back to the bag; nothing for an empty slot.
    void UnEquip(EquipmentType typeEquip);
    ItemDataPtr GetEquipped(EquipmentType typeEquip) const;
    // Every slot's worn item in the map's order, emptied slots as null entries.
    std::vector<ItemDataPtr> GetListEquipped() const;
    // Whether the item is what its slot wears: by instance id when both have one, else by display id.
    bool HasItem(const ItemData* item) const;
    // The merge consumes a worn item: its slot empties and the item does not return to the bag.
    bool ConsumeEquippedAsMergeMaterial(const ItemData* item);
    // Whether some worn item can be upgraded now (the equipment tab's red dot).
    bool CanUpgradeItem() const;
    // The profile's worn items.
    WornItems* equippedItems() const;

    // ---- stats: a modifier must come off while the item still has the level and rarity it went on with
    void AddStatModifier(const ItemData& item);
    void RemoveStatModifier(const ItemData& item);
    void NotifyUpdated() { OnUpdate.Raise(); }

    // ---- weapons in a run (the agent calls the first whenever it buffs a weapon)
    void ApplyWeaponTargetModifiers(Weapon* weapon);
    void ApplyAttackStyleDamage(Weapon* weapon, const std::string& inventoryId);

    // After the worn items change and after a slot upgrade.
    engine::Event<> OnUpdate;
    // With the slot that changed.
    engine::Event<EquipmentType> OnUpdateEquipped;

    Inventory& InentoryPlayer() const { return *inventory_; }
    BaseStats& PlayerStats() const { return *playerStats_; }
    BaseStats& WeaponStats() const { return *weaponStats_; }

private:
    void ApplyStatModifier(const ItemData& item, float sign);
    void RefreshOwnerStats();

    PlayerModel* owner_;
    BaseStats* playerStats_;
    BaseStats* weaponStats_;
    Inventory* inventory_;
};

} // namespace marlow
