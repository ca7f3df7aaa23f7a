// Chest rolls over small tables: copies that leave the table alone, guaranteed tiers, the stratified spread of
// tiers over the picks, rank keys, combo chests, broken tables and the drop-rate figures.
#include <algorithm>
#include <map>

#include "chest_fixture.h"
#include "foundation/core/seeded_random.h"
#include "items/rewards/module_reward_resolver.h"
#include "offers/chests/chest_system.h"
#include "support/expect_log.h"

namespace marlow::chesttest {
namespace {

// Builds a chest that draws a tier by weight and then a record inside it. Each record gets rate 1,
// so the records of one tier are equally likely until a test changes a Rate. The weights need no
// fixed total: one chest below uses 80, 20 and 5. The entries come by value because their rewards
// are moved out.
ChestConfig TierChest(ChestTierWeights weights, std::map<std::string, std::vector<RewardData>> entries) {
    ChestConfig chest;
    chest.RateRarityConfigs = std::move(weights);
    for (auto& [tier, rewards] : entries)
        for (RewardData& reward : rewards)
            chest.RateItemConfigs[tier].push_back({.RewardData = std::move(reward), .Rate = 1});
    return chest;
}

using ChestRolls = ChestScene;

// Both chests give a known result: Banner has one tier with one record, and the blueprint total of
// the other is fixed.
TEST_F(ChestRolls, RollsHandOutCopiesSoTheTableNeverChanges) {
    ChestConfigTable table;
    table["Banner"] = TierChest({{"S_Epic", 1}}, {{"S_Epic", {Gear("Helmet_1_Cap")}}});
    // The record carries no rarity, so the one seen on the rolled copy has to come from this
    // mapping of its tier.
    table["Banner"].RarityMapping["S_Epic"] = "Epic";
    table["Blueprints"] =
        FixedChest({{.RewardType = RewardType::Resource, .CodeReward = "BlueprintWeapon", .RewardValue = 3},
                    {.RewardType = RewardType::BlueprintRandom, .RewardValue = 2}});
    UseChests(table);
    ChestSystem& chests = ChestSystem::Instance();

    std::vector<RewardData> rolled = chests.RollChestRewards("Banner", 1, "Lv1");
    ASSERT_EQ(rolled.size(), 1u);
    EXPECT_EQ(rolled[0].Rarity, Rarity::Epic) << "a record without rarity shows its tier's";
    // The record in the table still has no rarity, so the tier's rarity was written to the copy
    // alone.
    EXPECT_EQ(ConfigManager::ChestConfigs()->at("Banner").RateItemConfigs.at("S_Epic")[0].RewardData->Rarity,
              Rarity::None);

    // The resolver merges the random blueprints into the blueprints already in its list: the table's own amount
    // stays as it is however often it runs.
    for (int i = 0; i < 5; ++i) {
        // A fresh list for each pass keeps the totals independent. A merge that added the 2 random
        // blueprints to the table's own 3 would make the second pass sum to 7 instead of 5.
        std::vector<RewardData> out;
        ASSERT_TRUE(ModuleRewardResolver::TryAddGameRewards("Blueprints", 1, true, out));
        float blueprints = 0;
        for (const RewardData& reward : out)
            blueprints += reward.RewardValue;
        // The amounts are summed, not the entries counted, so the check holds whichever entry the
        // merge puts them in.
        EXPECT_FLOAT_EQ(blueprints, 5) << "opening " << i;
    }
    EXPECT_FLOAT_EQ(ConfigManager::ChestConfigs()->at("Blueprints").RankRewardListConfigs.at("Lv1")[0]->RewardValue, 3);
}

// Epic is due on every 10th opening and S_Epic on every 50th. Within 100 openings S_Epic comes at
// 50 and 100, and Epic at the other eight multiples of 10.
TEST_F(ChestRolls, GuaranteedTiersComeOnTheirOpeningsAndTheLongerPeriodWins) {
    ChestConfigTable table;
    table["Legend"] = TierChest(
        {{"Rare", 80}, {"Epic", 20}, {"S_Epic", 5}},
        {{"Rare", {Gear("Weapon_1_Bat")}}, {"Epic", {Gear("Armor_1_Vest")}}, {"S_Epic", {Gear("Helmet_1_Cap")}}});
    table["Legend"].GuaranteedConfigs = {{"Epic", 10}, {"S_Epic", 50}};
    UseChests(table);
    ChestSystem& chests = ChestSystem::Instance();
    for (int opening = 1; opening <= 100; ++opening) {
        const std::vector<RewardData> rolled = chests.RollChestRewards("Legend", 1, "Lv1");
        ASSERT_EQ(rolled.size(), 1u);
        // Each tier holds a single gear of its own, so the code tells which tier was drawn.
        const std::string& code = rolled[0].CodeReward;
        // Multiples of 50 are also multiples of 10, so the longer period is tested first. On the
        // remaining openings Epic may still come by its weight, which is why only the S_Epic gear
        // is ruled out there.
        if (opening % 50 == 0)
            EXPECT_EQ(code, "Helmet_1_Cap") << opening;
        else if (opening % 10 == 0)
            EXPECT_EQ(code, "Armor_1_Vest") << opening;
        else
            EXPECT_NE(code, "Helmet_1_Cap") << "S_Epic comes only from its pity openings: " << opening;
    }
    EXPECT_EQ(chests.GetOrCreateChestData("Legend")->countOpen, 100);
    const auto countdown = chests.GuaranteedCountdown("Legend");
    ASSERT_TRUE(countdown);
    // Opening 100 has just met both periods, so the countdown starts again at the full period and
    // does not read 0.
    EXPECT_EQ(countdown->at("Epic"), 10);
    EXPECT_EQ(countdown->at("S_Epic"), 50);

    // A ten-fold opening advances the counter ten times.
    EXPECT_EQ(chests.RollChestRewards("Legend", 10, "Lv1").size(), 10u);
    EXPECT_EQ(chests.GetOrCreateChestData("Legend")->countOpen, 110);
}

TEST_F(ChestRolls, TiersSpreadOverThePicksByTheirShares) {
    const ChestTierWeights weights{{"Rare", 70}, {"Epic", 30}};
    // Ten independent draws could also give seven Rare now and then, so the count has to hold in
    // twenty rounds.
    for (int round = 0; round < 20; ++round) {
        const std::vector<std::string> sequence = ChestSystem::BuildStratifiedTierSequence(&weights, 10);
        ASSERT_EQ(sequence.size(), 10u);
        // Rare's share is 10 * 70 / 100 = 7 whole places, which leaves 3 for Epic.
        EXPECT_EQ(std::count(sequence.begin(), sequence.end(), "Rare"), 7);
    }
    // Each tier's share is 2 / 3 of a place, so none gets a whole one. The length must still be 2;
    // which tiers fill it is left open.
    const ChestTierWeights thirds{{"A", 1}, {"B", 1}, {"C", 1}};
    EXPECT_EQ(ChestSystem::BuildStratifiedTierSequence(&thirds, 2).size(), 2u) << "both places drawn by remainders";
    // With no positive weight there is nothing to share out, and the result is an empty sequence
    // instead of places filled with an arbitrary tier.
    const ChestTierWeights none{{"A", 0}, {"B", -1}};
    EXPECT_TRUE(ChestSystem::BuildStratifiedTierSequence(&none, 3).empty());
    EXPECT_TRUE(ChestSystem::BuildStratifiedTierSequence(&weights, 0).empty());
}

TEST_F(ChestRolls, RankKeysFallBackThroughTheirCandidatesThenTheBaseTable) {
    struct Case {
        std::string key;
        std::vector<std::string> candidates;
    };
    // Rank names count one lower than Lv names, so Lv5 pairs with Rank_4 and Rank_3 with Lv4. Lv20
    // goes on to Lv12 and that level's partner Rank_11. Lv0 has no partner, and an empty key gives
    // no candidates.
    const Case cases[] = {{"Lv5", {"Lv5", "Rank_4"}},
                          {"Lv20", {"Lv20", "Lv12", "Rank_11"}},
                          {"Rank_3", {"Rank_3", "Lv4"}},
                          {"Lv0", {"Lv0"}},
                          {"", {}}};
    for (const Case& c : cases)
        EXPECT_EQ(ChestSystem::EnumerateProgressKeyCandidates(c.key), c.candidates) << c.key;
    EXPECT_EQ(ChestSystem::NormalizeLegacyZoneToRank("Zone_Office"), "Lv3");
    EXPECT_EQ(ChestSystem::NormalizeLegacyZoneToRank("Lv9"), "Lv9");
    // A zone name that is not known comes back unchanged, as does a key that is already a level.
    EXPECT_EQ(ChestSystem::NormalizeLegacyZoneToRank("Zone_Moon"), "Zone_Moon");

    // Each table holds one tier of its own, so the tier name shows which table was chosen.
    ChestConfig chest;
    chest.RankRateRarityConfigs["Lv2"] = {{"Rare", 1}};
    chest.RankRateRarityConfigs["Rank_2"] = {{"Epic", 1}};
    chest.RankRateRarityConfigs["Lv9"] = {{"Legendary", 1}};
    const auto tierOf = [&](const std::string& rank) {
        const ChestTierWeights* weights = ChestSystem::ResolveRateTierConfigs(&chest, rank);
        return weights ? weights->begin()->first : std::string("none");
    };
    // Two steps meet here: Zone_Office becomes Lv3, and the candidates of Lv3 are Lv3 and Rank_2.
    EXPECT_EQ(tierOf("Zone_Office"), "Epic") << "Lv3 has no table, its older name Rank_2 has";
    // Neither Lv5 nor Rank_4 has a table. The nearest one would be Rank_2, which stands for Lv3
    // and holds Epic, yet Lv2's Rare is expected.
    EXPECT_EQ(tierOf("Lv5"), "Rare") << "a gap falls back to the first table, not the nearest";
    // Set only now, because a base table takes precedence over the first rank table and would have
    // hidden the fallback above.
    chest.RateRarityConfigs = {{"Common", 1}};
    EXPECT_EQ(tierOf("Lv5"), "Common") << "or to the base table when there is one";
}

TEST_F(ChestRolls, AComboChestRollsItsPartsInTurnForEachOpening) {
    ChestConfigTable table;
    table["PartA"] = FixedChest({Coins(1)});
    table["PartB"] = FixedChest({Coins(2)});
    // The combo has no rewards of its own; whatever it gives comes from the two parts.
    table["Combo"].ListChestCombo = {"PartA", "PartB"};
    UseChests(table);
    const auto rolled = ChestSystem::Instance().RollRewardChestIncludingCombo("Combo", 3, "Lv1");
    ASSERT_TRUE(rolled);
    std::vector<float> values;
    for (const RewardData& reward : *rolled)
        values.push_back(reward.RewardValue);
    // The parts alternate within each opening. Rolling all openings of one part first would give
    // 1, 1, 1, 2, 2, 2.
    EXPECT_EQ(values, (std::vector<float>{1, 2, 1, 2, 1, 2}));

    // An unknown id returns no value at all, which a caller can tell apart from a roll that gave
    // an empty list.
    EXPECT_FALSE(ChestSystem::Instance().RollRewardChestIncludingCombo("Nowhere", 1, "Lv1"));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "Chest config for Nowhere not found."));
}

// The three tables break at different steps: no tier can be drawn, a tier is drawn but none of its
// records can be, and a drawn record has no reward.
TEST_F(ChestRolls, BrokenTablesLogAndSkipInsteadOfPickingNothingAsAnIndex) {
    ChestConfigTable table;
    table["ZeroTiers"] = TierChest({{"Rare", 0}}, {{"Rare", {Gear("Weapon_1_Bat")}}});
    table["ZeroRates"] = TierChest({{"Rare", 1}}, {{"Rare", {Gear("Weapon_1_Bat")}}});
    table["ZeroRates"].RateItemConfigs["Rare"][0].Rate = 0;
    table["NoReward"] = TierChest({{"Rare", 1}}, {{"Rare", {Gear("Weapon_1_Bat")}}});
    // At rate 5 against 1 this entry takes about five draws in six, so thirty openings are all but
    // certain to hit it.
    table["NoReward"].RateItemConfigs["Rare"].push_back({.RewardData = std::nullopt, .Rate = 5});
    UseChests(table);
    ChestSystem& chests = ChestSystem::Instance();

    EXPECT_TRUE(chests.RollChestRewards("ZeroTiers", 1, "Lv1").empty());
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "No rewards generated for chest ID ZeroTiers"));
    EXPECT_TRUE(chests.RollChestRewards("ZeroRates", 1, "Lv1").empty());
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "No positive rate in tier Rare of chest ID ZeroRates"));
    // An opening that draws the entry without a reward ends with nothing to grant, so this error
    // is expected during the loop below.
    testsupport::AllowLoggedError("No rewards generated for chest ID");
    // The entry without a reward is drawn most of the time and skipped; the other one is granted.
    for (int i = 0; i < 30; ++i)
        for (const RewardData& reward : chests.RollChestRewards("NoReward", 1, "Lv1"))
            EXPECT_EQ(reward.CodeReward, "Weapon_1_Bat");
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "RewardData is null for tier Rare in chest ID NoReward"));
    // The rolls above have already logged the same message. Remembering the length of the history
    // lets the search below look only at what the drop-rate call adds.
    const size_t logged = engine::Log::History().size();
    const auto rates = chests.GetListRewardChestByTier("NoReward", "Lv1");
    ASSERT_EQ(rates.at("Rare").size(), 1u) << "the drop rates leave the broken entry out";
    const auto& history = engine::Log::History();
    EXPECT_TRUE(std::any_of(history.begin() + static_cast<std::ptrdiff_t>(logged), history.end(), [](const auto& e) {
        return e.Level == engine::LogLevel::Error &&
               e.Message.find("RewardData is null for tier Rare") != std::string::npos;
    })) << "the drop rates report the broken entry too";
    // The entry left out still counts in the divisor: 1 / (1 + 5) of the tier's 100 percent is
    // about 16.67.
    EXPECT_NEAR(rates.at("Rare")[0].Rate, 100.0f / 6, 1e-3);
}

TEST_F(ChestRolls, DropRatesShowEachTiersShareAndChangeNothing) {
    ChestConfigTable table;
    table["Legend"] = TierChest({{"Rare", 80}, {"Epic", 20}, {"S_Epic", 5}},
                                {{"Rare", {Gear("Weapon_1_Bat"), Gear("Armor_1_Vest", Rarity::Common)}},
                                 {"Epic", {Gear("Armor_1_Vest")}},
                                 {"S_Epic", {Gear("Helmet_1_Cap")}}});
    table["Legend"].GuaranteedConfigs = {{"Epic", 10}, {"S_Epic", 50}};
    UseChests(table);
    ChestSystem& chests = ChestSystem::Instance();
    // A second pass reads the same figures only if the first one left the table and the counters
    // as they were.
    for (int pass = 0; pass < 2; ++pass) {
        const auto rates = chests.GetListRewardChestByTier("Legend", "Lv1");
        // Rare and Epic are measured against each other, 80 / (80 + 20), since S_Epic does not
        // come from ordinary draws. Out of all 105 the figure would be about 76.19. The two Rare
        // records split the 80 between them.
        EXPECT_NEAR(rates.at("Rare")[0].Rate + rates.at("Rare")[1].Rate, 80, 1e-3);
        EXPECT_EQ(rates.at("Rare")[1].RewardData->Rarity, Rarity::Rare) << "shown with the tier's rarity";
        EXPECT_NEAR(rates.at("Epic")[0].Rate, 20, 1e-3);
        // S_Epic is measured against all three weights: 5 / 105 is about 4.76 percent. The figures
        // of the three tiers therefore add up to more than 100.
        EXPECT_NEAR(rates.at("S_Epic")[0].Rate, 5.0f / 105 * 100, 1e-3);
    }
    EXPECT_EQ(ConfigManager::ChestConfigs()->at("Legend").RateItemConfigs.at("Rare")[1].RewardData->Rarity,
              Rarity::Common);
    // Reading the rates is not an opening, so the guarantee counter has not moved.
    EXPECT_EQ(chests.GetOrCreateChestData("Legend")->countOpen, 0);
    EXPECT_EQ(chests.GetOrderedTierKeysForDisplay("Legend", "Lv1"),
              (std::vector<std::string>{"S_Epic", "Epic", "Rare"}));
    EXPECT_EQ(ChestSystem::GetChestTierLabelForAnalytics("Legend"), "Rare");

    // A fixed-list chest groups a record without rarity under the chest id's, and the entry keeps its own.
    table["Gear_Epic"] = FixedChest({{.RewardType = RewardType::Resource, .CodeReward = "Gem", .RewardValue = 3}});
    UseChests(table);
    const auto fixed = chests.GetListRewardChestByTier("Gear_Epic", "Lv1");
    ASSERT_EQ(fixed.count("Epic"), 1u);
    // Epic is only the key of the group here. In the tiered chest above, by contrast, the listed
    // record itself takes the tier's rarity.
    EXPECT_EQ(fixed.at("Epic")[0].RewardData->Rarity, Rarity::None);
    EXPECT_NEAR(fixed.at("Epic")[0].Rate, 100, 1e-3);
}

} // namespace
} // namespace marlow::chesttest
