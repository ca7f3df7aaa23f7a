// Every action that takes a price for a grant, one row each, in the game's main scene: the price is taken once and
// the grant made once; an action whose grant cannot be made takes nothing and reports no spend; and the save file as
// the action leaves it, read back as the next start after a kill reads it, holds both the price and the grant or
// neither. An action paid with a rewarded ad (the rows in paid_by_ad_test.cpp, where those that a skip-ads ticket can
// pay as well are described for both) plays it through the game's own ad path on the offline ad network: an ad
// watched to its end pays once and counts once for the daily tasks, one closed early or failing to show pays and
// counts nothing, and no ad is asked for a grant that cannot be made.
#include "paid_actions.h"

#include <gtest/gtest.h>

#include "support/stand_in_ads.h"

namespace marlow::paidtest {

using testsupport::AdsCounted;

std::vector<PaidAction> Actions() {
    std::vector<PaidAction> rows;
    rows.push_back({
        .name = "EnergyForGems",
        .price = Balance(GameResourceType::Gem),
        .reported = GameResourceType::Gem,
        .cost = [] { return static_cast<float>(EnergySystem::Instance()->GetGemPurchaseCost()); },
        .grant = Balance(GameResourceType::Energy),
        .amount = [] { return static_cast<float>(EnergySystem::Instance()->GetGemPurchaseEnergyAmount()); },
        .arrange = {},
        .spoil = {},
        .act = [](PaidActions&) { return EnergySystem::Instance()->TryPurchaseEnergyWithGems(); },
    });
    rows.push_back({
        .name = "QuickIdleForEnergy",
        .price = Balance(GameResourceType::Energy),
        .reported = GameResourceType::Energy,
        .cost = Fixed(5),
        .grant = Balance(GameResourceType::Coin),
        .amount = Fixed(600),
        .arrange = {},
        .spoil = [](PaidActions& t) { t.Afk().Resources.clear(); },
        .act =
            [](PaidActions&) {
                std::vector<RewardData> granted;
                return AfkManager::Instance()->TryClaimQuickEnergy(granted);
            },
    });
    rows.push_back({
        .name = "SideModeRaidForItsTicket",
        .price = SideModeTickets(BlueprintTicket),
        .reported = std::nullopt,
        .cost = Fixed(1),
        .grant = AllBlueprints,
        .amount = Fixed(5),
        .arrange =
            [](PaidActions&) {
                SideModeSystem::SetHighestStageCleared(BlueprintFarm, 2);
                SideModeSystem::SubmitRunBlueprints(BlueprintFarm, 1, 5);
            },
        // Stage 2 is cleared, but no earlier stage holds a record for the raid to pay.
        .spoil = [](PaidActions&) { SideModeSystem::GetProgress(BlueprintFarm, true)->BestBlueprintByStage.clear(); },
        .act =
            [](PaidActions&) {
                std::vector<RewardData> rewards;
                return SideModeSystem::TryQuickRaid(BlueprintFarm, rewards) == SideModeStartResult::Success &&
                       !rewards.empty();
            },
    });
    rows.push_back({
        .name = "TalentForCoins",
        .price = Balance(GameResourceType::Coin),
        .reported = GameResourceType::Coin,
        .cost =
            [] {
                const TalentsStat& talents = CurrentPlayerModel()->StatTalents;
                float coins = 0;
                for (const TalentResourceCost& cost : TalentsStatWrapper::Instance().GetValueRequiredCosts(
                         talents.talentTreeId, TalentColumn::Primary, talents.CurrentLevelPrimary + 1, 0))
                    if (cost.ResourceType == GameResourceType::Coin) coins += static_cast<float>(cost.Amount);
                return coins;
            },
        .grant = [](PlayerModel& model) { return static_cast<float>(model.playerData.CurrentLevelTalents); },
        .amount = Fixed(1),
        .arrange = [](PaidActions&) { CurrentPlayerModel()->ChangeResource(GameResourceType::Coin, 100000); },
        .spoil = {},
        .act = [](PaidActions&) { return CurrentPlayerModel()->StatTalents.Upgrade(); },
    });
    rows.push_back({
        .name = "GearUpgradeForCoins",
        .price = Balance(GameResourceType::Coin),
        .reported = GameResourceType::Coin,
        .cost = [] { return static_cast<float>(ItemConfigManager::GetCostCoinUpgrade(WornGear().get())); },
        .grant =
            [](PlayerModel& model) {
                return static_cast<float>(GearSlotUpgradeService::GetSlotLevel(&model.playerData, WornSlot()));
            },
        .amount = Fixed(1),
        .arrange =
            [](PaidActions&) {
                // The first piece of gear that the shipped tables let the player level, put on.
                for (const auto& [code, config] : ConfigManager::GearItemConfigs()) {
                    const ItemEquipmentConfig* gear = ItemConfigManager::GetEquipmentConfig(code);
                    const GearSlotUpgradeSlotCosts* costs =
                        gear ? GearSlotUpgradeConfigTable::GetCosts(gear->EquipmentType) : nullptr;
                    if (!costs || costs->CostCoinUpgrade.empty()) continue;
                    CurrentPlayerModel()->EquipmentPlayer.Equip(gear->EquipmentType, ItemData::Create(code));
                    break;
                }
                ASSERT_NE(WornGear(), nullptr) << "no gear of the tables can be levelled";
                CurrentPlayerModel()->ChangeResource(GameResourceType::Coin, 100000);
                CurrentPlayerModel()->ChangeBlueprint(WornSlot(), 1000);
            },
        .spoil = {},
        .act =
            [](PaidActions&) {
                const int before = GearSlotUpgradeService::GetSlotLevel(WornSlot());
                ItemConfigManager::UpgradeItem(WornGear().get());
                return GearSlotUpgradeService::GetSlotLevel(WornSlot()) == before + 1;
            },
    });
    rows.push_back({
        .name = "GrowthFundRowForGems",
        .price = Balance(GameResourceType::Gem),
        .reported = GameResourceType::Gem,
        .cost =
            [] {
                return static_cast<float>(
                    GrowthFundGameManager::GetRowUnlock(GrowthFundGameManager::NextLockedRow())->Price);
            },
        .grant = FundBoughtLevel,
        .amount =
            [] {
                const GrowthFund::GrowthFundManager& fund = *GrowthFund::GrowthFundManager::Current();
                return static_cast<float>(fund.GetReward(0, fund.NextLockedRow())->UnlockLevel - fund.Data.boughtLevel);
            },
        .arrange =
            [](PaidActions&) {
                ASSERT_TRUE(GrowthFundGameManager::IsInitialized());
                const auto* unlock = GrowthFundGameManager::GetRowUnlock(GrowthFundGameManager::NextLockedRow());
                ASSERT_NE(unlock, nullptr);
                ASSERT_EQ(unlock->ItemCodeName, "Gem");
                CurrentPlayerModel()->ChangeResource(GameResourceType::Gem, 100000);
            },
        .spoil = {},
        .act = [](PaidActions&) { return GrowthFundGameManager::TryBuyNextRow(); },
    });
    rows.push_back({
        .name = "ShopChestForAKey",
        .price = ChestKeys(KeyChest),
        .reported = std::nullopt,
        .cost = Fixed(1),
        .grant = Balance(GameResourceType::Coin),
        .amount = Fixed(40),
        .arrange =
            [](PaidActions& t) {
                ChestConfigTable table = *ProfileDocuments::Chests();
                table[KeyChest] = chesttest::FixedChest({chesttest::Coins(40)});
                table[KeyChest].KeyResourceCode = std::string("ChestKey_") + KeyChest;
                t.UseChests(std::move(table));
                CurrentPlayerModel()->AddChestKeys(KeyChest, 1);
            },
        .spoil =
            [](PaidActions& t) {
                ChestConfigTable table = *ProfileDocuments::Chests();
                table[KeyChest].RankRewardListConfigs.clear(); // rolls nothing
                t.UseChests(std::move(table));
            },
        .act =
            [](PaidActions&) {
                // The shop's chest offer that the key opens, as the chest row holds it.
                DataShopItem entry;
                entry.ItemName = "KeyChest";
                entry.PriceType = DataShopItem::PriceTypeEnum::Gem;
                entry.Price = 60;
                entry.Rewards = {chesttest::ChestReward(KeyChest)};
                return ChestSystem::Instance().TryOpenShopChestWithKey(KeyChest, 1, &entry);
            },
    });
    for (const AdOrTicketAction& action : AdOrTicketActions())
        rows.push_back(ForASkipAdsTicket(action));
    return rows;
}

TEST_P(PaidActions, ThePriceAndTheGrantComeTogetherOnceAndReachTheSaveTogether) {
    const PaidAction& row = GetParam();
    if (row.arrange) row.arrange(*this);
    GameManager::Instance()->SaveGameNow();
    PlayerModel& model = *Model();
    const float price = row.price ? row.price(model) : 0, grant = row.grant(model), cost = row.cost(),
                amount = row.amount(), adsCounted = AdsCounted();
    const int adsAsked = Ads().Requested();
    reportedSpends.clear();

    ASSERT_TRUE(row.act(*this));
    if (row.price) EXPECT_FLOAT_EQ(row.price(model), price - cost) << "paid once";
    EXPECT_FLOAT_EQ(row.grant(model), grant + amount) << "granted once";
    if (row.reported) EXPECT_FLOAT_EQ(reportedSpends[*row.reported], cost) << "the spend counted once";
    if (row.byAd) {
        EXPECT_EQ(Ads().Requested(), adsAsked + 1) << "one ad";
        EXPECT_FLOAT_EQ(AdsCounted(), adsCounted + 1) << "the ad counted once for the daily tasks";
    }
    {
        // Killed now: whatever the action saved holds the price and the grant, or neither; an ad once watched cannot
        // be given back, so what it paid for is in the save already.
        Killed killed;
        const bool granted = row.grant(killed.model) != grant;
        if (row.byAd) EXPECT_TRUE(granted) << "the save lost what the ad paid for";
        if (row.price) {
            const bool paid = row.price(killed.model) != price;
            EXPECT_EQ(paid, granted) << "the save holds "
                                     << (paid ? "the price without the grant" : "the grant unpaid");
        }
    }
    GameManager::Instance()->SaveGameNow();
    Killed killed;
    if (row.price) EXPECT_FLOAT_EQ(row.price(killed.model), price - cost);
    EXPECT_FLOAT_EQ(row.grant(killed.model), grant + amount);
}

void PaidActions::ExpectNothingPaidAndNothingCounted(const PaidAction& row, bool spoiled) {
    if (row.arrange) row.arrange(*this);
    if (spoiled) row.spoil(*this);
    GameManager::Instance()->SaveGameNow();
    PlayerModel& model = *Model();
    const float price = row.price ? row.price(model) : 0, grant = row.grant(model), adsCounted = AdsCounted();
    reportedSpends.clear();

    EXPECT_FALSE(row.act(*this));
    if (row.price) EXPECT_FLOAT_EQ(row.price(model), price) << "nothing paid for nothing";
    EXPECT_FLOAT_EQ(row.grant(model), grant);
    if (row.reported) EXPECT_FLOAT_EQ(reportedSpends[*row.reported], 0) << "no spend for the daily tasks";
    EXPECT_FLOAT_EQ(AdsCounted(), adsCounted) << "no ad for the daily tasks";
    GameManager::Instance()->SaveGameNow();
    Killed killed;
    if (row.price) EXPECT_FLOAT_EQ(row.price(killed.model), price);
    EXPECT_FLOAT_EQ(row.grant(killed.model), grant);
}

TEST_P(PaidActions, AGrantThatCannotBeMadeTakesNothing) {
    const PaidAction& row = GetParam();
    if (!row.spoil) GTEST_SKIP() << "nothing can keep this grant from being made";
    const int adsAsked = Ads().Requested();
    ExpectNothingPaidAndNothingCounted(row, true);
    if (row.byAd) EXPECT_EQ(Ads().Requested(), adsAsked) << "no ad asked for a grant that cannot be made";
}

INSTANTIATE_TEST_SUITE_P(Each, PaidActions, ::testing::ValuesIn(Actions()), RowName);

} // namespace marlow::paidtest
