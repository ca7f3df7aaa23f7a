// A rival's attack cuts the main player's card pick or bag pick short while map time runs under popups: the popup
// goes for the fight and comes back after a win, the card pick before the room's loot, the bag pick together with
// it. With time stopped under popups no fight can start under them, and nothing is taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../run/view/run_screen_fixture.h"
#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "combat/stats/combat_stats.h"
#include "foundation/config/config_manager.h"
#include "map/ai/realtime_map_ai_manager.h"
#include "map/ai/realtime_map_interrupt_cache.h"
#include "map/realtime_map_ai_config.h"
#include "rooms/cards/view/cards_views.h"
#include "rooms/cards/view/popup_roguelike.h"
#include "rooms/cards/view/ui_card_roguelike.h"
#include "rooms/roguelike/power_up_config.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/view/hud_battle.h"
#include "ui/effects/text_popup.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow::testing {
namespace {

// One power with a single Common tier of 0.1. All four powers of the catalogue get the weight 10,
// so none is favoured by it.
std::shared_ptr<PowerUpConfig> Boost(StatType stat) {
    auto config = std::make_shared<PowerUpConfig>();
    config->PowerUpType = PowerUpType::Buff_Player;
    config->statType = stat;
    config->Weight = 10;
    config->Description = "More {#}.";
    auto tier = std::make_shared<PowerUpPerlevel>();
    tier->rarity = Rarity::Common;
    tier->value = 0.1f;
    config->powerUpPerlevelConfigs = {tier};
    return config;
}

// Goes through the game's own conversion from a reward, so a held offer is made the way the game
// makes a bag item.
BattleBagItemRef Offer(const std::string& id) {
    RewardData reward;
    reward.RewardType = RewardType::Pickable;
    reward.CodeReward = id;
    reward.Level = 1;
    return BattleBagItemData::ConvertBattleBagItem(&reward);
}

std::shared_ptr<RewardData> Loot(const std::string& id) {
    auto reward = std::make_shared<RewardData>();
    reward->RewardType = RewardType::Pickable;
    reward->CodeReward = id;
    reward->RewardValue = 1;
    reward->Level = 1;
    return reward;
}

// Sorted, so that lists compare without regard to order while duplicates still count. An empty
// offer becomes an empty string and would show up as a mismatch.
std::vector<std::string> Ids(const std::vector<BattleBagItemRef>& items) {
    std::vector<std::string> ids;
    for (const auto& item : items)
        ids.push_back(item ? item->itemId : "");
    std::sort(ids.begin(), ids.end());
    return ids;
}

// A run whose rivals keep their clocks going while the main player's popups are open.
class InterruptedPick : public RunScreenFixture {
protected:
    // The catalogue, the time setting and the bag items are in place before PlayInternal. The
    // roguelike system is initialised after it, because it is reached through the main player,
    // which exists only once the run does.
    InterruptedPick() {
        world.ActiveScene().CreateNode("Battles").Add<BattleTurnBaseManager>();
        // The fight's damage numbers.
        RegisterTextPopupTemplates();
        PrefabManager::Instance().Init();
        RegisterCardViews();
        auto catalogue = std::make_shared<ConfigDict<PowerUpConfig>>();
        const std::pair<const char*, StatType> commons[] = {{"Grit", StatType::HealthPercent},
                                                            {"Edge", StatType::DamagePercent},
                                                            {"Aim", StatType::CritChance},
                                                            {"Hide", StatType::ArmorPercent}};
        for (auto [id, stat] : commons)
            (*catalogue)[id] = Boost(stat);
        ConfigManager::SetPowerUpConfig(catalogue);
        SetTimeAlwaysRunning(true);
        // The offers are the game's own bag items, whatever catalogue a test before set.
        BattleBagItemSO::ReloadFromResources();

        data->Energy = 100;
        run->PlayInternal(Context("Chapter_Apartment", std::make_shared<MapInfo>()));
        main = run->MainPlayer();
        // Without the check, a run with no player would crash here; this way the test's own
        // ASSERT_NE on main reports it.
        if (main) main->Roguelike()->Init();
    }
    // The run ends first, while its settings are still in force. After it the global settings go
    // back, the time scale too, since popups can stop time.
    ~InterruptedPick() override {
        if (run->IsPlaying()) run->ReturnToMainMenu();
        if (RealtimeMapAIManager* ai = RealtimeMapAIManager::Instance()) ai->SetConfig(nullptr);
        ConfigManager::SetPowerUpConfig(nullptr);
        engine::Clock::Main().SetTimeScale(1);
    }
    // Puts in a whole new configuration, so its other fields return to their defaults. A test may
    // call it again to change the mode set by the constructor.
    static void SetTimeAlwaysRunning(bool value) {
        auto config = std::make_shared<RealtimeMapAIConfig>();
        config->isTimeAlwaysRunning = value;
        RealtimeMapAIManager::Instance()->SetConfig(config);
    }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < int(seconds * 60) && !done(); ++i)
            world.Frame(1.0 / 60, false);
        return done();
    }
    // The 1.2 seconds give the popup time to open before a test works with its cards.
    PopupRoguelike* OpenCards() {
        auto* popup = dynamic_cast<PopupRoguelike*>(
            PopupManagerHUD::Instance()->ShowHUD(PopupRoguelike::HudName, false, true, {}, {}));
        Run(1.2);
        return popup;
    }
    PopupBattleBagPick* OpenBagPick(const std::vector<BattleBagItemRef>& offers) {
        EXPECT_TRUE(BattleBagManager::Instance()->ShowPickPopup(offers, main));
        Run(0.5);
        return BagPick();
    }
    static PopupBattleBagPick* BagPick() { return PopupManagerHUD::Instance()->GetHUD<PopupBattleBagPick>(); }
    // A rat in the squad's room, far too weak for it.
    GroupUnit* WeakEnemyBesideTheSquad() {
        // nullptr when there is no room or the spawn is refused. The multiplier of 0.05 leaves the
        // rat a twentieth of its strength, so that the squad can be counted on to win.
        RoomMap* room = main->CurrRoom();
        if (!room || !room->TrySpawnBuildingTimeMilestoneRespawn({{"Enemy_Apartment_Rat", 1}}, {}, 0.05f))
            return nullptr;
        return room->TryGetLayoutEnemyGroup();
    }

    PlayerInstance* main = nullptr;
};

// Runs the whole chain with a real battle. The popup closes and its pick goes to the cache; the
// win brings the popup back and holds the loot; picking a card releases the loot.
TEST_F(InterruptedPick, ACardPickCutShortByAFightComesBackAfterTheWinAndTheRoomsLootWaitsForIt) {
    ASSERT_NE(main, nullptr);
    PopupRoguelike* cards = OpenCards();
    ASSERT_NE(cards, nullptr);
    ASSERT_TRUE(cards->IsShowing());
    EXPECT_GT(engine::Clock::Main().TimeScale(), 0) << "map time runs under the cards";
    // A copy, because the popup's own list may change while the fight is on and the same three
    // options must return.
    const std::vector<RewardPowerUp> offered = cards->CurrentOptions();
    ASSERT_EQ(offered.size(), 3u);
    GroupUnit* rat = WeakEnemyBesideTheSquad();
    ASSERT_NE(rat, nullptr);
    RoomMap* room = main->CurrRoom();
    ASSERT_FALSE(run->IsMainPlayerRoomCompleted(room));

    run->StartRoomEncounterCombat(main, rat);
    EXPECT_FALSE(cards->IsShowing()) << "the cards make way for the fight";
    EXPECT_TRUE(RealtimeMapInterruptCache::HasRoguelikeCache());
    EXPECT_TRUE(run->IsMainPlayerBagAndRoguelikeFlowBusy());
    ASSERT_TRUE(RunUntil([&] { return !run->IsMainPlayerBattlePresentationActive(); }, 40)) << "the fight ends";
    ASSERT_TRUE(run->IsPlaying()) << "the squad won";

    EXPECT_TRUE(cards->IsShowing()) << "the same pick comes back first";
    EXPECT_EQ(cards->CurrentOptions(), offered);
    // The cards have left the cache by now, while the loot still waits behind them.
    EXPECT_FALSE(RealtimeMapInterruptCache::HasRoguelikeCache());
    EXPECT_TRUE(RealtimeMapInterruptCache::HasPendingLootResume());
    EXPECT_FALSE(run->CanPersistStableRunCheckpoint()) << "no checkpoint while the loot waits";
    // Two seconds pass on purpose: loot that was only late would have time to arrive.
    Run(2);
    EXPECT_FALSE(run->IsMainPlayerRoomCompleted(room)) << "the room's loot waits for the pick";

    Run(1.2);
    ASSERT_FALSE(cards->Cards().empty());
    cards->SelectCard(cards->Cards()[0].Get());
    EXPECT_TRUE(RunUntil([&] { return !cards->IsShowing(); }, 3));
    EXPECT_FALSE(RealtimeMapInterruptCache::HasPendingLootResume());
    EXPECT_TRUE(RunUntil([&] { return run->IsMainPlayerRoomCompleted(room); }, 10)) << "then the loot follows";
}

// The interrupt is called directly, for no fight can begin in this mode. It must neither close the
// cards nor cache them, and a win without a cache passes straight through to the loot.
TEST_F(InterruptedPick, WithTimeStoppedUnderPopupsAFightTakesNothingAway) {
    ASSERT_NE(main, nullptr);
    SetTimeAlwaysRunning(false);
    PopupRoguelike* cards = OpenCards();
    ASSERT_NE(cards, nullptr);
    RealtimeMapInterruptCache::TryPrepareMainPlayerCombatInterrupt(main);
    EXPECT_TRUE(cards->IsShowing());
    EXPECT_FALSE(RealtimeMapInterruptCache::HasRoguelikeCache());
    bool looted = false;
    // looted is read on the next line without a frame in between, so the callback has to run
    // inside the call.
    RealtimeMapInterruptCache::OnMainPlayerWonBattle([&] { looted = true; });
    EXPECT_TRUE(looted) << "the win loot runs at once";
}

// The run is ended while the cards are cached. That clears the cache, so a win reported later
// finds nothing to restore and runs its callback at once; otherwise the cards of an old run could
// open in a new one.
TEST_F(InterruptedPick, ALostFightOrANewRunRestoresNothing) {
    ASSERT_NE(main, nullptr);
    PopupRoguelike* cards = OpenCards();
    ASSERT_NE(cards, nullptr);
    RealtimeMapInterruptCache::TryPrepareMainPlayerCombatInterrupt(main);
    ASSERT_TRUE(RealtimeMapInterruptCache::HasRoguelikeCache());
    run->ReturnToMainMenu();
    EXPECT_FALSE(RealtimeMapInterruptCache::HasRoguelikeCache());
    bool looted = false;
    RealtimeMapInterruptCache::OnMainPlayerWonBattle([&] { looted = true; });
    EXPECT_TRUE(looted);
    EXPECT_FALSE(cards->IsShowing());
}

// What the bag pick holds when the fight takes it away, and what the room has for the winner.
struct BagCase {
    const char* name;
    std::vector<std::string> held;
    std::vector<std::string> roomLoot;
    std::vector<std::string> reopened;
};

class InterruptedBagPick : public InterruptedPick, public ::testing::WithParamInterface<BagCase> {};

// No battle is fought: the test calls the interrupt, hands over the loot and asks for the resume
// itself. With Bat and Belt held and Knife in the room, the pick reopens with all three.
TEST_P(InterruptedBagPick, ComesBackAfterTheWinWithTheRoomsLoot) {
    ASSERT_NE(main, nullptr);
    std::vector<BattleBagItemRef> held;
    for (const std::string& id : GetParam().held)
        held.push_back(Offer(id));
    PopupBattleBagPick* pick = OpenBagPick(held);
    ASSERT_NE(pick, nullptr);
    ASSERT_TRUE(pick->IsShowing());
    RealtimeMapInterruptCache::TryPrepareMainPlayerCombatInterrupt(main);
    EXPECT_FALSE(pick->IsShowing());
    // Holds for the empty case as well, so a cache is known by the interrupted pick and not by the
    // number of offers in it.
    EXPECT_TRUE(RealtimeMapInterruptCache::HasBagPickCache());
    Run(0.2);

    std::vector<std::shared_ptr<RewardData>> loot;
    for (const std::string& id : GetParam().roomLoot)
        loot.push_back(Loot(id));
    // Given while the cache is still held, so the loot joins the waiting offers and the resume
    // shows them in one pick.
    main->GiveReward(loot);
    RealtimeMapInterruptCache::TryResumeBagPickAfterWin();
    Run(0.5);
    EXPECT_FALSE(RealtimeMapInterruptCache::HasBagPickCache());
    EXPECT_TRUE(pick->IsShowing()) << "one bag pick, shown once";
    std::vector<std::string> expected = GetParam().reopened;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Ids(pick->PendingOffers()), expected);
    EXPECT_EQ(pick->RewardOwner(), main);
}

// The empty case guards against taking no offers for no pick: the popup has to come back even so.
INSTANTIATE_TEST_SUITE_P(
    Offers, InterruptedBagPick,
    ::testing::Values(BagCase{"RoomLootJoinsTheHeldOffers", {"Bat", "Belt"}, {"Knife"}, {"Bat", "Belt", "Knife"}},
                      BagCase{"WithoutRoomLootTheHeldOffersReturnAlone", {"Bat", "Belt"}, {}, {"Bat", "Belt"}},
                      BagCase{"AnEmptyPickReturnsEmpty", {}, {}, {}}),
    [](const ::testing::TestParamInfo<BagCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace marlow::testing
