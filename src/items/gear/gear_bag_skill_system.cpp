/*
 * Works out which bag skills the worn gear grants and applies them to the battle bag. From
 * ApplyAtRunStart, control passes through the equipped items to each item's definition and rarity,
 * where the tiers are merged; every step appends to the same results vector. Each grant's type is
 * then looked up in a shared catalog, and the skill found calls BattleBagManager. No record is
 * kept that a run has had its grants, so the caller must keep to one call per run.
 */
#include "items/gear/gear_bag_skill_system.h"

#include <cmath>

#include "battlebag/battle_bag_manager.h"
#include "engine/core/log.h"
#include "foundation/game/game_manager.h"
#include "foundation/localization/localization_manager.h"
#include "items/config/item_config_manager.h"
#include "items/equipment/equipment.h"
#include "items/rarity_set_up.h"
#include "run/player_instance.h"

namespace marlow {

namespace {
// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }
} // namespace

// ---- the skills

bool GearBagSlotSkill::Apply(PlayerInstance* owner, float value) const {
    const int count = RoundHalfEven(value);
    BattleBagManager* bags = BattleBagManager::ExistingInstance();
    // The test is on the rounded count, so a value of 0.5 becomes 0 and unlocks nothing.
    if (count <= 0 || !bags) return false;
    std::vector<BagCell> newCells;
    return bags->TryUnlockBonusBagCells(owner, count, newCells);
}

std::string GearBagSlotSkill::GetDescription(float value) const { return Loc::F(DescriptionKey, RoundHalfEven(value)); }

GearBagCellBuffSkill::GearBagCellBuffSkill(GearBagSkillType type, SkillCellBuffType buffType,
                                           std::string descriptionKey)
    : type_(type), _buffType(buffType), _descriptionKey(std::move(descriptionKey)) {}

bool GearBagCellBuffSkill::Apply(PlayerInstance* owner, float value) const {
    BattleBagManager* bags = BattleBagManager::ExistingInstance();
    if (!bags) return false;
    // The manager fills in the cell and the flag; only its success result is used here.
    BagCell cell{0, 0};
    bool isNewCell = false;
    return bags->ApplyBagSkillCellPowerUp(owner, _buffType, value, cell, isNewCell);
}

std::string GearBagCellBuffSkill::GetDescription(float value) const {
    // The value is a multiplier: 1.25 gives 25, and 1 gives 0. Rounding afterwards also hides
    // small float errors.
    const float percent = (value - 1.0f) * 100.0f;
    return Loc::F(_descriptionKey, RoundHalfEven(percent));
}

const std::map<GearBagSkillType, std::unique_ptr<IGearBagSkill>>& GearBagSkillCatalog::Skills() {
    // Built once on first use and not changed afterwards, so the raw pointers that TryGet hands
    // out stay valid. A new skill type needs an entry here, or its grants and descriptions are
    // skipped.
    static const auto skills = [] {
        std::map<GearBagSkillType, std::unique_ptr<IGearBagSkill>> built;
        built[GearBagSkillType::BagSlot] = std::make_unique<GearBagSlotSkill>();
        built[GearBagSkillType::BagCellAttack] = std::make_unique<GearBagCellBuffSkill>(
            GearBagSkillType::BagCellAttack, SkillCellBuffType::Attack, CellAttackDescriptionKey);
        built[GearBagSkillType::BagCellGold] = std::make_unique<GearBagCellBuffSkill>(
            GearBagSkillType::BagCellGold, SkillCellBuffType::Gold, CellGoldDescriptionKey);
        return built;
    }();
    return skills;
}

bool GearBagSkillCatalog::TryGet(GearBagSkillType type, const IGearBagSkill*& skill) {
    auto found = Skills().find(type);
    // The output is overwritten on a miss too, with null.
    skill = found == Skills().end() ? nullptr : found->second.get();
    return skill != nullptr;
}

// ---- grants

void GearBagSkillSystem::CollectGrants(const ItemEquipmentConfig* config, Rarity rarity, const std::string& codeItem,
                                       std::vector<GearBagSkillGrant>& results) {
    // Results are appended and never cleared, which lets the grants of several items gather in one
    // vector.
    if (!config || rarity == Rarity::None || config->StatModifiersByRarity.empty()) return;
    // A later (higher) tier replaces the value of a skill that a lower one named.
    tsl::ordered_map<GearBagSkillType, float> values;
    for (Rarity tier : RaritySetUp::GearTiers()) {
        // Stopping here relies on GearTiers running from low to high; a tier listed after a higher
        // one would be missed.
        if (static_cast<int>(tier) > static_cast<int>(rarity)) break;
        auto found = config->StatModifiersByRarity.find(tier);
        // A tier without an entry is skipped, and values from lower tiers stand. If the first tier
        // gives BagSlot 1, the second has no entry and the third gives 2, an item of the third
        // tier gets a single BagSlot grant of 2.
        if (found == config->StatModifiersByRarity.end()) continue;
        for (const auto& [type, value] : found->second.BuffBag)
            values.insert_or_assign(type, value);
    }
    for (const auto& [type, value] : values)
        results.push_back({codeItem, type, value});
}

void GearBagSkillSystem::CollectItemGrants(const ItemData* item, std::vector<GearBagSkillGrant>& results) {
    if (!item) return;
    const Rarity rarity = item->Rarity();
    if (rarity == Rarity::None) return;
    CollectGrants(ItemConfigManager::GetEquipmentConfig(item->codeItem), rarity, item->codeItem, results);
}

void GearBagSkillSystem::CollectEquippedGrants(std::vector<GearBagSkillGrant>& results) {
    GameManager* game = GameManager::Instance();
    Equipment* equipment = game ? game->EquipmentPlayer() : nullptr;
    if (!equipment) return;
    // Emptied slots are null entries in this list.
    for (const ItemDataPtr& worn : equipment->GetListEquipped())
        if (worn) CollectItemGrants(worn.get(), results);
}

void GearBagSkillSystem::ApplyAtRunStart(PlayerInstance* owner) {
    if (!owner) return;
    std::vector<GearBagSkillGrant> grants;
    CollectEquippedGrants(grants);
    for (const GearBagSkillGrant& grant : grants) {
        const IGearBagSkill* skill = nullptr;
        // A type missing from the catalog is passed over without a log line. A skill that fails to
        // apply is logged as False, and the remaining grants still run.
        if (!GearBagSkillCatalog::TryGet(grant.Type, skill)) continue;
        const bool applied = skill->Apply(owner, grant.Value);
        engine::Log::Info("[GearBagSkill] {0} {1}={2} applied={3}", grant.CodeItem, engine::EnumName(grant.Type),
                          grant.Value, applied ? "True" : "False");
    }
}

std::string GearBagSkillSystem::BuildDescription(const EquipmentRarityStatModifiers* byRarity) {
    if (!byRarity) return {};
    std::string text;
    // Shows only what this tier itself names; the values are not merged with lower tiers as
    // CollectGrants does.
    for (const auto& [type, value] : byRarity->BuffBag) {
        const IGearBagSkill* skill = nullptr;
        if (GearBagSkillCatalog::TryGet(type, skill)) text += skill->GetDescription(value);
    }
    return text;
}

} // namespace marlow
