/*
 * Checks the ledger of rewards granted at a run's end: how records merge for display, what a
 * snapshot holds, and what a claim multiplier pays on top of the base. The ledger is static, so
 * the fixture resets it around each test, while the grants land in the campaign model and the
 * chest slots. A claim takes a snapshot captured earlier and, apart from it, the pending coins;
 * either can be absent or zero.
 */
#include "run/end/run_end_granted_rewards.h"

#include <gtest/gtest.h>

#include "../../campaign/model/campaign_fixture.h"
#include "items/blueprints/gear_blueprint_catalog.h"
#include "items/game_resource_type.h"
#include "offers/chests/battle_chest_slot_manager.h"
#include "progression/stats/player_statistics.h"

namespace marlow::testing {
namespace {

// The rarity matters to the comparisons: two items with the same code but different rarities are
// separate rewards.
RewardData Reward(RewardType type, std::string code, float value, Rarity rarity = Rarity::None) {
    RewardData reward;
    reward.RewardType = type;
    reward.CodeReward = std::move(code);
    reward.RewardValue = value;
    reward.Rarity = rarity;
    return reward;
}

// Collects the display entries through the ledger's output buffer and keeps just their rewards, in
// display order.
std::vector<RewardData> Display() {
    std::vector<RunEndLootDisplayEntry> buffer;
    RunEndGrantedRewards::CollectDisplayEntries(&buffer);
    std::vector<RewardData> rewards;
    for (const auto& entry : buffer)
        rewards.push_back(entry.Reward);
    return rewards;
}

class RunEndLedger : public CampaignFixture {
protected:
    RunEndLedger() { RunEndGrantedRewards::Reset(); }
    ~RunEndLedger() override { RunEndGrantedRewards::Reset(); }
    float Coins() const { return model->GetResourceValue(GameResourceType::Coin); }
};

TEST_F(RunEndLedger, ListsCoinsChestsItemsAndBlueprintsInRecordedOrderAggregated) {
    const RewardData sword = Reward(RewardType::Item, "Sword_Test", 1, Rarity::Rare);
    const RewardData sword2 = Reward(RewardType::Item, "Sword_Test", 2.5f, Rarity::Rare);
    const RewardData swordEpic = Reward(RewardType::Item, "Sword_Test", 0.2f, Rarity::Epic);
    // The blueprint is recorded first but shown last: the kinds come as coins, chests, items and
    // blueprints, whatever the order of the calls. Records of one kind are mixed with others here
    // to show that they still merge.
    RunEndGrantedRewards::RecordBlueprint(EquipmentType::Armor, 2);
    RunEndGrantedRewards::RecordRewardItem(&sword);
    RunEndGrantedRewards::RecordBattleChest("GOLD");
    RunEndGrantedRewards::RecordCoins(5);
    RunEndGrantedRewards::RecordRewardItem(&sword2);
    RunEndGrantedRewards::RecordRewardItem(&swordEpic);
    RunEndGrantedRewards::RecordBattleChest("GOLD");
    RunEndGrantedRewards::RecordCoins(7);
    RunEndGrantedRewards::RecordBlueprint(EquipmentType::Armor, 3);
    // Ignored records.
    RunEndGrantedRewards::RecordCoins(0);
    RunEndGrantedRewards::RecordBattleChest("");
    RunEndGrantedRewards::RecordRewardItem(nullptr);
    RunEndGrantedRewards::RecordBlueprint(EquipmentType::Weapon, 0);

    const auto shown = Display();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0], Reward(RewardType::Resource, "Coin", 12));
    // The record gives only the chest's code; the ledger adds the rarity and merges the two
    // records into one entry of 2.
    EXPECT_EQ(shown[1], Reward(RewardType::Chest, "GOLD", 2, Rarity::Rare));
    // 1, then 2.5 rounded half to even to 2; a value that rounds to 0 still counts 1, under its own rarity.
    EXPECT_EQ(shown[2], Reward(RewardType::Item, "Sword_Test", 3, Rarity::Rare));
    EXPECT_EQ(shown[3], Reward(RewardType::Item, "Sword_Test", 1, Rarity::Epic));
    EXPECT_EQ(shown[4], Reward(RewardType::Resource, GearBlueprintCatalog::GetBlueprintCode(EquipmentType::Armor), 5));
    EXPECT_EQ(RunEndGrantedRewards::SumRecordedCoinGrants(), 12);
    EXPECT_EQ(RunEndGrantedRewards::GetGrantedBlueprintTotal(), 5);

    RunEndGrantedRewards::Reset();
    EXPECT_TRUE(Display().empty());
    EXPECT_FALSE(RunEndGrantedRewards::HasAnyGrant());
}

TEST_F(RunEndLedger, SnapshotAddsTheFallbackCoinsOnlyWhenNoneWereRecordedAndKeepsItsCopy) {
    RunEndGrantedRewards::RecordBattleChest("SILVER");
    // No coins are recorded yet, so the fallback of 37 is appended after the chest.
    auto snapshot = RunEndGrantedRewards::CaptureSnapshot(37);
    ASSERT_EQ(snapshot.Grants.size(), 2u);
    EXPECT_EQ(snapshot.Grants[1].Kind, GrantKind::Coins);
    EXPECT_EQ(snapshot.Grants[1].Coins, 37);

    RunEndGrantedRewards::RecordCoins(5);
    // With 5 coins recorded the fallback is ignored, neither added to them nor put in their place.
    snapshot = RunEndGrantedRewards::CaptureSnapshot(37);
    ASSERT_EQ(snapshot.Grants.size(), 2u);
    EXPECT_EQ(snapshot.Grants[1].Coins, 5);
    RunEndGrantedRewards::Reset();
    // The snapshot owns its grants, so a claim can still use them after the ledger is reset.
    EXPECT_EQ(snapshot.Grants.size(), 2u);
}

// The base was paid with the result: the claim adds what the multiplied amount, rounded half to even, has above it.
TEST_F(RunEndLedger, ClaimGrantsTheRestOfTheMultipliedCoinsRoundedHalfToEven) {
    struct Case {
        float multiplier;
        int pending;
        float expected;
    };
    // 1.5 * 37 = 55.5 rounds to 56, which leaves 19 above the base. 2.5 rounds down to 2 and
    // leaves 1, while 3.5 rounds up to 4 and leaves 3. At 0.5 the result is below the base, and
    // the claim pays 0 instead of taking coins back.
    for (const Case c :
         {Case{2, 37, 37}, Case{1.5f, 37, 19}, Case{2.5f, 1, 1}, Case{3.5f, 1, 3}, Case{1, 37, 0}, Case{0.5f, 37, 0}}) {
        // The cases share one model and their payments add up, so each measures from its own
        // starting values.
        const float before = Coins();
        const int earned = PlayerStatistics::GetStatistic("Earn_Coins");
        // Without a snapshot only the pending coins are multiplied.
        RunEndGrantedRewards::ApplyClaimMultiplier(c.multiplier, nullptr, c.pending);
        EXPECT_EQ(Coins() - before, c.expected) << c.multiplier << " x " << c.pending;
        EXPECT_EQ(PlayerStatistics::GetStatistic("Earn_Coins") - earned, static_cast<int>(c.expected));
    }
}

TEST_F(RunEndLedger, ClaimBonusGrantsTheExtraShareOfRecordedItemsButNotBlueprints) {
    const RewardData gems = Reward(RewardType::Resource, "Gem", 5);
    RunEndGrantedRewards::RecordRewardItem(&gems);
    RunEndGrantedRewards::RecordBlueprint(EquipmentType::Weapon, 4);
    const auto snapshot = RunEndGrantedRewards::CaptureSnapshot(0);
    const float gemsBefore = model->CurGem();
    const float blueprintsBefore = model->GetBlueprintAmount(EquipmentType::Weapon);
    RunEndGrantedRewards::ApplyClaimMultiplier(1.5f, &snapshot, 0);
    // 5 * 1.5 - 5 = 2.5: the gems keep their fraction, while claimed coins are rounded to whole
    // ones.
    EXPECT_FLOAT_EQ(model->CurGem() - gemsBefore, 2.5f);
    EXPECT_EQ(model->GetBlueprintAmount(EquipmentType::Weapon), blueprintsBefore);

    const float coins = Coins();
    RunEndGrantedRewards::GrantBaseCoins(9);
    EXPECT_EQ(Coins() - coins, 9);
    RunEndGrantedRewards::GrantBaseCoins(0);
    EXPECT_EQ(Coins() - coins, 9);
    // A zero in either argument gives 0.
    EXPECT_EQ(RunEndGrantedRewards::ScaleRewardValue(3, 0), 0);
    EXPECT_EQ(RunEndGrantedRewards::ScaleRewardValue(0, 1), 0);
}

TEST_F(RunEndLedger, ClaimPutsTheExtraCopiesOfARecordedChestIntoFreeSlotsAndDropsTheRest) {
    BattleChestSlotManager::EnsureInitialized();
    RunEndGrantedRewards::RecordBattleChest("SILVER");
    const auto snapshot = RunEndGrantedRewards::CaptureSnapshot(0);
    // A factor of 2 pays one copy beyond the recorded chest. Recording filled no slot itself, so
    // exactly one is taken afterwards.
    RunEndGrantedRewards::ApplyClaimMultiplier(2, &snapshot, 0);
    const auto countSilver = [] {
        int count = 0;
        for (int i = 0; i < BattleChestSlotManager::SlotCount; ++i)
            if (const BattleChestSlotData* slot = BattleChestSlotManager::GetSlot(i);
                slot && slot->ChestType == "SILVER")
                ++count;
        return count;
    };
    EXPECT_EQ(countSilver(), 1) << "double pays one more chest";
    // Five more copies find only the three slots left.
    RunEndGrantedRewards::ApplyClaimMultiplier(6, &snapshot, 0);
    // Five copies meet three free slots: three go in and two are dropped, without pushing out the
    // chest already there.
    EXPECT_EQ(countSilver(), BattleChestSlotManager::SlotCount);
}

} // namespace
} // namespace marlow::testing
