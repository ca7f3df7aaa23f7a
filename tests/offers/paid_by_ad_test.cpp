// The table's rows paid with a rewarded ad: each plays its ad through the game's own ad path on the offline network,
// and is one row of the table besides. An action that a skip-ads ticket can pay in the ad's place is described once,
// for both payments.
#include <gtest/gtest.h>

#include "paid_actions.h"
#include "support/expect_log.h"

namespace marlow::paidtest {

// Describes each ad-payable action once; ForAnAd and ForASkipAdsTicket turn the same entry into a
// row for either payment. GoogleTest builds the list while it registers tests, before a scene
// exists, so anything that touches the game has to stay inside the lambdas. A test runs arrange,
// then spoil where the grant is to be impossible, then reads the balances, and only then calls
// act, which answers whether the grant was made.
std::vector<AdOrTicketAction> AdOrTicketActions() {
    std::vector<AdOrTicketAction> actions;
    actions.push_back({
        .action = "EnergyRefill",
        .adUses = UsesToday([](PlayerModel& model) { return model.playerData.EnergyAdsWatchesToday; }),
        .grant = Balance(GameResourceType::Energy),
        .amount = [] { return static_cast<float>(EnergySystem::Instance()->GetAdsEnergyAmount()); },
        .arrange =
            [](PaidActions& t) {
                PopupBuyEnergy::Show();
                t.Run(0.5);
            },
        .spoil =
            [](PaidActions&) {
                // Puts today's count at the limit while the popup is already open, so the refusal
                // has to come from the tap itself and not from a popup that never opened.
                CurrentPlayerModel()->playerData.EnergyAdsWatchesToday =
                    EnergySystem::Instance()->Config().EnergyAdsDailyLimit;
            },
        .act =
            [](PaidActions& t) {
                auto* popup = PopupManagerHUD::Instance()->GetHUD<PopupBuyEnergy>();
                if (!popup) return false;
                // The tap comes first because it is what asks for the ad; PlayAdIfPaidByAd then
                // plays it out, and only after that can the result be read. The other actions keep
                // the same order.
                popup->OnClickWatchAds();
                t.PlayAdIfPaidByAd();
                return RewardPopup() && RewardPopup()->GetNode().ActiveSelf();
            },
    });
    actions.push_back({
        .action = "RewardDoubled",
        .adUses = {},
        .grant = Balance(GameResourceType::Coin),
        .amount = Fixed(100),
        .arrange =
            [](PaidActions& t) {
                // The balance is read after arrange, so whatever this first showing credits is
                // already in it. The 100 coins expected by the row are those the doubling adds.
                ASSERT_TRUE(ModuleRewardResolver::GrantAndShow({chesttest::Coins(100)}, "[Test]", nullptr, "test_x2"));
                t.Run(2);
                ASSERT_TRUE(RewardPopup()->CanClaimX2Ads());
            },
        .spoil = {},
        .act =
            [](PaidActions& t) {
                RewardPopup()->OnClickClaimX2Ads();
                t.PlayAdIfPaidByAd();
                return RewardPopup()->ClaimedX2Ads();
            },
    });
    actions.push_back({
        .action = "QuickIdle",
        .adUses = UsesToday([](PlayerModel& model) {
            return AfkManager::GetQuickUsesToday(model.playerData, AfkManager::QuickChannelAds);
        }),
        .grant = Balance(GameResourceType::Coin),
        .amount = Fixed(600),
        .arrange = {},
        .spoil = [](PaidActions& t) { t.Afk().Resources.clear(); },
        .act =
            [](PaidActions& t) {
                // The callback writes to this local through a reference, so it must not run after
                // act has returned. If it never runs, the flag stays false and the action counts
                // as refused.
                bool granted = false;
                AfkManager::Instance()->TryClaimQuickAds([&](const std::vector<RewardData>&) { granted = true; }, {},
                                                         {});
                t.PlayAdIfPaidByAd();
                return granted;
            },
    });
    actions.push_back({
        .action = "SideModeTicket",
        .adUses = UsesToday([](PlayerModel& model) {
            // Looks the ticket up with find, since indexing the map would add a record to the
            // model being read. A player without a record has used no refills, hence 0.
            const auto found = model.SideModeTicketSaveData.Tickets.find(BlueprintTicket);
            return found == model.SideModeTicketSaveData.Tickets.end() ? 0 : found->second.AdsRefillCount;
        }),
        .grant = SideModeTickets(BlueprintTicket),
        .amount = Fixed(1),
        .arrange = {},
        .spoil = [](PaidActions&) { PaidActions::UseUpTicketRefills(); },
        .act =
            [](PaidActions& t) {
                // Starts empty so that a refill which never calls back compares unequal to Success
                // and is reported as not granted.
                std::optional<SideModeRefillResult> result;
                SideModeTicketSystem::RefillByAds(BlueprintTicket, [&](SideModeRefillResult r) { result = r; });
                t.PlayAdIfPaidByAd();
                return result == SideModeRefillResult::Success;
            },
    });
    actions.push_back({
        .action = "FreeGems",
        .adUses = UsesToday([](PlayerModel& model) { return model.playerData.ShopFreeDaily.Gem.AdsWatched; }),
        .grant = Balance(GameResourceType::Gem),
        .amount = [] { return static_cast<float>(FreeGems().Config().AdAmount); },
        .arrange =
            [](PaidActions& t) {
                // Uses up the free claim first, so that the later tap on the claim button needs an
                // ad. Its gems arrive before the balance is read and do not disturb the expected
                // amount.
                if (FreeGems().HasFree()) FreeGems().ClaimFree();
                ASSERT_GT(FreeGems().AdsLeft(), 0);
                ASSERT_NE(OpenShop(), nullptr);
                t.Run(0.3);
                ASSERT_NE(FreeGemsView(), nullptr);
            },
        .spoil = {},
        .act =
            [](PaidActions& t) {
                const int left = FreeGems().AdsLeft();
                FreeGemsView()->OnClickClaim();
                t.PlayAdIfPaidByAd();
                return FreeGems().AdsLeft() == left - 1;
            },
    });
    actions.push_back({
        .action = "ShopChest",
        .adUses = UsesToday([](PlayerModel& model) {
            const auto found = model.playerData.ChestDatas.find(KeyChest);
            return found == model.playerData.ChestDatas.end() ? 0 : found->second.countOpenAds;
        }),
        .grant = Balance(GameResourceType::Coin),
        .amount = Fixed(40),
        .arrange =
            [](PaidActions& t) {
                // Works on a copy of the chest table and hands it back through UseChests. The
                // chest's single fixed reward is what lets the row expect exactly 40 coins.
                ChestConfigTable table = *ProfileDocuments::Chests();
                table[KeyChest] = chesttest::FixedChest({chesttest::Coins(40)});
                table[KeyChest].BuyByAdsMax = 2;
                t.UseChests(std::move(table));
                // Spends the free opening, which would otherwise leave nothing for the ad to pay
                // for.
                ChestSystem::Instance().MarkFreeShopChestClaimed(KeyChest);
                ASSERT_NE(OpenShop(), nullptr);
                t.Run(0.3);
                ASSERT_NE(KeyChestOffer(), nullptr);
                KeyChestOffer()->UpdateUI();
            },
        .spoil =
            [](PaidActions& t) {
                ChestConfigTable table = *ProfileDocuments::Chests();
                table[KeyChest].RankRewardListConfigs.clear(); // rolls nothing
                t.UseChests(std::move(table));
            },
        .act =
            [](PaidActions& t) {
                // Success is judged by the opening being used up, one fewer left than before the
                // tap; the coins themselves are checked by the test.
                const int left = ChestSystem::Instance().GetCountAdsleft(KeyChest);
                KeyChestOffer()->BuyByAds();
                t.PlayAdIfPaidByAd();
                return ChestSystem::Instance().GetCountAdsleft(KeyChest) == left - 1;
            },
    });
    // The amount is read from the offer on screen, so it can be asked for only after arrange has
    // opened the shop, and the offer's first reward must be its gems.
    actions.push_back({
        .action = "ShopGems",
        .adUses = {},
        .grant = Balance(GameResourceType::Gem),
        .amount = [] { return AdGemsOffer()->ShopItemData()->Rewards.front()->RewardValue; },
        .arrange =
            [](PaidActions& t) {
                ASSERT_NE(OpenShop(), nullptr);
                t.Run(0.3);
                ASSERT_NE(AdGemsOffer(), nullptr);
                ASSERT_EQ(AdGemsOffer()->ShopItemData()->PriceType, DataShopItem::PriceTypeEnum::WatchAds);
            },
        // The entry as a remote patch could leave it: a reward of an item the tables do not define.
        .spoil =
            [](PaidActions&) {
                // Patches a copy, so other holders of the shared entry still see the old one. The
                // valid gems stay in front of the unknown item: a purchase that granted rewards
                // one by one would pay them before reaching the bad one, and the test would
                // notice.
                auto patched = std::make_shared<DataShopItem>(*AdGemsOffer()->ShopItemData());
                patched->Rewards.push_back(
                    RewardData{.RewardType = RewardType::Item, .CodeReward = "NoSuchItem", .RewardValue = 1});
                AdGemsOffer()->shopItemData = patched;
            },
        .act =
            [](PaidActions& t) {
                const float gems = CurrentPlayerModel()->CurGem();
                AdGemsOffer()->OnBuyButtonClicked();
                t.PlayAdIfPaidByAd();
                return CurrentPlayerModel()->CurGem() > gems;
            },
    });
    return actions;
}

std::vector<PaidAction> AdActions() {
    std::vector<PaidAction> rows;
    for (const AdOrTicketAction& action : AdOrTicketActions())
        rows.push_back(ForAnAd(action));
    return rows;
}

// The rows paid with a rewarded ad, whose ad can end without its reward.
class PaidByAd : public PaidActions {};

TEST_P(PaidByAd, AnAdClosedBeforeItsEndPaysNothingAndCountsNothing) {
    testsupport::AllowLoggedError("Ad watching failed."); // the shop's line for an ad that paid nothing
    // Set before the helper is called, because the helper runs the action and its ad from start to
    // finish.
    Ads().Script().Viewer = platform::ads::HeadlessViewer::CloseEarly;
    ExpectNothingPaidAndNothingCounted(GetParam());
}

TEST_P(PaidByAd, AnAdThatFailsToShowPaysNothingAndCountsNothing) {
    testsupport::AllowLoggedError("Ad watching failed.");
    testsupport::AllowLoggedError("[Ads MAX][Rewarded] Display Failed");
    Ads().Script().FailDisplay = true;
    ExpectNothingPaidAndNothingCounted(GetParam());
}
// A second instantiation of PaidActions, beside the one in paid_actions_test.cpp, so it needs a
// prefix of its own. It puts the ad rows through the paid-once and cannot-be-granted tests as
// well.
INSTANTIATE_TEST_SUITE_P(ByAd, PaidActions, ::testing::ValuesIn(AdActions()), RowName);
// PaidByAd does not inherit the tests written for PaidActions, only its fixture, so this line runs
// just the two tests of ads that end without a reward.
INSTANTIATE_TEST_SUITE_P(Each, PaidByAd, ::testing::ValuesIn(AdActions()), RowName);

} // namespace marlow::paidtest
