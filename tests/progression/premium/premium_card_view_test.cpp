// The premium card screen as the player opens it: what a card gives right away shows until the card is taken.
#include <gtest/gtest.h>

#include "../../ui/hud/hud_fixture.h"
#include "../current_profile.h"
#include "engine/core/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "foundation/config/config_manager.h"
#include "items/view/ui_card_item.h"
#include "progression/features/feature_unlock_system.h"
#include "progression/features/game_feature_ids.h"
#include "progression/premium/premium_card_config.h"
#include "progression/premium/premium_card_system.h"
#include "progression/premium/view/popup_premium_card.h"
#include "progression/premium/view/premium_card_views.h"
#include "progression/premium/view/ui_premium_card_view.h"

namespace {

using namespace marlow;

// Opens the real popup over a config with two cards that differ in what they pay when taken. The
// profile is a member and thus exists before the constructor's body stores the unlocked feature in
// it.
class PremiumCardScreen : public hudtest::HudFixture {
protected:
    PremiumCardScreen() {
        // Midnight UTC on a fixed date, so the days a card has left do not depend on when the
        // tests run.
        engine::Clock::Main().UseVirtualUtc(std::chrono::sys_days{std::chrono::year{2026} / 3 / 10});
        config = std::make_shared<PremiumCardConfig>();
        // The weekly card of the fixture pays two rewards when taken; the monthly one pays nothing then.
        PremiumCardDefinition& weekly = config->Cards[PremiumCardType::Weekly];
        weekly.DurationDays = 7;
        // The order matters: these rewards fill the instant cells one by one, so cell 0 is the
        // gems and cell 1 the coins. The daily reward below gets no cell there.
        weekly.PurchaseRewards = {{.RewardType = RewardType::Resource, .CodeReward = "Gem", .RewardValue = 300},
                                  {.RewardType = RewardType::Resource, .CodeReward = "Coin", .RewardValue = 5000}};
        weekly.DailyRewards = {{.RewardType = RewardType::Resource, .CodeReward = "Gem", .RewardValue = 40}};
        PremiumCardDefinition& monthly = config->Cards[PremiumCardType::Monthly];
        monthly.DurationDays = 30;
        monthly.DailyRewards = {{.RewardType = RewardType::Resource, .CodeReward = "Gem", .RewardValue = 80}};
        ConfigManager::SetPremiumCardConfig(config);
        FeatureUnlockSystem::PersistUnlockedFeature(GameFeatureIds::PremiumCard);
        RegisterPremiumCardViews();
    }
    ~PremiumCardScreen() override { ConfigManager::SetPremiumCardConfig(nullptr); }

    // A function that returns a reference cannot use a fatal assertion, so a missing card is
    // recorded as a failure and the first view is returned to let the test go on. Null entries are
    // skipped.
    UI_PremiumCardView& Card(PopupPremiumCard& popup, PremiumCardType type) {
        for (const auto& card : popup.cards)
            if (card && card->cardType == type) return *card;
        ADD_FAILURE() << "no card view";
        return *popup.cards.front();
    }
    // Reads each cell's own flag, so the count does not depend on whether the part holding the
    // cells is visible. Unused cells may exist as long as they are switched off.
    static int ShownCells(const UI_PremiumCardView& card) {
        int shown = 0;
        for (const auto& cell : card.instantCells)
            if (cell && cell->ActiveSelf()) ++shown;
        return shown;
    }

    marlow::testing::CurrentProfile profile;
    std::shared_ptr<PremiumCardConfig> config;
};

TEST_F(PremiumCardScreen, WhatACardGivesRightAwayShowsUntilItIsTakenEvenWhenItGivesNothing) {
    PopupPremiumCard* popup = PremiumCardSystem::ShowPopup("test");
    ASSERT_NE(popup, nullptr);
    Run(0.5);
    UI_PremiumCardView& weekly = Card(*popup, PremiumCardType::Weekly);
    UI_PremiumCardView& monthly = Card(*popup, PremiumCardType::Monthly);
    // Both roots are dereferenced from here on, so a missing one ends the test here.
    ASSERT_TRUE(weekly.instantRoot && monthly.instantRoot);
    EXPECT_TRUE(weekly.instantRoot->ActiveSelf());
    EXPECT_EQ(ShownCells(weekly), 2) << "one cell a purchase reward";
    EXPECT_TRUE(monthly.instantRoot->ActiveSelf()) << "a card not taken shows its instant part, rewards or none";
    EXPECT_EQ(ShownCells(monthly), 0);
    // The monthly card has no purchase rewards, so its height has to leave out the row that the
    // weekly card needs for its two cells.
    EXPECT_LT(monthly.NeededHeight(), weekly.NeededHeight()) << "no empty row of cells under the caption";

    const float gems = profile.Model().CurGem();
    Tap(CentreOf(weekly.buyButton->GetNode()));
    Run(0.5);
    // Exactly 300: the daily 40 gems are not part of the take and wait for a claim of their own.
    EXPECT_FLOAT_EQ(profile.Model().CurGem(), gems + 300) << "the take paid its purchase rewards";
    EXPECT_FALSE(weekly.instantRoot->ActiveSelf()) << "taken: the renew button stands in its place";
    // Taking one card must leave the other as it was.
    EXPECT_TRUE(monthly.instantRoot->ActiveSelf());
}

// A cell is a bare reward card: its amount shows on the card for gold only, and it takes no taps.
TEST_F(PremiumCardScreen, RewardCellsAreCardsThatNameAnAmountForGoldOnly) {
    PopupPremiumCard* popup = PremiumCardSystem::ShowPopup("test");
    ASSERT_NE(popup, nullptr);
    Run(0.5);
    UI_PremiumCardView& weekly = Card(*popup, PremiumCardType::Weekly);
    // The cells are indexed directly below, so there have to be two of them first.
    ASSERT_GE(weekly.instantCells.size(), 2u);
    struct Case {
        size_t cell;
        const char* code;
        bool amountShown;
    };
    for (const Case& c : {Case{0, "Gem", false}, Case{1, "Coin", true}}) {
        engine::Node& cell = *weekly.instantCells[c.cell];
        auto* card = cell.GetInChildren<UI_InventoryGearCard>(true);
        ASSERT_NE(card, nullptr) << c.code;
        ASSERT_TRUE(card->ItemDataShown()) << c.code;
        EXPECT_EQ(card->ItemDataShown()->codeItem, c.code);
        EXPECT_FALSE(card->ClickEnabled()) << c.code;
        // A card without a quantity label counts as showing no amount. The label has to be active
        // along with all its parents, since one inside a hidden part would not be seen.
        EXPECT_EQ(card->textQuantity && card->textQuantity->GetNode().ActiveInHierarchy(), c.amountShown) << c.code;
        std::vector<engine::ui::Graphic*> graphics;
        cell.GetAllInChildren(graphics, true);
        // Checks the whole cell and not just the card in it, because a single graphic that accepts
        // raycasts would be enough to catch the finger.
        EXPECT_TRUE(std::ranges::none_of(graphics, [](const engine::ui::Graphic* g) { return g->RaycastTarget; }))
            << c.code;
    }
}

} // namespace
