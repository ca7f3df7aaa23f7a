// The gift, trade-off and weapon-store rooms. A gift is one item at a rolled level that goes to the bag's pick; the
// trade-off takes a share of every agent's maximum HP for a power-up, and only when the power-up can still be taken;
// the weapon store raises one weapon's damage and cuts another's for the run, never below nothing. Each is used by one
// answer, and what it changed comes back with the checkpoint.
#include <gtest/gtest.h>

#include <set>

#include "battlebag/view/popup_battle_bag_pick.h"
#include "campaign/model/weapon_inventory_config.h"
#include "combat/stats/combat_stats.h"
#include "combat/units/agent.h"
#include "combat/weapons/weapon.h"
#include "event_room_fixture.h"
#include "rooms/eventrooms/gift/gift_room_layout_rules.h"
#include "rooms/eventrooms/gift/gift_room_offer_builder.h"
#include "rooms/eventrooms/gift/view/popup_select_gift_item.h"
#include "rooms/eventrooms/tradeoff/trade_off_hp_cost_applicator.h"
#include "rooms/eventrooms/tradeoff/trade_off_room_offer_builder.h"
#include "rooms/eventrooms/tradeoff/view/popup_trade_off_deal.h"
#include "rooms/eventrooms/weaponstore/view/popup_custom_weapon.h"
#include "rooms/eventrooms/weaponstore/weapon_store_combat_damage.h"
#include "rooms/eventrooms/weaponstore/weapon_store_room_damage_state.h"
#include "rooms/eventrooms/weaponstore/weapon_store_room_display_helper.h"
#include "rooms/eventrooms/weaponstore/weapon_store_room_offer_builder.h"

namespace marlow {
namespace {

using testing::Boost;

// Names the vector type, so that a plain brace list can be assigned to the optional weight
// members.
std::vector<float> Weights(std::initializer_list<float> values) { return values; }

// ---- gift rules

TEST(GiftRoomRules, TheLayoutEntryDecidesTheFilterAndTheRollElseTheLevelsWeightsElseTheDefault) {
    // One manual entry for room 4 is changed step by step below, so each expectation depends on
    // the edits made before it. Room 5 has no entry, -1 stands for no room at all, and a null
    // layout must behave like a layout without a matching entry.
    BuildingLayoutRoomGameplayConfig layout;
    LayoutGiftRoomConfig manual;
    manual.RoomId = 4;
    manual.UseManualPoolFilter = true;
    manual.PoolFilter = GiftRoomOfferPoolFilter::ValuableOnly;
    manual.UseManualLevelWeights = true;
    manual.ItemLevelWeights = Weights({0, 0, 0});
    layout.GiftRooms = {manual};
    GiftRoomMechanicConfig level;

    EXPECT_EQ(GiftRoomLayoutRules::ResolvePoolFilter(&layout, 4), GiftRoomOfferPoolFilter::ValuableOnly);
    EXPECT_EQ(GiftRoomLayoutRules::ResolvePoolFilter(&layout, 5), GiftRoomOfferPoolFilter::LevelPickableAll);
    EXPECT_EQ(GiftRoomLayoutRules::ResolvePoolFilter(&layout, -1), GiftRoomOfferPoolFilter::LevelPickableAll);
    EXPECT_EQ(GiftRoomLayoutRules::ResolvePoolFilter(nullptr, 4), GiftRoomOfferPoolFilter::LevelPickableAll);

    // Manual weights pick one of three modes. A list without a positive weight still counts
    // through its length, so three zeros mean an even roll over levels 1 to 3. An absent list
    // means an even roll from 1 up to the item's maximum. One positive weight, as in {0, 1}, is
    // enough for a weighted roll.
    const GiftRoomItemLevelRollSettings zeros = GiftRoomLayoutRules::ResolveLevelRollSettings(&layout, 4, &level);
    EXPECT_EQ(zeros.Mode, GiftRoomItemLevelRollMode::ManualUniformLevel1ToTierCount);
    EXPECT_EQ(zeros.ManualTierCount, 3);
    layout.GiftRooms[0].ItemLevelWeights.reset();
    EXPECT_EQ(GiftRoomLayoutRules::ResolveLevelRollSettings(&layout, 4, &level).Mode,
              GiftRoomItemLevelRollMode::ManualUniformLevel1ToMax);
    layout.GiftRooms[0].ItemLevelWeights = Weights({0, 1});
    EXPECT_EQ(GiftRoomLayoutRules::ResolveLevelRollSettings(&layout, 4, &level).Mode,
              GiftRoomItemLevelRollMode::Weighted);

    // Without manual weights the level's weights count; without those, the default.
    layout.GiftRooms[0].UseManualLevelWeights = false;
    const GiftRoomItemLevelRollSettings fromLevel = GiftRoomLayoutRules::ResolveLevelRollSettings(&layout, 4, &level);
    EXPECT_EQ(fromLevel.Mode, GiftRoomItemLevelRollMode::Weighted);
    EXPECT_EQ(fromLevel.Weights, level.ItemLevelWeights);
    // A list whose weights are all zero or negative counts as no weights, so the result is the
    // same as with no level settings at all: an even roll that starts at level 2, not at 1 as the
    // manual modes do.
    level.ItemLevelWeights = Weights({0, -3});
    EXPECT_EQ(GiftRoomLayoutRules::ResolveLevelRollSettings(nullptr, 4, &level).Mode,
              GiftRoomItemLevelRollMode::DefaultUniformLevel2ToMax);
    EXPECT_EQ(GiftRoomLayoutRules::ResolveLevelRollSettings(nullptr, 4, nullptr).Mode,
              GiftRoomItemLevelRollMode::DefaultUniformLevel2ToMax);
}

TEST(GiftRoomRules, LevelRollsStayInsideTheirRangeAndFollowTheWeights) {
    // Both generators are seeded, so the rolls below repeat from one run to the next.
    engine::Random::Seed(7);
    RandomHelper::Seed(7);
    struct Case {
        const char* Name;
        GiftRoomItemLevelRollSettings Roll;
        int Max;
        std::set<int> Allowed;
    };
    // Weights are indexed from level 1, so {0, 50, 30, 15, 5} never gives level 1 and gives level
    // 2 most often. The last number is the tier count, which matters only to the mode that rolls
    // up to it.
    GiftRoomItemLevelRollSettings weighted{GiftRoomItemLevelRollMode::Weighted, Weights({0, 50, 30, 15, 5}), 0};
    GiftRoomItemLevelRollSettings zeroWeights{GiftRoomItemLevelRollMode::Weighted, Weights({0, 0, 0}), 0};
    GiftRoomItemLevelRollSettings tiers{GiftRoomItemLevelRollMode::ManualUniformLevel1ToTierCount, {}, 3};
    GiftRoomItemLevelRollSettings toMax{GiftRoomItemLevelRollMode::ManualUniformLevel1ToMax, {}, 0};
    const Case cases[] = {
        {"default weights, four levels", weighted, 4, {2, 3, 4}},
        {"zero weights fall back to 2..max", zeroWeights, 5, {2, 3, 4, 5}},
        {"three tiers of five", tiers, 5, {1, 2, 3}},
        {"one to max", toMax, 3, {1, 2, 3}},
        {"default", GiftRoomItemLevelRollSettings::DefaultUniformLevel2ToMax(), 4, {2, 3, 4}},
        {"default below two levels", GiftRoomItemLevelRollSettings::DefaultUniformLevel2ToMax(), 1, {2}},
        {"no levels", weighted, 0, {1}},
    };
    // The set of seen levels must equal the allowed set, so a level that never comes up fails just
    // as one out of range does. The rarest level here is 4 in the weighted case, at 15 in 95, and
    // 400 rolls make missing it practically impossible. Two edges are worth knowing: a maximum of
    // 1 still gives 2 under the default roll, and a maximum of 0 gives 1.
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 400; ++i)
            seen.insert(GiftRoomOfferBuilder::RollDisplayLevel(c.Max, c.Roll));
        EXPECT_EQ(seen, c.Allowed) << c.Name;
    }
    // 50 : 30 : 15 over levels 2, 3 and 4.
    std::map<int, int> counts;
    for (int i = 0; i < 9500; ++i)
        ++counts[GiftRoomOfferBuilder::RollDisplayLevel(4, weighted)];
    // With four levels the weight 5 of level 5 drops out and the rest add up to 95, so 9500 rolls
    // should give 9500 * 50 / 95 = 5000 of level 2. The margin of 300 is about six standard
    // deviations, wide enough to hold if the seed changes.
    EXPECT_NEAR(counts[2], 5000, 300);
    EXPECT_NEAR(counts[3], 3000, 300);
    EXPECT_NEAR(counts[4], 1500, 300);
}

// ---- weapon-store rules

// The weapons of the inventory table, which the level-suffix rule needs.
class WeaponStoreRules : public ::testing::Test {
protected:
    // The inventory table is global, so the earlier one is stored by the member initializer,
    // before the body replaces it, and the destructor puts it back. Without that the four weapons
    // here would leak into later tests.
    WeaponStoreRules() : previous_(ConfigManager::WeaponInventoryConfig()) {
        auto config = std::make_shared<WeaponInventoryConfig>();
        for (const char* id : {"Rifle", "Shotgun", "Knife", "Bat"})
            config->Weapons[id] = WeaponInventoryEntry{id, 1};
        ConfigManager::SetWeaponInventoryConfig(config);
    }
    ~WeaponStoreRules() override { ConfigManager::SetWeaponInventoryConfig(previous_); }

private:
    std::shared_ptr<WeaponInventoryConfig> previous_;
};

TEST_F(WeaponStoreRules, SwingsAddUpUnderTheWeaponsOwnIdAndACheckpointDropsZeros) {
    // Swings add up in whole percents and are read back as fractions: Rifle gets 20 + 20 = 40,
    // read as 0.4, and Shotgun gets -20 - 0 = -20, read as -0.2. A weapon without an entry, or an
    // empty id, reads as 0.
    WeaponStoreRoomDamageState state;
    state.ApplySwing("Rifle_2", "Shotgun", 20, 20);
    state.ApplySwing("Rifle", "Shotgun", 20, 0);
    EXPECT_FLOAT_EQ(state.GetDamagePercentFraction("Rifle"), 0.4f) << "the suffix names the same weapon";
    EXPECT_FLOAT_EQ(state.GetDamagePercentFraction("Rifle_3"), 0.4f);
    EXPECT_FLOAT_EQ(state.GetDamagePercentFraction("Shotgun"), -0.2f);
    EXPECT_FLOAT_EQ(state.GetDamagePercentFraction("Knife"), 0);
    EXPECT_FLOAT_EQ(state.GetDamagePercentFraction(""), 0);
    // Neither a zero buff nor a negative debuff counts as a swing, so Knife and Bat get no entry
    // and the two from before remain.
    state.ApplySwing("Knife", "Bat", 0, -5);
    EXPECT_EQ(state.CopyPercents().size(), 2u) << "no magnitude, no entry";

    const std::map<std::string, float> saved{{"Rifle", 40}, {"Bat", 0}, {"", 10}};
    // Restoring replaces the whole state instead of merging into it: the Shotgun entry from the
    // swings above is gone afterwards. Entries with a zero percent or an empty id are dropped, and
    // a null map clears everything.
    state.RestorePercents(&saved);
    EXPECT_EQ(state.CopyPercents(), (std::map<std::string, float>{{"Rifle", 40}}));
    state.RestorePercents(nullptr);
    EXPECT_TRUE(state.CopyPercents().empty());
}

TEST_F(WeaponStoreRules, TheLayoutEntrySetsThePercentsWhereItGivesThem) {
    MapInfo level;
    struct Case {
        int LevelBuff, LevelDebuff;
        std::optional<std::pair<int, int>> Entry;
        int Buff, Debuff;
    };
    const Case cases[] = {
        {20, 20, std::nullopt, 20, 20},     {20, 20, std::pair{0, 35}, 20, 35}, {20, 20, std::pair{0, -5}, 20, 20},
        {20, 20, std::pair{50, 0}, 50, 20}, {-10, 20, std::nullopt, 0, 20},
    };
    // A percent of the layout entry counts only when it is above zero, each side on its own: {0,
    // 35} over 20 and 20 gives 20 and 35. Otherwise the level's percent is used, and a negative
    // one becomes 0, as -10 does in the last case.
    for (const Case& c : cases) {
        level.WeaponStoreRoom.BuffDamagePercent = c.LevelBuff;
        level.WeaponStoreRoom.DebuffDamagePercent = c.LevelDebuff;
        LayoutWeaponStoreRoomConfig entry;
        if (c.Entry) std::tie(entry.BuffSwingPercent, entry.DebuffSwingPercent) = *c.Entry;
        // No case expects -1, so an output that the call failed to write would show up.
        int buff = -1, debuff = -1;
        WeaponStoreRoomOfferBuilder::ResolveSwingPercents(&level, c.Entry ? &entry : nullptr, buff, debuff);
        EXPECT_EQ(buff, c.Buff) << c.LevelBuff << " " << (c.Entry ? c.Entry->first : -99);
        EXPECT_EQ(debuff, c.Debuff) << c.LevelDebuff << " " << (c.Entry ? c.Entry->second : -99);
    }
}

TEST_F(WeaponStoreRules, OffersNameTwoDifferentLevelWeaponsAndManualKeysMustBeAmongThem) {
    engine::Random::Seed(3);
    MapInfo level;
    level.LevelWeaponIds = {"Rifle", "Rifle"};
    WeaponStoreRoomOffer offer;
    EXPECT_FALSE(WeaponStoreRoomOfferBuilder::HasEligiblePool(&level)) << "one weapon listed twice";
    EXPECT_FALSE(WeaponStoreRoomOfferBuilder::TryBuildOffer(&level, offer));

    level.LevelWeaponIds = {"Rifle", "Shotgun"};
    // Which weapon takes which slot and which one is buffed is left to chance, so the offer is
    // built twenty times. The ids are compared as a set because either order of the slots is
    // right.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(WeaponStoreRoomOfferBuilder::TryBuildOffer(&level, offer));
        EXPECT_EQ((std::set<std::string>{offer.WeaponAId, offer.WeaponBId}),
                  (std::set<std::string>{"Rifle", "Shotgun"}));
        EXPECT_NE(offer.BuffWeaponId, offer.DebuffWeaponId);
        EXPECT_EQ(offer.BuffMagnitudePercent, 20);
        EXPECT_EQ(offer.DebuffMagnitudePercent, 20);
    }

    BuildingLayoutRoomGameplayConfig layout;
    LayoutWeaponStoreRoomConfig manual;
    manual.RoomId = 2;
    manual.WeaponPickMode = LayoutWeaponStoreWeaponPickMode::ManualWeaponKeys;
    // The key carries a level suffix on purpose: it must be reduced to the plain id before it is
    // matched with the level's weapons and put in the offer.
    manual.BuffWeaponKey = "Shotgun_3";
    manual.DebuffWeaponKey = "Rifle";
    layout.WeaponStoreRooms = {manual};
    ASSERT_TRUE(WeaponStoreRoomOfferBuilder::TryBuildOffer(&level, nullptr, &layout, 2, offer));
    EXPECT_EQ(offer.WeaponAId, "Shotgun") << "the buffed weapon takes the first slot";
    EXPECT_EQ(offer.BuffWeaponId, "Shotgun");
    EXPECT_EQ(offer.DebuffWeaponId, "Rifle");
    // Knife is in the inventory table but not among the level's weapons. A manual entry naming
    // such a weapon gives no offer, and there is no fallback to a random pair. HasEligiblePool
    // must agree with TryBuildOffer on this.
    layout.WeaponStoreRooms[0].DebuffWeaponKey = "Knife";
    EXPECT_FALSE(WeaponStoreRoomOfferBuilder::HasEligiblePool(&level, nullptr, &layout, 2));
    EXPECT_FALSE(WeaponStoreRoomOfferBuilder::TryBuildOffer(&level, nullptr, &layout, 2, offer));
    EXPECT_TRUE(WeaponStoreRoomOfferBuilder::HasEligiblePool(&level, nullptr, &layout, 3)) << "another room: random";

    // The first 27 characters are exactly the coloured number: 15 for the opening tag, 4 for the
    // percent and 8 for the closing tag. Whatever text follows is left out of the comparison.
    EXPECT_EQ(WeaponStoreRoomDisplayHelper::FormatDamageDelta(20, true).substr(0, 27), "<color=#57FF3E>+20%</color>");
    EXPECT_EQ(WeaponStoreRoomDisplayHelper::FormatDamageDelta(35, false).substr(0, 27), "<color=#FF304D>-35%</color>");
}

// ---- trade-off rules

TEST(TradeOffRules, ALayoutEntryOverridesTheLevelOnlyWhenItSaysSoAndCostsStayWithinTheWhole) {
    MapInfo level;
    level.TradeOffRoom.HpCostPercent = 0.2f;
    BuildingLayoutRoomGameplayConfig layout;
    LayoutTradeOffRoomConfig entry;
    entry.RoomId = 1;
    entry.HpCostPercent = 0.5f;
    entry.UseRandomEpicSkill = false;
    layout.TradeOffRooms = {entry};
    // The entry's 0.5 and its manual skill choice have no effect until OverrideZoneDefaults is
    // set, so the level's 0.2 and the random choice still apply.
    EXPECT_FLOAT_EQ(TradeOffRoomOfferBuilder::ResolveParameters(&layout, 1, &level).CostPercent, 0.2f);
    EXPECT_TRUE(TradeOffRoomOfferBuilder::ResolveParameters(&layout, 1, &level).UseRandom);
    layout.TradeOffRooms[0].OverrideZoneDefaults = true;
    layout.TradeOffRooms[0].HpCostPercent = 1.5f;
    // A cost of 1.5 is cut to 1, the whole of the maximum HP. With no matching room the level's
    // cost counts, and with neither layout nor level the built-in cost is 0.2.
    EXPECT_FLOAT_EQ(TradeOffRoomOfferBuilder::ResolveParameters(&layout, 1, &level).CostPercent, 1);
    EXPECT_FALSE(TradeOffRoomOfferBuilder::ResolveParameters(&layout, 1, &level).UseRandom);
    EXPECT_FLOAT_EQ(TradeOffRoomOfferBuilder::ResolveParameters(&layout, -1, &level).CostPercent, 0.2f);
    EXPECT_FLOAT_EQ(TradeOffRoomOfferBuilder::ResolveParameters(nullptr, 1, nullptr).CostPercent, 0.2f);

    LocalizationManager::Instance().Load();
    // The angle brackets tie the number to the tags around it, so that ">0%<" can't match the end
    // of "20%". A cost of 0.125 is 12.5 percent and shows as 12, not 13.
    for (auto [cost, shown] : {std::pair{0.2f, ">20%<"}, {0.125f, ">12%<"}, {0.0f, ">0%<"}})
        EXPECT_NE(PopupTradeOffDeal::BuildCostDescription(cost).find(shown), std::string::npos) << cost;
    // A result of 0 from rfind with position 0 means that the text starts with this tag.
    EXPECT_EQ(PopupTradeOffDeal::BuildCostDescription(0.2f).rfind("<color=#FFFFFF>", 0), 0u);
    EXPECT_NE(PopupTradeOffDeal::BuildCostDescription(0.2f).find("<color=#ff304d>20%</color>"), std::string::npos);
    // Extra leading hash signs shrink to one, so a colour works whether or not it already has its
    // own.
    EXPECT_EQ(PopupTradeOffDeal::TmpColor("##abc123", "x"), "<color=#abc123>x</color>");
}

// ---- in a run

class DealRooms : public testing::EventRooms {
protected:
    DealRooms() {
        // The two extra power-ups go into a copy of the installed dictionary, which itself stays
        // as it was. Giant is the only Legendary one added, and the trade-off test counts on
        // getting it. Sharp is Epic with three tiers, each its own object, for the test that asks
        // for a tier by number.
        auto catalogue = std::make_shared<ConfigDict<PowerUpConfig>>(*ConfigManager::PowerUpConfig());
        (*catalogue)["Giant"] = Boost(Rarity::Legendary, StatType::DamagePercent);
        auto epic = Boost(Rarity::Epic, StatType::CritChance);
        epic->powerUpPerlevelConfigs.push_back(std::make_shared<PowerUpPerlevel>(*epic->powerUpPerlevelConfigs[0]));
        epic->powerUpPerlevelConfigs.push_back(std::make_shared<PowerUpPerlevel>(*epic->powerUpPerlevelConfigs[0]));
        (*catalogue)["Sharp"] = epic;
        ConfigManager::SetPowerUpConfig(catalogue);
        // Init comes after the new catalogue is installed, so that the run starts over with Giant
        // and Sharp in it. A null main is let through here because the tests assert on it
        // themselves.
        if (main) main->Roguelike()->Init();
        mapInfo->GiftRoom.Enabled = true;
        mapInfo->TradeOffRoom.Enabled = true;
        mapInfo->WeaponStoreRoom.Enabled = true;
        mapInfo->LevelWeaponIds = {"Rifle", "Shotgun"};
    }
    // Maximum and current HP of every agent of the squad.
    std::vector<std::pair<float, float>> SquadHealth() const {
        // Units that are not agents are skipped. The values follow the order of the unit list, and
        // the tests compare two snapshots index by index, so they need that order to stay the same
        // in between.
        std::vector<std::pair<float, float>> health;
        for (const auto& unit : main->ListUnits())
            if (auto* agent = dynamic_cast<Agent*>(unit.Get()))
                health.emplace_back(agent->GetMaxStat(StatType::Health), agent->GetCurStat(StatType::Health));
        return health;
    }
};

TEST_F(DealRooms, TheGiftGoesToTheBagsPickAtItsLevelAndTimeStaysStoppedUnderThePick) {
    ASSERT_NE(main, nullptr);
    ASSERT_NE(eventRoom, nullptr);
    MakeEventRoom(TypeEventRoom::GiftRoom);
    Visit();
    auto* popup = Popup<PopupSelectGiftItem>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsShowing());
    EXPECT_FLOAT_EQ(engine::Clock::Main().TimeScale(), 0);
    const auto cards = popup->Cards();
    ASSERT_GE(cards.size(), 2u);
    ASSERT_LE(cards.size(), 3u);
    for (UI_CardMerchantItemBoost* card : cards) {
        EXPECT_GE(GiftRoomOfferBuilder::GetMaxItemLevel(card->ItemId()), 2) << card->ItemId();
        EXPECT_GE(card->Offer().DisplayLevel, 2) << "the level weights never give level 1";
        EXPECT_LE(card->Offer().DisplayLevel, GiftRoomOfferBuilder::GetMaxItemLevel(card->ItemId()));
    }
    // The offer is copied before any tap, as it is compared with the bag's pick long after the
    // cards were used. The tap on the first card and the call to Hide then both come while the
    // gift is in flight, and neither may change or cancel the choice.
    const MerchantItemBoostOffer chosen = cards[1]->Offer();
    cards[1]->button->OnClick.Invoke();
    cards[0]->button->OnClick.Invoke();
    popup->Hide(true);
    EXPECT_TRUE(popup->IsShowing()) << "no closing while the gift flies";
    EXPECT_FALSE(EventRoomController::IsUsedByMain(eventRoom));
    // The room counts as used only once the flight has ended, not at the tap. The same run of the
    // clock closes the popup and opens the bag's pick.
    Run(2.0);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_TRUE(EventRoomController::IsUsedByMain(eventRoom));
    auto* pick = Popup<PopupBattleBagPick>();
    ASSERT_NE(pick, nullptr);
    ASSERT_TRUE(pick->IsShowing()) << "the gift is offered to the bag";
    ASSERT_EQ(pick->PendingOffers().size(), 1u);
    EXPECT_EQ(pick->PendingOffers()[0]->itemId, chosen.ItemId) << "the second card, not the one tapped after it";
    EXPECT_EQ(pick->PendingOffers()[0]->level, chosen.DisplayLevel);
    EXPECT_FLOAT_EQ(engine::Clock::Main().TimeScale(), 0) << "the rivals stay still under the bag's pick";

    Visit();
    EXPECT_FALSE(popup->IsShowing()) << "one gift per room";
}

TEST_F(DealRooms, AcceptingTheTradeOffCutsEveryAgentsMaximumHpAndAppliesThePowerUp) {
    ASSERT_NE(main, nullptr);
    ASSERT_NE(eventRoom, nullptr);
    const auto before = SquadHealth();
    ASSERT_FALSE(before.empty());
    // One agent below its new maximum keeps its HP.
    if (auto* leader = dynamic_cast<Agent*>(main->Leader())) leader->Stats->Health.SetCurrentValue(before[0].first / 2);
    MakeEventRoom(TypeEventRoom::TradeOffRoom);
    Visit();
    auto* popup = Popup<PopupTradeOffDeal>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsShowing());
    EXPECT_FLOAT_EQ(engine::Clock::Main().TimeScale(), 0);
    EXPECT_EQ(popup->Deal().SkillOffer.powerUpID, "Giant") << "the Legendary one";
    EXPECT_FLOAT_EQ(popup->Deal().HpCostPercent, 0.2f);
    ASSERT_NE(popup->ShownCard(), nullptr);
    EXPECT_TRUE(popup->ShownCard()->GetNode().ActiveSelf());
    EXPECT_NE(popup->IntroFx(), nullptr) << "a Legendary card gets its intro effect";
    EXPECT_NE(popup->offerDescriptionText->Text().find("Legendary"), std::string::npos);

    // The second answer comes while the popup is closing and must be ignored. The checks below
    // would show it: the HP is cut once and Giant is picked once.
    popup->OnAccept();
    popup->OnDecline();
    Run(1.0);
    EXPECT_FALSE(popup->IsShowing());
    const auto after = SquadHealth();
    ASSERT_EQ(after.size(), before.size());
    // Maximum HP falls by a fifth for everyone, and current HP is only cut down to the new
    // maximum. With a maximum of 100, an agent at full health goes to 80, while the leader, set to
    // 50 beforehand, stays at 50. Index 0 is taken to be the leader, so this relies on the leader
    // coming first in the unit list.
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_NEAR(after[i].first, before[i].first * 0.8f, 0.01f) << i;
        EXPECT_NEAR(after[i].second, i == 0 ? before[0].first / 2 : before[i].first * 0.8f, 0.01f) << i;
    }
    std::vector<std::string> picked;
    main->Roguelike()->CollectPickedPowerUpIds(picked);
    EXPECT_EQ(picked, std::vector<std::string>{"Giant"});
    EXPECT_TRUE(EventRoomController::IsUsedByMain(eventRoom));
    EXPECT_FLOAT_EQ(engine::Clock::Main().TimeScale(), 1);
}

TEST_F(DealRooms, DecliningTheTradeOffChangesNothingAndAStaleDealCostsNothing) {
    ASSERT_NE(main, nullptr);
    ASSERT_NE(eventRoom, nullptr);
    const auto before = SquadHealth();
    MakeEventRoom(TypeEventRoom::TradeOffRoom);
    Visit();
    auto* popup = Popup<PopupTradeOffDeal>();
    ASSERT_NE(popup, nullptr);
    // The back button counts as a refusal. The HP is compared exactly, without a margin, because
    // no arithmetic may touch it on this path.
    popup->OnButtonBack();
    Run(1.0);
    EXPECT_EQ(SquadHealth(), before);
    EXPECT_EQ(main->Roguelike()->GetPickedPowerUpCount(), 0);
    EXPECT_TRUE(EventRoomController::IsUsedByMain(eventRoom)) << "a refusal uses the room too";
    Visit();
    EXPECT_FALSE(popup->IsShowing());

    // A deal whose power-up can no longer be taken: the price is not paid.
    bool closed = false;
    // The deal is handed straight to the popup, since the room is already used up. Gone is in no
    // catalogue, so applying it fails: the popup must log the warning, still close and call back,
    // and leave the HP alone. The callback holds a reference to a local, so the run of the clock
    // has to finish the closing before the test ends.
    popup->SetData(main, {0.2f, RewardPowerUp{"Gone", 1, 1}}, [&](bool) { closed = true; });
    PopupManagerHUD::Instance()->ShowHUD<PopupTradeOffDeal>();
    popup->OnAccept();
    EXPECT_TRUE(
        testsupport::Logged(engine::LogLevel::Warning, "[TradeOffRoom] Failed to apply trade-off skill offer."));
    Run(1.0);
    EXPECT_TRUE(closed);
    EXPECT_EQ(SquadHealth(), before);
}

TEST_F(DealRooms, AManualTradeOffOffersTheAskedEpicTierElseTheLowest) {
    ASSERT_NE(main, nullptr);
    RoguelikeSystem& roguelike = *main->Roguelike();
    RewardPowerUp offer;
    // Tier 0 asks for no particular tier and gets the lowest one that can be taken, level 1.
    ASSERT_TRUE(TradeOffRoomOfferBuilder::TryBuildManualEpicOffer(roguelike, "Sharp", 0, offer));
    EXPECT_EQ(offer.level, 1);
    std::set<int> levels;
    for (const RewardPowerUp& eligible : roguelike.GetEligibleOffersForRarity(Rarity::Epic))
        if (eligible.powerUpID == "Sharp") levels.insert(eligible.level);
    // Level 2 is tried only if the run lists it as eligible at this point, so this part is passed
    // over when it doesn't.
    if (levels.contains(2)) {
        ASSERT_TRUE(TradeOffRoomOfferBuilder::TryBuildManualEpicOffer(roguelike, "Sharp", 2, offer));
        EXPECT_EQ(offer.level, 2);
    }
    EXPECT_FALSE(TradeOffRoomOfferBuilder::TryBuildManualEpicOffer(roguelike, "Giant", 0, offer)) << "not Epic";
    EXPECT_FALSE(TradeOffRoomOfferBuilder::TryBuildManualEpicOffer(roguelike, "", 0, offer));
    EXPECT_NE(PopupTradeOffDeal::BuildOfferDescription({"Sharp", 1, 1}),
              PopupTradeOffDeal::BuildOfferDescription({"Giant", 1, 1}))
        << "an Epic reads with 'an'";
}

TEST_F(DealRooms, TheWeaponStoresSwingChangesWhatTheWeaponsHitForAndComesBackWithTheCheckpoint) {
    ASSERT_NE(main, nullptr);
    ASSERT_NE(eventRoom, nullptr);
    // The leader's weapons are built from the bag, so both must be in it and synced before they
    // can be looked up below.
    PutInBag("Rifle", 1);
    PutInBag("Shotgun", 1);
    main->SyncWeaponsFromBattleBagData();
    auto* leader = dynamic_cast<Agent*>(main->Leader());
    ASSERT_NE(leader, nullptr);
    Weapon* rifle = nullptr;
    Weapon* shotgun = nullptr;
    for (const auto& weapon : leader->GetListWeapons()) {
        if (weapon && weapon->GetWeaponInventoryId() == "Rifle") rifle = weapon.Get();
        if (weapon && weapon->GetWeaponInventoryId() == "Shotgun") shotgun = weapon.Get();
    }
    ASSERT_NE(rifle, nullptr);
    ASSERT_NE(shotgun, nullptr);
    // Damage is read before the visit, so the later checks measure the swing alone, whatever the
    // weapons' own numbers are.
    const float rifleDamage = rifle->GetStatAttack(true, true).Damage;
    const float shotgunDamage = shotgun->GetStatAttack(true, true).Damage;

    MakeEventRoom(TypeEventRoom::WeaponStoreRoom);
    Visit();
    auto* popup = Popup<PopupCustomWeapon>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsShowing());
    EXPECT_FLOAT_EQ(engine::Clock::Main().TimeScale(), 0);
    const WeaponStoreRoomOffer offer = popup->Offer();
    // Chance decides which weapon is buffed and which slot shows it, so the slot and the expected
    // factors are worked out from the offer. If the rifle is buffed it must hit for 1.2 times its
    // old damage and the shotgun for 0.8 times, otherwise the other way round.
    const bool rifleBuffed = offer.BuffWeaponId == "Rifle";
    PopupCustomWeapon::WeaponSlotUi& buffSlot = offer.WeaponAId == offer.BuffWeaponId ? popup->slotA : popup->slotB;
    EXPECT_NE(buffSlot.deltaText->Text().find("+20%"), std::string::npos);
    EXPECT_TRUE(buffSlot.weaponImage->GetNode().ActiveSelf()) << "the weapon's picture shows";
    popup->OnAccept();
    Run(1.0);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_TRUE(EventRoomController::IsUsedByMain(eventRoom));
    EXPECT_NEAR(rifle->GetStatAttack(true, true).Damage, rifleDamage * (rifleBuffed ? 1.2f : 0.8f), 0.01f);
    EXPECT_NEAR(shotgun->GetStatAttack(true, true).Damage, shotgunDamage * (rifleBuffed ? 0.8f : 1.2f), 0.01f);

    std::shared_ptr<InProgressRunSaveData> save = run->CaptureInProgressRun();
    ASSERT_TRUE(save && save->MainPlayer);
    // The checkpoint stores signed whole percents under the weapon's id, not the fractions used
    // for the damage.
    EXPECT_FLOAT_EQ(save->MainPlayer->WeaponStoreDamagePercents[offer.BuffWeaponId], 20);
    EXPECT_FLOAT_EQ(save->MainPlayer->WeaponStoreDamagePercents[offer.DebuffWeaponId], -20);

    // Debuffs of more than the whole leave the weapon harmless, not healing.
    main->ApplyWeaponStoreSwing(offer.BuffWeaponId, offer.DebuffWeaponId, 0, 100);
    // The debuffed weapon now stands at -20 - 100 = -120 percent. Its factor would be 1 - 1.2 =
    // -0.2 and is held at 0, so its damage is 0 too. A null weapon gives 1, which leaves damage
    // unchanged.
    Weapon* debuffed = rifleBuffed ? shotgun : rifle;
    EXPECT_FLOAT_EQ(WeaponStoreCombatDamage::GetDamageMultiplier(debuffed), 0);
    EXPECT_FLOAT_EQ(debuffed->GetStatAttack(true, true).Damage, 0);
    EXPECT_FLOAT_EQ(WeaponStoreCombatDamage::GetDamageMultiplier(nullptr), 1);
}

} // namespace
} // namespace marlow
