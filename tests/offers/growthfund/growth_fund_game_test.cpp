// The growth fund in the game: the player's level from the campaign, the row labels, the document's amounts, rows
// bought with gems, claims one by one and all at once, and the popup's edge sliding over a bought row.
#include <algorithm>
#include <memory>

#include "../chests/chest_fixture.h"
#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "engine/anim/tween.h"
#include "engine/json/json.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/list_view.h"
#include "offers/growthfund/growth_fund_game_config.h"
#include "offers/growthfund/growth_fund_game_manager.h"
#include "offers/growthfund/view/popup_growth_fund.h"
#include "platform/vendors/game_analytics/game_analytics.h"
#include "ui/popups/popup_reward_over_view.h"

namespace marlow::chesttest {
namespace {

using GrowthFund::GrowthFundTier;

// Keeps nothing: loading gives an empty text, and saving or clearing has no effect. A fund built
// over it starts without stored progress and leaves none behind.
class MemoryStorage : public GrowthFund::IGrowthFundStorage {
public:
    std::string Load() override { return {}; }
    void Save(const std::string&) override {}
    void Clear() override {}
};

// Rows at global levels 2, 3 and 4: the free line gives coins, tier 2 gems; a price for each row and one more.
const char* Fund = R"({
  "Lines": [
    {"CodeName": "free", "Rewards": [
      {"UnlockLevel": 2, "Reward": {"RewardType": "Resource", "CodeReward": "Coin", "RewardValue": 100}},
      {"UnlockLevel": 3, "Reward": {"RewardType": "Resource", "CodeReward": "Coin", "RewardValue": 50}},
      {"UnlockLevel": 4, "Reward": {"RewardType": "Resource", "CodeReward": "Gem", "RewardValue": 2.5}}]},
    {"CodeName": "tier2", "Rewards": [
      {"UnlockLevel": 2, "Reward": {"RewardType": "Resource", "CodeReward": "Coin", "RewardValue": 7}},
      {"UnlockLevel": 3, "Reward": {"RewardType": "Resource", "CodeReward": "Gem", "RewardValue": 3.5}},
      {"UnlockLevel": 4, "Reward": {"RewardType": "Resource", "CodeReward": "Gem", "RewardValue": 1}}]}],
  "Tiers": [{"Tier": 2, "SuperValuePercent": 250}],
  "RowUnlocks": [{"ItemCodeName": "Gem", "Price": 30}, {"ItemCodeName": "Gem", "Price": 30},
                 {"ItemCodeName": "Gem", "Price": 30}, {"ItemCodeName": "Gem", "Price": 30}]
})";

// Runs the fund over the small document above in the chest scene. The profile starts at player
// level 0, so no row is reached until a test raises the campaign level or buys rows.
class GrowthFundGame : public ChestScene {
protected:
    // The order matters: the scene comes first, then the document is put in place, then another
    // fund is made active, and only then does the game build its own fund from that document.
    void SetUp() override {
        ChestScene::SetUp();
        auto config = std::make_shared<GrowthFundGameConfig>();
        ASSERT_TRUE(engine::json::Populate(*config, Fund));
        ConfigManager::SetGrowthFundConfig(config);
        // Another active fund makes the game's own build again over the new document.
        GrowthFund::GrowthFundManager::Initialize("{}", std::make_shared<MemoryStorage>());
        GrowthFundGameManager::Initialize();
        ASSERT_TRUE(GrowthFundGameManager::IsInitialized());
    }
    // Sets the balance to an exact amount by changing it by the difference: with 440 gems held,
    // Gems(30) changes it by -410.
    void Gems(float amount) {
        Model()->ChangeResource(GameResourceType::Gem, amount - Model()->GetResourceValue(GameResourceType::Gem));
    }
    float GemsHeld() const { return Model()->GetResourceValue(GameResourceType::Gem); }
    // May be null before the popup has first been shown, so callers check it before use.
    PopupRewardOverView* RewardPopup() const { return PopupManagerHUD::Instance()->GetHUD<PopupRewardOverView>(); }
};

TEST_F(GrowthFundGame, ARestartTakesTheFundOverTheNewProfileAndTheOldFundStoresNothing) {
    // Holding the pointer keeps the earlier fund alive through the restart, so that it can still
    // be called afterwards.
    const std::shared_ptr<GrowthFund::GrowthFundManager> late = GrowthFund::GrowthFundManager::Current();
    Restart();
    // These calls arrive late, when a new profile is already in place, as from code that kept the
    // old fund.
    late->Save();
    late->ResetData();

    ASSERT_TRUE(GrowthFundGameManager::IsInitialized());
    EXPECT_NE(GrowthFund::GrowthFundManager::Current(), late);
    // Emptied first, so that any text found below was written by the current fund's own save.
    Model()->GrowthFundSaveData.Json.clear();
    GrowthFund::GrowthFundManager::Current()->Save();
    EXPECT_FALSE(Model()->GrowthFundSaveData.Json.empty()) << "written into the live profile";
}

TEST_F(GrowthFundGame, TheLevelIsOneBelowTheHighestReachedAndRowsAreLabelledByChapter) {
    EXPECT_EQ(GrowthFundGameManager::GetPlayerLevel(), 0) << "at the very first level";
    Model()->SetCampaignLevel(12);
    EXPECT_EQ(GrowthFundGameManager::GetPlayerLevel(), 11);
    // Level 12 reads as the second level of chapter 2, since the first chapter takes up ten
    // levels.
    EXPECT_EQ(GrowthFundGameManager::FormatUnlockLevel(12), "2-2");
    EXPECT_EQ(GrowthFundGameManager::FormatUnlockLevel(0), "1-1");
    const int total = ConfigManager::CampaignConfig()->GetTotalLevelCount();
    EXPECT_EQ(GrowthFundGameManager::FormatUnlockLevel(total + 5), GrowthFundGameManager::FormatUnlockLevel(total))
        << "past the end reads as the last level";
    // The pointer is kept so that the campaign can be put back. Without a campaign there are no
    // chapters to count by, and the label is the plain number.
    auto campaign = ConfigManager::CampaignConfig();
    ConfigManager::SetCampaignConfig(nullptr);
    EXPECT_EQ(GrowthFundGameManager::FormatUnlockLevel(25), "25");
    ConfigManager::SetCampaignConfig(campaign);

    const auto converted = GrowthFundGameManager::Convert(*ConfigManager::GrowthFundConfig());
    // The two halves together pin the rounding down: 2.5 to 2 rules out rounding halves up, and
    // 3.5 to 4 rules out cutting the fraction off.
    EXPECT_EQ(converted.Lines[0]->Rewards[2]->Quantity, 2) << "2.5 to the even neighbour";
    EXPECT_EQ(converted.Lines[1]->Rewards[1]->Quantity, 4) << "3.5 to the even neighbour";
    EXPECT_EQ(converted.Lines[0]->Rewards[0]->ItemCodeName, "Coin");
}

// Walks the three rows at 30 gems each: one gem short, the exact price, and then more than enough.
TEST_F(GrowthFundGame, ARowCostsItsPriceAndNothingIsSoldOnceEveryRowIsReached) {
    Gems(29);
    EXPECT_FALSE(GrowthFundGameManager::TryBuyNextRow());
    EXPECT_FLOAT_EQ(GemsHeld(), 29) << "too few: nothing taken";
    Gems(30);
    EXPECT_TRUE(GrowthFundGameManager::TryBuyNextRow());
    EXPECT_FLOAT_EQ(GemsHeld(), 0);
    // Rows count from 0, so with row 0 bought the next locked one is row 1.
    EXPECT_EQ(GrowthFundGameManager::NextLockedRow(), 1);

    Gems(500);
    EXPECT_TRUE(GrowthFundGameManager::TryBuyNextRow());
    EXPECT_TRUE(GrowthFundGameManager::TryBuyNextRow());
    // Once no row is locked, the index equals the row count and points past the last row.
    ASSERT_EQ(GrowthFundGameManager::NextLockedRow(), GrowthFundGameManager::RowCount());
    // The price table is longer than the rows: the fourth price opens nothing and must take nothing.
    EXPECT_FALSE(GrowthFundGameManager::TryBuyNextRow());
    // Two rows were paid for, 500 - 2 * 30 = 440. Taking the fourth price as well would leave 410.
    EXPECT_FLOAT_EQ(GemsHeld(), 440);
}

TEST_F(GrowthFundGame, ASingleClaimGrantsOnceAndClaimAllShowsOneMergedPopup) {
    Model()->SetCampaignLevel(4); // level 3: rows 0 and 1 reached
    const float coins = CoinsHeld();
    // Cleared so that the event found below belongs to this claim and not to something reported
    // earlier.
    platform::vendors::GameAnalytics::ClearRecent();
    ASSERT_TRUE(GrowthFundGameManager::Claim(0, 0));
    // Reported by the line's name and the row's level as the player reads it.
    const auto& sent = platform::vendors::GameAnalytics::Recent();
    auto claim = std::ranges::find_if(sent, [](const auto& e) { return e.Name == "growth_fund_claim"; });
    ASSERT_NE(claim, sent.end());
    // A missing parameter yields a text that matches none of the expected values, so the check
    // fails and shows what is absent.
    auto param = [&](const std::string& key) {
        for (const auto& [k, v] : claim->Parameters)
            if (k == key) return v;
        return std::string("<absent>");
    };
    EXPECT_EQ(param("line"), "free");
    // The row's unlock level 2 is reported in the chapter form that its label uses.
    EXPECT_EQ(param("milestone"), "1-2");
    EXPECT_EQ(param("claim_mode"), "single");
    EXPECT_FLOAT_EQ(CoinsHeld(), coins + 100);
    EXPECT_FALSE(GrowthFundGameManager::Claim(0, 0));
    EXPECT_FLOAT_EQ(CoinsHeld(), coins + 100) << "a second claim gives nothing";
    ASSERT_NE(RewardPopup(), nullptr);
    // Hidden so that a popup showing later can only come from the claim of all rows.
    RewardPopup()->Hide(true);

    // Opens the second line. Its rows 0 and 1 are already reached by level, so they become
    // claimable at once.
    GrowthFundGameManager::TakeTier(GrowthFundTier::TIER_2);
    EXPECT_TRUE(GrowthFundGameManager::IsLineActive(1));
    // Read after the tier is taken, so the comparison below covers the claim alone.
    const float gems = GemsHeld();
    GrowthFundGameManager::ClaimAll();
    EXPECT_FALSE(GrowthFundGameManager::HasClaimable());
    // 100 came from the single claim, 50 from the free line's row 1 and 7 from the second line's
    // row 0. Row 2 needs level 4 and stays out.
    EXPECT_FLOAT_EQ(CoinsHeld(), coins + 100 + 50 + 7);
    // The converted row holds 4 after rounding, but the grant uses the 3.5 written in the
    // document.
    EXPECT_FLOAT_EQ(GemsHeld(), gems + 3.5f) << "the document's amount, not the row's whole number";
    ASSERT_NE(RewardPopup(), nullptr);
    ASSERT_TRUE(RewardPopup()->IsShowing());
    ASSERT_EQ(RewardPopup()->Rewards().size(), 2u) << "the coins of both lines in one entry, then the gems";
    // The free line's 50 and the second line's 7 are merged; the 100 claimed earlier is not shown
    // again.
    EXPECT_FLOAT_EQ(RewardPopup()->Rewards()[0].RewardValue, 57);

    RewardPopup()->Hide(true);
    GrowthFundGameManager::ClaimAll();
    EXPECT_FALSE(RewardPopup()->IsShowing()) << "nothing left: no popup";
}

TEST_F(GrowthFundGame, WithNothingToClaimTheListOpensOnTheFirstLockedRowOrFlushWithTheLastRow) {
    // Twelve rows from the fourth level on, a gem price for each: far more than the view holds.
    std::string rewards, prices;
    // Unlock levels run from 4 to 15, out of reach at player level 0, so rows open only by
    // purchase. The comma goes before each row but the first to keep the JSON valid.
    for (int row = 0; row < 12; ++row) {
        rewards += std::string(row ? "," : "") + R"({"UnlockLevel": )" + std::to_string(row + 4) +
                   R"(, "Reward": {"RewardType": "Resource", "CodeReward": "Coin", "RewardValue": 10}})";
        prices += std::string(row ? "," : "") + R"({"ItemCodeName": "Gem", "Price": 1})";
    }
    auto config = std::make_shared<GrowthFundGameConfig>();
    ASSERT_TRUE(engine::json::Populate(*config, R"({"Lines": [{"CodeName": "free", "Rewards": [)" + rewards +
                                                    R"(]}], "RowUnlocks": [)" + prices + "]}"));
    ConfigManager::SetGrowthFundConfig(config);
    // The same order as in the fixture's setup: the fund built there is replaced first, so that
    // the game builds one with twelve rows.
    GrowthFund::GrowthFundManager::Initialize("{}", std::make_shared<MemoryStorage>());
    GrowthFundGameManager::Initialize();
    ASSERT_EQ(GrowthFundGameManager::RowCount(), 12);
    Gems(100);
    // Bought rows are reached: claimed, they leave nothing to claim.
    auto claimAll = [&] {
        GrowthFundGameManager::ClaimAll();
        if (RewardPopup()) RewardPopup()->Hide(true);
        ASSERT_FALSE(GrowthFundGameManager::HasClaimable());
    };
    // Rows 0 to 5 are bought, which makes row 6 the first locked one.
    for (int row = 0; row < 6; ++row)
        ASSERT_TRUE(GrowthFundGameManager::TryBuyNextRow());
    claimAll();

    auto open = [&] {
        GrowthFundGameManager::ShowPopup("test");
        Run(0.2);
        auto* popup = PopupManagerHUD::Instance()->GetHUD<PopupGrowthFund>();
        // ASSERT_NE returns without a value, which does not compile in a lambda that returns the
        // popup, so the softer check is used.
        EXPECT_NE(popup, nullptr);
        return popup;
    };
    PopupGrowthFund* popup = open();
    engine::ui::ListView& list = *popup->scroller->scroller;
    const float view = list.Scroll().ViewBounds().Size.y;
    // Distance from the top of the content to a row: the padding, then one cell and one gap for
    // each row before it.
    auto rowTop = [&](int row) {
        return list.PaddingTop + float(row) * (GrowthFundScroller::CellHeight + list.Spacing);
    };
    auto scrolled = [&] { return list.Scroll().Content->AnchoredPosition().y; };
    // Leaves enough content below row 6 for the list to centre on it. In a shorter list the end of
    // the scroll range could decide the position instead.
    ASSERT_GT(rowTop(12) - view, rowTop(6)) << "the list is longer than the view";
    EXPECT_NEAR(scrolled(), rowTop(6) - 0.5f * view, 1) << "the first locked row's top at the view's middle";

    // Closed before the other rows are bought, so that the next opening has to work out its
    // position anew.
    popup->Hide(true);
    for (int row = 6; row < 12; ++row)
        ASSERT_TRUE(GrowthFundGameManager::TryBuyNextRow());
    claimAll();
    popup = open();
    EXPECT_NEAR(scrolled(), rowTop(11) + GrowthFundScroller::CellHeight - view, 1)
        << "the last row's bottom at the view's bottom, the padding under it out of sight";
}

// A bought row counts as reached at once, while what the list shows follows with the moving edge.
// The test looks at both during the slide and after it.
TEST_F(GrowthFundGame, TheEdgeSlidesOverABoughtRowBeforeItsCardsOpen) {
    GrowthFundGameManager::ShowPopup("test");
    auto* popup = PopupManagerHUD::Instance()->GetHUD<PopupGrowthFund>();
    ASSERT_NE(popup, nullptr);
    GrowthFundScroller& scroller = *popup->scroller;
    Run(0.2);
    EXPECT_EQ(scroller.ReachedRows(), 0);
    ASSERT_TRUE(scroller.rowBuyButton->GetNode().ActiveSelf());
    EXPECT_NE(scroller.rowBuyCostText->Text().find("30"), std::string::npos);

    Gems(30);
    scroller.OnClickBuyRow();
    EXPECT_EQ(scroller.ReachedRows(), 1);
    EXPECT_TRUE(scroller.Animating());
    EXPECT_FALSE(scroller.IsRowRevealed(0)) << "the new row stays locked while the edge moves";
    // The card follows the row as displayed, not as bought, so it cannot be claimed from until the
    // edge has passed.
    EXPECT_EQ(UI_GrowthFundRewardItem::GetState(popup, 0, 0), UI_GrowthFundRewardItem::State::Locked);
    // Long enough for the slide to end, after which the displayed rows have caught up with the
    // reached ones.
    Run(0.7);
    EXPECT_FALSE(scroller.Animating());
    EXPECT_FLOAT_EQ(scroller.DisplayRows(), 1);
    EXPECT_EQ(UI_GrowthFundRewardItem::GetState(popup, 0, 0), UI_GrowthFundRewardItem::State::Claimable);
    EXPECT_GT(scroller.ProgressValue(), 0);

    // The 30 gems went on the first row. A refused purchase starts no slide, reaches no row and
    // leaves the button usable for another try.
    scroller.OnClickBuyRow(); // no gems left
    EXPECT_FALSE(scroller.Animating());
    EXPECT_EQ(scroller.ReachedRows(), 1);
    EXPECT_TRUE(scroller.rowBuyButton->Interactable());

    // A card unlocked again while its punch still plays ends the first one before the second starts.
    UI_GrowthFundRewardItem* card = popup->GetNode().GetInChildren<UI_GrowthFundRewardItem>(false);
    ASSERT_NE(card, nullptr);
    card->PlayUnlock(0);
    Run(0.1);
    card->PlayUnlock(0);
    Run(0.1);
    // Kill returns how many tweens it ended. The second punch is still playing after 0.1 seconds,
    // and a first one left running would make the count 2.
    EXPECT_EQ(engine::tween::Kill(&card->GetNode()), 1) << "one punch at a time";
}

} // namespace
} // namespace marlow::chesttest
