// The premium cards: their UTC timeline, the daily claim, the benefit sums and the idle cap they raise.
#include <gtest/gtest.h>

#include <chrono>

#include "../current_profile.h"
#include "engine/core/clock.h"
#include "foundation/config/config_manager.h"
#include "progression/features/feature_unlock_system.h"
#include "progression/features/game_feature_ids.h"
#include "progression/premium/premium_card_config.h"
#include "progression/premium/premium_card_system.h"
#include "progression/premium/premium_card_timeline.h"

namespace {

using namespace marlow;
using namespace std::chrono_literals;
using std::chrono::days;

// Midnight UTC, so a sum such as DayD + 15h reads as a time of day and DayD + days(7) as a date
// boundary.
const PremiumUtcTime DayD = std::chrono::sys_days{std::chrono::year{2026} / 3 / 10};

PremiumCardDefinition Card(int durationDays, std::vector<PremiumBenefit> benefits, std::vector<RewardData> daily = {}) {
    PremiumCardDefinition card;
    card.DurationDays = durationDays;
    card.Benefits = std::move(benefits);
    card.DailyRewards = std::move(daily);
    return card;
}

TEST(PremiumCardTimeline, ATakeRunsToMidnightDaysLaterAndRenewalsStretchTheSpan) {
    PremiumCardSaveEntry entry;
    const PremiumUtcTime bought = DayD + 15h;
    PremiumCardTimeline::ApplyPurchase(&entry, 7, bought);
    // Days count from the midnight before the purchase, so a card bought at 15:00 for 7 days runs
    // 6 days and 9 hours.
    EXPECT_EQ(entry.ExpireUtc, DayD + days(7));
    ASSERT_EQ(entry.Periods.size(), 1u);
    EXPECT_EQ(entry.Periods[0].StartUtc, bought) << "the span starts at the moment, the expiry at midnight";
    // A day that has begun counts whole: 6 days and 9 hours left read as 7, and the final hour
    // below still reads as 1. The expiry moment itself no longer belongs to the card.
    EXPECT_EQ(PremiumCardTimeline::GetDaysRemaining(&entry, bought), 7);
    EXPECT_EQ(PremiumCardTimeline::GetDaysRemaining(&entry, DayD + days(6) + 23h), 1);
    EXPECT_FALSE(PremiumCardTimeline::IsActive(&entry, DayD + days(7)));
    EXPECT_EQ(PremiumCardTimeline::GetDaysRemaining(&entry, DayD + days(7)), 0);

    // Renewed while still active, so the 7 days go on top of the old expiry, 7 + 7 = 14; counting
    // from the renewal date would give only day 9. The existing span is lengthened and no second
    // one is opened.
    PremiumCardTimeline::ApplyPurchase(&entry, 7, DayD + days(2));
    EXPECT_EQ(entry.ExpireUtc, DayD + days(14)) << "a renewal adds to the old expiry";
    ASSERT_EQ(entry.Periods.size(), 1u);
    EXPECT_EQ(entry.Periods[0].EndUtc, DayD + days(14));
    // Day numbers start at 1 on the purchase date, so two dates later is day 3.
    EXPECT_EQ(PremiumCardTimeline::GetPeriodDayIndex(&entry, DayD + days(2)), 3);

    // Taken again after each expiry: a span each, and only the newest eight kept.
    PremiumUtcTime at = DayD + days(20);
    // One-day cards taken ten days apart have each run out before the next take, so each opens a
    // span of its own.
    for (int i = 0; i < 8; ++i, at += days(10))
        PremiumCardTimeline::ApplyPurchase(&entry, 1, at);
    // The count goes on past the spans that are kept: 2 takes above and 8 here make 10, although
    // the ninth span has pushed out the first.
    EXPECT_EQ(entry.PurchaseCount, 10);
    ASSERT_EQ(entry.Periods.size(), PremiumCardTimeline::MaxStoredPeriods);
    EXPECT_EQ(entry.Periods.front().StartUtc, DayD + days(20)) << "the oldest span was dropped";
}

TEST(PremiumCardTimeline, OneClaimAUtcDateAndAClockSetBackWaitsForTheClaimDate) {
    PremiumCardSaveEntry entry;
    // Thirty days cover all the dates used below, so a refusal there comes from the claim date and
    // not from an expired card.
    PremiumCardTimeline::ApplyPurchase(&entry, 30, DayD + 8h);
    EXPECT_TRUE(PremiumCardTimeline::CanClaimDaily(&entry, DayD + 8h));
    // Claimed one second before midnight: the next claim is due a second later, because dates are
    // compared and not 24 hours counted.
    PremiumCardTimeline::MarkClaimedToday(&entry, DayD + days(3) + 23h + 59min + 59s);
    EXPECT_FALSE(PremiumCardTimeline::CanClaimDaily(&entry, DayD + days(3) + 23h + 59min + 59s));
    EXPECT_TRUE(PremiumCardTimeline::CanClaimDaily(&entry, DayD + days(4)));
    EXPECT_FALSE(PremiumCardTimeline::CanClaimDaily(&entry, DayD + days(1))) << "the clock went back before the claim";
    EXPECT_FALSE(PremiumCardTimeline::CanClaimDaily(nullptr, DayD)) << "never taken";
    EXPECT_EQ(PremiumCardTimeline::GetTimeUntilNextDay(DayD + 23h + 59min + 59s), 1s);
    // Hours do not roll over into days, so 26 h stays 26, and a negative time shows as zero.
    EXPECT_EQ(PremiumCardSystem::FormatCountdown(26h + 5min + 9s), "26:05:09");
    EXPECT_EQ(PremiumCardSystem::FormatCountdown(-5s), "00:00:00");
}

// Runs the card system on a virtual clock that starts at 15:00 UTC, over a config the test shares
// with the manager. Cards can therefore be defined or changed in the middle of a test, and the
// next query sees them.
class PremiumCards : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Clock::Main().UseVirtualUtc(DayD + 15h);
        config = std::make_shared<PremiumCardConfig>();
        ConfigManager::SetPremiumCardConfig(config);
    }
    // Leaves no config behind, so later tests do not see these cards.
    void TearDown() override { ConfigManager::SetPremiumCardConfig(nullptr); }
    void Take(PremiumCardType type) { PremiumCardSystem::GrantCard(type); }

    marlow::testing::CurrentProfile profile;
    std::shared_ptr<PremiumCardConfig> config;
};

TEST_F(PremiumCards, BenefitsOfActiveCardsSumRoundedHalfToEvenAndTargetsNarrowTheQuery) {
    struct Case {
        float weekly, monthly;
        int expected;
    };
    // The sum is rounded half to even: 0.5 + 2 = 2.5 gives 2, 1.5 gives 2 and 0.5 gives 0, where
    // rounding half up would give 3, 2 and 1. A negative sum, -3 + 1, is held at 0.
    for (const Case& c : {Case{0.5f, 2.0f, 2}, Case{1.5f, 0, 2}, Case{0.5f, 0, 0}, Case{-3, 1, 0}}) {
        config->Cards[PremiumCardType::Weekly] =
            Card(7, {{.Type = PremiumBenefitType::QuickAfkDaily, .Value = c.weekly}});
        config->Cards[PremiumCardType::Monthly] =
            Card(30, {{.Type = PremiumBenefitType::QuickAfkDaily, .Value = c.monthly}});
        // Forgets the cards taken in the round before; otherwise they would still be active and
        // the query below would not start from 0.
        profile.Model().PremiumCardSaveData.Cards.clear();
        EXPECT_EQ(PremiumCardSystem::GetBenefitSum(PremiumBenefitType::QuickAfkDaily), 0) << "no card taken";
        Take(PremiumCardType::Weekly);
        Take(PremiumCardType::Monthly);
        EXPECT_EQ(PremiumCardSystem::GetBenefitSum(PremiumBenefitType::QuickAfkDaily), c.expected)
            << c.weekly << " + " << c.monthly;
    }

    // The weekly card taken in the loop is still active and is not taken again: benefits are
    // looked up in the config at each query, so the new definition counts at once.
    config->Cards[PremiumCardType::Weekly] =
        Card(7, {{.Type = PremiumBenefitType::SideModeTicketDaily, .Value = 2, .Target = "Ticket_A"},
                 {.Type = PremiumBenefitType::SideModeTicketDaily, .Value = 1}});
    // A query without a target adds up all benefits of the type, targeted or not: 2 + 1 = 3.
    EXPECT_EQ(PremiumCardSystem::GetBenefitSum(PremiumBenefitType::SideModeTicketDaily), 3);
    EXPECT_EQ(PremiumCardSystem::GetBenefitSum(PremiumBenefitType::SideModeTicketDaily, "Ticket_A"), 2)
        << "a benefit without a target does not count for a query with one";
    EXPECT_EQ(PremiumCardSystem::GetBenefitSum(PremiumBenefitType::SideModeTicketDaily, "Ticket_B"), 0);

    // Eight days on, the weekly card has ended. The monthly one still runs but carries no benefit
    // of this type, so the sum is 0.
    engine::Clock::Main().JumpUtc(std::chrono::duration_cast<std::chrono::seconds>(days(8)));
    EXPECT_EQ(PremiumCardSystem::GetBenefitSum(PremiumBenefitType::SideModeTicketDaily), 0) << "expired";
}

TEST_F(PremiumCards, TheDailyClaimGrantsOnceADateAndTheRedDotWaitsForTheFeature) {
    config->Cards[PremiumCardType::Weekly] =
        Card(7, {}, {{.RewardType = RewardType::Resource, .CodeReward = "Gem", .RewardValue = 40}});
    EXPECT_FALSE(PremiumCardSystem::ClaimDaily(PremiumCardType::Weekly, nullptr)) << "not taken";
    Take(PremiumCardType::Weekly);
    EXPECT_FALSE(PremiumCardSystem::HasRedDot()) << "the feature is still locked";
    FeatureUnlockSystem::PersistUnlockedFeature(GameFeatureIds::PremiumCard);
    EXPECT_TRUE(PremiumCardSystem::HasRedDot());

    int changes = 0;
    // Added after the card was taken, so only the claims and refreshes below are counted.
    auto token = PremiumCardSystem::OnChanged().Add([&] { ++changes; });
    const float gems = profile.Model().CurGem();
    EXPECT_TRUE(PremiumCardSystem::ClaimDaily(PremiumCardType::Weekly, nullptr));
    EXPECT_FLOAT_EQ(profile.Model().CurGem(), gems + 40);
    EXPECT_FALSE(PremiumCardSystem::ClaimDaily(PremiumCardType::Weekly, nullptr));
    EXPECT_FLOAT_EQ(profile.Model().CurGem(), gems + 40) << "the second claim of the date grants nothing";
    EXPECT_EQ(changes, 2) << "a refused claim still announces the state";
    EXPECT_FALSE(PremiumCardSystem::HasRedDot());

    // Refresh announces only a difference: the state is still the one already announced, so the
    // count stays at 2.
    PremiumCardSystem::Refresh();
    EXPECT_EQ(changes, 2) << "nothing changed";
    engine::Clock::Main().SetUtcNow(DayD + days(1));
    PremiumCardSystem::Refresh();
    EXPECT_EQ(changes, 3) << "midnight makes the claim due again";
    EXPECT_TRUE(PremiumCardSystem::ClaimDaily(PremiumCardType::Weekly, nullptr));

    // One in the morning of the last date, 23 hours before the card ends at midnight.
    engine::Clock::Main().SetUtcNow(DayD + days(6) + 1h);
    EXPECT_TRUE(PremiumCardSystem::HasRenewReminder()) << "the last day";
    // The event outlives the test, while the listener refers to a local counter.
    PremiumCardSystem::OnChanged().Remove(token);
}

TEST_F(PremiumCards, ACardsSpansRaiseTheIdleCapOnlyWhileTheyCoverTheTime) {
    config->Cards[PremiumCardType::Weekly] = Card(1, {{.Type = PremiumBenefitType::AfkMaxHours, .Value = 12}});
    constexpr double Base = 8 * 3600.0;
    EXPECT_DOUBLE_EQ(PremiumCardSystem::GetAfkMaxSeconds(Base), Base);
    Take(PremiumCardType::Weekly); // active from 15:00 to midnight
    // The card's 12 hours replace the base of 8 and are not added to it, which would give 20.
    EXPECT_DOUBLE_EQ(PremiumCardSystem::GetAfkMaxSeconds(Base), 12 * 3600.0);
    // Idle since 00:00: 8 h under the base cap, then the card's 12 h from 15:00 on.
    const PremiumUtcTime now = DayD + 23h;
    // From 00:00 the count reaches 8 h at 08:00 and stands still until the card begins at 15:00.
    // Under the higher cap it takes on 4 h more, is full at 19:00 and stays at 12 h until 23:00.
    EXPECT_DOUBLE_EQ(PremiumCardSystem::GetAfkAccumulatedSeconds(DayD, now, Base, 0), 12 * 3600.0);
    engine::Clock::Main().SetUtcNow(DayD + days(1) + 1h);
    EXPECT_DOUBLE_EQ(PremiumCardSystem::GetAfkMaxSeconds(Base), Base) << "expired";
}

} // namespace
