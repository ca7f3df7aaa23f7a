/*
 * Drives a cooldown table through virtual time and checks what it reports and when it announces an
 * end. Starting a type stores an end time, and the getters compare that end with the UTC clock, so
 * the tests move time with JumpUtc instead of waiting. Completion is separate from reading: it is
 * raised from UpdateLogic, which also takes the finished entry out of the table. The last test
 * sends the table through JSON into a second system, as a closed and reopened app would.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/clock.h"
#include "engine/json/json.h"
#include "foundation/time/cooldown_system.h"

namespace {

using namespace std::chrono;
using marlow::CooldownSystem;
using marlow::CooldownType;

// The clock is the one from Clock::Main(), so it outlives the fixture. GoogleTest builds a new
// fixture for each test, and the constructor puts the time back to 10:00 UTC on 6 May 2024, which
// the saved text in the last test depends on.
class CooldownTest : public testing::Test {
protected:
    CooldownTest() { clock.UseVirtualUtc(sys_days(2024y / May / 6) + hours(10)); }
    engine::Clock& clock = engine::Clock::Main();
    CooldownSystem cooldowns;
};

TEST_F(CooldownTest, AMinuteAndAHalfCountsDownAndCompletesOnce) {
    std::vector<CooldownType> completed;
    cooldowns.OnCooldownComplete.Add([&](CooldownType type) { completed.push_back(type); });
    cooldowns.StartMinutes(CooldownType::Chest_1, 1.5f);
    EXPECT_FALSE(cooldowns.IsDone(CooldownType::Chest_1));
    clock.JumpUtc(seconds(30));
    // 90 s less 30 s leaves 60 s. The long form is days:hours:minutes:seconds, and the short form
    // starts at the largest unit that is not zero.
    EXPECT_EQ(cooldowns.GetShortFormattedTime(CooldownType::Chest_1), "1m 0s");
    EXPECT_EQ(cooldowns.GetFormattedTime(CooldownType::Chest_1), "00:00:01:00");
    EXPECT_FLOAT_EQ(cooldowns.GetTime(CooldownType::Chest_1), 60);
    cooldowns.UpdateLogic();
    EXPECT_TRUE(completed.empty());
    // 30 + 60 lands exactly on the end, so a cooldown counts as expired at its end time and not
    // just after it.
    clock.JumpUtc(seconds(60));
    // Asked before UpdateLogic because the entry must still be there: IsExpired throws for a type
    // without one.
    EXPECT_TRUE(cooldowns.IsExpired(CooldownType::Chest_1));
    cooldowns.UpdateLogic();
    // The second update finds no entry left, so the handler is not called again.
    cooldowns.UpdateLogic();
    EXPECT_EQ(completed, std::vector{CooldownType::Chest_1});
    EXPECT_TRUE(cooldowns.IsDone(CooldownType::Chest_1));
    EXPECT_EQ(cooldowns.GetShortFormattedTime(CooldownType::Chest_1), "Ready");
    EXPECT_EQ(cooldowns.GetFormattedTime(CooldownType::Chest_1), "00:00:00:00");
}

TEST_F(CooldownTest, FormatsEachRangeOfTimeLeft) {
    struct Case {
        double Seconds;
        const char* Short;
        const char* Long;
    };
    // Seconds is the length at the start, and one second is gone when the texts are read. 172800 -
    // 1 leaves 1d 23h 59m 59s, and the short form drops the seconds once there are days. The last
    // two rows mark the edge of "Ready": half a second left still gives "0s", nothing left gives
    // "Ready".
    const Case cases[] = {
        {2 * 86400, "1d 23h 59m", "01:23:59:59"}, // read one second after the start
        {3 * 3600 + 5 * 60 + 1, "3h 5m 0s", "00:03:05:00"},
        {61, "1m 0s", "00:00:01:00"},
        {1.5, "0s", "00:00:00:00"}, // under a second left
        {1, "Ready", "00:00:00:00"},
    };
    for (const Case& c : cases) {
        // The same type is started for each row without an update in between, so each start has to
        // replace the entry of the row before.
        cooldowns.StartSeconds(CooldownType::Daily_Quest, static_cast<float>(c.Seconds));
        clock.JumpUtc(seconds(1));
        EXPECT_EQ(cooldowns.GetShortFormattedTime(CooldownType::Daily_Quest), c.Short) << c.Seconds;
        EXPECT_EQ(cooldowns.GetFormattedTime(CooldownType::Daily_Quest), c.Long) << c.Seconds;
    }
    cooldowns.StartDays(CooldownType::Chest_2, 2);
    // 48:00:00 less 1:02:03 is 46:57:57, or 1 day 22:57:57. Each getter returns its own part of
    // that, not the total in its unit.
    clock.JumpUtc(hours(1) + minutes(2) + seconds(3));
    EXPECT_EQ(cooldowns.GetRemainingDays(CooldownType::Chest_2), 1);
    EXPECT_EQ(cooldowns.GetRemainingHours(CooldownType::Chest_2), 22);
    EXPECT_EQ(cooldowns.GetRemainingMinutes(CooldownType::Chest_2), 57);
    EXPECT_EQ(cooldowns.GetRemainingSeconds(CooldownType::Chest_2), 57);
}

TEST_F(CooldownTest, TypesWithoutAnEntryGiveNeutralAnswers) {
    EXPECT_TRUE(cooldowns.IsDone(CooldownType::Chest_2));
    EXPECT_EQ(cooldowns.GetRemainingTime(CooldownType::Chest_2), CooldownSystem::Duration::zero());
    EXPECT_EQ(cooldowns.GetTime(CooldownType::Chest_2), 0);
    EXPECT_EQ(cooldowns.GetRemainingHours(CooldownType::Chest_2), 0);
    // The end of a type without an entry is the current time. The exact comparison works because
    // virtual time stands still between the two calls.
    EXPECT_EQ(cooldowns.GetEndTime(CooldownType::Chest_2), clock.UtcNow());
    EXPECT_EQ(cooldowns.GetShortFormattedTime(CooldownType::Chest_2), "Ready");
    // IsExpired is the exception among these queries, so a caller that doesn't know whether an
    // entry exists should ask IsDone.
    EXPECT_THROW(cooldowns.IsExpired(CooldownType::Chest_2), std::out_of_range);
}

TEST_F(CooldownTest, ARestartReplacesTheEndAndAHandlerMayStartTheTypeAgain) {
    std::vector<CooldownType> completed;
    cooldowns.OnCooldownComplete.Add([&](CooldownType type) {
        completed.push_back(type);
        // Limited to the first completion. The new entry is made while UpdateLogic is still
        // raising the event, so the update must not erase it afterwards.
        if (completed.size() == 1) cooldowns.StartHours(type, 1); // the next round of the same cooldown
    });
    cooldowns.StartSeconds(CooldownType::Chest_1, 10);
    clock.JumpUtc(seconds(5));
    cooldowns.StartSeconds(CooldownType::Chest_1, 10);
    // The first start would end at 10 s. The restart at 5 s moves that to 15 s, so nothing
    // completes at 11 s, and the next jump to 16 s passes the new end.
    clock.JumpUtc(seconds(6));
    cooldowns.UpdateLogic();
    EXPECT_TRUE(completed.empty()) << "the restart moved the end";
    clock.JumpUtc(seconds(5));
    cooldowns.UpdateLogic();
    EXPECT_EQ(completed.size(), 1u);
    EXPECT_FALSE(cooldowns.IsDone(CooldownType::Chest_1)) << "the restart from the handler survives";
    EXPECT_EQ(cooldowns.GetRemainingTime(CooldownType::Chest_1), hours(1));
}

TEST_F(CooldownTest, CooldownsEndingTogetherCompleteInTableOrder) {
    std::vector<CooldownType> completed;
    cooldowns.OnCooldownComplete.Add([&](CooldownType type) { completed.push_back(type); });
    cooldowns.StartSeconds(CooldownType::Daily_Quest, 3);
    cooldowns.StartSeconds(CooldownType::Chest_1, 2);
    cooldowns.StartSeconds(CooldownType::Chest_2, 100);
    clock.JumpUtc(seconds(5));
    cooldowns.UpdateLogic();
    // Chest_1 ended a second before Daily_Quest but is reported after it, so the order does not
    // follow the end times.
    EXPECT_EQ(completed, (std::vector{CooldownType::Daily_Quest, CooldownType::Chest_1}));
    // Both finished entries are gone, and Chest_2 stays with 95 s left.
    EXPECT_EQ(cooldowns.CooldownData().size(), 1u);
}

TEST_F(CooldownTest, TheTableTravelsByNameAndAPastEndCompletesAfterTheRestore) {
    cooldowns.StartMinutes(CooldownType::Chest_2, 30);
    const std::string saved = cooldowns.CaptureState().Dump();
    // The key is the name of the enum value, so renaming one changes the save format. The value is
    // the absolute end, 10:00 plus 30 minutes, which lets time count while the app is closed.
    EXPECT_EQ(saved, R"({"Chest_2":"2024-05-06T10:30:00Z"})");

    CooldownSystem restored;
    engine::json::Value stored;
    ASSERT_TRUE(engine::json::Parse(saved, stored));
    ASSERT_TRUE(restored.PopulateState(stored, "marlow_save.json"));
    restored.RestoreState();
    clock.JumpUtc(hours(2)); // the app stayed closed past the end
    int completed = 0;
    restored.OnCooldownComplete.Add([&](CooldownType) { ++completed; });
    // It is now 12:00 and the restored end is 10:30. The missed end is announced once, by the
    // first update.
    restored.UpdateLogic();
    EXPECT_EQ(completed, 1);
}

} // namespace
