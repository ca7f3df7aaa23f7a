// The starter pack: its waves and rests on the clock, the countdown's text, the gear chosen for the wave, the
// return-to-the-app trigger, and taking the pack once for good.
#include <chrono>
#include <memory>

#include "../chests/chest_fixture.h"
#include "engine/ui/label.h"
#include "offers/starterpack/home_sale_popup_gate.h"
#include "offers/starterpack/starter_pack_config.h"
#include "offers/starterpack/starter_pack_system.h"
#include "offers/starterpack/view/popup_starter_pack.h"
#include "ui/popups/popup_reward_over_view.h"

namespace marlow::chesttest {
namespace {

using namespace std::chrono_literals;
using Picker = StarterPackMainRewardPicker;

// Pins the switch of format at exactly 24 hours: 24h reads "1d 0h", while one second less is still
// the clock "23:59:59". The day form has no minutes or seconds, and a time already past is held at
// zero instead of showing a sign.
TEST(StarterPackCountdown, DaysAndHoursFromADayUpElseAClock) {
    struct Case {
        std::chrono::seconds Left;
        const char* Text;
    };
    const Case cases[] = {{30h, "1d 6h"},
                          {5h + 3min + 9s, "05:03:09"},
                          {24h, "1d 0h"},
                          {-5s, "00:00:00"},
                          {23h + 59min + 59s, "23:59:59"}};
    for (const Case& c : cases)
        EXPECT_EQ(StarterPackSystem::FormatCountdown(c.Left), c.Text) << c.Left.count();
}

TEST(StarterPackPicker, EpicGearForASlotWithoutItElseSpecialGearElseTheDefault) {
    const std::vector<Picker::GearConfig> configs = {
        {"W", EquipmentType::Weapon, false},
        {"W*", EquipmentType::Weapon, true},
        {"A", EquipmentType::Armor, false},
        {"A*", EquipmentType::Armor, true},
    };
    // Starts from a player with epic gear in every slot and nothing special, so each case below
    // changes one thing and only the rule under test can decide the pick.
    std::vector<Picker::OwnedGear> epicEverywhere;
    for (EquipmentType slot : Picker::Slots)
        epicEverywhere.push_back({slot, Rarity::Epic, false});
    const RewardData fallback{.RewardType = RewardType::Item, .CodeReward = "Default", .Rarity = Rarity::Legendary};
    // Always answers 0, so the choice among candidates is the same in every run.
    auto first = [](int) { return 0; };

    auto noEpicArmour = epicEverywhere;
    // The entries were pushed in the order of Picker::Slots, so index 1 is the second slot. The
    // pick "A" expected below relies on that slot being armour; reordering Slots would break this
    // case.
    noEpicArmour[1].Rarity = Rarity::Rare;
    auto pick = Picker::Pick(noEpicArmour, configs, &fallback, first);
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->CodeReward, "A") << "a normal piece for the slot without epic gear";
    EXPECT_EQ(pick->Rarity, Rarity::Epic);

    // Every slot keeps its epic piece, so the first rule finds no gap. All slots but the weapon
    // also get a special piece, which leaves "W*" as the one special config to give. These pieces
    // are Common: owning special gear counts here even at the lowest rarity used.
    auto specialButWeapon = epicEverywhere;
    for (EquipmentType slot : Picker::Slots)
        if (slot != EquipmentType::Weapon) specialButWeapon.push_back({slot, Rarity::Common, true});
    EXPECT_EQ(Picker::Pick(specialButWeapon, configs, &fallback, first)->CodeReward, "W*");

    auto everything = specialButWeapon;
    everything.push_back({EquipmentType::Weapon, Rarity::Common, true});
    pick = Picker::Pick(everything, configs, &fallback, first);
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(*pick, fallback) << "a copy of the default";
    // With no gap left and no default to copy the pick is null, so a caller has to allow for a
    // wave without a main reward.
    EXPECT_EQ(Picker::Pick(everything, configs, nullptr, first), nullptr);
}

// Sets up the chest scene with a starter pack of known extras and its feature unlocked. Time moves
// only as the tests ask, which lets them stand one second before and exactly on a limit.
class StarterPack : public ChestScene {
protected:
    void SetUp() override {
        ChestScene::SetUp();
        auto config = std::make_shared<StarterPackConfig>();
        // Two separate coin entries, 100 and 50, give the grant list something to merge; the five
        // gems stay an entry of their own.
        config->SubRewards = {std::make_shared<RewardData>(Coins(100)), std::make_shared<RewardData>(Coins(50)),
                              std::make_shared<RewardData>(RewardData{
                                  .RewardType = RewardType::Resource, .CodeReward = "Gem", .RewardValue = 5})};
        ConfigManager::SetStarterPackConfig(config);
        Data().UnlockedFeatures.push_back("StarterPack");
    }
    // Asks the system for its data at every call and keeps no reference, so after Restart the
    // tests read the data of the new game.
    StarterPackSaveData& Save() { return *StarterPackSystem::Save(); }
    // Only sets the clock. A test calls Refresh afterwards to have the system compare its stored
    // times with the new one.
    void Advance(std::chrono::system_clock::duration by) {
        auto& clock = engine::Clock::Main();
        clock.SetUtcNow(clock.UtcNow() + by);
    }
};

TEST_F(StarterPack, AWaveClosesAfterTwoDaysAndTheNextOpensADayLater) {
    StarterPackSystem::Refresh();
    ASSERT_EQ(Save().State, StarterPackState::Active);
    EXPECT_EQ(Save().WaveIndex, 1);
    // A default time means that no rest is running while the wave is active.
    EXPECT_EQ(Save().CooldownEndUtc, StarterPackSaveData::UtcTime{});
    ASSERT_NE(Save().MainReward, nullptr);
    Advance(48h - 1s);
    StarterPackSystem::Refresh();
    EXPECT_EQ(Save().State, StarterPackState::Active);
    // This second makes it exactly 48 hours, so the limit belongs to the rest and not to the wave.
    // The end of the rest works alike: 24 hours after it began, the next wave is already open.
    Advance(1s);
    StarterPackSystem::Refresh();
    EXPECT_EQ(Save().State, StarterPackState::Cooldown);
    Advance(24h - 1s);
    StarterPackSystem::Refresh();
    EXPECT_EQ(Save().State, StarterPackState::Cooldown);
    Advance(1s);
    StarterPackSystem::Refresh();
    EXPECT_EQ(Save().State, StarterPackState::Active);
    EXPECT_EQ(Save().WaveIndex, 2);
    EXPECT_TRUE(Save().PendingWaveIntro);

    // Five days away: the wave closes, its rest is over and a new one opens, in one refresh.
    Advance(5 * 24h);
    // Wave 2 ends 48 hours into the absence and its rest 72 hours in. Were wave 3 counted from
    // there, it would run out at 120 hours, the very moment of the return. It starts from the
    // current time instead, and the index goes up by one only.
    StarterPackSystem::Refresh();
    EXPECT_EQ(Save().State, StarterPackState::Active);
    EXPECT_EQ(Save().WaveIndex, 3);
    EXPECT_LT(engine::Clock::Main().UtcNow() - Save().WaveStartUtc, 1s) << "the new wave starts at the return";
}

TEST_F(StarterPack, AReturnAfterFiveMinutesInTheBackgroundAsksForThePopup) {
    StarterPackSystem::Refresh();
    // Clears whatever the first refresh left pending, so that a trigger seen later can come only
    // from the return.
    StarterPackSystem::ConsumePendingTriggers();
    EXPECT_FALSE(StarterPackSystem::HasPendingAutoShow());
    StarterPackSystem::OnAppBackground();
    Advance(299s);
    StarterPackSystem::OnAppForeground();
    EXPECT_FALSE(StarterPackSystem::PendingReturnT2());
    StarterPackSystem::OnAppBackground();
    // Exactly 300 seconds is enough, while the 299 above were not.
    Advance(300s);
    StarterPackSystem::OnAppForeground();
    EXPECT_TRUE(StarterPackSystem::HasPendingAutoShow());
}

// Killed in the background and started again: the new game's first stay in the background is timed from its own
// start, not from the old game's.
TEST_F(StarterPack, AGameStartedAgainTimesItsOwnStayInTheBackground) {
    // Pauses through the world and not by calling the system's own handlers, so the test also
    // covers the path from the world's pause to the system.
    world.SetPaused(true);
    Advance(1h);
    Restart();
    StarterPackSystem::ConsumePendingTriggers();
    world.SetPaused(true);
    // Had the old game's start survived the restart, this stay would count as one hour and ten
    // seconds, well over the 300 that raise the trigger.
    Advance(10s);
    world.SetPaused(false);
    EXPECT_FALSE(StarterPackSystem::PendingReturnT2()) << "ten seconds away";
    world.SetPaused(true);
    Advance(300s);
    world.SetPaused(false);
    EXPECT_TRUE(StarterPackSystem::PendingReturnT2()) << "five minutes away";
}

TEST_F(StarterPack, EveryExtraShowsItsCountAsTheChapterPacksDo) {
    StarterPackSystem::Refresh();
    PopupStarterPack* popup = StarterPackSystem::ShowPopup("test");
    ASSERT_NE(popup, nullptr);
    // Gives the count that a cell shows, or an empty text when its "Amount" node is absent or
    // hidden. The cells follow the order of SubRewards: coins, coins, gems.
    auto amount = [&](size_t cell) -> std::string {
        engine::Node* node = popup->subCells.at(cell)->GetNode().Find("Amount");
        if (!node || !node->ActiveSelf()) return "";
        return node->Get<engine::ui::Label>()->Text();
    };
    // The coins read their count on the card's own gold line; the gems need the cell's.
    EXPECT_EQ(amount(0), "");
    EXPECT_EQ(amount(1), "");
    EXPECT_EQ(amount(2), "x5");
}

TEST_F(StarterPack, TakingGrantsOnceMergesTheCoinsAndTheOfferIsGoneForGood) {
    StarterPackSystem::Refresh();
    // A copy, so the checks after the pack is taken do not depend on what the save holds by then.
    const RewardData main = *Save().MainReward;
    const auto list = StarterPackSystem::BuildGrantList(Save());
    // The main reward and three extras make four entries; merging the two coin entries leaves
    // three, with the main reward first.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], main);
    EXPECT_FLOAT_EQ(list[1].RewardValue, 150) << "100 and 50 coins as one entry";

    ASSERT_NE(StarterPackSystem::ShowPopup("test"), nullptr);
    EXPECT_FALSE(StarterPackSystem::HasRedDot()) << "opened during this wave";
    const float coins = CoinsHeld();
    const int owned = Model()->InventoryPlayer.GetNumberItem(main.CodeReward);
    StarterPackSystem::TakePack();
    // The second call must change nothing: the coins rise by 150 and not 300, and the item count
    // by one.
    StarterPackSystem::TakePack();
    EXPECT_FLOAT_EQ(CoinsHeld(), coins + 150);
    EXPECT_EQ(Model()->InventoryPlayer.GetNumberItem(main.CodeReward), owned + 1);
    EXPECT_FALSE(PopupManagerHUD::Instance()->GetHUD<PopupStarterPack>()->IsShowing());
    EXPECT_TRUE(PopupManagerHUD::Instance()->GetHUD<PopupRewardOverView>()->IsShowing());

    Restart();
    EXPECT_EQ(Save().State, StarterPackState::Taken);
    // Ten days are longer than a wave and its rest together, so any state other than Taken would
    // have moved on by now. Taken also has to come back from the save after the restart.
    Advance(10 * 24h);
    StarterPackSystem::Refresh();
    EXPECT_EQ(Save().State, StarterPackState::Taken);
    EXPECT_FALSE(StarterPackSystem::HasPendingAutoShow());
    EXPECT_EQ(StarterPackSystem::ShowPopup("test"), nullptr);
}

} // namespace
} // namespace marlow::chesttest
