// The shipped gear document keeps the authoring rules the gear code relies on: costs for every slot, a tier
// multiplier that never falls along the ladder, the codes the game names, a normal and a special piece for every
// slot, base stats that survive being rounded up at higher tiers, one bonus per tier row, bag buffs as multipliers,
// and weapons that name a combat profile of their own style and a known skill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "campaign/model/weapon_inventory_config.h"
#include "combat/skills/weapon_skill_config_registry.h"
#include "foundation/config/config_manager.h"
#include "items/config/item_config.h"
#include "items/config/item_config_manager.h"
#include "items/gear/gear_skill_buff.h"
#include "items/rarity_set_up.h"

namespace {

using namespace marlow;

// Flat values: rounding them up above Common keeps them meaningful.
const std::set<StatType> BaseStats{StatType::Damage, StatType::Health, StatType::Armor};
// Whole-number caps of the stacking skills.
const std::set<StatType> Caps{StatType::DmgStackMax, StatType::CritDmgStackMax};

// Reads the shipped configs through ConfigManager before each test, so the checks run on the gear
// data as that loader delivers it. A null gear document is a fatal failure in SetUp, which keeps
// gtest from running the test body, so Document() can dereference without a check of its own.
// TearDown still runs then and clears the static skill registry, so its entries do not reach the
// next test. Inside the tests, ASSERT guards what later lines dereference or look up, while EXPECT
// lets one run report several bad items.
class ShippedGear : public ::testing::Test {
protected:
    void SetUp() override {
        ConfigManager::Instance().ReadLocalConfigs();
        ASSERT_NE(ConfigManager::GearItemsFileConfig(), nullptr);
    }
    void TearDown() override { WeaponSkillConfigRegistry::Clear(); }
    const GearItemsFileConfig& Document() const { return *ConfigManager::GearItemsFileConfig(); }
};

TEST_F(ShippedGear, EverySlotHasItsCostsAndTheTiersNeverWeaken) {
    // Walking the enum rather than a written list means a slot added to EquipmentType is checked
    // at once. SlotUpgrade is keyed by the enum entry's name, and the contains check comes first
    // because at() throws on a missing key.
    for (const auto& entry : engine::EnumEntries<EquipmentType>()) {
        const std::string slot(entry.Name);
        ASSERT_TRUE(Document().SlotUpgrade.contains(slot)) << slot;
        const GearSlotUpgradeSlotCosts& costs = Document().SlotUpgrade.at(slot);
        EXPECT_FALSE(costs.CostCoinUpgrade.empty()) << slot << ": no levels";
        // Blueprint costs may be left out altogether, but not in part: beside 30 coin costs, 0 or
        // 30 blueprint entries pass and 29 fail.
        EXPECT_TRUE(costs.CostBlueprintUpgrade.empty() ||
                    costs.CostBlueprintUpgrade.size() == costs.CostCoinUpgrade.size())
            << slot << ": a blueprint cost for every coin cost";
    }
    // Tiers are compared in the order GearTiers() returns them, not in the order of the document.
    // Equal neighbours pass: 1, 1.2, 1.2 is accepted, while 1.2 followed by 1.1 fails. Starting
    // from 0 also rejects a negative first multiplier.
    float previous = 0;
    for (Rarity tier : RaritySetUp::GearTiers()) {
        ASSERT_TRUE(Document().TierStatMultipliers.contains(tier)) << engine::EnumName(tier);
        const float multiplier = Document().TierStatMultipliers.at(tier);
        EXPECT_GE(multiplier, previous) << engine::EnumName(tier);
        previous = multiplier;
    }
}

TEST_F(ShippedGear, TheNamedCodesExistAndEverySlotHasANormalAndASpecialPiece) {
    // Looked up through ItemConfigManager instead of Document(), so this also shows that the code
    // resolves by the lookup it offers.
    const ItemEquipmentConfig* shotgun = ItemConfigManager::GetEquipmentConfig("Weapon_2_Shotgun");
    ASSERT_NE(shotgun, nullptr) << "the default item of an item reward";
    EXPECT_EQ(shotgun->EquipmentType, EquipmentType::Weapon);
    const ItemEquipmentConfig* armor = ItemConfigManager::GetEquipmentConfig("Armor_1");
    ASSERT_NE(armor, nullptr) << "the tutorial's armour";
    EXPECT_EQ(armor->EquipmentType, EquipmentType::Armor);
    EXPECT_EQ(armor->RarityBase, Rarity::Common);

    // This is a total over the whole document; the loop below then looks at each slot by itself.
    EXPECT_GE(Document().Items.size(), 18u) << "three of a slot give real tier-material merges";
    for (const auto& entry : engine::EnumEntries<EquipmentType>()) {
        // A piece raises exactly one of the two counters, so a slot needs at least two pieces to
        // pass. Null entries are passed over here, since the stats test fails on them.
        int normal = 0, special = 0;
        for (const auto& [code, config] : Document().Items)
            if (config && config->EquipmentType == entry.Value) ++(config->SpecialItem ? special : normal);
        EXPECT_GE(normal, 1) << entry.Name;
        EXPECT_GE(special, 1) << entry.Name;
    }
}

TEST_F(ShippedGear, StatsAndTierBonusesFollowTheAuthoringRules) {
    // Gathered once up front, because targeted bonuses below name their weapon by this id.
    std::set<std::string> weaponIds;
    for (const auto& [id, weapon] : ConfigManager::WeaponInventoryEntries())
        weaponIds.insert(id);
    for (const auto& [code, config] : Document().Items) {
        ASSERT_TRUE(config) << code;
        EXPECT_FALSE(config->StatModifiers.empty()) << code << ": no base stats";
        for (const auto& [stat, values] : config->StatModifiers) {
            // Only flat stats can stand the rounding: 40.2 becoming 41 hardly matters, but a rate
            // of 0.05 would become 1, twenty times its value.
            EXPECT_TRUE(BaseStats.contains(stat))
                << code << ": " << engine::EnumName(stat) << " would be rounded up to a whole number above Common";
            EXPECT_FALSE(values.empty()) << code;
            // Each level is compared with the one before it, so 10, 12, 12 passes and 12, 11
            // fails. With no value or a single one the loop does not run.
            for (size_t i = 1; i < values.size(); ++i)
                EXPECT_GE(values[i], values[i - 1]) << code << ": " << engine::EnumName(stat) << " falls at a level";
        }
        for (const auto& [tier, bonus] : config->StatModifiersByRarity) {
            const std::string where = code + " " + engine::EnumName(tier);
            // Kept in a local so that begin() and end() belong to the same container.
            const auto ladder = RaritySetUp::GearTiers();
            EXPECT_NE(std::find(ladder.begin(), ladder.end(), tier), ladder.end())
                << where << ": not a gear tier (a Mythical row is shown but never applied)";
            // Counts single stats, not groups: one player buff plus one target weapon with two
            // stats makes 3 and fails. A row with no bonus makes 0 and fails as well.
            size_t bonuses = bonus.BuffPlayer.size() + bonus.BuffWeapon.size() + bonus.BuffBag.size();
            for (const auto& [weapon, stats] : bonus.BuffWeaponTarget) {
                bonuses += stats.size();
                EXPECT_TRUE(weaponIds.contains(weapon)) << where << ": " << weapon << " is no weapon inventory id";
            }
            EXPECT_EQ(bonuses, 1u) << where << ": the texts of one row are joined with no separator";
            // Caps are handled first and return early, because a cap such as 3 would break the
            // fraction rule below. For the other stats 0.15 passes, while 15 (a percentage written
            // as a whole number) and 0 fail.
            auto checkFraction = [&](StatType stat, float value) {
                if (Caps.contains(stat)) {
                    EXPECT_TRUE(value >= 1 && std::floor(value) == value) << where << ": a cap counts stacks";
                    return;
                }
                EXPECT_FALSE(BaseStats.contains(stat)) << where << ": flat stats belong in StatModifiers";
                EXPECT_TRUE(value > 0 && value <= 1) << where << ": " << engine::EnumName(stat) << " is a fraction";
            };
            for (const auto& [stat, value] : bonus.BuffPlayer)
                checkFraction(stat, value);
            // Takes the same value check as player buffs, after ruling out stats that count as
            // player skills.
            for (const auto& [stat, value] : bonus.BuffWeapon) {
                EXPECT_FALSE(GearSkillBuffStatCatalog::IsPlayerSkillStat(stat)) << where << ": skills are player buffs";
                checkFraction(stat, value);
            }
            // The two kinds of bag buff are written differently: BagSlot is a count, so 1 or 2
            // passes and 1.5 fails, while the others must be above 1, so 0.25 meant as +25 %
            // fails.
            for (const auto& [type, value] : bonus.BuffBag) {
                if (type == GearBagSkillType::BagSlot)
                    EXPECT_TRUE(value >= 1 && std::floor(value) == value) << where << ": whole bag cells";
                else
                    EXPECT_GT(value, 1) << where << ": a skill-cell buff is a multiplier (1.25 is +25 %)";
            }
        }
    }
}

TEST_F(ShippedGear, WeaponsNameAProfileOfTheirStyleAndAKnownSkill) {
    for (const auto& [code, config] : Document().Items) {
        if (!config) continue;
        // Other slots must leave both weapon fields empty, and the continue keeps them away from
        // the lookups below, which would fail on an empty id.
        if (config->EquipmentType != EquipmentType::Weapon) {
            EXPECT_TRUE(config->CombatProfileId.empty() && config->SkillId.empty()) << code << " is no weapon";
            continue;
        }
        // The pointer and then the optional style are asserted in this order because the
        // comparison below dereferences both.
        const WeaponCombatProfile* profile = WeaponSkillConfigRegistry::GetProfile(config->CombatProfileId);
        ASSERT_NE(profile, nullptr) << code << ": no combat profile '" << config->CombatProfileId << "'";
        ASSERT_TRUE(profile->AttackStyle.has_value()) << code;
        EXPECT_EQ(*profile->AttackStyle, config->WeaponType) << code << ": the hero shoots with ranged gear only";
        // Only there to receive the lookup's output; the test judges the returned bool.
        const SkillBaseConfig* skill = nullptr;
        EXPECT_TRUE(WeaponSkillConfigRegistry::TryGetSkill(config->SkillId, skill)) << code << ": " << config->SkillId;
    }
}

} // namespace
