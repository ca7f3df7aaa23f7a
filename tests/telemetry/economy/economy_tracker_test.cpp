/*
 * Runs actions inside economy scopes and compares the analytics events that come out when those
 * scopes close. Amounts are reported through static calls, so they reach whichever scopes are open
 * at that moment, and the scope stack is shared state that a test must leave empty. The cases
 * cover nesting, rounding, amounts that nobody names, and an action that throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "telemetry/economy/economy_tracker.h"
#include "telemetry/telemetry_fixture.h"

namespace {

using marlow::EconomySource;
using marlow::EconomyTracker;
using marlow::GameResourceType;
using testsupport::TelemetryWorld;

// Both arguments are strings, so swapping them still compiles: coin comes first, gem second.
EconomySource Spending(std::string coin, std::string gem) {
    EconomySource source;
    source.CoinSpent = std::move(coin);
    source.GemSpent = std::move(gem);
    return source;
}

class EconomyTrackerTest : public testing::Test {
protected:
    EconomyTrackerTest() { sdk.StartAnalytics(false); }
    // Reduces the log to "event source quantity" lines in sending order, skipping events with
    // neither source key. A tracked event without a quantity makes at() throw, which fails the
    // test.
    std::vector<std::string> Sent() const {
        std::vector<std::string> sent;
        for (const auto& e : sdk.events) {
            const bool spent = e.Parameters.contains("spent_source");
            if (!spent && !e.Parameters.contains("earn_source")) continue;
            sent.push_back(e.Name + " " +
                           testsupport::KSValueText(e.Parameters.at(spent ? "spent_source" : "earn_source")) + " " +
                           testsupport::KSValueText(e.Parameters.at("quantity")));
        }
        return sent;
    }
    TelemetryWorld sdk;
};

TEST_F(EconomyTrackerTest, AGrantNestedInAPurchaseIsEarnedThereWhileTheGemsSpentGoToThePurchase) {
    const auto totals = EconomyTracker::Run(Spending("", "shop_pack"), [] {
        EconomyTracker::OnResourceChanged(GameResourceType::Gem, -50);
        EconomyTracker::RunEarn("shop_pack_reward", [] {
            EconomyTracker::OnResourceChanged(GameResourceType::Coin, 1000);
            EconomyTracker::OnResourceChanged(GameResourceType::Gem, 10);
            EconomyTracker::OnResourceChanged(GameResourceType::Gem, -5); // no gem-spent name here: the outer scope
            EconomyTracker::OnBlueprintChanged(3);
            EconomyTracker::OnBlueprintChanged(-2); // losses of blueprints are not tracked
        });
    });
    // 50 spent directly plus the 5 that the inner scope passed outward; the 10 gems earned inside
    // are not netted against them.
    EXPECT_FLOAT_EQ(totals.GemSpent, 55);
    EXPECT_FLOAT_EQ(totals.CoinEarn, 0) << "each scope returns only what it was given";
    // The inner scope closes first, so its three earnings precede the purchase's own event.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"coin_earn shop_pack_reward 1000", "gem_earn shop_pack_reward 10",
                                                "blueprint_earn shop_pack_reward 3", "gem_spent shop_pack 55"}));
    EXPECT_EQ(EconomyTracker::Current(), nullptr);
}

TEST_F(EconomyTrackerTest, TotalsRoundHalfToEvenAndWhatNoScopeNamesIsDropped) {
    EconomyTracker::OnResourceChanged(GameResourceType::Coin, 100); // outside any scope
    // 0.5 rounds to 0 and sends nothing, 1.5 rounds up to 2 and 2.5 down to 2. Rounding halves
    // upward would give 1, 2 and 3, with three events.
    EconomyTracker::RunEarn("half", [] { EconomyTracker::OnResourceChanged(GameResourceType::Coin, 0.5f); });
    EconomyTracker::RunEarn("one_and_half", [] { EconomyTracker::OnResourceChanged(GameResourceType::Coin, 1.5f); });
    EconomyTracker::RunEarn("two_and_half", [] { EconomyTracker::OnResourceChanged(GameResourceType::Coin, 2.5f); });
    EconomyTracker::RunEarn("zero", [] {
        EconomyTracker::OnResourceChanged(GameResourceType::Coin, 0);
        EconomyTracker::OnResourceChanged(GameResourceType::Hammer, 5);
    });
    // A null action is accepted and yields zero totals and no event.
    const auto empty = EconomyTracker::RunEarn("nothing", nullptr);
    EXPECT_FLOAT_EQ(empty.CoinEarn, 0);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"coin_earn one_and_half 2", "coin_earn two_and_half 2"}));
}

TEST_F(EconomyTrackerTest, AFailingActionStillReportsWhatItDidAndRestoresTheStack) {
    EXPECT_THROW(EconomyTracker::Run(Spending("equipment_upgrade", ""),
                                     [] {
                                         // The loss is recorded before the throw, so closing the
                                         // scope during unwinding still has 300 to send, as a
                                         // positive quantity.
                                         EconomyTracker::OnResourceChanged(GameResourceType::Coin, -300);
                                         throw std::runtime_error("upgrade failed");
                                     }),
                 std::runtime_error);
    EXPECT_EQ(Sent(), std::vector<std::string>{"coin_spent equipment_upgrade 300"});
    EXPECT_EQ(EconomyTracker::Current(), nullptr);
}

} // namespace
