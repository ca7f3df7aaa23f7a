// The resource bar shows the model's amounts, holds granted amounts until the icons land, counts up on real time
// and always ends on the model's value.
#include "ui/effects/effects_fixture.h"

#include "engine/scene/scene.h"
#include "items/energy/energy_system.h"

namespace effectstest {
namespace {

// Follows a granted amount from the model to the bar's labels. A test changes the model first and
// then registers the same amount as pending, which holds the label at the old number. The arrival
// of the first icon releases that amount and starts a count-up of the given length, and the label
// ends on whatever the model then holds. Frames are run in real seconds, so counting does not
// depend on the game's time scale. Hiding the bar or releasing the amount ends the hold early.
class ResourceBarTest : public EffectsFixture {};

TEST_F(ResourceBarTest, AHeldGrantKeepsTheOldNumberThenCountsUpOnRealTimeToTheModel) {
    data.Coin.Value = 500;
    ResourceBar& bar = ShownBar();
    EXPECT_EQ(Text(bar.coinText), "500");
    EXPECT_EQ(ResourceBar::GetActiveBar(), &bar);

    Grant(data.Coin, 100);
    // The model is already at 600, so the bar shows 600 less the 100 held. The label is right as
    // soon as this call returns, with no frame between.
    bar.RegisterCollectFlyPendingGranted(GameResourceType::Coin, 100);
    EXPECT_EQ(Text(bar.coinText), "500");
    engine::Clock::Main().SetTimeScale(0); // a popup froze the game: the count-up must still run
    RunRealSeconds(0.5);
    EXPECT_EQ(Text(bar.coinText), "500") << "nothing counts before the first icon lands";

    bar.OnCollectFlyFirstCoinArrived(GameResourceType::Coin, 100, 0.5f);
    // The last icon landing straight after the first must not cut the half-second count-up short.
    bar.OnCollectFlyLastCoinArrived(GameResourceType::Coin, 100);
    RunRealSeconds(0.25);
    const int halfway = std::stoi(Text(bar.coinText));
    // Half the time should show about 550; the wide range leaves room for easing and whole frames.
    EXPECT_GT(halfway, 520);
    EXPECT_LT(halfway, 580);
    RunRealSeconds(0.35);
    EXPECT_EQ(Text(bar.coinText), "600");
    // Not busy means that no amount is still held and no counter is running; either one left
    // behind would keep the label from following the model.
    EXPECT_FALSE(bar.DisplayState(GameResourceType::Coin)->IsBusy());
    engine::Clock::Main().SetTimeScale(1);
}

TEST_F(ResourceBarTest, TwoGrantsInARowNeverJumpAheadAndEndOnTheModel) {
    data.Gem.Value = 10;
    ResourceBar& bar = ShownBar();
    Grant(data.Gem, 5);
    bar.RegisterCollectFlyPendingGranted(GameResourceType::Gem, 5);
    Grant(data.Gem, 20);
    bar.RegisterCollectFlyPendingGranted(GameResourceType::Gem, 20);
    // The model holds 35 and both grants, 25 in all, are held back.
    EXPECT_EQ(Text(bar.gemText), "10");

    bar.OnCollectFlyFirstCoinArrived(GameResourceType::Gem, 5, 0.1f);
    RunRealSeconds(0.2);
    // Only the first grant is released: 35 - 20 = 15.
    EXPECT_EQ(Text(bar.gemText), "15") << "the second grant is still held";
    bar.OnCollectFlyFirstCoinArrived(GameResourceType::Gem, 20, 0.1f);
    RunRealSeconds(0.2);
    EXPECT_EQ(Text(bar.gemText), "35");
}

TEST_F(ResourceBarTest, AModelChangeDuringACountUpShowsOnlyWhenItEnds) {
    data.Coin.Value = 1000;
    ResourceBar& bar = ShownBar();
    Grant(data.Coin, 200);
    bar.RegisterCollectFlyPendingGranted(GameResourceType::Coin, 200);
    bar.OnCollectFlyFirstCoinArrived(GameResourceType::Coin, 200, 0.4f);
    RunRealSeconds(0.1);
    Grant(data.Coin, -50); // a purchase meanwhile
    // Read straight after the purchase, so the model's change notice must not have written 1150
    // over the running count towards 1200.
    const int during = std::stoi(Text(bar.coinText));
    EXPECT_GE(during, 1000);
    EXPECT_LT(during, 1200);
    RunRealSeconds(0.4);
    EXPECT_EQ(Text(bar.coinText), "1150");
}

TEST_F(ResourceBarTest, AVeryShortCountUpStillLastsTheShortestStep) {
    data.Gem.Value = 0;
    ResourceBar& bar = ShownBar();
    Grant(data.Gem, 40);
    bar.RegisterCollectFlyPendingGranted(GameResourceType::Gem, 40);
    // Asks for 0.01 s, yet the counter is still running after 0.05 s and has finished by 0.1 s, so
    // the shortest length lies between the two.
    bar.OnCollectFlyFirstCoinArrived(GameResourceType::Gem, 40, 0.01f);
    RunRealSeconds(0.05);
    EXPECT_TRUE(bar.DisplayState(GameResourceType::Gem)->IsCounterRunning);
    RunRealSeconds(0.05);
    EXPECT_EQ(Text(bar.gemText), "40");
}

TEST_F(ResourceBarTest, ReleasingOrHidingLetsGoOfTheHeldAmount) {
    data.Coin.Value = 300;
    ResourceBar& bar = ShownBar();
    Grant(data.Coin, 100);
    bar.RegisterCollectFlyPendingGranted(GameResourceType::Coin, 100);
    bar.ReleaseCollectFlyPending(GameResourceType::Coin, 100);
    // There is no frame between the release and this check, so the label must change at once and
    // without counting.
    EXPECT_EQ(Text(bar.coinText), "400") << "an abandoned flight snaps to the model";

    Grant(data.Coin, 100);
    bar.RegisterCollectFlyPendingGranted(GameResourceType::Coin, 100);
    // A count-up of 1 s is cut off after 0.3 s, leaving the label somewhere between 400 and 500.
    bar.OnCollectFlyFirstCoinArrived(GameResourceType::Coin, 100, 1);
    RunRealSeconds(0.3);
    bar.Hide();
    const std::string frozen = Text(bar.coinText);
    RunRealSeconds(1);
    EXPECT_EQ(Text(bar.coinText), frozen) << "hiding stops the count-up where it was";
    EXPECT_FALSE(bar.DisplayState(GameResourceType::Coin)->IsBusy());
    EXPECT_EQ(ResourceBar::GetActiveBar(), nullptr);
    bar.Show();
    // Showing the bar again reads the model afresh, so the number frozen part-way does not remain.
    EXPECT_EQ(Text(bar.coinText), "500");
}

TEST_F(ResourceBarTest, LabelsFollowTheModelWhenNothingIsHeldAndSharedGemShardLabelsStayUntouched) {
    ResourceBar& bar = ShownBar({.shards = true});
    Grant(data.Coin, 12400);
    Grant(data.Shard, 2.5f);
    Grant(data.Gem, 320);
    EXPECT_EQ(Text(bar.coinText), "12.4K");
    EXPECT_EQ(Text(bar.shardText), "2") << "halves go to the even neighbour";
    EXPECT_EQ(Text(bar.gemText), "320");
    // A negative amount must leave no hold behind, or the gem label would stop following the
    // model.
    bar.RegisterCollectFlyPending(GameResourceType::Gem, -5); // ignored
    EXPECT_FALSE(bar.DisplayState(GameResourceType::Gem)->IsBusy());

    // Two resources now point at one label. Neither may write to it, as each would overwrite the
    // other's number, so the marker text has to survive both grants.
    bar.shardText = bar.gemText;
    bar.gemText->SetText("untouched");
    Grant(data.Gem, 1);
    Grant(data.Shard, 1);
    EXPECT_EQ(Text(bar.gemText), "untouched");
}

TEST_F(ResourceBarTest, IconPositionsFallBackToTheBarAndGoldIsNotAResourceOfTheBar) {
    // Built without gem and energy entries, and shards are off unless asked for. Tickets borrow
    // the coin icon's place, a missing gem icon falls back to the bar's own node, and a missing
    // rectangle is null.
    ResourceBar& bar = ShownBar({.energy = false, .gems = false});
    const glm::vec3 coin = bar.GetResourceIconWorldPosition(GameResourceType::Coin);
    EXPECT_EQ(bar.GetResourceIconWorldPosition(GameResourceType::SkipAdsTicket), coin);
    EXPECT_EQ(bar.GetResourceIconWorldPosition(GameResourceType::Gem), bar.GetNode().WorldPosition());
    EXPECT_EQ(bar.GetResourceIconRect(GameResourceType::Shard), nullptr);
    // Skip-ads tickets are held and counted like coins, but write no label.
    Grant(data.SkipAdsTicket, 2);
    bar.RegisterCollectFlyPendingGranted(GameResourceType::SkipAdsTicket, 2);
    bar.OnCollectFlyFirstCoinArrived(GameResourceType::SkipAdsTicket, 2, 0.1f);
    RunRealSeconds(0.2);
    // There is no label to read, so the display state is checked directly.
    EXPECT_FLOAT_EQ(bar.DisplayState(GameResourceType::SkipAdsTicket)->DisplayValue, 2);
}

TEST_F(ResourceBarTest, EnergyShowsCurrentOverMaximumAndACountdownOnlyWhileRefilling) {
    ResourceBar& alone = ShownBar();
    alone.OnEnergyChanged(5, 0);
    // A maximum of 0 counts as unknown, so the current amount stands alone without a slash.
    EXPECT_EQ(Text(alone.energyText), "5");
    alone.OnEnergyChanged(40, 45);
    EXPECT_EQ(Text(alone.energyText), "40/45");
    EXPECT_EQ(Text(alone.textRecoveryEnergy), "") << "no energy system: no countdown";

    // A fixed UTC time keeps the refill countdown independent of the machine's clock.
    engine::Clock::Main().UseVirtualUtc(std::chrono::sys_days{std::chrono::year{2025} / 3 / 14});
    engine::Node& holder = world.ActiveScene().CreateNode("GameManager");
    auto& energy = holder.AddChild("EnergySystem").Add<EnergySystem>();
    // The profile source is set before the session starts, so that the system works on this test's
    // data.
    energy.SetProfileSource([this] { return &data; });
    energy.InitializeForSession(true);
    const int max = energy.GetMaxCapacity();
    // More than one is needed so that spending one still leaves some energy to show.
    ASSERT_GT(max, 1);
    ResourceBar& bar = ShownBar();
    energy.UseEnergy(1);
    Frame();
    EXPECT_EQ(Text(bar.energyText), std::to_string(max - 1) + "/" + std::to_string(max));
    // The expected text comes from the energy system's own formatter, so this checks that the bar
    // shows the right seconds and not how they are written.
    EXPECT_EQ(Text(bar.textRecoveryEnergy), EnergySystem::FormatRegenCountdown(energy.GetSecondsUntilNextRegenTick()));
    EXPECT_FALSE(Text(bar.textRecoveryEnergy).empty());
    energy.AddEnergy(1);
    Frame();
    EXPECT_EQ(Text(bar.textRecoveryEnergy), "") << "full: no countdown";
}

} // namespace
} // namespace effectstest
