// What a gear item adds at its level and tier: base stats scaled by the tier's multiplier and rounded up, the
// bonuses of every ladder tier up to the item's own, skill stats kept apart, and the skills summed over the worn
// gear.
#include <gtest/gtest.h>

#include "../../progression/current_profile.h"
#include "campaign/model/weapon_inventory_config.h"
#include "foundation/config/config_manager.h"
#include "items/config/item_config_manager.h"
#include "items/equipment/equipment.h"
#include "items/gear/gear_skill_buff.h"
#include "items/gear/gear_tier_stat_multiplier_table.h"

namespace marlow {
namespace {

using Table = GearTierStatMultiplierTable;

// Both items share one ladder, in which stat bonuses and skills are mixed and some tiers add to a
// stat that a lower tier already names. The Hat adds two Common skills of its own, so sums over
// two worn items can be checked.
class GearStats : public ::testing::Test {
protected:
    GearStats() {
        // The multiplier table is shared by all tests. It is set to its defaults here and again in
        // the destructor, because one test replaces it.
        Table::Init({});
        auto coat = std::make_shared<ItemWeaponConfig>();
        coat->EquipmentType = EquipmentType::Armor;
        coat->RarityBase = Rarity::Common;
        // Ten levels. The first value has a fraction, so that rounding up can be told from leaving
        // the value alone.
        coat->StatModifiers[StatType::Health] = {10.2f, 11, 12, 13, 14, 15, 16, 17, 18, 19};
        // The stat is named but has no values, which must read as 0 and not as a missing stat.
        coat->StatModifiers[StatType::Armor] = {};
        auto& tiers = coat->StatModifiersByRarity;
        tiers[Rarity::Uncommon].BuffPlayer[StatType::HealthPercent] = 0.05f;
        tiers[Rarity::Epic].BuffPlayer[StatType::HealthPercent] = 0.1f;
        tiers[Rarity::Epic].BuffPlayer[StatType::DodgeChance] = 0.2f; // a skill, not a stat
        // Far larger than its neighbours: if an Epic item took in this higher tier, its bonus
        // would be 1.15 instead of 0.15.
        tiers[Rarity::EpicPlus1].BuffPlayer[StatType::HealthPercent] = 1;
        tiers[Rarity::Rare].BuffWeapon[StatType::CritChance] = 0.03f;
        tiers[Rarity::Legendary].BuffWeapon[StatType::CritChance] = 0.04f;
        tiers[Rarity::Rare].BuffWeaponTarget["Handgun"][StatType::DamagePercent] = 0.1f;
        tiers[Rarity::Rare].BuffPlayer[StatType::HealChance] = 0.7f;
        tiers[Rarity::Rare].BuffPlayer[StatType::HealChanceAmount] = 0.2f;
        tiers[Rarity::Rare].BuffPlayer[StatType::DmgStack] = 0.02f;
        tiers[Rarity::Epic].BuffPlayer[StatType::DmgStackMax] = 2.5f;
        gear.insert_or_assign("Coat", coat);
        // A copy with its own tier table, so the two skills added below do not reach the Coat.
        auto hat = std::make_shared<ItemWeaponConfig>(*coat);
        hat->EquipmentType = EquipmentType::Helmet;
        hat->StatModifiersByRarity[Rarity::Common].BuffPlayer[StatType::HealChance] = 0.6f;
        hat->StatModifiersByRarity[Rarity::Common].BuffPlayer[StatType::ShieldGainPercent] = -0.2f;
        gear.insert_or_assign("Hat", hat);
        ItemConfigManager::Init({}, gear);
        // The weapon config is global, so the one in place is kept and put back by the destructor.
        previousWeapons = ConfigManager::WeaponInventoryConfig();
        auto weapons = std::make_shared<WeaponInventoryConfig>();
        // Only the key matters: it makes Handgun a known inventory id, which lets Handgun_3 be
        // traced back to it.
        weapons->Weapons["Handgun"] = {};
        ConfigManager::SetWeaponInventoryConfig(weapons);
    }
    ~GearStats() override {
        ConfigManager::SetWeaponInventoryConfig(previousWeapons);
        ItemConfigManager::Clear();
        Table::Init({});
    }
    static ItemData Item(const char* code, Rarity rarity, int level = 1) { return ItemData(code, 1, rarity, level); }
    // Returns -1 for a stat that is absent, which keeps it apart from one that is present with the
    // value 0. No stat in these tests is itself -1.
    static float At(const StatValues& stats, StatType stat) {
        auto found = stats.find(stat);
        return found == stats.end() ? -1 : found->second;
    }

    GearItemsConfig gear;
    std::shared_ptr<WeaponInventoryConfig> previousWeapons;
};

TEST_F(GearStats, TheTierMultiplierScalesBaseStatsAndRoundsThemUp) {
    struct Case {
        Rarity rarity;
        int level;
        float health;
    };
    // Common has multiplier 1 and keeps 10.2 unrounded. Uncommon gives 10.2 x 1.4 = 14.28, so 15,
    // Epic at level 2 gives 11 x 2 = 22, and Rare gives 19 x 1.5 = 28.5, so 29. A level beyond the
    // array uses its last entry.
    for (const Case& c : {Case{Rarity::Common, 1, 10.2f}, Case{Rarity::Uncommon, 1, 15} /* 14.28 up */,
                          Case{Rarity::Epic, 2, 22}, Case{Rarity::Rare, 12, 29} /* the tenth entry, 28.5 up */,
                          Case{Rarity::None, 1, 10.2f} /* the definition's base rarity */}) {
        const StatValues stats = ItemConfigManager::GetMultipleStatByLevel("Coat", c.level, c.rarity);
        EXPECT_FLOAT_EQ(At(stats, StatType::Health), c.health) << engine::EnumName(c.rarity) << " " << c.level;
        EXPECT_FLOAT_EQ(At(stats, StatType::Armor), 0) << "an empty array reads 0";
    }
    EXPECT_TRUE(ItemConfigManager::GetMultipleStatByLevel("Nothing", 1, Rarity::Epic).empty());
    // Levels start at 1, so level 0 yields no stats at all instead of the first entry.
    EXPECT_TRUE(
        ItemConfigManager::GetBaseStatModifiersAtLevel(ItemConfigManager::GetEquipmentConfig("Coat"), 0).empty());
    EXPECT_TRUE(ItemConfigManager::GetPlayerStatModifiersItem(nullptr).empty());
    // The same holds for an item: at level 0 even the bonuses of its Epic tier are left out.
    ItemData unlevelled = Item("Coat", Rarity::Epic, 0);
    EXPECT_TRUE(ItemConfigManager::GetPlayerStatModifiersItem(&unlevelled).empty());
}

TEST_F(GearStats, TheMultiplierTableKeepsItsDefaultsUntilADocumentReplacesThemWhole) {
    EXPECT_FLOAT_EQ(Table::GetMultiplier(Rarity::Legendary), 3.36f);
    EXPECT_FLOAT_EQ(Table::GetMultiplier(Rarity::Mythical), 2);
    EXPECT_FLOAT_EQ(Table::GetMultiplier(Rarity::None), 1);
    // Names only two tiers. The others must not keep their defaults, so Legendary falls from 3.36
    // to 1.
    Table::Init({{Rarity::Epic, 3}, {Rarity::Rare, 0}});
    EXPECT_FLOAT_EQ(Table::GetMultiplier(Rarity::Epic), 3);
    EXPECT_FLOAT_EQ(Table::GetMultiplier(Rarity::Legendary), 1) << "replaced whole";
    EXPECT_FLOAT_EQ(Table::GetMultiplier(Rarity::Rare), 1) << "a value of 0 reads as 1";
    // An empty document brings the defaults back instead of leaving the table without entries.
    Table::Init({});
    EXPECT_FLOAT_EQ(Table::GetMultiplier(Rarity::Uncommon), 1.4f);
}

TEST_F(GearStats, AnItemTakesTheBonusesOfEveryTierUpToItsOwnAndSkillsStayApart) {
    ItemData epic = Item("Coat", Rarity::Epic);
    const StatValues player = ItemConfigManager::GetPlayerStatModifiersItem(&epic);
    // 0.05 + 0.1: the stat bonuses of the tiers are added up, whereas for bag skills the highest
    // tier replaces the lower ones.
    EXPECT_FLOAT_EQ(At(player, StatType::HealthPercent), 0.15f) << "Uncommon and Epic, not EpicPlus1";
    EXPECT_FLOAT_EQ(At(player, StatType::Health), 21) << "10.2 x 2 rounded up";
    // The Coat's tiers up to Epic do name these four, but they are skills and must not turn up
    // among the plain stats.
    for (StatType skill : {StatType::DodgeChance, StatType::HealChance, StatType::DmgStack, StatType::DmgStackMax})
        EXPECT_EQ(At(player, skill), -1) << engine::EnumName(skill);

    const StatValues weapons = ItemConfigManager::GetWeaponStatModifiersItem(&epic);
    EXPECT_FLOAT_EQ(At(weapons, StatType::CritChance), 0.03f);
    EXPECT_EQ(At(weapons, StatType::Health), -1) << "base stats do not go to weapons";
    ItemData legendary = Item("Coat", Rarity::Legendary);
    // 0.03 from Rare plus 0.04 from Legendary. The Epic item above stops at 0.03.
    EXPECT_FLOAT_EQ(At(ItemConfigManager::GetWeaponStatModifiersItem(&legendary), StatType::CritChance), 0.07f);

    // A weapon's own bonus, found under its inventory id also from a bag item id.
    for (const char* id : {"Handgun", "Handgun_3"})
        EXPECT_FLOAT_EQ(At(ItemConfigManager::GetWeaponTargetStatModifiersItem(&epic, id), StatType::DamagePercent),
                        0.1f)
            << id;
    EXPECT_TRUE(ItemConfigManager::GetWeaponTargetStatModifiersItem(&epic, "Rifle").empty());
    // The Handgun bonus stands in the Rare row, which a Common item does not reach.
    ItemData common = Item("Coat", Rarity::Common);
    EXPECT_TRUE(ItemConfigManager::GetWeaponTargetStatModifiersItem(&common, "Handgun").empty());

    // Two stats make up this one entry: HealChance supplies the chance and HealChanceAmount the
    // value.
    const auto entry = ItemConfigManager::GetSkillBuffEntry(&epic, GearSkillBuffType::HealChance);
    ASSERT_TRUE(entry);
    EXPECT_FLOAT_EQ(entry->chance, 0.7f);
    EXPECT_FLOAT_EQ(entry->value, 0.2f);
    const auto stack = ItemConfigManager::GetSkillBuffEntry(&epic, GearSkillBuffType::DmgStack);
    ASSERT_TRUE(stack);
    // The stack size comes from the Rare row and the maximum from the Epic row. The maximum is
    // kept as written and is rounded only when the cap is resolved.
    EXPECT_FLOAT_EQ(stack->maxStacks, 2.5f);
    EXPECT_FALSE(ItemConfigManager::GetSkillBuffEntry(&common, GearSkillBuffType::DmgStack));
    // Only the Hat names this skill, so the Coat has no entry for it.
    EXPECT_FALSE(ItemConfigManager::GetSkillBuffEntry(&epic, GearSkillBuffType::ShieldGainPercent));
}

TEST_F(GearStats, TheCatalogueMapsEachSkillStatToItsSkill) {
    struct Case {
        StatType stat;
        GearSkillBuffType type;
        bool primary;
    };
    // The primary stat is the one that stands for the skill itself, and the secondary one adds its
    // amount or its cap. Both map to the same skill, and no stat may be both.
    for (const Case& c : {Case{StatType::DmgStack, GearSkillBuffType::DmgStack, true},
                          Case{StatType::DmgStackMax, GearSkillBuffType::DmgStack, false},
                          Case{StatType::CritDmgStackMax, GearSkillBuffType::CritDmgStack, false},
                          Case{StatType::HealChanceAmount, GearSkillBuffType::HealChance, false},
                          Case{StatType::HealOnBattleStart, GearSkillBuffType::HealOnBattleStart, true},
                          Case{StatType::ShieldGainPercent, GearSkillBuffType::ShieldGainPercent, true}}) {
        // Starts with a value that is wrong for all but the last case, so the lookup has to write
        // the result.
        GearSkillBuffType type = GearSkillBuffType::ShieldGainPercent;
        ASSERT_TRUE(GearSkillBuffStatCatalog::TryMapToBuffType(c.stat, type)) << engine::EnumName(c.stat);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(GearSkillBuffStatCatalog::IsPrimaryStat(type, c.stat), c.primary);
        EXPECT_EQ(GearSkillBuffStatCatalog::IsSecondaryStat(type, c.stat), !c.primary);
        EXPECT_TRUE(GearSkillBuffStatCatalog::IsPlayerSkillStat(c.stat));
    }
    GearSkillBuffType type = GearSkillBuffType::HealChance;
    EXPECT_FALSE(GearSkillBuffStatCatalog::TryMapToBuffType(StatType::CritChance, type));
    // A failed lookup still overwrites the output, here with DmgStack, so callers must go by the
    // return value and not by the type.
    EXPECT_EQ(type, GearSkillBuffType::DmgStack);
    EXPECT_FALSE(GearSkillBuffStatCatalog::IsPlayerSkillStat(StatType::QuickAfkDailyUseLimit));
}

TEST_F(GearStats, SkillsAreSummedOverTheWornGear) {
    // The resolver takes no equipment argument and reads what the current profile wears.
    testing::CurrentProfile profile;
    EXPECT_FALSE(GearSkillBuffResolver::HasBuff(GearSkillBuffType::HealChance)) << "nothing worn";
    Equipment& worn = profile.Model().EquipmentPlayer;
    worn.Equip(EquipmentType::Armor, ItemData::Create("Coat", 1, Rarity::Epic));
    worn.Equip(EquipmentType::Helmet, ItemData::Create("Hat", 1, Rarity::Common));
    const GearSkillBuffAggregated heal = GearSkillBuffResolver::GetAggregated(GearSkillBuffType::HealChance);
    EXPECT_FLOAT_EQ(heal.chance, 1) << "0.7 and 0.6, clamped";
    // Comes from the Coat alone: the Hat is worn at Common and does not reach the Rare row that
    // names the amount.
    EXPECT_FLOAT_EQ(heal.value, 0.2f);
    const GearSkillBuffAggregated stack = GearSkillBuffResolver::GetAggregated(GearSkillBuffType::DmgStack);
    EXPECT_EQ(stack.ResolveMaxStacks(), 2) << "2.5 rounds half to even";
    // A cap of 0 stands for unlimited stacks and not for none, which callers must keep apart.
    EXPECT_EQ(GearSkillBuffAggregated{}.ResolveMaxStacks(), 0) << "no cap";
    // The sum keeps its sign here. It is the shield multiplier in GearSkillBuffPipeline that
    // counts a negative bonus as none.
    EXPECT_FLOAT_EQ(GearSkillBuffResolver::GetAggregated(GearSkillBuffType::ShieldGainPercent).value, -0.2f);
    EXPECT_FALSE(GearSkillBuffResolver::HasBuff(GearSkillBuffType::CritDmgStack));
}

} // namespace
} // namespace marlow
