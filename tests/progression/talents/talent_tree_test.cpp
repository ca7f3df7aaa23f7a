// The talent tree: purchase order and the milestone gate, prices and what a purchase changes, loading the saved
// counters, the base stats and buffs reaching stat sets, and the rows of the list.
#include <gtest/gtest.h>

#include "../../support/expect_log.h"
#include "../current_profile.h"
#include "engine/core/format.h"
#include "engine/json/json.h"
#include "foundation/config/config_manager.h"
#include "foundation/localization/localization_manager.h"
#include "progression/stats/player_statistics.h"
#include "progression/talents/talent_buff_stat_catalog.h"
#include "progression/talents/talent_meta_stat_reader.h"
#include "progression/talents/talent_scroller_row.h"
#include "progression/talents/talent_unlock_evaluator.h"
#include "progression/talents/talents_stat.h"
#include "progression/talents/talents_stat_wrapper.h"

using namespace marlow;

namespace {

// Primary 1-5 in group 1 and 6-10 in group 2 (10 coins a level); base stats at level 0; secondary entries in group
// 1 (one, 40 hammers) and group 2 (three, listed out of level order).
constexpr const char* Tree = R"({ "Default": {
  "PrimaryStatIncreasePerLevelConfig": [
    { "LevelConfig": 0, "statIncreases": { "Health": 100, "Damage": 10 } },
    { "LevelConfig": 1, "MilestoneGroup": 1, "ValueRequiredConfig": { "Coin": 10 }, "statIncreases": { "Health": 5 } },
    { "LevelConfig": 2, "MilestoneGroup": 1, "ValueRequiredConfig": { "coin": 10 }, "statIncreases": { "Damage": 1 } },
    { "LevelConfig": 3, "MilestoneGroup": 1, "ValueRequiredConfig": { "Coin": 10 }, "statIncreases": { "Health": 5 } },
    { "LevelConfig": 4, "MilestoneGroup": 1, "ValueRequiredConfig": { "Coin": 10 }, "weaponStatIncreases": { "CritChance": 0.02 } },
    { "LevelConfig": 5, "MilestoneGroup": 1, "ValueRequiredConfig": { "Coin": 10 }, "statIncreases": { "EnergyMaxCap": 2.5 } },
    { "LevelConfig": 6, "MilestoneGroup": 2, "ValueRequiredConfig": { "Coin": 10 }, "statIncreases": { "Health": 5 } },
    { "LevelConfig": 7, "MilestoneGroup": 2, "ValueRequiredConfig": { "Coin": 10 }, "statIncreases": { "Health": 5 } },
    { "LevelConfig": 8, "MilestoneGroup": 2, "ValueRequiredConfig": { "Coin": 10 }, "statIncreases": { "Health": 5 } },
    { "LevelConfig": 9, "MilestoneGroup": 2, "ValueRequiredConfig": { "Coin": 10 }, "statIncreases": { "Health": 5 } },
    { "LevelConfig": 10, "MilestoneGroup": 2, "ValueRequiredConfig": { "Coin": 10 }, "statIncreases": { "Health": 5 } }
  ],
  "SecondaryStatIncreasePerLevelConfig": [
    { "LevelConfig": 1, "MilestoneGroup": 1, "ValueRequiredConfig": { "Hammer": 40, "Coin": 0 }, "statIncreases": { "EnergyMaxCap": 1 } },
    { "LevelConfig": 3, "MilestoneGroup": 2, "ValueRequiredConfig": { "Hammer": 5 }, "statIncreases": { "Armor": 2 } },
    { "LevelConfig": 2, "MilestoneGroup": 2, "ValueRequiredConfig": { "Hammer": 5 }, "statIncreases": { "Armor": 2 } },
    { "LevelConfig": 4, "MilestoneGroup": 2, "ValueRequiredConfig": { "Hammer": 5 }, "statIncreases": { "Armor": 2 } }
  ]
} })";

class TalentTree : public ::testing::Test {
protected:
    // Runs after the members are constructed, so the previous configuration has been kept and the
    // profile exists by the time the test's tree goes in. A test may call Install again to replace
    // the tree.
    void SetUp() override { Install(Tree); }
    void TearDown() override { ConfigManager::SetStatTalentsConfigs(previous); }
    void Install(const char* text) {
        auto configs = std::make_shared<TalentsStatConfigs>();
        // A failed parse leaves this function before the configuration is replaced. The assertion
        // also requires the function to return void.
        ASSERT_TRUE(engine::json::Populate(*configs, text, "StatTalentsConfigs.json").Ok());
        ConfigManager::SetStatTalentsConfigs(configs);
    }
    void Give(GameResourceType type, float amount) { profile.Model().ChangeResource(type, amount); }
    TalentsStat& Talents() { return profile.Model().StatTalents; }

    // Read during construction, before SetUp installs the tree. Read any later, it would hold the
    // test's own tree, and TearDown would leave that behind for other tests.
    std::shared_ptr<TalentsStatConfigs> previous = ConfigManager::StatTalentsConfigs();
    marlow::testing::CurrentProfile profile;
};

TEST_F(TalentTree, PrimaryLevelsAreBoughtInOrderAndSecondaryEntriesWaitForThePreviousGroup) {
    Give(GameResourceType::Coin, 1000);
    Give(GameResourceType::Hammer, 1000);
    TalentsStat& talents = Talents();
    // Primary levels are asked for with group 0 throughout, although the tree puts them in groups
    // 1 and 2: the level alone identifies them. Secondary calls pass the entry's real group.
    EXPECT_FALSE(talents.TryUpgrade(TalentColumn::Primary, 2, 0)) << "level 1 comes first";
    // Group 1 is the first group: its secondary entry is open at once; group 2's wait for primary 1-5.
    EXPECT_TRUE(TalentUnlockEvaluator::IsPurchasable(&talents, TalentColumn::Secondary, 1, 1));
    EXPECT_TRUE(talents.TryUpgrade(TalentColumn::Secondary, 1, 1));
    // Upgrade() without arguments buys the next primary level. Stopping at 4 leaves one level of
    // group 1 open, so the gate to group 2 can be seen closed and then, after the fifth purchase,
    // open.
    for (int level = 1; level <= 4; ++level)
        ASSERT_TRUE(talents.Upgrade()) << level;
    EXPECT_FALSE(TalentUnlockEvaluator::IsNextUpgradeLevel(&talents, TalentColumn::Secondary, 3, 2))
        << "primary level 5 is not bought yet";
    EXPECT_FALSE(talents.TryUpgrade(TalentColumn::Primary, 4, 0)) << "bought twice";
    ASSERT_TRUE(talents.Upgrade());
    // Secondary entries go in document order: level 3 (listed first in group 2), then 2, then 4.
    EXPECT_FALSE(TalentUnlockEvaluator::IsNextUpgradeLevel(&talents, TalentColumn::Secondary, 2, 2));
    EXPECT_TRUE(talents.TryUpgrade(TalentColumn::Secondary, 3, 2));
    EXPECT_TRUE(TalentUnlockEvaluator::IsPurchased(&talents, TalentColumn::Secondary, 3, 2));
    EXPECT_TRUE(TalentUnlockEvaluator::IsNextUpgradeLevel(&talents, TalentColumn::Secondary, 2, 2));
    // The gate of group 2 is open by now, but level 2 stands before level 4 in the document and is
    // not bought.
    EXPECT_TRUE(TalentUnlockEvaluator::IsLocked(&talents, TalentColumn::Secondary, 4, 2));

    EXPECT_EQ(talents.CurrentLevelPrimary, 5);
    // The secondary counter is the number of entries bought in document order, not the highest
    // level: levels 1 and 3 are bought, which makes 2. Reordering the entries in a document would
    // therefore change what a saved counter means.
    EXPECT_EQ(talents.CurrentLevelSecondary, 2);
    EXPECT_EQ(profile.Data().CurrentLevelTalents, 5);
    EXPECT_EQ(profile.Data().CurrentLevelTalentsSecondary, 2);
    // Five primary and two secondary purchases; the refused attempts are not counted.
    EXPECT_EQ(PlayerStatistics::GetStatistic(PlayerStatistics::UpgradeTalent_Times), 7);
    // Five levels at 10 coins. Level 2 writes its price under "coin" in lower case, so the sum
    // also shows that the case of a resource name does not matter.
    EXPECT_FLOAT_EQ(profile.Model().GetResourceValue(GameResourceType::Coin), 1000 - 50);
    EXPECT_FLOAT_EQ(profile.Model().GetResourceValue(GameResourceType::Hammer), 1000 - 45)
        << "a price of 0 coins is free";
    EXPECT_EQ(TalentMetaStatReader::GetEnergyMaxCapBonus(), 4) << "2.5 + 1 = 3.5 rounds half to even";
}

TEST_F(TalentTree, AnUnaffordablePurchaseChangesNothing) {
    // One coin short of the price of 10, so the balance, the level and the update count must all
    // stay as they were.
    Give(GameResourceType::Coin, 9);
    int updates = 0;
    Talents().OnUpdateData.Add([&] { ++updates; });
    EXPECT_FALSE(TalentUnlockEvaluator::HasPurchasableUpgrade(&Talents()));
    EXPECT_FALSE(Talents().Upgrade());
    EXPECT_EQ(Talents().CurrentLevelPrimary, 0);
    EXPECT_FLOAT_EQ(profile.Model().GetResourceValue(GameResourceType::Coin), 9);
    EXPECT_EQ(updates, 0);
    // Now the balance equals the price exactly, which is enough.
    Give(GameResourceType::Coin, 1);
    TalentColumn column{};
    int level = 0;
    int group = 0;
    // The secondary entry of group 1 is open too, but it costs hammers and the player has none, so
    // primary level 1 is the answer.
    ASSERT_TRUE(TalentUnlockEvaluator::TryGetLowestPurchasableUpgrade(&Talents(), column, level, group));
    EXPECT_EQ(column, TalentColumn::Primary);
    EXPECT_EQ(level, 1);
    EXPECT_TRUE(Talents().Upgrade());
    EXPECT_EQ(updates, 1);
}

TEST_F(TalentTree, LoadingRebuildsTheBuffsAndTheBaseEntryBecomesTheHeroesBaseStats) {
    // The saved counters are written first and LoadData then rebuilds the talents from them,
    // without any purchase or price.
    profile.Data().CurrentLevelTalents = 3;
    profile.Data().CurrentLevelTalentsSecondary = 99; // more than the document lists
    profile.Model().LoadData();
    // The secondary counter is cut to the four listed entries, unlike the primary one, which keeps
    // a level beyond the top.
    EXPECT_EQ(Talents().CurrentLevelSecondary, 4);
    // Levels 1 and 3 give 5 Health each, and the three secondary entries of group 2 give 2 Armor
    // each. The base entry's 100 Health is not part of these modifiers.
    EXPECT_FLOAT_EQ(Talents().GetPlayerStatModifiers().at(StatType::Health), 10);
    EXPECT_FLOAT_EQ(Talents().GetPlayerStatModifiers().at(StatType::Armor), 6);
    EXPECT_FLOAT_EQ(profile.Model().PlayerStats().Health.BaseValue(), 100);
    BaseStats& effective = profile.Model().GetEffectivePlayerStats();
    // Base and talents are added: 100 + 10 Health, 10 + 1 Damage, and 6 Armor from talents alone.
    EXPECT_FLOAT_EQ(effective.Health.GetModifiedValue(), 110);
    EXPECT_FLOAT_EQ(effective.Damage.GetModifiedValue(), 11);
    EXPECT_FLOAT_EQ(effective.Armor.GetModifiedValue(), 6);

    // A saved level above the tree's top is kept; nothing more can be bought.
    Talents().LoadData(40, 0);
    EXPECT_EQ(Talents().CurrentLevelPrimary, 40);
    EXPECT_FALSE(TalentUnlockEvaluator::IsNextUpgradeLevel(&Talents(), TalentColumn::Primary, 41, 0));
}

TEST_F(TalentTree, OlderSingleColumnDocumentsNullEntriesAndUnknownPrices) {
    // The single list is read as the primary column and leaves the secondary one empty. The null
    // takes the place where a base entry could stand and must be skipped.
    Install(R"({ "Default": { "StatIncreasePerLevelConfig": [ null,
        { "LevelConfig": 1, "MilestoneGroup": 0, "ValueRequiredConfig": { "Diamonds": 3 }, "statIncreases": { "Health": 1, "Armor": 1 } },
        { "LevelConfig": 2, "MilestoneGroup": 1, "statIncreases": { "SpeedBullet": 1 } } ] } })");
    TalentsStatWrapper& wrapper = TalentsStatWrapper::Instance();
    EXPECT_EQ(wrapper.GetUpgradeLevels("Default", TalentColumn::Primary), (std::vector<int>{1, 2}));
    EXPECT_TRUE(wrapper.GetSecondaryEntriesInOrder("Default").empty());
    const StatIncreasePerLevel* base = nullptr;
    EXPECT_FALSE(wrapper.TryGetLevelConfig("Default", TalentColumn::Primary, 0, base))
        << "a null entry is no base entry";
    // A price in an unknown resource is not dropped: it is charged in coins, with a warning.
    const auto costs = wrapper.GetValueRequiredCosts("Default", 1);
    ASSERT_EQ(costs.size(), 1u);
    EXPECT_EQ(costs[0].ResourceType, GameResourceType::Coin);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "Unknown resource type 'Diamonds'"));
    // Called for its warning, so the result is ignored: level 1 carries two buffs where one is
    // expected.
    wrapper.GetLevelConfig("Default", TalentColumn::Primary, 1, 0);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "expected 1 buff per level, found 2"));
    // Group 1 follows group 0, which never gates; the buff on a stat not listed for the hero warns and still counts.
    Give(GameResourceType::Coin, 3);
    // Level 1 takes all 3 coins, and level 2 lists no price, so the second purchase succeeds with
    // an empty purse.
    ASSERT_TRUE(Talents().Upgrade());
    ASSERT_TRUE(Talents().Upgrade());
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "Stat 'SpeedBullet' in 'statIncreases'"));
    EXPECT_FLOAT_EQ(Talents().GetPlayerStatModifiers().at(StatType::SpeedBullet), 1);
}

struct RowCase {
    int primary;
    int secondary;
    // Holds one number for each primary level, since the test indexes it by row.
    std::vector<int> partners; // the secondary level of each row, bottom row first (−1: none)
};

class TalentRows : public TalentTree, public ::testing::WithParamInterface<RowCase> {};

TEST_P(TalentRows, EachBlockShowsItsHighestSecondaryEntriesOneRowBelowThePrimaryLadder) {
    const RowCase& c = GetParam();
    // The base entry comes first in the primary list, so each level after it can start with a
    // comma. The secondary list has no such entry and puts the comma before all but its first.
    // Doubled braces are literal braces to Format.
    std::string primary = R"({ "LevelConfig": 0 })";
    std::string secondary;
    for (int i = 1; i <= c.primary; ++i)
        primary += engine::Format(R"(, {{ "LevelConfig": {0}, "MilestoneGroup": 1 }})", i);
    for (int i = 1; i <= c.secondary; ++i)
        secondary += engine::Format(R"({0}{{ "LevelConfig": {1}, "MilestoneGroup": 1 }})", i > 1 ? "," : "", i);
    Install(engine::Format(R"({{ "Default": {{ "PrimaryStatIncreasePerLevelConfig": [{0}],
        "SecondaryStatIncreasePerLevelConfig": [{1}] }} }})",
                           primary, secondary)
                .c_str());
    auto rows = TalentScrollerRowBuilder::Build("Default");
    // The sizes must agree before the loop indexes the expected partners.
    ASSERT_EQ(rows.size(), static_cast<size_t>(c.primary));
    // Build lists the highest level first; turned round, row r holds primary level r + 1 and lines
    // up with the expected partners.
    std::ranges::reverse(rows);
    for (size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].PrimaryLevel, static_cast<int>(r) + 1);
        // The top row of a block has no partner, so four primary levels leave three places. With
        // five secondary entries the highest three, 3, 4 and 5, fill them from the bottom, and 1
        // and 2 are not shown.
        EXPECT_EQ(rows[r].SecondaryLevel, c.partners[r]) << "row " << r;
        // The left line leads down to the level below, so level 1 has none.
        EXPECT_EQ(rows[r].ShowLineLeft, r != 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, TalentRows,
                         ::testing::Values(RowCase{4, 3, {1, 2, 3, -1}}, RowCase{4, 5, {3, 4, 5, -1}},
                                           RowCase{2, 0, {-1, -1}}),
                         [](const auto& info) {
                             // Test names may hold only letters and digits here, so the two counts
                             // are spelled into a name such as Primary4Secondary5, which is
                             // distinct for each case.
                             return "Primary" + std::to_string(info.param.primary) + "Secondary" +
                                    std::to_string(info.param.secondary);
                         });

TEST_F(TalentTree, RowsOfTwoGroupsAreListedTopDownWithASeparatorAboveTheSecondGroup) {
    const auto rows = TalentScrollerRowBuilder::Build("Default");
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows.front().PrimaryLevel, 10);
    EXPECT_EQ(rows.back().PrimaryLevel, 1);
    // With ten rows from the top down, level L is at index 10 - L, so level 6, the first of group
    // 2, is at 4.
    EXPECT_EQ(rows[4].PrimaryLevel, 6);
    EXPECT_TRUE(rows[4].ShowMilestoneSeparator);
    EXPECT_EQ(rows[4].SeparatorLabelGroup, 2);
    EXPECT_FALSE(rows.back().ShowMilestoneSeparator);
    // Rows show secondary levels in numerical order, while purchases follow document order (3, 2,
    // 4). The three entries end one row below the block's top, at primary 9, so level 2 is beside
    // primary 7 at index 3.
    EXPECT_EQ(TalentScrollerRowBuilder::FindRowIndexForLevel(&rows, TalentColumn::Secondary, 2, 2), 3)
        << "group 2 sorted: 2, 3, 4 sit beside primary 7, 8, 9; the block's top row has none";
    EXPECT_EQ(rows[0].SecondaryLevel, -1);
    EXPECT_EQ(TalentScrollerRowBuilder::FindRowIndexForLevel(&rows, TalentColumn::Primary, 1, 0), 9);
}

} // namespace

TEST(TalentBuffRows, AWeaponBuffNamesItsTargetAndEveryValueTakesTheBuffColour) {
    marlow::LocalizationManager::Instance().Load();
    struct Case {
        StatType Stat;
        float Value;
        TalentBuffTarget Target;
        const char* Expected;
    };
    // The target is named when a weapon receives the buff: 0.02 becomes +2% behind the weapon's
    // label. EnergyMaxCap has the same target, yet its row reads as it would for the player.
    for (const Case& c : {
             Case{StatType::Health, 12, TalentBuffTarget::Player, "<color=#76C531>+12</color>"},
             Case{StatType::CritChance, 0.02f, TalentBuffTarget::WeaponInPlayerInventory,
                  "<color=#76C531>Weapon (Inventory): +2%</color>"},
             // A meta value is nobody's weapon.
             Case{StatType::EnergyMaxCap, 2, TalentBuffTarget::WeaponInPlayerInventory, "<color=#76C531>+2</color>"},
         })
        EXPECT_EQ(TalentBuffStatCatalog::FormatTalentBuffRowValue(c.Stat, c.Value, c.Target), c.Expected)
            << engine::EnumName(c.Stat);
}
