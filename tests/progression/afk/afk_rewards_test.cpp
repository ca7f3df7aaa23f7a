// Idle rewards: fixed rates, progressive rolls kept in the profile, the claim, and quick idle with its channels.
#include <gtest/gtest.h>

#include <chrono>

#include "../../support/expect_log.h"
#include "../current_profile.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "foundation/config/config_manager.h"
#include "items/energy/energy_system.h"
#include "progression/afk/afk_manager.h"
#include "progression/premium/premium_card_config.h"
#include "progression/premium/premium_card_system.h"

namespace {

using namespace marlow;
using namespace std::chrono_literals;

// Runs AfkManager against a profile, a configuration and a virtual clock that the test holds, so
// idle time is set and not waited for. Tests fill the shared config, move the clock and then sync
// or claim, and read the outcome from the balances and the afk fields of the profile. Fixed rows
// pay by the hour and rolls drop once per interval, both counted from afkLastClaimUtc. QuickAfk
// adds channels that pay a set span at once for energy or an ad, apart from that cycle.
const AfkManager::UtcTime Start = std::chrono::sys_days{std::chrono::year{2026} / 7 / 1} + 12h;

// RewardValue is a rate per hour here, so a row of 3600 pays one coin a second and makes the
// expected sums easy to read.
AfkFixedResource CoinRow(float perHour) {
    AfkFixedResource row;
    row.CodeReward = "Coin";
    row.RewardValue = perHour;
    return row;
}

// The pool has a single entry, so a roll that comes up gives a Gem whatever the random numbers
// are. With a chance of 100 or 0 the count is certain too.
AfkRollConfig GemRoll(float interval, float chance) {
    AfkRollConfig roll;
    roll.IntervalSeconds = interval;
    roll.ChancePercent = chance;
    roll.Pool.push_back({.Item = "Gem", .PoolRewardType = AfkPoolRewardType::Resource});
    return roll;
}

// Sums the entries of one code, so the result does not depend on whether drops are listed one by
// one or merged.
float Pending(const AfkManager& afk, std::string_view code) {
    float total = 0;
    for (const RewardData& reward : afk.PendingRewards())
        if (reward.CodeReward == code) total += reward.RewardValue;
    return total;
}

class AfkRewards : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Clock::Main().UseVirtualUtc(Start);
        engine::Random::Seed(7);
        // The test keeps the pointer it hands over, so later edits to config reach the manager
        // without setting it again.
        config = std::make_shared<AfkConfig>();
        ConfigManager::SetAfkConfig(config);
        afk = world.Instantiate([](engine::Node& root) { root.Add<AfkManager>(); }).Get<AfkManager>();
        // The cycle starts at the virtual present, which makes the time passed to After exactly
        // the idle time.
        Data().afkLastClaimUtc = Start;
    }
    // The configs are held statically, so they are cleared here to keep them from reaching the
    // next test. The premium one is set by a single test but cleared after each.
    void TearDown() override {
        ConfigManager::SetAfkConfig(nullptr);
        ConfigManager::SetPremiumCardConfig(nullptr);
    }
    PlayerData& Data() { return profile.Data(); }
    // Counts from Start and not from the current time: After(1000s) followed by After(1200s) moves
    // the clock on by 200 s.
    void After(std::chrono::seconds idle) { engine::Clock::Main().SetUtcNow(Start + idle); }

    marlow::testing::CurrentProfile profile;
    engine::World world;
    std::shared_ptr<AfkConfig> config;
    AfkManager* afk = nullptr;
};

TEST_F(AfkRewards, FixedRatesShowOnlyWhatRoundsToOneAndGrantTheFraction) {
    config->Resources = {CoinRow(100)};
    struct Case {
        std::chrono::seconds idle;
        float pending;
    };
    // At 100 an hour, 18 s earn 0.5, which does not show, while 19 s earn about 0.528, which
    // rounds to one. The amount then reported is still the fraction and not the rounded 1. Ten
    // hours count as eight, hence 800.
    for (const Case& c : {Case{1s, 0}, Case{18s, 0}, Case{19s, 100 * 19 / 3600.0f}, Case{10h, 800}}) {
        After(c.idle);
        afk->SyncPendingRewards("test");
        EXPECT_NEAR(Pending(*afk, "Coin"), c.pending, 1e-4) << c.idle.count() << " s (capped at 8 h)";
    }
    EXPECT_TRUE(afk->IsAtMaxAccumulation());
    EXPECT_FLOAT_EQ(afk->GetMaxAccumulateSeconds(), 28800);
}

TEST_F(AfkRewards, RollsOnlyTheNewSlotsAndKeepThemAcrossSyncs) {
    config->Rolls["Gems"] = GemRoll(300, 100);
    // 1000 s hold three full slots of 300 s. The 100 s left over are not lost: at 1200 s they
    // complete the fourth slot.
    After(1000s);
    afk->SyncPendingRewards("test");
    EXPECT_FLOAT_EQ(Pending(*afk, "Gem"), 3);
    EXPECT_EQ(Data().afkRollsProcessed["Gems"], 3);
    After(1200s);
    afk->SyncPendingRewards("test");
    afk->SyncPendingRewards("again");
    EXPECT_FLOAT_EQ(Pending(*afk, "Gem"), 4) << "one more slot, rolled once";
    EXPECT_EQ(Data().afkPendingItemRewards.size(), 4u) << "the rolls live in the profile";

    config->Rolls["Gems"].ChancePercent = 0;
    // Three hours make 36 slots, 32 of them new. These roll at the new chance of 0, while the four
    // drops already in the profile stay.
    After(3h);
    afk->SyncPendingRewards("test");
    EXPECT_FLOAT_EQ(Pending(*afk, "Gem"), 4) << "a chance of 0 drops nothing";
}

TEST_F(AfkRewards, RandomBlueprintRowsRollWholeUnitsOnceAndKeepTheirTypes) {
    AfkFixedResource row;
    row.FixedRewardType = AfkPoolRewardType::BlueprintRandom;
    config->Resources = {row};
    After(5400s); // 1.5 units round to 2
    afk->SyncPendingRewards("test");
    EXPECT_EQ(Data().afkFixedBlueprintRandomUnitsResolved, 2);
    const std::vector<RewardData> rolled = Data().afkRolledBlueprintRewards;
    // 7200 s are exactly 2 units, the number already resolved by rounding up at 1.5, so there is
    // nothing left to roll.
    After(7200s);
    afk->SyncPendingRewards("test");
    EXPECT_EQ(Data().afkFixedBlueprintRandomUnitsResolved, 2);
    EXPECT_EQ(Data().afkRolledBlueprintRewards, rolled) << "no new units, the rolled types kept";
}

TEST_F(AfkRewards, AClaimGrantsOnceAndStartsANewCycle) {
    config->Resources = {CoinRow(3600)};
    config->Rolls["Gems"] = GemRoll(300, 100);
    After(200s);
    afk->SyncPendingRewards("test");
    EXPECT_FALSE(afk->CanClaimNow()) << "before the 300 s minimum";
    EXPECT_TRUE(afk->ClaimPendingRewards().empty());

    After(9h);
    // The balances are read before the claim, so the checks measure only what it adds.
    const float coins = profile.Model().GetResourceValue(GameResourceType::Coin);
    const float gems = profile.Model().CurGem();
    const std::vector<RewardData> granted = afk->ClaimPendingRewards();
    ASSERT_FALSE(granted.empty());
    EXPECT_FLOAT_EQ(profile.Model().GetResourceValue(GameResourceType::Coin), coins + 8 * 3600) << "the capped 8 hours";
    // 8 h are 28800 s, and 28800 / 300 gives 96 slots, each of them a sure drop.
    EXPECT_FLOAT_EQ(profile.Model().CurGem(), gems + 96) << "one roll per 300 s of the capped time";
    // The new cycle starts at the time of the claim and not where the cap was reached, so the
    // ninth hour is not carried over.
    EXPECT_EQ(Data().afkLastClaimUtc, Start + 9h);
    EXPECT_TRUE(Data().afkRollsProcessed.empty());
    EXPECT_TRUE(Data().afkPendingItemRewards.empty());

    EXPECT_TRUE(afk->ClaimPendingRewards().empty()) << "a second press grants nothing";
    EXPECT_FLOAT_EQ(profile.Model().GetResourceValue(GameResourceType::Coin), coins + 8 * 3600);
}

// A configured resource that the profile cannot hold is left out of the claim, which grants the rest and ends the
// cycle: it never stops the claim halfway with part of it paid.
TEST_F(AfkRewards, AClaimLeavesOutAResourceItCannotGrantAndPaysTheRest) {
    AfkFixedResource unknown = CoinRow(3600);
    unknown.CodeReward = "Moonstone";
    // The unknown row stands first, so the coins are paid only if the claim goes on past it.
    config->Resources = {unknown, CoinRow(3600)};
    After(9h);
    const float coins = profile.Model().GetResourceValue(GameResourceType::Coin);
    // The skipped grant logs an error, which has to be allowed before the claim causes it.
    testsupport::AllowLoggedError("[AFK] Grant skipped 'Moonstone'");
    EXPECT_FALSE(afk->ClaimPendingRewards().empty());
    EXPECT_FLOAT_EQ(profile.Model().GetResourceValue(GameResourceType::Coin), coins + 8 * 3600);
    EXPECT_EQ(Data().afkLastClaimUtc, Start + 9h);
    EXPECT_TRUE(afk->ClaimPendingRewards().empty()) << "nothing left to claim twice";
}

class QuickAfk : public AfkRewards {
protected:
    // The base goes first because the channels are written into the config it creates, and the
    // energy node needs the clock and profile it prepares.
    void SetUp() override {
        AfkRewards::SetUp();
        config->Resources = {CoinRow(600)};
        config->QuickChannels["Ads"] = {.ClaimType = AfkQuickClaimType::Ads, .DailyUseLimit = 3};
        config->QuickChannels["Energy"] = {.ClaimType = AfkQuickClaimType::Energy, .DailyUseLimit = 2, .EnergyCost = 5};
        auto& node = world.Instantiate([](engine::Node& root) { root.Add<EnergySystem>(); });
        energy = node.Get<EnergySystem>();
        // Energy works on the same profile as the idle rewards, so a claim's cost and its payout
        // can be checked side by side.
        energy->SetProfileSource([this] { return &Data(); });
        energy->InitializeForSession(true);
    }
    float Coins() { return profile.Model().GetResourceValue(GameResourceType::Coin); }
    EnergySystem* energy = nullptr;
};

TEST_F(QuickAfk, UsesRunOutAndComeBackAtMidnightUtc) {
    // One minute before midnight on the day of Start, so the 60 s jump further down lands exactly
    // on the new day.
    engine::Clock::Main().SetUtcNow(std::chrono::floor<std::chrono::days>(Start) + 23h + 59min);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(AfkManager::TryConsumeQuickUse("Ads"));
    EXPECT_FALSE(AfkManager::TryConsumeQuickUse("Ads"));
    EXPECT_EQ(afk->GetQuickUsesRemaining("Ads"), 0);
    // The Ads channel has nothing left, so the total is just the two uses of Energy.
    EXPECT_EQ(afk->GetTotalQuickUsesRemaining(), 2);
    engine::Clock::Main().JumpUtc(60s);
    EXPECT_EQ(afk->GetQuickUsesRemaining("Ads"), 3);
    EXPECT_EQ(Data().afkQuickUseUtcDate, std::chrono::floor<std::chrono::days>(Start) + 24h);

    // A limit of 0 means no limit, not no uses. One such channel makes the total unlimited as
    // well, though Energy still has its limit of two.
    config->QuickChannels["Ads"].DailyUseLimit = 0;
    EXPECT_EQ(afk->GetQuickUsesRemaining("Ads"), AfkManager::UnlimitedUses);
    EXPECT_EQ(afk->GetTotalQuickUsesRemaining(), AfkManager::UnlimitedUses);
}

TEST_F(QuickAfk, EnergyPaysTheFullSpanWithoutTouchingTheIdleCycle) {
    After(10h); // the idle cycle is at its cap; quick idle ignores it
    const float coins = Coins();
    const int energyBefore = energy->GetEnergy();
    std::vector<RewardData> granted;
    ASSERT_TRUE(afk->TryClaimQuickEnergy(granted));
    EXPECT_FLOAT_EQ(Coins(), coins + 600) << "one hour of the fixed rate";
    EXPECT_EQ(energy->GetEnergy(), energyBefore - 5);
    EXPECT_EQ(Data().afkLastClaimUtc, Start) << "the idle cycle goes on";

    const auto now = engine::Clock::Main().UtcNow();
    // 3 is below the cost of 5, so the claim must be refused with neither the energy nor the day's
    // count changed.
    energy->SetEnergy(3, now, false);
    EXPECT_FALSE(afk->CanClaimQuickEnergy()) << "short of energy";
    EXPECT_FALSE(afk->TryClaimQuickEnergy(granted));
    EXPECT_EQ(energy->GetEnergy(), 3);
    EXPECT_EQ(AfkManager::GetQuickUsesToday(Data(), "Energy"), 1) << "a refused claim counts no use";

    energy->SetEnergy(20, now, false);
    ASSERT_TRUE(afk->TryClaimQuickEnergy(granted));
    // Energy is at 15 and would cover the cost, so the daily limit alone refuses this third
    // attempt, of which only two were paid.
    EXPECT_FALSE(afk->TryClaimQuickEnergy(granted)) << "two a day";
    EXPECT_EQ(energy->GetEnergy(), 15);
}

// The use is paid before the grant: a resource that cannot be granted is left out and the rest still paid, for
// energy and for an ad alike.
TEST_F(QuickAfk, AQuickClaimLeavesOutAResourceItCannotGrantAndPaysTheRest) {
    AfkFixedResource unknown = CoinRow(600);
    unknown.CodeReward = "Moonstone";
    config->Resources = {unknown, CoinRow(600)};
    testsupport::AllowLoggedError("[AFK] Grant skipped 'Moonstone'");
    for (const char* channel : {"Energy", "Ads"}) {
        const float coins = Coins();
        std::vector<RewardData> granted;
        if (std::string_view(channel) == "Energy") {
            ASSERT_TRUE(afk->TryClaimQuickEnergy(granted));
        } else {
            // The ticket lets the ad channel pay without an ad service, which this fixture does
            // not set up.
            profile.Model().ChangeResource(GameResourceType::SkipAdsTicket, 1);
            afk->TryClaimQuickAds([&](const std::vector<RewardData>& rewards) { granted = rewards; }, {}, {});
        }
        EXPECT_FALSE(granted.empty()) << channel;
        EXPECT_FLOAT_EQ(Coins(), coins + 600) << channel;
        EXPECT_EQ(AfkManager::GetQuickUsesToday(Data(), channel), 1) << channel;
    }
}

TEST_F(QuickAfk, ASkipAdsTicketStandsInForTheAd) {
    profile.Model().ChangeResource(GameResourceType::SkipAdsTicket, 1);
    std::vector<RewardData> paid;
    bool failed = false;
    // The result is read straight after the call, because with a ticket the callback runs before
    // TryClaimQuickAds returns.
    afk->TryClaimQuickAds([&](const std::vector<RewardData>& rewards) { paid = rewards; }, [&] { failed = true; }, {});
    EXPECT_FALSE(failed);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_FLOAT_EQ(paid[0].RewardValue, 600);
    EXPECT_FLOAT_EQ(profile.Model().CurSkipAdsTicket(), 0);
    EXPECT_EQ(AfkManager::GetQuickUsesToday(Data(), "Ads"), 1);

    bool notReady = false;
    // The first ticket is spent, so this call has no way to pay. Both callbacks are expected: the
    // one for failure and the one for an ad that is not ready.
    afk->TryClaimQuickAds({}, [&] { failed = true; }, [&] { notReady = true; });
    EXPECT_TRUE(notReady) << "no ticket and no ad service";
    EXPECT_TRUE(failed);
}

TEST_F(QuickAfk, AUseWorthNoTimeIsRefusedBeforeAnythingIsPaid) {
    // A span of zero seconds can earn nothing, so both channels must refuse before they take
    // energy, a ticket or a use.
    config->QuickRewardSeconds = 0;
    profile.Model().ChangeResource(GameResourceType::SkipAdsTicket, 1);
    std::vector<RewardData> granted;
    EXPECT_FALSE(afk->TryClaimQuickEnergy(granted));
    bool failed = false;
    afk->TryClaimQuickAds([](const std::vector<RewardData>&) { FAIL() << "nothing to pay"; }, [&] { failed = true; },
                          {});
    EXPECT_TRUE(failed);
    // 45 is the energy the session began with, so an unchanged value shows that nothing was taken.
    EXPECT_EQ(energy->GetEnergy(), 45);
    EXPECT_FLOAT_EQ(profile.Model().CurSkipAdsTicket(), 1);
    EXPECT_EQ(AfkManager::GetQuickUsesToday(Data(), "Energy"), 0);
    EXPECT_EQ(AfkManager::GetQuickUsesToday(Data(), "Ads"), 0);
}

TEST_F(QuickAfk, ASpanThatRollsNothingCostsNeitherEnergyNorATicketNorAUse) {
    // An hour of a roll that never comes up: the span is worth time but pays nothing.
    config->Resources.clear();
    // An hour holds 60 slots of 60 s, and at a chance of 0 none of them drops. What the span pays
    // must therefore be known before its price is taken.
    config->Rolls["Gems"] = GemRoll(60, 0);
    profile.Model().ChangeResource(GameResourceType::SkipAdsTicket, 1);
    std::vector<RewardData> granted;
    EXPECT_FALSE(afk->TryClaimQuickEnergy(granted));
    EXPECT_TRUE(granted.empty());
    bool failed = false;
    afk->TryClaimQuickAds([](const std::vector<RewardData>&) { FAIL() << "nothing to pay"; }, [&] { failed = true; },
                          {});
    EXPECT_TRUE(failed);
    EXPECT_EQ(energy->GetEnergy(), 45);
    EXPECT_FLOAT_EQ(profile.Model().CurSkipAdsTicket(), 1);
    EXPECT_EQ(AfkManager::GetQuickUsesToday(Data(), "Energy"), 0);
    EXPECT_EQ(AfkManager::GetQuickUsesToday(Data(), "Ads"), 0);
}

TEST_F(QuickAfk, ActivePremiumCardsAddQuickUses) {
    auto cards = std::make_shared<PremiumCardConfig>();
    PremiumCardDefinition weekly;
    weekly.Benefits = {{.Type = PremiumBenefitType::QuickAfkDaily, .Value = 2}};
    cards->Cards[PremiumCardType::Weekly] = weekly;
    ConfigManager::SetPremiumCardConfig(cards);
    // Configuring the card changes nothing yet; the extra uses come only once it is granted.
    EXPECT_EQ(afk->GetQuickUsesRemaining("Ads"), 3);
    PremiumCardSystem::GrantCard(PremiumCardType::Weekly);
    // The benefit of 2 is added to each channel and not shared between them: 3 + 2 for Ads and 2 +
    // 2 for Energy.
    EXPECT_EQ(afk->GetQuickUsesRemaining("Ads"), 5);
    EXPECT_EQ(afk->GetQuickUsesRemaining("Energy"), 4);
}

} // namespace
