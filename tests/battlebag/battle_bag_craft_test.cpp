// The recycle resource and craft costs.
#include <gtest/gtest.h>

#include "bag_fixture.h"
#include "battlebag/battle_bag_craft.h"
#include "engine/json/json.h"
#include "foundation/config/config_manager.h"
#include "items/reward_data.h"
#include "support/expect_log.h"

using namespace marlow;

namespace {

TEST(BagRecycle, ValuesGrantsAndSpending) {
    BuildingRecycleRunState::Clear(); // a run's total starts at nothing, whatever an earlier run left
    // Box_3 sets its own recycle value and yields 3. Dot_3 leaves the field at its default and
    // yields 4 at level 3, so a value set in the definition takes precedence over the default one.
    auto three = bagtest::Def("Box_3");
    three->recycleResourceValue = 3;
    auto key = bagtest::Def("Key_1");
    key->isRoomKey = true;
    BattleBagItemSO::UseDefinitions({bagtest::Def("Dot_3"), three, key});
    EXPECT_EQ(BuildingRecycleRunState::GetValueFromItem(bagtest::Item("Dot", 3).get()), 4);
    EXPECT_EQ(BuildingRecycleRunState::GetValueFromItem(bagtest::Item("Box", 3).get()), 3);
    // A room key grants nothing, and the run's total stays as it was.
    EXPECT_EQ(BuildingRecycleRunState::AddFromItem(bagtest::Item("Key", 1).get(), "test"), 0);
    EXPECT_EQ(BuildingRecycleRunState::TotalResource(), 0);
    EXPECT_EQ(BuildingRecycleRunState::AddFromItem(bagtest::Item("Dot", 3).get(), "recycle"), 4);
    EXPECT_TRUE(
        testsupport::Logged(engine::LogLevel::Info, "[BattleBagRecycle] source=recycle item=Dot (+4) runTotal=4"));
    // Spending 0 succeeds even as a request for nothing, while a price above the total fails
    // without taking part of it: 5 against 4 leaves the 4. Spending the exact total is allowed and
    // leaves 0.
    EXPECT_TRUE(BuildingRecycleRunState::TrySpend(0));
    EXPECT_FALSE(BuildingRecycleRunState::TrySpend(5));
    EXPECT_EQ(BuildingRecycleRunState::TotalResource(), 4);
    EXPECT_TRUE(BuildingRecycleRunState::TrySpend(4));
    EXPECT_EQ(BuildingRecycleRunState::TotalResource(), 0);
    // A negative total is stored as 0, so a later spend cannot start from a debt.
    BuildingRecycleRunState::SetTotalResource(-3);
    EXPECT_EQ(BuildingRecycleRunState::TotalResource(), 0);
    BuildingRecycleRunState::AddResource(-2);
    EXPECT_EQ(BuildingRecycleRunState::TotalResource(), 0);
}

TEST(BagCraft, CostsRepeatTheLastEntry) {
    auto config = BattleBagCraftConfig::CreateDefault();
    // The craft count is an index into 5, 7, 10. Counts 3 and 4 lie past the end and repeat the
    // last cost; a count of -1 is treated as the first.
    const int expected[] = {5, 7, 10, 10, 10};
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(config->GetCostForCraftCount(n), expected[n]);
    EXPECT_EQ(config->GetCostForCraftCount(-1), 5);
    // The count is static state shared between tests, so it is set outright. A count of 1 prices
    // the second craft at 7, and registering that craft moves on to 10.
    BattleBagCraftRunState::SetCraftCount(1);
    EXPECT_EQ(config->GetNextCraftCost(), 7);
    BattleBagCraftRunState::RegisterSuccessfulCraft();
    EXPECT_EQ(config->GetNextCraftCost(), 10);
    // Asked directly, a config with an empty list charges 0. The fallback to the built-in costs
    // belongs to Resolve, which the next test covers.
    config->RecycleCosts.clear();
    EXPECT_EQ(config->GetCostForCraftCount(0), 0);
}

TEST(BagCraft, ADocumentsCostListReplacesTheBuiltInOne) {
    // Appending to 5, 7, 10 would leave the document's costs unreachable: its own first cost must come first.
    auto config = std::make_shared<BattleBagCraftConfig>();
    ASSERT_TRUE(engine::json::Populate(*config, R"({"RecycleCosts": [3]})", "test"));
    EXPECT_EQ(config->RecycleCosts, std::vector<int32_t>{3});
    ConfigManager::SetBattleBagCraftConfig(config);
    // With a single entry, the first cost is also the last, so every later craft costs 3 too.
    EXPECT_EQ(BattleBagCraftConfig::Resolve()->GetCostForCraftCount(0), 3);
    EXPECT_EQ(BattleBagCraftConfig::Resolve()->GetCostForCraftCount(4), 3);
    ConfigManager::SetBattleBagCraftConfig(std::make_shared<BattleBagCraftConfig>(BattleBagCraftConfig{{}, true}));
    EXPECT_EQ(BattleBagCraftConfig::Resolve()->GetCostForCraftCount(0), 5); // an empty list falls back
}

TEST(BagCraft, PickableRewardsBecomeRoundedCountsOfOffers) {
    // Dot is the one code with a definition here, so a reward naming another code has nothing to
    // turn into an offer.
    BattleBagItemSO::UseDefinitions({bagtest::Def("Dot_1")});
    auto reward = [](float value, RewardType type = RewardType::Pickable, const char* code = "Dot") {
        RewardData r;
        r.RewardType = type;
        r.CodeReward = code;
        r.RewardValue = value;
        return r;
    };
    struct Case {
        float Value;
        size_t Offers;
    };
    // Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4. A value of 0.2 would round to 0, yet
    // still gives one offer: a valid reward has a minimum of one.
    for (const Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{0.2f, 1}}) {
        const std::vector<RewardData> rewards{reward(c.Value)};
        EXPECT_EQ(BattleBagCraftOffers::ConvertPickableRewards(&rewards).size(), c.Offers) << c.Value;
    }
    // Entries that are not pickable or match no definition are dropped without failing the
    // conversion; a null list, tested below, gives no offers either.
    const std::vector<RewardData> skipped{reward(1, RewardType::Resource), reward(1, RewardType::Pickable, ""),
                                          reward(2, RewardType::Pickable, "Unknown")};
    EXPECT_TRUE(BattleBagCraftOffers::ConvertPickableRewards(&skipped).empty());
    EXPECT_TRUE(BattleBagCraftOffers::ConvertPickableRewards(nullptr).empty());
}

} // namespace

namespace {

TEST(BagCraft, ACraftPaysTheNextCostOnlyForOffersRolled) {
    ConfigManager::SetBattleBagCraftConfig(BattleBagCraftConfig::CreateDefault()); // costs 5, 7, 10
    BattleBagItemSO::UseDefinitions({bagtest::Def("Dot_1")});
    // Both run totals are static and keep what earlier tests left, so the craft count and the
    // resource are set before anything is paid.
    BattleBagCraftRunState::Clear();
    BuildingRecycleRunState::SetTotalResource(20);
    // An empty roll is refused before payment in either mode, so neither the 20 resource nor the
    // craft count changes.
    EXPECT_FALSE(BattleBagCraftOffers::TryPayForCraft({}, false)); // nothing rolled: nothing paid or counted
    EXPECT_FALSE(BattleBagCraftOffers::TryPayForCraft({}, true));
    EXPECT_EQ(BuildingRecycleRunState::TotalResource(), 20);
    EXPECT_EQ(BattleBagCraftRunState::CraftCount(), 0);

    const std::vector<BattleBagItemRef> rolled{bagtest::Item("Dot", 1)};
    // The first craft costs 5, so 20 becomes 15 and the count becomes 1, which makes 7 the next
    // price.
    EXPECT_TRUE(BattleBagCraftOffers::TryPayForCraft(rolled, false));
    EXPECT_EQ(BuildingRecycleRunState::TotalResource(), 15);
    BuildingRecycleRunState::SetTotalResource(6); // short of the second cost, 7
    // A refused payment changes nothing: the 6 stays whole and the count stays at 1, so the price
    // does not rise for a craft that did not happen.
    EXPECT_FALSE(BattleBagCraftOffers::TryPayForCraft(rolled, false));
    EXPECT_EQ(BuildingRecycleRunState::TotalResource(), 6);
    EXPECT_EQ(BattleBagCraftRunState::CraftCount(), 1);
    // An ad pays instead of the resource, and the craft still raises the next price.
    EXPECT_TRUE(BattleBagCraftOffers::TryPayForCraft(rolled, true));
    EXPECT_EQ(BuildingRecycleRunState::TotalResource(), 6);
    EXPECT_EQ(BattleBagCraftRunState::CraftCount(), 2);
    // Two crafts are counted, one paid with resource and one with an ad, so the price is the third
    // entry.
    EXPECT_EQ(BattleBagCraftConfig::Resolve()->GetNextCraftCost(), 10);
}

} // namespace
