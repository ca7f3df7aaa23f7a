// Draws the level-up cards of each rarity, mid intro effect and at rest, and the stat list, offscreen (to
// $MARLOW_SHOT_DIR when set) for a look beside the game's style sheet; checks that each dims what is behind it and
// draws its cards or rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/stats/stat.h"
#include "foundation/config/config_manager.h"
#include "progression/talents/view/info_stats_views.h"
#include "progression/talents/view/popup_info_stats.h"
#include "rooms/cards/view/cards_views.h"
#include "rooms/cards/view/popup_roguelike.h"
#include "rooms/roguelike/power_up_config.h"

#include "support/offscreen_shots.h"

namespace {

using namespace marlow;

// Draws the popups with a catalogue of its own, so that the rarity of a dealt card is fixed by its
// id and not by chance.
class CardShots : public testsupport::OffscreenShots {
protected:
    void RegisterViews() override {
        RegisterCardViews();
        RegisterInfoStatsViews();
        auto catalogue = std::make_shared<ConfigDict<PowerUpConfig>>();
        // Three commons make a deal of three different cards. The higher rarities have one
        // power-up each, which the test deals at three levels at once.
        const std::tuple<const char*, Rarity, StatType, const char*> entries[] = {
            {"Sharp Eye", Rarity::Common, StatType::CritChance, "Crit chance rises by {#}."},
            {"Iron Skin", Rarity::Common, StatType::ArmorPercent, "Armor grows by {#}."},
            {"Quick Hands", Rarity::Common, StatType::SpeedAttackPercent, "Attack speed rises by {#}."},
            {"Deep Cuts", Rarity::Rare, StatType::DamagePercent, "Damage rises by {#}."},
            {"Big Bang", Rarity::Epic, StatType::RadiusAoePercent, "Blasts reach {#} further."},
            {"Last Stand", Rarity::Legendary, StatType::DamagePercent, "Below {threshold} health, deal {#} more."},
        };
        for (auto [id, rarity, stat, description] : entries) {
            auto config = std::make_shared<PowerUpConfig>();
            config->Id = id;
            config->DisplayName = id;
            config->Description = description;
            config->statType = stat;
            config->Weight = 1;
            // The three tiers share rarity and value, so cards of one power-up at levels 1 to 3
            // have the same frame and the same 10% in the text, and differ in their lit stars.
            for (int level = 0; level < 3; ++level) {
                auto tier = std::make_shared<PowerUpPerlevel>();
                tier->rarity = rarity;
                tier->value = 0.1f;
                config->powerUpPerlevelConfigs.push_back(tier);
            }
            (*catalogue)[id] = config;
        }
        ConfigManager::SetPowerUpConfig(catalogue);
    }
    // Clears the global catalogue first, then lets the base class take down what it set up;
    // without the call to the base its own cleanup would be skipped.
    void TearDown() override {
        ConfigManager::SetPowerUpConfig(nullptr);
        OffscreenShots::TearDown();
    }
    // Shows exactly the given offers, through the path that restores an interrupted pick, with no
    // player behind them. The popup is created on the first call and reused after that, so a later
    // deal replaces the cards of the one before.
    PopupRoguelike& Deal(std::vector<RewardPowerUp> offers) {
        auto* popup = PopupManagerHUD::Instance()->GetHUD<PopupRoguelike>();
        if (!popup) popup = PopupManagerHUD::Instance()->ShowHUD<PopupRoguelike>();
        popup->ShowRestoredOptions(nullptr, offers);
        return *popup;
    }
};

TEST_F(CardShots, TheCardsOfEachRarityDropInOverADimmedScreen) {
    // Taken before the popup exists, as the measure for the dimming: were red 200 here, it would
    // have to fall below 140 under the popup.
    const auto bright = PixelAt(Shot("cards_none"), BehindButton);
    PopupRoguelike& popup = Deal({{"Sharp Eye", 1, 1}, {"Iron Skin", 2, 1}, {"Quick Hands", 3, 1}});
    Frames(24);
    Shot("cards_common_intro");
    Frames(60);
    const auto common = Shot("cards_common");
    EXPECT_LT(PixelAt(common, BehindButton).r, bright.r * 0.7f) << "the popup dims the screen";
    // The middle card's rim, halfway down its left edge: the grey of a common card.
    const auto frame = PixelAt(common, {199, 450});
    // Grey means red and blue close together, and the lower bound rules out the dark screen behind
    // the card. A rim of 90 red and 200 blue would fail both checks.
    EXPECT_GT(frame.r, 120);
    EXPECT_NEAR(int(frame.r), int(frame.b), 40);
    EXPECT_EQ(popup.Cards().size(), 3u);

    for (auto [name, id] : {std::pair{"cards_rare", "Deep Cuts"}, std::pair{"cards_epic", "Big Bang"},
                            std::pair{"cards_legendary", "Last Stand"}}) {
        // One id at levels 1, 2 and 3 fills the row with a single rarity. These shots are for the
        // eye: no pixel of them is checked.
        Deal({{id, 1, 1}, {id, 2, 1}, {id, 3, 1}});
        Frames(26);
        Shot(std::string(name) + "_intro");
        Frames(60);
        Shot(name);
    }
}

TEST_F(CardShots, TheStatListShowsItsRows) {
    auto* popup = PopupManagerHUD::Instance()->ShowHUD<PopupInfoStats>();
    ASSERT_NE(popup, nullptr);
    BaseStats stats;
    stats.Damage.SetBaseValue(126);
    stats.Health.SetBaseValue(520);
    stats.Armor.SetBaseValue(12);
    stats.CritChance.SetBaseValue(0.15f);
    popup->SetData(stats);
    Frames(30);
    const auto pixels = Shot("info_stats");
    // Rows alternate their shade: Damage plain, Health shaded, Armor plain.
    const int plain = PixelAt(pixels, {300, 226}).b, shaded = PixelAt(pixels, {300, 262}).b;
    // The samples share one column and lie 36 pixels apart, one row each. The third must match the
    // first, which tells alternating rows from a list that merely grows lighter downwards.
    EXPECT_GT(shaded, plain + 10);
    EXPECT_NEAR(PixelAt(pixels, {300, 298}).b, plain, 6);
}

} // namespace
