// The seven-day challenge library on its own: its days and reset hour, quest progress, claims and milestones, and
// a saved text that it keeps whole.
#include <gtest/gtest.h>

#include <chrono>

#include "dailylibs/sevenday/seven_day_challenge.h"
#include "engine/json/json.h"
#include "engine/scene/scene.h"
#include "support/expect_log.h"

namespace {

using namespace SevenDayChallenge;
using namespace std::chrono;

// The text is open to the tests: they write a saved state before Make, or clear it so that the
// next manager finds no event.
class MemoryStorage : public ISevenDayChallengeStorage {
public:
    std::string Load() override { return text; }
    void Save(const std::string& json) override {
        text = json;
        ++saves;
    }
    void Clear() override { text.clear(); }
    std::string text;
    int saves = 0;
};

// Two days of quests and three milestones.
constexpr const char* Config = R"({
  "eventDurationDays": 8, "dayResetHourUtc": 0, "progressScroll": [10, 20, 30],
  "milestones": [{"score": 10, "rewards": [{"id": "Gem", "amount": 5}]}, {"score": 30}, {"score": 60}],
  "days": [
    {"quests": [{"id": "login0", "type": "LOGIN_OF_DAY", "condition": 1, "points": 10},
                {"id": "play0", "type": "PLAY_RUN", "condition": 3, "points": 25}]},
    {"quests": [{"id": "login1", "type": "LOGIN_OF_DAY", "condition": 1, "points": 10}]},
    {"quests": []}, {"quests": []},
    {"quests": [{"id": "play4", "type": "PLAY_RUN", "condition": 2, "points": 5},
                {"id": "level4", "type": "CAMPAIGN_LEVEL", "condition": 5, "points": 5}]}]})";

class SevenDayLibrary : public testing::Test {
protected:
    // Three hours past the midnight at which an event with reset hour 0 begins. Time left and day
    // changes in the tests are therefore three hours off from the moment of the start call.
    SevenDayLibrary() { world.GetClock().UseVirtualUtc(sys_days{year{2026} / 3 / 2} + hours(3)); }
    // Reads whatever the storage holds at the time of the call, so a saved text has to be in place
    // before it. The tests do not use a reference from an earlier call once they have called this
    // again.
    SevenDayChallengeManager& Make(const char* config = Config, bool autoStart = false) {
        return SevenDayChallengeManager::Initialize(config, storage, autoStart);
    }
    void Advance(hours by) { world.GetClock().JumpUtc(by); }
    // Parses the saved text itself, so a check on it sees what was written and not what the
    // manager holds in memory.
    SevenDayChallengeSave Stored() const {
        SevenDayChallengeSave save;
        EXPECT_TRUE(engine::json::Populate(save, storage->text));
        return save;
    }

    engine::World world;
    std::shared_ptr<MemoryStorage> storage = std::make_shared<MemoryStorage>();
};

TEST_F(SevenDayLibrary, TheStartAndEveryDayBeginAtTheResetHour) {
    // The event starts at the last reset hour that has come. At 03:00 today's 05:00 is still
    // ahead, so it is yesterday's, 5 - 24 = -19; at 05:00 sharp it is today's. Hours outside the
    // day are cut to its ends, not wrapped: 30 becomes 23, giving 23 - 24 = -1, and -2 becomes 0.
    const std::tuple<int, int, int> cases[] = {
        // reset hour, hour of the start call, expected start hour counted from the start call's midnight
        {5, 3, -19},
        {5, 5, 5},
        {30, 3, -1},
        {-2, 3, 0}};
    for (auto [reset, at, expected] : cases) {
        world.GetClock().SetUtcNow(sys_days{year{2026} / 3 / 2} + hours(at));
        const std::string config = R"({"dayResetHourUtc": )" + std::to_string(reset) + "}";
        SevenDayChallengeManager& challenge = Make(config.c_str());
        ASSERT_TRUE(challenge.StartEvent());
        EXPECT_EQ(challenge.StartTimeUtc(), sys_days{year{2026} / 3 / 2} + hours(expected)) << reset << " " << at;
        // A stored start would be loaded by the next Make, and StartEvent returns false for an
        // event that has started.
        storage->text.clear();
    }
    // Reset hour 5, started at 03:00: day 1 opens at 05:00 the same morning.
    world.GetClock().SetUtcNow(sys_days{year{2026} / 3 / 2} + hours(3));
    SevenDayChallengeManager& challenge = Make(R"({"dayResetHourUtc": 5})");
    challenge.StartEvent();
    // Day indexes begin at 0, so this is the second day. Day 0 began at 05:00 the morning before
    // and has two hours left.
    EXPECT_FALSE(challenge.IsDayUnlocked(1));
    Advance(hours(2));
    EXPECT_TRUE(challenge.IsDayUnlocked(1));
}

TEST_F(SevenDayLibrary, TheEventRunsItsDaysAndItsIndexStopsAtTheLastDay) {
    SevenDayChallengeManager& challenge = Make();
    // Before the start even the first day is locked.
    EXPECT_FALSE(challenge.IsDayUnlocked(0));
    EXPECT_FALSE(challenge.HasClaimable());
    ASSERT_TRUE(challenge.StartEvent());
    EXPECT_FALSE(challenge.StartEvent());
    // The 8 days run from midnight and three hours of them have passed: 8d - 3h = 7d 21h.
    EXPECT_EQ(challenge.FormatTimeRemaining(), "7d 21h 0m 0s");
    // 3 + 188 = 191 hours after the start, one hour before the end. That is day 7 counted from 0,
    // but the index stops at 6, the last of the seven days.
    Advance(hours(8 * 24 - 4));
    EXPECT_TRUE(challenge.IsActive());
    EXPECT_EQ(challenge.CurrentDayIndex(), 6);
    // At 192 hours exactly the event is over, so the end itself does not belong to it. The elapsed
    // days go on counting to 8 while the index stays.
    Advance(hours(1));
    EXPECT_FALSE(challenge.IsActive());
    EXPECT_EQ(challenge.DaysElapsed(), 8);
    EXPECT_EQ(challenge.CurrentDayIndex(), 6);
    EXPECT_EQ(challenge.FormatTimeRemaining(), "0d 0h 0m 0s");
    SevenDayChallengeManager& never = Make(R"({"eventDurationDays": 0})");
    never.StartEvent();
    EXPECT_FALSE(never.IsActive());
}

TEST_F(SevenDayLibrary, ALoginCountsOncePerEventDayWhateverTheDaysBetween) {
    SevenDayChallengeManager& challenge = Make();
    challenge.StartEvent();
    // StartEvent counts the login of its day by itself, without a Refresh.
    EXPECT_EQ(challenge.GetQuestState("login0"), QuestState::Complete);
    // One login counts for all quests of this type, also for login1, whose day is still locked.
    EXPECT_EQ(challenge.GetQuestProgress("login1"), 1);
    challenge.Refresh();
    EXPECT_EQ(challenge.GetQuestProgress("login1"), 1);
    // Three days go by without a Refresh. The next one records the index of the day it runs on, 3,
    // and not the one after the last login.
    Advance(hours(3 * 24));
    challenge.Refresh();
    EXPECT_EQ(challenge.Data().lastLoginDay, 3);
}

TEST_F(SevenDayLibrary, ProgressFillsQuestsOfLockedDaysThatClaimOnlyOnceTheirDayOpens) {
    SevenDayChallengeManager& challenge = Make();
    int changes = 0;
    challenge.Changed.Add([&] { ++changes; });
    challenge.AddProgress("PLAY_RUN", 2); // not started: ignored
    EXPECT_EQ(challenge.GetQuestProgress("play4"), 0);
    challenge.StartEvent();
    // The start may raise Changed as well, so the count begins anew after it.
    changes = 0;
    // An amount of 0 and a type that no quest has leave everything as it is, so Changed is not
    // raised.
    challenge.AddProgress("PLAY_RUN", 0);
    challenge.AddProgress("NO_SUCH_TYPE", 4);
    EXPECT_EQ(changes, 0);
    // The call moves two quests, play0 to 2 of 3 and play4 to 2 of 2, but raises Changed once.
    challenge.AddProgress("PLAY_RUN", 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(challenge.GetQuestState("play4"), QuestState::Complete);
    // Complete, but its day has index 4 and is still locked, which is enough to refuse the claim.
    EXPECT_FALSE(challenge.ClaimQuest("play4"));
    EXPECT_FALSE(challenge.ClaimQuest("play0")); // 2 of 3
    // 3 + 96 = 99 hours after the start, which is past 4 times 24, so the day with index 4 is
    // open.
    Advance(hours(4 * 24));
    EXPECT_TRUE(challenge.ClaimQuest("play4"));
    EXPECT_EQ(challenge.GetQuestState("play4"), QuestState::Claimed);
    EXPECT_FALSE(challenge.ClaimQuest("nobody"));
}

TEST_F(SevenDayLibrary, AnAbsoluteValueCanTakeACompleteQuestBackButNeverAClaimedOne) {
    SevenDayChallengeManager& challenge = Make();
    challenge.StartEvent();
    // SetProgress puts a value in place of the old one where AddProgress adds to it. 6 is above
    // the condition of 5 and completes the quest.
    challenge.SetProgress("CAMPAIGN_LEVEL", 6);
    EXPECT_EQ(challenge.GetQuestState("level4"), QuestState::Complete);
    int changes = 0;
    challenge.Changed.Add([&] { ++changes; });
    // The same value again changes nothing, so Changed stays silent.
    challenge.SetProgress("CAMPAIGN_LEVEL", 6);
    EXPECT_EQ(changes, 0);
    // 2 is below the condition. As the quest is not claimed yet, it falls back to Running.
    challenge.SetProgress("CAMPAIGN_LEVEL", 2);
    EXPECT_EQ(challenge.GetQuestState("level4"), QuestState::Running);
    challenge.SetProgress("CAMPAIGN_LEVEL", 5);
    Advance(hours(4 * 24));
    ASSERT_TRUE(challenge.ClaimQuest("level4"));
    // From the claim on the quest is fixed: neither its state nor its progress of 5 follows the
    // lower value.
    challenge.SetProgress("CAMPAIGN_LEVEL", 1);
    EXPECT_EQ(challenge.GetQuestState("level4"), QuestState::Claimed);
    EXPECT_EQ(challenge.GetQuestProgress("level4"), 5);
}

TEST_F(SevenDayLibrary, ClaimsRaiseTheScoreCompleteEveryReachedMilestoneAndGrantOnce) {
    SevenDayChallengeManager& challenge = Make();
    challenge.StartEvent();
    challenge.AddProgress("PLAY_RUN", 3);
    std::vector<int> granted;
    // Runs during ClaimMilestone. Milestone 1 is configured without rewards and still reports its
    // claim, with an empty list.
    challenge.RewardGranted.Add([&](int index, const std::vector<RewardItem>& rewards) {
        granted.push_back(index);
        ASSERT_EQ(rewards.size(), index == 0 ? 1u : 0u);
        // A reward written without a tier reads as 0.
        if (index == 0) EXPECT_EQ(rewards[0].tier, 0);
    });
    EXPECT_FALSE(challenge.ClaimMilestone(0)); // Running
    ASSERT_TRUE(challenge.ClaimQuest("login0"));
    ASSERT_TRUE(challenge.ClaimQuest("play0"));
    // 10 for login0 and 25 for play0 make 35. That passes the scores 10 and 30 with the second
    // claim at the latest, and leaves 60 open.
    EXPECT_EQ(challenge.Points(), 35);
    EXPECT_EQ(challenge.GetMilestoneState(0), QuestState::Complete);
    EXPECT_EQ(challenge.GetMilestoneState(1), QuestState::Complete);
    EXPECT_EQ(challenge.GetMilestoneState(2), QuestState::Running);
    EXPECT_TRUE(challenge.HasClaimable());
    EXPECT_TRUE(challenge.ClaimMilestone(0));
    EXPECT_FALSE(challenge.ClaimMilestone(0));
    EXPECT_TRUE(challenge.ClaimMilestone(1));
    EXPECT_EQ(granted, (std::vector<int>{0, 1}));
    // An index outside the list gives None, so callers need not check the range first.
    EXPECT_EQ(challenge.GetMilestoneState(-1), QuestState::None);
    EXPECT_EQ(challenge.GetMilestoneState(9), QuestState::None);
    // States are saved as numbers: 3 is Claimed and 1 is Running. Saved texts depend on these
    // values, so the order of QuestState must not change.
    EXPECT_EQ(Stored().milestoneStates, (std::vector<int>{3, 3, 1}));
}

TEST_F(SevenDayLibrary, AStoredMilestoneBeyondTheConfiguredOnesIsNeitherClaimedNorCountedAndKeepsItsState) {
    storage->text = R"({"startTicksUtc": 637134336000000000, "points": 70, "milestoneStates": [3, 3, 3, 2]})";
    SevenDayChallengeManager& challenge = Make();
    // The state is read from the saved list, which has four entries for three milestones. The
    // claim and HasClaimable go by the configured ones and pass over the fourth.
    EXPECT_EQ(challenge.GetMilestoneState(3), QuestState::Complete);
    EXPECT_FALSE(challenge.ClaimMilestone(3));
    EXPECT_EQ(challenge.GetMilestoneState(3), QuestState::Complete);
    EXPECT_FALSE(challenge.HasClaimable());
}

TEST_F(SevenDayLibrary, NullsInASavedTextKeepTheirDefaultsInsteadOfLosingTheWholeSave) {
    // Nulls stand here for a number, a whole quest, an id, a progress and a milestone state. Each
    // costs its own value alone: the points stay 40 and play0 stays claimed.
    storage->text = R"({"startTicksUtc": 637134336000000000, "lastLoginDay": null, "points": 40, "quests": [null,
        {"id": null, "progress": 2}, {"id": "play0", "progress": null, "state": 3}], "milestoneStates": [3, null]})";
    SevenDayChallengeManager& challenge = Make();
    EXPECT_EQ(challenge.Points(), 40);
    EXPECT_EQ(challenge.GetQuestState("play0"), QuestState::Claimed);
    // The null state becomes Running. It stays so although 40 points are past the score of 30, as
    // loading does not measure milestones against the points.
    EXPECT_EQ(challenge.GetMilestoneState(1), QuestState::Running);
    EXPECT_EQ(challenge.GetQuestState("login1"), QuestState::Running);
    // A start the clock cannot hold is no start.
    storage->text = R"({"startTicksUtc": 9223372036854775807, "points": 5})";
    EXPECT_FALSE(Make().IsStarted());
}

TEST_F(SevenDayLibrary, AnUnreadableSaveStartsFreshAndAConfigurationThatGrewKeepsOldProgress) {
    storage->text = "{broken";
    SevenDayChallengeManager& fresh = Make();
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "[SevenDayChallenge] Invalid save, reset."));
    EXPECT_FALSE(fresh.IsStarted());
    EXPECT_EQ(fresh.GetQuestState("play0"), QuestState::Running);

    // The saved text knows a quest that is no longer configured and one milestone where there are
    // now three. In play0 the progress of 3 meets the condition while the stored state still says
    // Running.
    storage->text = R"({"startTicksUtc": 637134336000000000, "quests": [{"id": "gone", "progress": 4, "state": 2},
        {"id": "play0", "progress": 3, "state": 1}], "milestoneStates": [3]})";
    SevenDayChallengeManager& grown = Make();
    EXPECT_EQ(grown.GetQuestState("play0"), QuestState::Complete); // reconciled at load
    // Progress of a quest that left the configuration is kept, so it is still there should the
    // quest return.
    EXPECT_EQ(grown.GetQuestProgress("gone"), 4);
    // The stored 3 stays in front, and the two milestones added since are filled up with 1,
    // Running.
    EXPECT_EQ(grown.Data().milestoneStates, (std::vector<int>{3, 1, 1}));
}

// A quest without an id stands under the empty id: it counts its progress, saves and pays like any other.
TEST_F(SevenDayLibrary, AQuestWithoutAnIdProgressesAndPays) {
    SevenDayChallengeManager& challenge =
        Make(R"({"days": [{"quests": [{"type": "PLAY_RUN", "condition": 2, "points": 7}]}]})");
    ASSERT_TRUE(challenge.StartEvent());
    ASSERT_NE(challenge.GetQuestConfig(""), nullptr);
    // The quest belongs to day 0, which is open from the start, so the claim needs no move of the
    // clock.
    challenge.AddProgress("PLAY_RUN", 2);
    EXPECT_EQ(challenge.GetQuestState(""), QuestState::Complete);
    EXPECT_TRUE(challenge.ClaimQuest(""));
    EXPECT_EQ(challenge.Points(), 7);
    ASSERT_EQ(Stored().quests.size(), 1u);
    EXPECT_EQ(Stored().quests[0].state, static_cast<int>(QuestState::Claimed));
    // A second manager over the same storage finds the claim, since quests are matched to their
    // saved state by id, here the empty one.
    EXPECT_EQ(Make(R"({"days": [{"quests": [{"type": "PLAY_RUN", "condition": 2, "points": 7}]}]})").GetQuestState(""),
              QuestState::Claimed)
        << "and reads back from the save";
}

TEST_F(SevenDayLibrary, DeferredProgressWaitsForAFlushOrTheNextClaim) {
    SevenDayChallengeManager& challenge = Make();
    challenge.StartEvent();
    challenge.DeferProgressSave = true;
    // Counted after the start, which may save on its own, so the comparison below concerns
    // AddProgress alone.
    const int saves = storage->saves;
    challenge.AddProgress("PLAY_RUN", 1);
    EXPECT_EQ(storage->saves, saves);
    challenge.FlushSave();
    // The saved quests follow the order of the configuration: index 0 is login0 and index 1 is
    // play0.
    EXPECT_EQ(Stored().quests[1].progress, 1);
    challenge.AddProgress("PLAY_RUN", 2);
    // A claim saves at once even while progress is deferred. It writes the whole state, so the 2
    // runs still waiting go with it and play0 is stored with 1 + 2 = 3.
    ASSERT_TRUE(challenge.ClaimQuest("login0"));
    EXPECT_EQ(Stored().quests[1].progress, 3);
    const int afterClaim = storage->saves;
    // The claim left nothing waiting, so this flush does not write.
    challenge.FlushSave();
    EXPECT_EQ(storage->saves, afterClaim);
}

TEST_F(SevenDayLibrary, ResetAndDebugStepsMoveTheEvent) {
    SevenDayChallengeManager& challenge = Make();
    challenge.StartEvent();
    challenge.DebugSkipToNextDay();
    EXPECT_EQ(challenge.DaysElapsed(), 1);
    EXPECT_EQ(challenge.GetQuestState("login1"), QuestState::Complete);
    // With false the quests of locked days are left alone: play0 of day 0 is completed, play4 of
    // day 4 is not.
    challenge.DebugCompleteAll(false);
    EXPECT_EQ(challenge.GetQuestState("play0"), QuestState::Complete);
    EXPECT_EQ(challenge.GetQuestState("play4"), QuestState::Running);
    // Drops the start together with the progress, so the quest completed above is Running again.
    challenge.ResetEvent();
    EXPECT_FALSE(challenge.IsStarted());
    EXPECT_EQ(challenge.GetQuestState("play0"), QuestState::Running);
}

} // namespace
