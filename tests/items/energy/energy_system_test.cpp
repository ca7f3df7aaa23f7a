/*
 * Runs the energy system against a player profile in virtual time: spending, regeneration, daily
 * refills and the texts shown for them. The system keeps its state in the profile it gets from a
 * source function, so a saved and restored profile carries the energy and the running interval
 * into a new session. Reading the energy accounts for the time that has passed, and a frame of the
 * world does so as well. Each test first picks the profile and any config, then calls
 * InitializeForSession.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "foundation/player/player_data.h"
#include "items/energy/energy_system.h"

using namespace marlow;
using namespace std::chrono_literals;

namespace {

// One hour before midnight UTC, so the daily counters can be rolled over with a short jump.
const engine::Clock::UtcTime Start = std::chrono::sys_days{std::chrono::year{2025} / 3 / 14} + 23h;

class EnergySystemTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Clock::Main().UseVirtualUtc(Start);
        system = Make(data);
    }
    // Puts the system on a node of the world and has it read the given profile by reference, so
    // the profile must live as long as the system is used. The session is not started here, which
    // leaves room to set a config first.
    EnergySystem* Make(PlayerData& profile) {
        auto& node = world.Instantiate([](engine::Node& root) { root.Add<EnergySystem>(); });
        auto* energy = node.Get<EnergySystem>();
        energy->SetProfileSource([&profile] { return &profile; });
        return energy;
    }
    static engine::Clock& Clock() { return engine::Clock::Main(); }

    engine::World world;
    PlayerData data;
    EnergySystem* system = nullptr;
};

} // namespace

TEST_F(EnergySystemTest, EnergyCountsDownAndTwentyMinutesClosedBringTwoMore) {
    system->InitializeForSession(true);
    EXPECT_EQ(system->GetEnergy(), 45);
    EXPECT_EQ(system->GetMaxCapacity(), 45);
    EXPECT_TRUE(system->TryConsumeLevelEntry());
    // Entering a level costs 5. Dropping below the capacity starts an interval, so the countdown
    // begins at the full ten minutes.
    EXPECT_EQ(system->GetEnergy(), 40);
    EXPECT_EQ(EnergySystem::FormatRegenCountdown(system->GetSecondsUntilNextRegenTick()), "10:00");
    Clock().JumpUtc(61s);
    // 600 - 61 leaves 539 s, which is 8:59.
    EXPECT_EQ(EnergySystem::FormatRegenCountdown(system->GetSecondsUntilNextRegenTick()), "08:59");

    // The game is closed: the profile is saved, twenty minutes pass, and a new session restores it.
    engine::json::Value saved = data.CaptureState();
    Clock().JumpUtc(20min);
    PlayerData restored;
    ASSERT_TRUE(restored.PopulateState(saved, "marlow_save.json").Ok());
    EnergySystem* next = Make(restored);
    next->InitializeForSession(false);
    // 61 s before the save and 1200 s closed make 1261 s: two ticks and 61 s over. The countdown
    // therefore stands where it stood when the game was closed.
    EXPECT_EQ(next->GetEnergy(), 42);
    EXPECT_EQ(EnergySystem::FormatRegenCountdown(next->GetSecondsUntilNextRegenTick()), "08:59");
}

TEST_F(EnergySystemTest, SpendingRulesKeepOrRestartTheInterval) {
    system->InitializeForSession(true);
    system->AddEnergy(5); // 50 of 45 after a purchase: no regeneration, anchor now
    Clock().JumpUtc(2h);
    // Two hours would be twelve ticks, but above the capacity none is paid.
    EXPECT_EQ(system->GetEnergy(), 50);
    EXPECT_TRUE(system->UseEnergy(5));
    EXPECT_EQ(data.EnergyRegenAnchorUtc, Clock().UtcNow()); // still at the capacity: a fresh interval
    Clock().JumpUtc(5min);
    // 45 goes to 35. The five minutes spent at the capacity must not count towards the first tick.
    EXPECT_TRUE(system->UseEnergy(10));
    EXPECT_EQ(data.EnergyRegenAnchorUtc, Clock().UtcNow()); // left the full state: a fresh interval
    auto anchor = data.EnergyRegenAnchorUtc;
    Clock().JumpUtc(5min);
    EXPECT_TRUE(system->UseEnergy(5)); // 35 -> 30 with an interval running: it continues
    // Restarting the interval at each spending would cost the player the five minutes already
    // waited.
    EXPECT_EQ(data.EnergyRegenAnchorUtc, anchor);

    std::vector<int> consumed;
    // OnEnergyConsumed is a static event shared by all systems. The handler writes to a local
    // vector, so it is removed again before the test ends.
    auto token = EnergySystem::OnEnergyConsumed().Add([&](int amount) { consumed.push_back(amount); });
    std::vector<std::pair<int, int>> changed;
    system->OnEnergyChanged.Add([&](int energy, int capacity) { changed.emplace_back(energy, capacity); });
    EXPECT_FALSE(system->UseEnergy(31)); // refused: nothing spent, nothing announced
    // Spending 0 succeeds but raises neither event; the lists below hold just the spending of 30.
    EXPECT_TRUE(system->UseEnergy(0));
    EXPECT_TRUE(system->UseEnergy(30));
    EnergySystem::OnEnergyConsumed().Remove(token);
    EXPECT_EQ(consumed, std::vector<int>{30});
    EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{0, 45}}));
    EXPECT_FALSE(system->EnoughEnergyForLevel());
    EXPECT_TRUE(system->EnoughEnergy(0));
}

TEST_F(EnergySystemTest, ACalendarSetBackRestartsTheIntervalWithoutPayingForIt) {
    constexpr std::chrono::hours Year{365 * 24};
    system->InitializeForSession(true);
    Clock().JumpUtc(Year);
    EXPECT_TRUE(system->TryConsumeLevelEntry()); // 40 of 45, the interval begun a year on
    // The clock is now five minutes before the start of the test, and the anchor lies more than a
    // year ahead.
    Clock().JumpUtc(-Year - 5min);
    EXPECT_EQ(system->GetEnergy(), 40);
    // The interval restarts from the present. With the anchor left in the future, the player would
    // wait a year for the next tick.
    EXPECT_EQ(EnergySystem::FormatRegenCountdown(system->GetSecondsUntilNextRegenTick()), "10:00");
    Clock().JumpUtc(10min);
    EXPECT_EQ(system->GetEnergy(), 41);
    // Forward again: the year fills up to the capacity and no further.
    Clock().JumpUtc(Year);
    // A year holds 52560 ticks of ten minutes, of which four fit below the capacity.
    EXPECT_EQ(system->GetEnergy(), 45);
}

TEST_F(EnergySystemTest, RegenerationRunsEveryFrameAndStopsAtTheCapacity) {
    system->InitializeForSession(true);
    system->SetEnergy(43, Clock().UtcNow(), true);
    Clock().JumpUtc(1500s);
    world.Frame(1.0 / 60, false);
    // Reads the profile directly, because GetEnergy would catch up by itself and hide whether the
    // frame did. 1500 s are two ticks, from 43 to 45.
    EXPECT_EQ(data.Energy, 45);
    EXPECT_EQ(system->AddRegenEnergy(3), 0); // no room below the capacity
    EXPECT_FLOAT_EQ(system->GetSecondsUntilNextRegenTick(), 0);
}

TEST_F(EnergySystemTest, DailyRefillCountersRollOverAtMidnightUtc) {
    auto config = std::make_shared<EnergyConfig>();
    // A limit of 0 has two meanings: for gem purchases it means no limit, reported as the largest
    // int, while for ads it means none are allowed.
    config->EnergyGemPurchaseDailyLimit = 0;
    config->EnergyAdsDailyLimit = 2;
    system->SetConfig(config);
    system->InitializeForSession(true);
    EXPECT_EQ(system->GetRemainingGemPurchasesToday(), 2147483647);
    system->SetEnergy(0, Clock().UtcNow(), false);
    EXPECT_TRUE(system->TryGrantEnergyFromAds());
    EXPECT_TRUE(system->TryGrantEnergyFromAds());
    EXPECT_FALSE(system->TryGrantEnergyFromAds());
    // Two grants of 10. The time has not moved, so no regeneration is mixed in.
    EXPECT_EQ(data.Energy, 20);
    EXPECT_EQ(system->GetRemainingAdsWatchesToday(), 0);
    Clock().JumpUtc(1h + 1s); // past midnight UTC
    // 23:00 plus an hour and a second is 00:00:01 of the next day, and the ad count starts over
    // without a new session.
    EXPECT_EQ(system->GetRemainingAdsWatchesToday(), 2);

    // The system shares the config object, so this change applies without another SetConfig.
    config->EnergyAdsDailyLimit = 0;
    EXPECT_EQ(system->GetRemainingAdsWatchesToday(), 0);
    EXPECT_FALSE(system->TryGrantEnergyFromAds());
}

TEST_F(EnergySystemTest, AFreeLevelNeverSpends) {
    auto config = std::make_shared<EnergyConfig>();
    // Normalization raises the negative cost to 0. Left at -3, spending could add energy.
    config->EnergyLevelConsume = -3;
    config->NormalizeAfterLoad();
    system->SetConfig(config);
    system->InitializeForSession(true);
    system->SetEnergy(0, Clock().UtcNow(), false);
    EXPECT_TRUE(system->EnoughEnergyForLevel());
    EXPECT_TRUE(system->TryConsumeLevelEntry());
    EXPECT_EQ(data.Energy, 0);
}

TEST(EnergyTexts, CountdownAndEntryCost) {
    // Part of a second is rounded up, so the countdown does not show 00:00 while there is still
    // time to wait.
    EXPECT_EQ(EnergySystem::FormatRegenCountdown(59.2f), "01:00");
    EXPECT_EQ(EnergySystem::FormatRegenCountdown(3600), "01:00:00");
    EXPECT_EQ(EnergySystem::FormatRegenCountdown(0), "00:00");
    EXPECT_EQ(EnergySystem::FormatRegenCountdown(-4), "00:00");
    // 100000 s are 27 h, 46 min and 40 s. The hours run past 24 instead of turning into days.
    EXPECT_EQ(EnergySystem::FormatRegenCountdown(100000), "27:46:40");
    EXPECT_EQ(EnergySystem::FormatLevelEntryCostText(5), "<sprite name=\"Energy\">x5");
    // A free level has no cost text at all, not "x0".
    EXPECT_EQ(EnergySystem::FormatLevelEntryCostText(0), "");
}

TEST(EnergyOnGameManager, OneChildInstance) {
    engine::World world;
    auto& manager = world.Instantiate([](engine::Node&) {});
    EnergySystem::EnsureOnGameManager(manager);
    // The second call has to find the child made by the first and leave it alone.
    EnergySystem::EnsureOnGameManager(manager);
    std::vector<EnergySystem*> found;
    manager.GetAllInChildren<EnergySystem>(found, true);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->GetNode().Name(), "EnergySystem");
}
