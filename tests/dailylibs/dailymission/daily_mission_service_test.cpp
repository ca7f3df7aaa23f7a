// The daily mission rules on their own: the calendar of days and weeks, triggers and claims, the two point tracks
// with their milestones, and the saved state, with an in-memory storage and a clock the test moves.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "dailylibs/dailymission/daily_mission.h"
#include "dailylibs/dailymission/daily_mission_service.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "support/expect_log.h"

namespace {

using namespace MW::DailyMissions;
using namespace std::chrono;

// Keeps the text of the one key the service uses where tests can read it or write it before Make.
// Other keys are put aside in Others and load as empty.
class MemoryStorage : public IDailyMissionStorage {
public:
    std::string Load(const std::string& key) override { return key == Key ? Text : std::string(); }
    void Save(const std::string& key, const std::string& json) override {
        if (key == Key)
            Text = json;
        else
            Others[key] = json;
        // Counts a write under any key, so a save that went to a wrong key would still show in the
        // number.
        ++Saves;
    }
    std::string Key = "mw_dailymission_state";
    std::string Text;
    std::map<std::string, std::string> Others;
    int Saves = 0;
};

// Notes each grant and what the storage held at that moment. The storage pointer is not owned: the
// fixture sets it and must outlive its use.
class RecordingGranter : public IDailyMissionGranter {
public:
    void Grant(MissionTrackType track, int index, const MissionRewardData* reward) override {
        grants.push_back({track, index, reward ? reward->CodeName : ""});
        // Must be looked up during the call, as afterwards the flag would be there whatever the
        // order was. The search needs JSON without spaces and sees the first daily milestone
        // alone.
        storedBeforeGrant = storage && storage->Text.find("\"ClaimedDaily\":[true") != std::string::npos;
        // Thrown after the grant is noted, so a failing grant still appears in the list.
        if (fail) throw std::runtime_error("no reward today");
    }
    struct Grant_ {
        MissionTrackType Track;
        int Index;
        std::string Code;
    };
    std::vector<Grant_> grants;
    MemoryStorage* storage = nullptr;
    bool storedBeforeGrant = false;
    bool fail = false;
};

std::shared_ptr<RewardMissionDaily> Milestone(int point, std::string code) {
    auto milestone = std::make_shared<RewardMissionDaily>();
    milestone->Point = point;
    milestone->RewardType = std::make_shared<MissionRewardData>();
    milestone->RewardType->CodeName = std::move(code);
    milestone->RewardType->Quantity = 1;
    return milestone;
}

// The daily milestones at 40 and 50 lie closer together than the 20 points of KillEnemy, so one
// claim can pass both. The last two entries are there to be skipped: a repeated code and an empty
// one.
std::shared_ptr<DailyMissionConfig> Config() {
    auto config = std::make_shared<DailyMissionConfig>();
    config->MaxPointDaily = 100;
    config->rewardDaily = {Milestone(40, "Coin"), Milestone(50, "Gem")};
    config->MaxPointWeekly = 500;
    config->rewardWeekly = {Milestone(100, "Chest")};
    config->listMissionDaily = {{"Login", "DM_LOGIN", 1, 10},
                                {"KillEnemy", "DM_KILL_ENEMY", 3, 20},
                                {"WinRun", "DM_WIN_GAME", 1, 30},
                                {"KillEnemy", "DM_DUPLICATE", 9, 99},
                                {"", "DM_NO_CODE", 1, 5}};
    return config;
}

// A Monday, but the service does not depend on that: a week that has run out is followed by one
// that starts on the day of the next check, such as day 10, a Wednesday.
const sys_days Start = sys_days{year{2026} / 3 / 2};

class MissionService : public ::testing::Test {
protected:
    // The options are static, so they go back to their defaults first. UTC keeps the date
    // independent of the time zone of the machine.
    void SetUp() override {
        engine::Clock::Main().UseVirtualUtc(Start + hours(10));
        DailyMission::Options() = {};
        DailyMission::Options().UseUtcTime = true;
        granter->storage = storage.get();
        DailyMission::SetGranter(granter);
    }
    // The static granter would keep the recording one alive after the fixture, with its storage
    // pointer left dangling, so another takes its place.
    void TearDown() override {
        DailyMission::ResetStatics();
        DailyMission::SetGranter(std::make_shared<LogOnlyMissionGranter>());
        DailyMission::SetLocalizer(nullptr);
    }
    // The handlers are added before Load because Load itself opens the first day and raises
    // OnNewDay. Added later, they would miss it. The configuration is built anew for each call, so
    // services share nothing but the storage and the options.
    std::unique_ptr<DailyMissionService> Make(std::shared_ptr<DailyMissionConfig> config = Config()) {
        auto service = std::make_unique<DailyMissionService>(DailyMission::Options(), storage, std::move(config));
        service->OnNewDay.Add([this] { events.push_back("day"); });
        service->OnNewWeek.Add([this] { events.push_back("week"); });
        service->Load();
        return service;
    }
    // Moves the clock and nothing else. A service that is already loaded looks at the new date
    // when the test calls CheckTime.
    void GoTo(sys_days day, hours at = hours(9)) { engine::Clock::Main().SetUtcNow(day + at); }

    std::shared_ptr<MemoryStorage> storage = std::make_shared<MemoryStorage>();
    std::shared_ptr<RecordingGranter> granter = std::make_shared<RecordingGranter>();
    std::vector<std::string> events;
};

TEST_F(MissionService, TheFirstStartOpensDayOneWithTheLoginDoneAndSavesTwice) {
    auto service = Make();
    EXPECT_EQ(service->CountDay(), 1);
    EXPECT_EQ(service->StartDay(), Start);
    ASSERT_EQ(service->Missions().size(), 3u) << "the duplicate and the empty code are skipped";
    EXPECT_EQ(service->GetMission("KillEnemy")->TimesRequire(), 3) << "the first entry of a code wins";
    // Nothing was triggered here: opening the day counts the login, and this mission needs just 1.
    EXPECT_TRUE(service->GetMission("Login")->CanClaim());
    EXPECT_EQ(service->GetMission("KillEnemy")->TimesCurrent(), 0);
    EXPECT_EQ(storage->Saves, 2) << "after the day's reset and after the login";
    // The first start opens a week as well, but it is announced as a day alone.
    EXPECT_EQ(events, std::vector<std::string>{"day"});
    EXPECT_TRUE(service->IsAnythingClaimable());
}

// What a later check does, by the day it happens on (counted from the week's first day, which is day 1).
TEST_F(MissionService, DaysAndWeeksRollOverByTheCalendar) {
    struct Case {
        int laterDay;
        int countDay;
        bool weeklyKept;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {1, 1, true, {}},                // the same date changes nothing
        {2, 2, true, {"day"}},           // the next date resets the missions and the daily bar only
        {7, 7, true, {"day"}},           // absent until the week's last day: still that week
        {10, 1, false, {"week", "day"}}, // past the week: a new one starts that day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.laterDay);
        // Without this the service would load the state of the case before, whose days may lie
        // ahead of Start.
        storage->Text.clear();
        GoTo(Start);
        auto service = Make();
        // Three kills finish the mission, and its claim puts 20 points on both tracks. These are
        // the 20 that the checks below find kept or gone.
        service->Trigger("KillEnemy", 3);
        ASSERT_TRUE(service->ClaimMission("KillEnemy"));
        // Drops the "day" that Make recorded, so the list holds what CheckTime raises.
        events.clear();
        // Day numbers begin at 1, so day 7 is Start plus 6 days and still inside the week, while
        // day 10 is Start plus 9 and past its seven days.
        GoTo(Start + days(c.laterDay - 1));
        service->CheckTime();
        EXPECT_EQ(service->CountDay(), c.countDay);
        EXPECT_EQ(service->Weekly().CurrentPoint(), c.weeklyKept ? 20 : 0);
        EXPECT_EQ(service->Daily().CurrentPoint(), c.laterDay == 1 ? 20 : 0);
        EXPECT_EQ(service->GetMission("KillEnemy")->IsClaimed(), c.laterDay == 1);
        // The order counts: handlers of a new week run before those of the new day.
        EXPECT_EQ(events, c.events);
        if (c.laterDay == 10) EXPECT_EQ(service->StartDay(), Start + days(9));
    }
}

TEST_F(MissionService, AClockSetBackChangesNothingUntilTheDatePassesAgain) {
    auto service = Make();
    GoTo(Start + days(1));
    service->CheckTime();
    events.clear();
    // Three days before the start, then forward again to day 2, which has been counted already. A
    // mere test for a different date would open a day at both steps and wipe the progress of day 2
    // each time.
    GoTo(Start - days(3));
    service->CheckTime();
    GoTo(Start + days(1));
    service->CheckTime();
    EXPECT_EQ(service->CountDay(), 2);
    EXPECT_TRUE(events.empty());
}

TEST_F(MissionService, ATriggerFinishesAMissionOnceAndClaimedOnesIgnoreTriggers) {
    auto service = Make();
    int completed = 0;
    service->OnMissionCompleted.Add([&](MissionProgress&) { ++completed; });
    service->Trigger("KillEnemy", 2);
    // 2 + 1 reaches the required 3 and raises the event. The 5 that follow are cut off at 3 and do
    // not raise it again.
    service->Trigger("KillEnemy", 1);
    service->Trigger("KillEnemy", 5);
    EXPECT_EQ(service->GetMission("KillEnemy")->ProgressText(), "3/3");
    EXPECT_EQ(completed, 1);
    // A finished mission that is not yet claimed can still lose its progress: 3 - 9 stops at 0.
    // That is why the claim of KillEnemy below is refused.
    service->Trigger("KillEnemy", -9);
    EXPECT_EQ(service->GetMission("KillEnemy")->TimesCurrent(), 0) << "negative counts stop at 0";

    // Taken after the triggers above, so the difference at the end covers the claims and the last
    // two triggers.
    const int saves = storage->Saves;
    ASSERT_TRUE(service->ClaimMission("Login"));
    EXPECT_FALSE(service->ClaimMission("Login"));
    EXPECT_FALSE(service->ClaimMission("KillEnemy")) << "unfinished";
    EXPECT_FALSE(service->ClaimMission("Nothing"));
    // Login is claimed by now and Nothing is not configured. Neither trigger changes anything, so
    // neither saves.
    service->Trigger("Login", 1);
    service->Trigger("Nothing", 1);
    EXPECT_EQ(storage->Saves, saves + 1) << "only the claim saved";
}

TEST_F(MissionService, ClaimsAddPointsToBothTracksAndReachMilestonesInOrder) {
    struct Case {
        int before;
        std::vector<std::pair<MissionTrackType, int>> reached;
    };
    // A mission of 20 points claimed at 25 (45 after) passes 40 only; at 30 (50 after) both, 40 first.
    for (const Case& c : {Case{25, {{MissionTrackType::Daily, 0}}},
                          Case{30, {{MissionTrackType::Daily, 0}, {MissionTrackType::Daily, 1}}}}) {
        SCOPED_TRACE(c.before);
        // Each case begins with empty tracks, otherwise the points of the first would add to the
        // second.
        storage->Text.clear();
        auto service = Make();
        // Added before the handler below is in place. Both amounts stay under 40, so no milestone
        // is reached unseen.
        service->AddPoint(c.before);
        std::vector<std::pair<MissionTrackType, int>> reached;
        service->OnMilestoneReached.Add([&](MissionTrackType track, int index) { reached.emplace_back(track, index); });
        service->Trigger("KillEnemy", 3);
        ASSERT_TRUE(service->ClaimMission("KillEnemy"));
        EXPECT_EQ(reached, c.reached);
        // The weekly track gets the same points, 45 or 50. Its one milestone lies at 100, so it
        // adds nothing to the list of reached ones.
        EXPECT_EQ(service->Weekly().CurrentPoint(), c.before + 20);
    }
    auto service = Make();
    // The text is not cleared here, so points may come along from the last case, but 480 alone is
    // already well past the daily bar of 100.
    service->AddPoint(480);
    EXPECT_GT(service->Daily().Progress(), 1.0f) << "points beyond the bar stay";
}

TEST_F(MissionService, AMilestoneClaimIsStoredBeforeItsGrantAndStandsWhenTheGrantFails) {
    auto service = Make();
    EXPECT_FALSE(service->ClaimReward(MissionTrackType::Daily, 0)) << "not reached";
    // Exactly the points of the first milestone: reaching the number is enough, it need not be
    // passed.
    service->AddPoint(40);
    granter->fail = true;
    testsupport::AllowLoggedError("no reward today");
    // The exception ends inside ClaimReward, which logs its text and still reports the claim as
    // done.
    ASSERT_TRUE(service->ClaimReward(MissionTrackType::Daily, 0));
    // With the claim stored first, a stop between the two steps cannot pay a milestone twice. The
    // price is that a failed grant is not repeated: the next claim is refused.
    EXPECT_TRUE(granter->storedBeforeGrant);
    ASSERT_EQ(granter->grants.size(), 1u);
    EXPECT_EQ(granter->grants[0].Code, "Coin");
    EXPECT_TRUE(service->Daily().IsClaimed(0));
    EXPECT_FALSE(service->ClaimReward(MissionTrackType::Daily, 0)) << "claimed";
    EXPECT_FALSE(service->ClaimReward(MissionTrackType::Daily, 7)) << "outside the list";
    EXPECT_FALSE(service->ClaimReward(MissionTrackType::Weekly, -1));
}

TEST_F(MissionService, TheStateComesBackFromStorage) {
    {
        auto service = Make();
        service->Trigger("KillEnemy", 2);
        service->AddPoint(45);
        ASSERT_TRUE(service->ClaimReward(MissionTrackType::Daily, 0));
    }
    // Later on the same date, so Load takes the state up again and does not open a new day, which
    // would reset the missions and the daily bar. The first service is gone by now, so what is
    // found here came through the storage.
    GoTo(Start, hours(20));
    auto service = Make();
    EXPECT_EQ(service->GetMission("KillEnemy")->TimesCurrent(), 2);
    EXPECT_TRUE(service->GetMission("Login")->CanClaim());
    EXPECT_EQ(service->Daily().CurrentPoint(), 45);
    EXPECT_TRUE(service->Daily().IsClaimed(0));
    EXPECT_FALSE(service->Daily().IsClaimed(1));
    EXPECT_EQ(service->CountDay(), 1);
}

// Stored texts that read carry nulls, foreign codes or extra flags keep what can be used, and a stored day number is
// taken as it stands; a start day beyond any calendar counts as not set. A text that is not JSON, or a member of the
// wrong kind, starts afresh.
TEST_F(MissionService, StoredStateThatParsesKeepsWhatItCanAndBrokenTextStartsFresh) {
    const int64_t startTicks = DailyMissionService::ToTicks(Start);
    struct Case {
        std::string text;
        int countDay;
        int dailyPoints;
        int weeklyPoints;
        int killEnemy;
        bool newDay;
    };
    const std::string ticks = std::to_string(startTicks);
    // The first text mixes what has to be tolerated: null for the daily flags, three weekly flags
    // for one milestone, a null mission and a code that is not configured. The 99 kills are cut to
    // the required 3.
    const Case cases[] = {
        {R"({"StartDayTicks":)" + ticks +
             R"(,"CountDay":1,"CurrentPointDaily":30,"CurrentPointWeekly":70,)"
             R"("ClaimedDaily":null,"ClaimedWeekly":[true,true,true],"Missions":[null,{"CodeName":"Gone","TimesCurrent":4},)"
             R"({"CodeName":"KillEnemy","TimesCurrent":99}]})",
         1, 30, 70, 3, false},
        // a start no calendar holds: today, as an unset start; the day in the week stays as stored
        {R"({"StartDayTicks":9223372036854775807,"CountDay":4,"CurrentPointDaily":30,"CurrentPointWeekly":70,)"
         R"("Missions":[{"CodeName":"KillEnemy","TimesCurrent":2}]})",
         4, 30, 70, 2, false},
        // a day number beyond the week is kept: no new day until the week has run that long
        {R"({"StartDayTicks":)" + ticks +
             R"(,"CountDay":40,"CurrentPointWeekly":70,)"
             R"("Missions":[{"CodeName":"KillEnemy","TimesCurrent":2}]})",
         40, 0, 70, 2, false},
        {R"({"CountDay":"first","CurrentPointWeekly":70})", 1, 0, 0, 0, true},
        {R"({"CountDay": 1, "Missions": [)", 1, 0, 0, 0, true},
    };
    testsupport::AllowLoggedError("[DailyMission] Corrupted save, starting fresh");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Set before Make, since the service reads its text in Load.
        storage->Text = c.text;
        auto service = Make();
        EXPECT_EQ(service->CountDay(), c.countDay);
        EXPECT_EQ(service->Daily().CurrentPoint(), c.dailyPoints);
        EXPECT_EQ(service->Weekly().CurrentPoint(), c.weeklyPoints);
        EXPECT_EQ(service->GetMission("KillEnemy")->TimesCurrent(), c.killEnemy);
        // None of the texts lists Login, so it is finished just when Load opened a new day and
        // counted the login. This tells a fresh start from a state that was taken up.
        EXPECT_EQ(service->GetMission("Login")->IsFinished(), c.newDay);
    }
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "[DailyMission] Corrupted save, starting fresh"));
    // The fresh state took the key at its first save.
    EXPECT_NE(storage->Text, cases[4].text);
    // A start read as a day thousands of years ahead would hold the calendar still for good.
    storage->Text = cases[1].text;
    auto service = Make();
    EXPECT_EQ(service->StartDay(), Start);
    // Start plus 4 days is day 5, one above the stored 4, so the check opens a day.
    GoTo(Start + days(4));
    service->CheckTime();
    EXPECT_EQ(service->CountDay(), 5) << "four days on, the fifth day of the week comes";
}

TEST_F(MissionService, TheCountdownRunsToTheNextMidnight) {
    auto service = Make();
    // The parts are added up even where they are 0, so that all three pairs have the same type, as
    // the list in the loop requires. Example: 24:00:00 - 16:54:51 = 07:05:09. At midnight itself a
    // whole day remains, not 00:00:00.
    for (const auto& [at, text] : {std::pair{hours(23) + minutes(59) + seconds(30), "00:00:30"},
                                   std::pair{hours(16) + minutes(54) + seconds(51), "07:05:09"},
                                   std::pair{hours(0) + minutes(0) + seconds(0), "24:00:00"}}) {
        // No CheckTime is needed, as the countdown reads the clock at each call.
        engine::Clock::Main().SetUtcNow(Start + at);
        EXPECT_EQ(service->GetTimeToNextDayString(), text);
    }
}

} // namespace
