// Bag skills of worn gear: extra bag cells and attack or gold buffs on skill cells, authored per rarity tier in a
// gear definition's "Buff_Bag" and granted to the main player's battle bag once at the start of every run (a
// resumed run keeps what its bag already has). An item has the skills of every ladder tier up to its own, the
// highest tier naming a skill deciding its value.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battlebag/battle_bag_enums.h"
#include "items/config/item_config.h"
#include "items/item_data.h"

namespace marlow {

class PlayerInstance;

class IGearBagSkill {
public:
    virtual ~IGearBagSkill() = default;
    virtual GearBagSkillType Type() const = 0;
    // Whether the bag changed.
    virtual bool Apply(PlayerInstance* owner, float value) const = 0;
    virtual std::string GetDescription(float value) const = 0;
};

// Value: the number of extra cells, rounded half to even.
class GearBagSlotSkill : public IGearBagSkill {
public:
    static constexpr const char* DescriptionKey = "gear_bag_skill_bag_slot";
    GearBagSkillType Type() const override { return GearBagSkillType::BagSlot; }
    bool Apply(PlayerInstance* owner, float value) const override;
    std::string GetDescription(float value) const override;
};

// Value: the skill cell's multiplier (1.25 is a 25 % buff).
class GearBagCellBuffSkill : public IGearBagSkill {
public:
    GearBagCellBuffSkill(GearBagSkillType type, SkillCellBuffType buffType, std::string descriptionKey);
    GearBagSkillType Type() const override { return type_; }
    bool Apply(PlayerInstance* owner, float value) const override;
    // The key's text with the percent ((value - 1) x 100, rounded half to even).
    std::string GetDescription(float value) const override;

private:
    GearBagSkillType type_;
    SkillCellBuffType _buffType;
    std::string _descriptionKey;
};

class GearBagSkillCatalog {
public:
    static constexpr const char* CellAttackDescriptionKey = "gear_bag_skill_bag_cell_attack";
    static constexpr const char* CellGoldDescriptionKey = "gear_bag_skill_bag_cell_gold";

    static bool TryGet(GearBagSkillType type, const IGearBagSkill*& skill);

private:
    static const std::map<GearBagSkillType, std::unique_ptr<IGearBagSkill>>& Skills();
};

// One skill that one worn item grants.
struct GearBagSkillGrant {
    std::string CodeItem;
    GearBagSkillType Type = GearBagSkillType::BagSlot;
    float Value = 0;
};

class GearBagSkillSystem {
public:
    // Once per new run, for the main player, before the run-entry checkpoint. Two items granting one skill apply it
    // twice.
    static void ApplyAtRunStart(PlayerInstance* owner);
    // The worn items' grants in slot order; nothing without a game manager or equipment.
    static void CollectEquippedGrants(std::vector<GearBagSkillGrant>& results);
    static void CollectItemGrants(const ItemData* item, std::vector<GearBagSkillGrant>& results);
    // The grants of a definition at a tier: for each skill, the highest ladder tier up to the rarity that names it.
    static void CollectGrants(const ItemEquipmentConfig* config, Rarity rarity, const std::string& codeItem,
                              std::vector<GearBagSkillGrant>& results);
    // One tier's bag skills as text (the tooltip's tier rows), joined with no separator.
    static std::string BuildDescription(const EquipmentRarityStatModifiers* byRarity);
};

} // namespace marlow
