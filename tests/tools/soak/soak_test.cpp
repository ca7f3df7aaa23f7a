// The soak tool's own pieces: the damages it deals, the save comparisons that catch a loss or a double grant, and
// how it tells a child's end.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/json/json.h"
#include "soak/child.h"
#include "soak/ledger.h"
#include "soak/mutator.h"

using namespace soak;
using engine::json::Value;

namespace {

// Nodes in document order: 0 the root, 1 Coin, 2 Coin.Value, 3 Items, 4 "a", 5 "b", 6 Name.
constexpr std::string_view Small = R"({"Coin": {"Value": 5}, "Items": ["a", "b"], "Name": "x"})";

// A parse failure is reported with the text and does not stop the test, since EXPECT does not
// return; the caller then gets whatever the parser left in `value`. A mistyped fixture therefore
// shows here first, before the comparison it upsets.
Value Parsed(std::string_view text) {
    Value value;
    EXPECT_TRUE(engine::json::Parse(text, value)) << text;
    return value;
}

// A save with the members the comparisons read.
Value Save(double coins, double energy, std::string_view login, int maxLevel, std::string_view won, int kills) {
    // Doubled braces are fmt's way to write a literal one, so only the single pairs are filled in.
    // `won` is pasted between the array's brackets as it stands, so it has to be a list of quoted
    // names with commas, such as "L1","L2".
    return Parsed(fmt::format(R"({{"PlayerData": {{"TypeObj": "marlow::PlayerData", "Obj": {{
        "Coin": {{"Value": {}, "IsChanged": false}}, "Energy": {}, "lastLoginTime": "{}",
        "MaxCampaignLevelReached": {}, "ChapterLevelsWon": [{}], "PlayerStatisticsData": {{"KillEnemy": {}}}}}}}}})",
                              coins, energy, login, maxLevel, won, kills));
}

} // namespace

// The result is compared as a whole compact document, so a damage that also touched a neighbour,
// or reordered the members, would fail as surely as one that missed its target.
TEST(SoakDamage, EachDamageHitsOnePlaceAndLeavesTheRest) {
    struct Case {
        Damage Kind;
        // The node's number as listed above Small, for all kinds alike; the loop turns it into the
        // count that the drop and the rename use.
        uint64_t Where;
        std::string_view Expected; // the document after the damage, compact
    };
    const Case cases[] = {
        {Damage::Null, 2, R"({"Coin":{"Value":null},"Items":["a","b"],"Name":"x"})"},
        {Damage::WrongType, 6, R"({"Coin":{"Value":5},"Items":["a","b"],"Name":7})"},
        {Damage::WrongType, 2, R"({"Coin":{"Value":"not a number"},"Items":["a","b"],"Name":"x"})"},
        {Damage::HugeNumber, 2, R"({"Coin":{"Value":3.5e+38},"Items":["a","b"],"Name":"x"})"},
        {Damage::UnknownId, 4, R"({"Coin":{"Value":5},"Items":["no_such_id_7","b"],"Name":"x"})"},
        {Damage::UnknownId, 1, R"({"no_such_id_7":{"Value":5},"Items":["a","b"],"Name":"x"})"},
        {Damage::Dropped, 3, R"({"Coin":{"Value":5},"Name":"x"})"},
        {Damage::Dropped, 5, R"({"Coin":{"Value":5},"Items":["a"],"Name":"x"})"},
    };
    for (const Case& test : cases) {
        // Members and elements are counted from 1 for a drop or a rename, so that the root is never one.
        const uint64_t where =
            test.Kind == Damage::Dropped || test.Kind == Damage::UnknownId ? test.Where - 1 : test.Where;
        // Dropping node 5 passes 4: counted without the root, Coin is 0, Coin.Value 1, Items 2,
        // "a" 3 and "b" 4, so "b" goes. A null at node 2 passes 2 unchanged, because there the
        // root is number 0. The last argument is the same for all cases, which keeps the expected
        // texts fixed.
        const Damaged damaged = DamageJsonAt(Small, test.Kind, where, 7);
        // Parsing the damaged text again shows that these kinds leave well-formed JSON, and Dump
        // removes the spacing in which Small and the expected texts differ.
        EXPECT_EQ(Parsed(damaged.Text).Dump(), test.Expected) << damaged.What;
        // The description is what a report has to say about the damage, so an empty one fails even
        // when the text is right.
        EXPECT_FALSE(damaged.What.empty());
    }
}

// For a cut, the position is a count of bytes to keep, not a node's number.
TEST(SoakDamage, CutShortAndTextThatIsNoJsonAreCut) {
    const Damaged cut = DamageJsonAt(Small, Damage::CutShort, 10, 0);
    EXPECT_EQ(cut.Text, Small.substr(0, 10));
    EXPECT_EQ(cut.What, fmt::format("cut at byte 10 of {}", Small.size()));
    // The text ends after a colon, so it has no nodes to null. The damage falls back to a cut and
    // reads the same 3 as a byte count, which leaves the brace, the quote and the a. The returned
    // Kind has to say CutShort, not the Null that was asked for.
    const Damaged notJson = DamageJsonAt("{\"a\": ", Damage::Null, 3, 0);
    EXPECT_EQ(notJson.Kind, Damage::CutShort);
    EXPECT_EQ(notJson.Text, "{\"a");
}

TEST(SoakDamage, TheSeedChoosesTheDamageAndEveryKindComesUp) {
    // Two generators from one seed stand in for two runs of the tool. Both must be drawn from
    // exactly once per round, or they drift apart and the texts stop matching.
    std::mt19937_64 first(3), second(3);
    std::set<Damage> kinds;
    for (int i = 0; i < 60; ++i) {
        const Damaged a = DamageJson(Small, first);
        EXPECT_EQ(a.Text, DamageJson(Small, second).Text);
        // A damage that changes nothing would make a round of the soak prove nothing, so even the
        // random choice has to alter the text.
        EXPECT_NE(a.Text, Small);
        kinds.insert(a.Kind);
    }
    // The six are Null, WrongType, HugeNumber, UnknownId, Dropped and CutShort. A kind added to
    // the mutator has to be counted here, and 60 rounds must still be enough to meet it.
    EXPECT_EQ(kinds.size(), 6u);
}

// ChangesAtStart returns one line for each difference that a start may not make, so an empty list
// means the start is accepted.
TEST(SoakLedger, AStartMayMoveClocksAndRefillEnergyButNothingElse) {
    const Value before = Save(100, 10, "2025-01-06T09:00:00Z", 12, R"("L1","L2")", 40);
    EXPECT_TRUE(ChangesAtStart(before, before).empty());
    // The calendar moved, energy refilled, a screen showed the coins: nothing the player owns changed.
    EXPECT_TRUE(ChangesAtStart(before, Save(100, 14, "2025-01-06T10:00:00Z", 12, R"("L1","L2")", 40)).empty());

    // Only the coins differ from `before`, 100 against 160, so exactly one line is expected, with
    // the full path and both values.
    const auto paidTwice = ChangesAtStart(before, Save(160, 10, "2025-01-06T09:00:00Z", 12, R"("L1","L2")", 40));
    // ASSERT rather than EXPECT, because the next line reads element 0, which an empty list does
    // not have.
    ASSERT_EQ(paidTwice.size(), 1u);
    EXPECT_EQ(paidTwice[0], "PlayerData.Obj.Coin.Value: 100 -> 160");
    // Energy is judged by direction: 10 to 14 above passes as a refill, while 10 to 5 is reported
    // as spent.
    const auto spent = ChangesAtStart(before, Save(100, 5, "2025-01-06T09:00:00Z", 12, R"("L1","L2")", 40));
    ASSERT_EQ(spent.size(), 1u);
    EXPECT_EQ(spent[0], "PlayerData.Obj.Energy: 10 -> 5");
    // A member that a start adds is a change too.
    Value grown = before;
    // The write goes to a copy, and `before` must not follow it: if both gained Gem, the
    // comparison would find no difference.
    grown.Write().Member("PlayerData").Member("Obj").Member("Gem").SetInt(5);
    EXPECT_EQ(ChangesAtStart(before, grown).size(), 1u);
}

// In TutData a lesson that has begun is stored as false and one that is done as true. A start may
// add a false entry; adding a true one, turning true into false or removing an entry is reported.
TEST(SoakLedger, ALessonMayBeginAtAStartButNoneIsDoneOrUndone) {
    // The entries are pasted between the braces of TutData, so an empty argument gives a save with
    // an empty TutData and not one without it.
    auto lessons = [](std::string_view entries) {
        return Parsed(fmt::format(R"({{"PlayerData": {{"Obj": {{"TutData": {{{}}}}}}}}})", entries));
    };
    const Value before = lessons(R"("TUT_DragItem": true)");
    EXPECT_TRUE(ChangesAtStart(before, lessons(R"("TUT_DragItem": true, "TUT_OpenChest": false)")).empty());
    EXPECT_EQ(ChangesAtStart(before, lessons(R"("TUT_DragItem": true, "TUT_OpenChest": true)")).size(), 1u);
    EXPECT_EQ(ChangesAtStart(before, lessons(R"("TUT_DragItem": false)")).size(), 1u);
    // The done lesson is gone altogether, which counts as undone just as turning it to false does.
    EXPECT_EQ(ChangesAtStart(before, lessons("")).size(), 1u);
}

TEST(SoakLedger, AChestIsReadyAtAStartOnlyOnceItsUnlockTimeHasPassed) {
    // Phases: 1 stored, 2 unlocking, 3 ready.
    auto slot = [](int phase, std::string_view unlockEnd) {
        // Both saves carry the login time 10:00, the moment against which the unlock end is
        // weighed; the two constants below lie half an hour on either side of it.
        return Parsed(fmt::format(R"({{"PlayerData": {{"Obj": {{"lastLoginTime": "2025-01-06T10:00:00Z",
            "battleChestSlots": [{{"Phase": {}, "UnlockEndUtc": "{}"}}]}}}}}})",
                                  phase, unlockEnd));
    };
    constexpr std::string_view Past = "2025-01-06T09:30:00Z";
    constexpr std::string_view Later = "2025-01-06T10:30:00Z";
    // From unlocking to ready, with the end at 09:30 and the login at 10:00: the time has passed,
    // so the step is the calendar's doing and is not reported.
    EXPECT_TRUE(ChangesAtStart(slot(2, Past), slot(3, Past)).empty());
    // The same step with the end at 10:30 is thirty minutes too soon. The report names the slot by
    // its index and gives the reason instead of the two phase numbers.
    const auto early = ChangesAtStart(slot(2, Later), slot(3, Later));
    ASSERT_EQ(early.size(), 1u);
    EXPECT_EQ(early[0], "PlayerData.Obj.battleChestSlots[0]: ready before its unlock time");
    // A time that has passed is not enough: this chest was only stored, so it would have skipped
    // the unlocking phase.
    EXPECT_EQ(ChangesAtStart(slot(1, Past), slot(3, Past)).size(), 1u);
    // A ready chest that is unlocking again has gone backwards, and is reported although its time
    // has passed.
    EXPECT_EQ(ChangesAtStart(slot(3, Past), slot(2, Past)).size(), 1u);
}

TEST(SoakLedger, APackOnOfferMayBeShownAtAStartButNeitherTakenNorHiddenAgain) {
    // `packs` is pasted into an object and `features` into an array, so both may be empty; an
    // empty `packs` is a save in which no pack is on offer yet.
    auto save = [](std::string_view packs, std::string_view features) {
        return Parsed(fmt::format(R"({{"PlayerData": {{"Obj": {{"UnlockedFeatures": [{}]}}}},
            "ChapterPackSaveData": {{"Obj": {{"Packs": {{{}}}}}}}}})",
                                  features, packs));
    };
    // The features opened in the earlier save of every case. The Hospital pack's feature is among
    // them and the Office pack's is not, which is what separates the accepted new offer from the
    // refused one.
    constexpr std::string_view Opened = R"("Main", "SevenDayChallenge", "ChapterPack_Hospital")";
    constexpr std::string_view Pending =
        R"("ChapterPack_Hospital": {"State": 1, "Seen": false, "PendingUnlockIntro": true})";
    constexpr std::string_view Shown =
        R"("ChapterPack_Hospital": {"State": 1, "Seen": true, "PendingUnlockIntro": false})";
    struct Case {
        // Before and After are the entries of Packs. FeaturesAfter belongs to the later save
        // alone, since the earlier one has Opened in all cases.
        std::string_view What, Before, After, FeaturesAfter;
        bool Accepted;
    };
    // The two cases with changed features form a pair: the same three names in another order pass,
    // while three names with one replaced do not. The features must therefore be compared by
    // content, neither by position nor by count alone.
    const Case cases[] = {
        {"its intro shown", Pending, Shown, Opened, true},
        {"shown again", Shown, Shown, Opened, true},
        {"put on offer, its feature opened before", "", Pending, Opened, true},
        {"put on offer and shown", "", Shown, Opened, true},
        {"the opened features rebuilt in the campaign's order", Shown, Shown,
         R"("Main", "ChapterPack_Hospital", "SevenDayChallenge")", true},
        {"taken", Pending, R"("ChapterPack_Hospital": {"State": 2, "Seen": true, "PendingUnlockIntro": false})", Opened,
         false},
        {"its intro pending again", Shown,
         R"("ChapterPack_Hospital": {"State": 1, "Seen": true, "PendingUnlockIntro": true})", Opened, false},
        {"put on offer before its feature opened", "",
         R"("ChapterPack_Office": {"State": 1, "Seen": false, "PendingUnlockIntro": true})", Opened, false},
        {"a feature swapped for another", Shown, Shown, R"("Main", "SevenDayChallenge", "ChapterPack_Office")", false},
    };
    // Only whether anything is reported is checked, so a refused case may give more than one line,
    // for instance one for each changed member of a pack.
    for (const Case& test : cases)
        EXPECT_EQ(ChangesAtStart(save(test.Before, Opened), save(test.After, test.FeaturesAfter)).empty(),
                  test.Accepted)
            << test.What;
}

// The chapter that may open is the one named in MaxChapterIdReached, which is Chapter_Office in
// both saves. Its unlocking, its feature and its first missions may all appear in one start.
TEST(SoakLedger, AStartMayFinishUnlockingTheChapterTheSavedProgressReachedButNoOther) {
    auto save = [](std::string_view office, std::string_view school, std::string_view features,
                   std::string_view missions) {
        return Parsed(fmt::format(R"({{"PlayerData": {{"Obj": {{"MaxChapterIdReached": "Chapter_Office",
            "ZoneProgress": {{"Chapter_Office": {{"IsUnlocked": {}}}, "Chapter_School": {{"IsUnlocked": {}}}}},
            "UnlockedFeatures": [{}], "ChapterProgress": {{{}}}}}}}}})",
                                  office, school, features, missions));
    };
    // The state to be finished: the saved progress has reached the Office chapter, yet it is still
    // locked, its feature is not opened and it has no missions.
    const Value before = save("false", "false", R"("Main", "Shop")", "");
    // Missions that have just begun: one is active and none is claimed. A claimed entry in the
    // same place would mean that a start gave out a reward.
    constexpr std::string_view Begun =
        R"("Chapter_Office": {"ActiveMissionCodeNames": ["M1"], "ClaimedMissionCodes": []})";
    struct Case {
        std::string_view What, Office, School, Features, Missions;
        bool Accepted;
    };
    // In the last case the feature list still has two names, as ChapterPack_Office came in while
    // Shop went out. A check that only counted features, or only looked for the new one, would let
    // that loss pass.
    const Case cases[] = {
        {"the reached chapter opened with its feature and missions", "true", "false",
         R"("Main", "ChapterPack_Office", "Shop")", Begun, true},
        {"a chapter beyond it opened", "true", "true", R"("Main", "Shop")", "", false},
        {"its missions begun with one claimed", "true", "false", R"("Main", "Shop")",
         R"("Chapter_Office": {"ActiveMissionCodeNames": ["M1"], "ClaimedMissionCodes": ["M1"]})", false},
        {"an opened feature lost on the way", "true", "false", R"("Main", "ChapterPack_Office")", "", false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(ChangesAtStart(before, save(test.Office, test.School, test.Features, test.Missions)).empty(),
                  test.Accepted)
            << test.What;
}

// The number of lines matters here: each member that moved without leave gives its own, so the
// expected sizes show which changes a new day excuses.
TEST(SoakLedger, ANewDayAtAStartRestartsTheEnergyLimitsButNothingElse) {
    auto energy = [](std::string_view day, int bought, int watched, double coins) {
        return Parsed(fmt::format(R"({{"PlayerData": {{"Obj": {{"Coin": {{"Value": {}}},
            "EnergyGemPurchaseUtcDate": "{}", "EnergyGemPurchasesToday": {}, "EnergyAdsWatchesToday": {}}}}}}})",
                                  coins, day, bought, watched));
    };
    constexpr std::string_view Day = "2025-01-06T00:00:00Z";
    constexpr std::string_view NextDay = "2025-01-07T00:00:00Z";
    // Three purchases and two watched ads on the first day, with 100 coins; the cases below differ
    // from this in the day, the counts or the coins.
    const Value before = energy(Day, 3, 2, 100);
    EXPECT_TRUE(ChangesAtStart(before, energy(NextDay, 0, 0, 100)).empty());
    // The day and both counts may change, so the single line is for the coins, 100 to 140: a new
    // day excuses the energy limits and not a grant made beside them.
    EXPECT_EQ(ChangesAtStart(before, energy(NextDay, 0, 0, 140)).size(), 1u);
    // On the same day, or with the day going back, the counts must stand.
    EXPECT_EQ(ChangesAtStart(before, energy(Day, 0, 0, 100)).size(), 2u);
    // The three lines are the date that went back and the two counts that fell, 3 to 0 and 2 to 0;
    // a date that moves the wrong way excuses nothing.
    EXPECT_EQ(ChangesAtStart(energy(NextDay, 3, 2, 100), energy(Day, 0, 0, 100)).size(), 3u);
    // A new day counts from nothing, not from more.
    EXPECT_EQ(ChangesAtStart(before, energy(NextDay, 4, 0, 100)).size(), 1u);
}

namespace {

// The day records of the daily missions, the daily reward, a side mode's tickets and the shop's free slots, as a save
// holds them. Moments in the daily libraries' ticks (100 ns since year 1); the shop numbers its days from year 1.
constexpr int64_t Jan6 = 638717184000000000, TicksPerDay = 864000000000;
// Takes a day of January 2025: JanTicks(7) is Jan6 plus one TicksPerDay, 638718048000000000, and
// JanTicks(6) is Jan6 itself.
constexpr int64_t JanTicks(int day) { return Jan6 + (day - 6) * TicksPerDay; }
// The same day as Jan6 in the shop's own unit: Jan6 divided by TicksPerDay is exactly 739256. The
// two have to move together, or the shop's record would disagree with the others about the date.
constexpr int ShopJan6 = 739256;

// The defaults describe 6 January after some play: points earned, rewards claimed, a ticket refill
// used and the free slots taken. Each daily record thus has something that a reset would visibly
// clear.
struct DayRecords {
    // Becomes lastLoginTime, which tells whether the day really changed; the records' own dates
    // below may claim otherwise.
    std::string Stamp = "2025-01-06T09:00:00Z";
    // The week begins on the 6th, so CountDay is 1 on that day and NextWeek lies seven days on, at
    // the 13th.
    int64_t WeekBegan = JanTicks(6);
    int CountDay = 1, DailyPoints = 20, WeeklyPoints = 40;
    bool DailyClaimed = true, WeeklyClaimed = true;
    int Login = 1, Runs = 3;
    bool RunsClaimed = true;
    // Equal numbers mean that the day's reward has been taken: two are claimed and the second is
    // the one last offered. A new day offers number 3 while Claimed stays 2.
    int Claimed = 2, Offered = 2;
    int64_t NextDay = JanTicks(7), NextWeek = JanTicks(13);
    int Tickets = 1;
    std::string Refilled = "2025-01-06T00:00:00Z";
    int AdRefills = 2;
    int ShopDay = ShopJan6;
    bool FreeClaimed = true;
    int AdsWatched = 1;
};

// The records the day after `day`'s: the day's progress gone, the login counted, the reward's next day offered, the
// tickets refilled and the free slots unused.
DayRecords NextDayOf(DayRecords day, int date) {
    // `day` is a copy, so the caller's records stay as they were. The :02 pads the 7th to 07, as
    // the timestamp's form needs.
    day.Stamp = fmt::format("2025-01-{:02}T00:01:00Z", date);
    // The 7th is day 2 of the week that began on the 6th. For the 13th this gives 8, which is why
    // the new week's case sets the count back to 1 itself.
    day.CountDay = date - 5;
    day.DailyPoints = 0;
    day.DailyClaimed = false;
    // Runs falls to 0 while Login keeps its 1: the start that resets the missions is itself the
    // new day's login. Weekly points, the weekly claim and the reward cycle are left alone, as
    // they outlast the day.
    day.Runs = 0;
    day.RunsClaimed = false;
    // Derived from Claimed, so a caller who changes Claimed afterwards has to set Offered as well.
    day.Offered = day.Claimed + 1;
    day.NextDay = JanTicks(date + 1);
    day.Tickets = 3;
    day.Refilled = fmt::format("2025-01-{:02}T00:00:00Z", date);
    day.AdRefills = 0;
    // For the 7th this is 739256 + 7 - 6 = 739257, one shop day later.
    day.ShopDay = ShopJan6 + date - 6;
    day.FreeClaimed = false;
    day.AdsWatched = 0;
    return day;
}

// Turns the records into a save in the shape that ChangesAtStart reads, with the daily missions
// kept as JSON text inside a string and the other records as plain members.
Value DaySave(const DayRecords& d) {
    Value missions;
    // SetString holds the missions' state as text, so that Dump below quotes and escapes it. That
    // is why its placeholder in the save has no quotes of its own.
    missions.Write().SetString(fmt::format(
        R"({{"StartDayTicks":{},"CountDay":{},"CurrentPointDaily":{},"CurrentPointWeekly":{},"ClaimedDaily":[{}],)"
        R"("ClaimedWeekly":[{}],"Missions":[{{"CodeName":"Login","TimesCurrent":{},"IsClaimed":false}},)"
        R"({{"CodeName":"PlayRun","TimesCurrent":{},"IsClaimed":{}}}]}})",
        d.WeekBegan, d.CountDay, d.DailyPoints, d.WeeklyPoints, d.DailyClaimed, d.WeeklyClaimed, d.Login, d.Runs,
        d.RunsClaimed));
    // The arguments are matched by position alone, and NextWeek comes before NextDay, in the order
    // of the text and not of the struct. The Gem and Gold slots get the same two values, so a case
    // changes both at once.
    return Parsed(fmt::format(
        R"({{"DailyMissionGameSaveData": {{"Obj": {{"Values": {{"mw_dailymission_state": {}}}}}}},
        "DailyRewardSaveData": {{"Obj": {{"IntValues": {{"mw_dailyreward_count_claimed": {},
            "mw_dailyreward_id_can_claim": {}}}, "StringValues": {{"mw_dailyreward_next_week_utc": "{}",
            "mw_dailyreward_next_day_utc": "{}"}}}}}},
        "SideModeTicketSaveData": {{"Obj": {{"Tickets": {{"SideModeTicket_DivuRavi": {{"Amount": {},
            "LastDailyUtcDate": "{}", "AdsRefillCount": {}}}}}}}}},
        "PlayerData": {{"Obj": {{"lastLoginTime": "{}", "ShopFreeDaily": {{"Day": {},
            "Gem": {{"FreeClaimed": {}, "AdsWatched": {}}}, "Gold": {{"FreeClaimed": {}, "AdsWatched": {}}}}}}}}}}})",
        missions.Dump(), d.Claimed, d.Offered, d.NextWeek, d.NextDay, d.Tickets, d.Refilled, d.AdRefills, d.Stamp,
        d.ShopDay, d.FreeClaimed, d.AdsWatched, d.FreeClaimed, d.AdsWatched));
}

} // namespace

// ChangesAtStart has to accept a full reset when the login day moved on, and to report all four
// records when the day did not move or the reset took something that outlasts the day.
TEST(SoakLedger, ADayBegunAtAStartResetsEachDailyRecordAndNothingMore) {
    const DayRecords day;
    // NextDayOf only knows about days. For the 13th it gives CountDay 8, keeps the weekly points
    // and offers reward 3, so the lines below put in what a new week restarts: the count, the
    // points, the claim, the reward cycle and the next week's date.
    DayRecords newWeek = NextDayOf(day, 13);
    newWeek.WeekBegan = JanTicks(13);
    newWeek.CountDay = 1;
    newWeek.WeeklyPoints = 0;
    newWeek.WeeklyClaimed = false;
    newWeek.Claimed = 0;
    newWeek.Offered = 1;
    newWeek.NextWeek = JanTicks(20);

    // The records say the 7th, but the login is still on the 6th, five minutes after the first.
    // Records that vouch for their own new day must not be believed, so all four are reported.
    DayRecords sameDay = NextDayOf(day, 7);
    sameDay.Stamp = "2025-01-06T09:05:00Z";

    // The login did reach the 7th, so the resets alone would pass. Each of the four records gets a
    // loss or a false date on top, to show that a new day does not cover everything that changes
    // on it.
    DayRecords lossOnNewDay = NextDayOf(day, 7);
    lossOnNewDay.WeeklyPoints = 0; // the week goes on
    lossOnNewDay.Claimed = 0;      // the cycle goes on
    lossOnNewDay.Offered = 1;
    lossOnNewDay.Tickets = 0;        // a refill never takes tickets away
    lossOnNewDay.ShopDay = ShopJan6; // the day stands, yet the claims come back

    // A save from later on the 7th, with that day's reset already used: runs played, reward 3
    // claimed, the free slots taken and tickets spent.
    DayRecords playedOnDay7 = NextDayOf(day, 7);
    playedOnDay7.Stamp = "2025-01-07T08:00:00Z";
    playedOnDay7.DailyPoints = 20;
    playedOnDay7.Runs = 2;
    playedOnDay7.Claimed = 3;
    playedOnDay7.FreeClaimed = true;
    playedOnDay7.AdsWatched = 1;
    playedOnDay7.Tickets = 1;
    playedOnDay7.AdRefills = 2;
    // An hour later on the same day, everything is fresh again. With Claimed 3 and Offered 4 a
    // second reward could be had on one day, and the tickets and free slots are back too.
    DayRecords resetAgain = NextDayOf(day, 7);
    resetAgain.Stamp = "2025-01-07T09:00:00Z";
    resetAgain.Claimed = 3;
    resetAgain.Offered = 4;

    // These are the beginnings of reported paths. The shop's is the longer one because PlayerData
    // also holds members that are no daily record, and a change to those must not pass as the
    // shop's.
    const std::vector<std::string> all{"DailyMissionGameSaveData", "DailyRewardSaveData", "SideModeTicketSaveData",
                                       "PlayerData.Obj.ShopFreeDaily"};
    struct Case {
        std::string_view What;
        DayRecords Before, After;
        std::vector<std::string> Reported;
    };
    const Case cases[] = {
        {"the next day", day, NextDayOf(day, 7), {}},
        {"the next week", day, newWeek, {}},
        {"the same day", day, sameDay, all},
        {"a new day that also loses", day, lossOnNewDay, all},
        {"a day reset again without a day change", playedOnDay7, resetAgain, all},
    };
    // The comparison runs both ways: every expected record needs a line that begins with its name,
    // and every line has to belong to an expected record. Where nothing is expected the first loop
    // is idle, and any line at all fails in the second.
    for (const Case& test : cases) {
        const auto changes = ChangesAtStart(DaySave(test.Before), DaySave(test.After));
        for (const std::string& record : test.Reported)
            EXPECT_TRUE(std::any_of(changes.begin(), changes.end(),
                                    [&](const std::string& change) { return change.starts_with(record); }))
                << test.What << ": " << record << " not reported";
        for (const std::string& change : changes)
            EXPECT_TRUE(std::any_of(test.Reported.begin(), test.Reported.end(),
                                    [&](const std::string& record) { return change.starts_with(record); }))
                << test.What << ": " << change;
    }
}

// The campaign level in both saves is 16, and it is the ceiling: d3_level may rise from 15 to 16
// and become done, but 17 is more than the campaign has reached.
TEST(SoakLedger, AStartMayBringTheSevenDayLevelQuestsUpToTheCampaignsLevelButMoveNoOtherQuest) {
    auto save = [](std::string_view quest, int progress, int state) {
        // The quests end up inside a JSON string, so the backslashes before the quotes have to
        // survive into the text. The raw literal keeps them; without them the outer string would
        // end at the first inner quote.
        const std::string quests =
            fmt::format(R"([{{\"id\": \"{}\", \"progress\": {}, \"state\": {}}}])", quest, progress, state);
        return Parsed(fmt::format(R"({{"PlayerData": {{"Obj": {{"MaxCampaignLevelReached": 16}}}},
            "SevenDayChallengeSaveData": {{"Obj": {{"Json": "{{\"quests\": {}}}"}}}}}})",
                                  quests));
    };
    struct Case {
        std::string_view What, Quest;
        int Progress, State;
        bool Accepted;
    };
    // The last case has the same numbers as the first with another quest's id, so it is the id and
    // not the size of the step that earns the allowance.
    const Case cases[] = {
        {"a level quest up to the reached level", "d3_level", 16, 1, true},
        {"and done with it", "d3_level", 16, 2, true},
        {"beyond the reached level", "d3_level", 17, 1, false},
        {"another quest moved", "d3_win", 16, 1, false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(ChangesAtStart(save(test.Quest, 15, 1), save(test.Quest, test.Progress, test.State)).empty(),
                  test.Accepted)
            << test.What;
    // The step from 15 to 16 would pass by itself, so the line reported here can only come from
    // the state falling from 2 to 1.
    EXPECT_FALSE(ChangesAtStart(save("d3_level", 15, 2), save("d3_level", 16, 1)).empty()) << "its state went back";
}

// State kept as text is opened and compared member by member, so a report names the one value that
// moved instead of printing two long strings.
TEST(SoakLedger, AChangeInsideStateKeptAsTextIsNamedWhereItIs) {
    const Value before = Parsed(R"({"Week": {"Obj": {"Json": "{\"points\": 0, \"quests\": [{\"progress\": 1}]}"}}})");
    const Value after = Parsed(R"({"Week": {"Obj": {"Json": "{\"points\": 0, \"quests\": [{\"progress\": 2}]}"}}})");
    const auto changes = ChangesAtStart(before, after);
    ASSERT_EQ(changes.size(), 1u);
    // The (json) marks the point where the path leaves the save's own tree and goes on inside the
    // text.
    EXPECT_EQ(changes[0], "Week.Obj.Json(json).quests[0].progress: 1 -> 2");
    // Text that is not a document is compared as it stands.
    EXPECT_EQ(ChangesAtStart(Parsed(R"({"Name": "a{"})"), Parsed(R"({"Name": "b{"})"))[0], R"(Name: "a{" -> "b{")");
}

// ProgressLost looks only at what must not shrink. Coins and energy may fall to 0, as in the first
// comparison, because spending is no loss of progress.
TEST(SoakLedger, ProgressNeverGoesBack) {
    const Value before = Save(100, 10, "2025-01-06T09:00:00Z", 12, R"("L1","L2")", 40);
    EXPECT_TRUE(ProgressLost(before, Save(0, 0, "2025-01-06T09:00:00Z", 13, R"("L1","L2","L3")", 41)).empty());
    // Level 12 to 11, L1 missing from the won levels and kills 40 to 39 give three lines. They are
    // read by index, so their order is part of what is checked; these paths leave out the Obj that
    // ChangesAtStart prints.
    const auto lost = ProgressLost(before, Save(100, 10, "2025-01-06T09:00:00Z", 11, R"("L2")", 39));
    ASSERT_EQ(lost.size(), 3u);
    EXPECT_EQ(lost[0], "PlayerData.MaxCampaignLevelReached: 12 -> 11");
    EXPECT_EQ(lost[1], "PlayerData.ChapterLevelsWon lost \"L1\"");
    EXPECT_EQ(lost[2], "PlayerData.PlayerStatisticsData.KillEnemy: 40 -> 39");
    // The stored time is read as UTC, so the result does not depend on the time zone of the
    // machine that runs the test.
    EXPECT_EQ(LastSaved(before), std::chrono::sys_days{std::chrono::year{2025} / 1 / 6} + std::chrono::hours{9});
}

// A save of one profile with the members the ledger reads; a case's own members come after them and stand in for
// them (the last of two like members is the one read).
constexpr std::string_view Tickets = R"({"T": {"Amount": 3, "AdsRefillCount": 1, "LastDailyUtcDate": "2025-01-06"}})";
// `player` and `modules` are pasted directly after an existing member and need a leading comma,
// whereas `tickets` and `plays` replace their objects whole. A repeated member is replaced and not
// merged: a case that gives PlayerStatisticsData must restate the counts it wants to keep.
std::string Wallet(std::string_view player, std::string_view tickets = Tickets,
                   std::string_view plays = R"({"M": {"PlayCount": 2}})", std::string_view modules = "") {
    // WinRuns_1 has a record in MissionData but no place in MissionIDActives, which is how a
    // claimed mission looks here; Kill_1 has both and is still open. The cases about missions
    // offered again rest on this difference.
    return fmt::format(R"({{"PlayerData": {{"Obj": {{"lastLoginTime": "2025-01-06T09:00:00Z", "Energy": 20,
        "PlayerStatisticsData": {{"Play_Times": 4}}, "ShopChestOpenCount": 7, "ChestKeyCounts": {{"Gear_Great": 2}},
        "ChestDatas": {{"CHEST_1": {{"countOpenAds": 1, "freeClaimedToday": true}}}}, "TotalRunCount": 5,
        "MaxCampaignLevelReached": 3, "ChapterLevelsWon": [], "InProgressRun": null,
        "MissionData": {{"WinRuns_1": {{}}, "Kill_1": {{}}}}, "MissionIDActives": ["Kill_1", null, null]{}}}}},
        "SideModeTicketSaveData": {{"Obj": {{"Tickets": {}}}}}, "SideModeSaveData": {{"Obj": {{"Progress": {}}}}}{}}})",
                       player, tickets, plays, modules);
}

// A wallet with what gems, coins, hammers and skip-ads tickets buy: the case's members and modules come after.
constexpr std::string_view RunUnderWay =
    R"({"HasUnfinishedRun": true, "ChapterId": "C", "LevelInChapter": 3, "MapSeed": 9, "SessionSeed": 4})";
constexpr std::string_view FundRows = R"(, "GrowthFundSaveData": {"Obj": {"Json": "{\"boughtLevel\": 2}"}})";
// Builds on Wallet by putting its own members first and the case's after them, so the case wins
// over both. An argument for `modules` takes the place of FundRows, so a case that passes one has
// to state the fund's rows itself.
std::string Purse(std::string_view player, std::string_view modules = FundRows) {
    return Wallet(fmt::format(R"(, "Gem": {{"Value": 500}}, "Coin": {{"Value": 1000}}, "Hammer": {{"Value": 50}},
        "SkipAdsTicket": {{"Value": 3}}, "EnergyGemPurchaseUtcDate": "2025-01-06T00:00:00Z",
        "EnergyGemPurchasesToday": 1, "EnergyAdsWatchesToday": 1, "CurrentLevelTalents": 5,
        "GearSlotLevels": {{"Armor": 2}}, "nextItemInstanceId": 10, "InProgressRun": {},
        "PlayerStatisticsData": {{"Play_Times": 4, "Upgrade_Times": 2, "UpgradeTalent_Times": 5}}{})",
                              RunUnderWay, player),
                  Tickets, R"({"M": {"PlayCount": 2}})", modules);
}

// PaidWithoutGrant looks at what went down between two saves and asks whether something it pays
// for went up. For example, energy 20 to 15 is covered when Play_Times goes from 4 to 5 or a quick
// idle reward is counted.
TEST(SoakLedger, NothingIsPaidForWithoutItsGrant) {
    const Value before = Parsed(Wallet(""));
    struct Case {
        const char* What;
        std::string After;
        // Compared with the beginning of the line only, so the rest of the wording may change
        // without breaking the case.
        const char* Fault; // empty: the ledger holds
    };
    // Each price comes both with its grant and alone. The last case is of another sort: nothing is
    // spent, but an ad opening is counted, 1 to 2, while ShopChestOpenCount stays at 7.
    const Case cases[] = {
        {"energy spent on a run that began", Wallet(R"(, "Energy": 15, "PlayerStatisticsData": {"Play_Times": 5})"),
         ""},
        {"energy spent on a quick idle reward", Wallet(R"(, "Energy": 15, "afkQuickUsesToday": {"Energy": 1})"), ""},
        {"energy spent for nothing", Wallet(R"(, "Energy": 15)"), "PlayerData.Energy: 5 spent"},
        {"a ticket spent on a play", Wallet("", R"({"T": {"Amount": 2}})", R"({"M": {"PlayCount": 3}})"), ""},
        {"a ticket spent for nothing", Wallet("", R"({"T": {"Amount": 2}})"), "SideModeTicketSaveData: 1 ticket(s)"},
        {"a key spent on a chest", Wallet(R"(, "ChestKeyCounts": {"Gear_Great": 1}, "ShopChestOpenCount": 8)"), ""},
        {"a key spent for nothing", Wallet(R"(, "ChestKeyCounts": {"Gear_Great": 1})"), "PlayerData.ChestKeyCounts"},
        {"an ad opening counted with no chest",
         Wallet(R"(, "ChestDatas": {"CHEST_1": {"countOpenAds": 2, "freeClaimedToday": true}})"),
         "PlayerData.ChestDatas: 1 ad opening(s) counted, 0 chest(s) opened"},
    };
    for (const Case& c : cases) {
        const auto faults = PaidWithoutGrant(before, Parsed(c.After));
        if (std::string_view(c.Fault).empty()) {
            EXPECT_TRUE(faults.empty()) << c.What << ": " << (faults.empty() ? "" : faults.front());
            continue;
        }
        // ASSERT leaves the whole test here, so the cases after a wrong count are not run; it
        // guards the read of faults[0].
        ASSERT_EQ(faults.size(), 1u) << c.What;
        EXPECT_TRUE(faults[0].starts_with(c.Fault)) << c.What << ": " << faults[0];
    }
}

// GrantableAgain looks for the opposite of a loss: a limit, a claim or a run that was used up and
// can be used once more. A count may fall only when the day that governs it has moved on.
TEST(SoakLedger, NothingCanBeHadTwice) {
    // The earlier save has a run under way, for the last three cases. The others go to a save
    // without one, which this check does not mind; a vanished run is for ProgressLost to report.
    const Value before = Parsed(Wallet(fmt::format(R"(, "InProgressRun": {})", RunUnderWay)));
    struct Case {
        const char* What;
        std::string After;
        const char* Fault;
    };
    // Tickets have a day of their own, LastDailyUtcDate, so their refill count may restart while
    // the login day stays. For the run, level 3 to 4 with the same checkpoint means that a win can
    // be had again, yet the same checkpoint passes once TotalRunCount goes from 5 to 6.
    const Case cases[] = {
        {"the day's counts go on",
         Wallet(R"(, "ChestDatas": {"CHEST_1": {"countOpenAds": 2, "freeClaimedToday": true}})"), ""},
        {"an ad opening given back on the same day",
         Wallet(R"(, "ChestDatas": {"CHEST_1": {"countOpenAds": 0, "freeClaimedToday": true}})"),
         "PlayerData.ChestDatas.CHEST_1.countOpenAds: 1 -> 0"},
        {"a free chest given back on the same day",
         Wallet(R"(, "ChestDatas": {"CHEST_1": {"countOpenAds": 1, "freeClaimedToday": false}})"),
         "PlayerData.ChestDatas.CHEST_1.freeClaimedToday: true -> false"},
        {"the counts of a new day start again",
         Wallet(R"(, "lastLoginTime": "2025-01-07T00:01:00Z", "ChestDatas": {"CHEST_1": {"countOpenAds": 0}})"), ""},
        {"a ticket refill given back",
         Wallet("", R"({"T": {"Amount": 2, "AdsRefillCount": 0, "LastDailyUtcDate": "2025-01-06"}})",
                R"({"M": {"PlayCount": 3}})"),
         "SideModeTicketSaveData.Tickets.T.AdsRefillCount: 1 -> 0"},
        {"the refills of the tickets' new day",
         Wallet("", R"({"T": {"Amount": 3, "AdsRefillCount": 0, "LastDailyUtcDate": "2025-01-07"}})"), ""},
        {"a rank mission claimed and the next drawn",
         Wallet(
             R"(, "MissionData": {"WinRuns_1": {}, "Kill_1": {}, "Gem_1": {}}, "MissionIDActives": ["Gem_1", null])"),
         ""},
        {"a claimed rank mission back in a slot", Wallet(R"(, "MissionIDActives": ["Kill_1", "WinRuns_1", null])"),
         "PlayerData.MissionData.WinRuns_1: claimed, and offered again"},
        {"a claimed rank mission's record gone, to be drawn again", Wallet(R"(, "MissionData": {"Kill_1": {}})"),
         "PlayerData.MissionData.WinRuns_1: claimed, and offered again"},
        {"the run goes on", Wallet(fmt::format(R"(, "InProgressRun": {})", RunUnderWay)), ""},
        {"the run's win saved with its checkpoint still there",
         Wallet(fmt::format(R"(, "InProgressRun": {}, "MaxCampaignLevelReached": 4)", RunUnderWay)),
         "PlayerData.InProgressRun: the run whose win is saved is still offered"},
        {"a new run after the win",
         Wallet(fmt::format(R"(, "InProgressRun": {}, "MaxCampaignLevelReached": 4,
                                                          "TotalRunCount": 6)",
                            RunUnderWay)),
         ""},
    };
    for (const Case& c : cases) {
        const auto faults = GrantableAgain(before, Parsed(c.After));
        if (std::string_view(c.Fault).empty()) {
            EXPECT_TRUE(faults.empty()) << c.What << ": " << (faults.empty() ? "" : faults.front());
            continue;
        }
        // One line exactly: a second one would mean that the change also set off a check the case
        // was not written for.
        ASSERT_EQ(faults.size(), 1u) << c.What;
        EXPECT_TRUE(faults[0].starts_with(c.Fault)) << c.What << ": " << faults[0];
    }
}

// Each case: what the later save holds, and the start of the one fault expected (empty: the ledger holds).
struct LedgerCase {
    const char* What;
    std::string After;
    const char* Fault;
};

// A void function of its own, because ASSERT returns from the function it stands in. Here that
// ends only the one case, and the caller's loop goes on with the next.
void ExpectJudged(const std::vector<std::string>& faults, const LedgerCase& c) {
    if (std::string_view(c.Fault).empty()) {
        EXPECT_TRUE(faults.empty()) << c.What << ": " << (faults.empty() ? "" : faults.front());
        return;
    }
    ASSERT_EQ(faults.size(), 1u) << c.What;
    EXPECT_TRUE(faults[0].starts_with(c.Fault)) << c.What << ": " << faults[0];
}

// Each currency has its own list of things it buys, and a grant from another's list does not cover
// it. Gems 500 to 440 beside a new talent are still 60 spent for nothing, as are 300 coins beside
// new item ids.
TEST(SoakLedger, GemsCoinsHammersAndTicketsAreSpentOnlyWithWhatTheyBuy) {
    const Value before = Parsed(Purse(""));
    // A ticket used in a run is covered by a changed checkpoint, here by RoomsDone; with the old
    // checkpoint a resumed run would lack what was bought. On a new day the watch count falls from
    // 1 to 0, which is no watched ad and so covers no ticket.
    const LedgerCase cases[] = {
        {"gems for energy", Purse(R"(, "Gem": {"Value": 440}, "EnergyGemPurchasesToday": 2, "Energy": 50)"), ""},
        {"gems for a shop chest", Purse(R"(, "Gem": {"Value": 440}, "ShopChestOpenCount": 8)"), ""},
        {"gems for coins", Purse(R"(, "Gem": {"Value": 480}, "Coin": {"Value": 2000})"), ""},
        {"gems for a growth fund row",
         Purse(R"(, "Gem": {"Value": 400})", R"(, "GrowthFundSaveData": {"Obj": {"Json": "{\"boughtLevel\": 3}"}})"),
         ""},
        {"gems for nothing", Purse(R"(, "Gem": {"Value": 440})"),
         "PlayerData.Gem: 60 spent, and nothing that gems buy"},
        {"gems gone, and a talent that coins buy", Purse(R"(, "Gem": {"Value": 440}, "CurrentLevelTalents": 6)"),
         "PlayerData.Gem: 60 spent"},
        {"coins for a talent", Purse(R"(, "Coin": {"Value": 700}, "CurrentLevelTalents": 6,
                   "PlayerStatisticsData": {"Play_Times": 4, "Upgrade_Times": 2, "UpgradeTalent_Times": 6})"),
         ""},
        {"coins for a gear level", Purse(R"(, "Coin": {"Value": 700}, "GearSlotLevels": {"Armor": 3})"), ""},
        {"coins for nothing", Purse(R"(, "Coin": {"Value": 700})"), "PlayerData.Coin: 300 spent"},
        {"coins gone, and items that gems buy", Purse(R"(, "Coin": {"Value": 700}, "nextItemInstanceId": 12)"),
         "PlayerData.Coin: 300 spent"},
        {"hammers for a talent", Purse(R"(, "Hammer": {"Value": 40}, "CurrentLevelTalents": 6)"), ""},
        {"hammers for nothing", Purse(R"(, "Hammer": {"Value": 40})"), "PlayerData.Hammer: 10 spent"},
        {"a ticket for energy", Purse(R"(, "SkipAdsTicket": {"Value": 2}, "EnergyAdsWatchesToday": 2)"), ""},
        {"a ticket for a doubled claim", Purse(R"(, "SkipAdsTicket": {"Value": 2}, "Coin": {"Value": 1500})"), ""},
        {"a ticket in a run, saved with the checkpoint that holds what it bought",
         Purse(R"(, "SkipAdsTicket": {"Value": 2},
                   "InProgressRun": {"HasUnfinishedRun": true, "ChapterId": "C", "LevelInChapter": 3, "MapSeed": 9,
                                     "SessionSeed": 4, "RoomsDone": 4})"),
         ""},
        {"a ticket in a run, saved with the checkpoint from before it", Purse(R"(, "SkipAdsTicket": {"Value": 2})"),
         "PlayerData.SkipAdsTicket: 1 spent, and nothing that skip-ads tickets buy"},
        {"a ticket gone as a new day starts the energy's counts", Purse(R"(, "SkipAdsTicket": {"Value": 2},
            "EnergyGemPurchaseUtcDate": "2025-01-07T00:00:00Z", "EnergyAdsWatchesToday": 0)"),
         "PlayerData.SkipAdsTicket: 1 spent"},
    };
    for (const LedgerCase& c : cases)
        ExpectJudged(PaidWithoutGrant(before, Parsed(c.After)), c);
}

// The reverse of the test before: something that only a price buys went up, and the price has to
// have moved. Either of two currencies will do for a talent, coins or hammers.
TEST(SoakLedger, AGrantThatOnlyAPriceBuysIsNotSavedWithoutIt) {
    const Value before = Parsed(Purse(""));
    // The talent for nothing changes only the counter UpgradeTalent_Times, 5 to 6, and the report
    // still names CurrentLevelTalents: a purchase that is counted but left no level is caught as
    // well.
    const LedgerCase cases[] = {
        {"a talent for coins", Purse(R"(, "Coin": {"Value": 700}, "CurrentLevelTalents": 6)"), ""},
        {"a talent for hammers alone", Purse(R"(, "Hammer": {"Value": 40}, "CurrentLevelTalents": 6)"), ""},
        {"a talent for nothing",
         Purse(R"(, "PlayerStatisticsData": {"Play_Times": 4, "Upgrade_Times": 2, "UpgradeTalent_Times": 6})"),
         "PlayerData.CurrentLevelTalents: a talent level bought, and no coins or hammers paid"},
        // A reward claimed before the next save may pay more than the talent cost: a balance that moved is no proof.
        {"a talent, and more coins than before", Purse(R"(, "Coin": {"Value": 1200}, "CurrentLevelTalents": 6)"), ""},
        {"a gear level for coins", Purse(R"(, "Coin": {"Value": 700}, "GearSlotLevels": {"Armor": 3})"), ""},
        {"a gear level for nothing", Purse(R"(, "GearSlotLevels": {"Armor": 3})"),
         "PlayerData.GearSlotLevels: a gear level bought"},
        {"energy for gems", Purse(R"(, "Gem": {"Value": 440}, "EnergyGemPurchasesToday": 2)"), ""},
        {"energy for no gems", Purse(R"(, "EnergyGemPurchasesToday": 2)"),
         "PlayerData.EnergyGemPurchasesToday: energy bought for gems, and no gems paid"},
        {"the energy purchases of a new day", Purse(R"(, "EnergyGemPurchaseUtcDate": "2025-01-07T00:00:00Z")"), ""},
        {"a growth fund row for nothing",
         Purse("", R"(, "GrowthFundSaveData": {"Obj": {"Json": "{\"boughtLevel\": 3}"}})"),
         "GrowthFundSaveData: a growth fund row bought"},
    };
    for (const LedgerCase& c : cases)
        ExpectJudged(GrantedWithoutPrice(before, Parsed(c.After)), c);
    // Talent and gear levels and growth fund rows, once bought, stay bought.
    const auto lost = ProgressLost(before, Parsed(Purse(R"(, "CurrentLevelTalents": 4, "GearSlotLevels": {"Armor": 1})",
                                                        R"(, "GrowthFundSaveData": {"Obj": {"Json": ""}})")));
    // One line for each of the three kinds of purchase that fell; the count is asserted first
    // because the lines are then read by index.
    ASSERT_EQ(lost.size(), 3u);
    EXPECT_EQ(lost[0], "PlayerData.CurrentLevelTalents: 5 -> 4");
    EXPECT_EQ(lost[1], "PlayerData.GearSlotLevels.Armor: 2 -> 1");
    EXPECT_EQ(lost[2], "GrowthFundSaveData: rows bought 2 -> 0");
}

// The same missing run is a proper end or a loss depending on when the save was written, so
// ProgressLost gets that moment as its third argument.
TEST(SoakLedger, ARunLeavesTheSaveOnlyWithItsEnd) {
    // The last word of the name, after the frame number, gives the moment. A text without that
    // form gives Unknown, not an error.
    EXPECT_EQ(WrittenAtOf("save-000027-frame-8588-lost.json"), WrittenAt::Lost);
    EXPECT_EQ(WrittenAtOf("save-000003-frame-270-run.json"), WrittenAt::InRun);
    EXPECT_EQ(WrittenAtOf("save-000028-frame-8791-result.json"), WrittenAt::Result);
    EXPECT_EQ(WrittenAtOf("the save the kill left"), WrittenAt::Unknown);

    const Value before = Parsed(Purse(""));
    // Five of the cases share this save, in which the run is gone and nothing else differs. Only
    // their WrittenAt tells them apart, so they show what the moment alone decides.
    const std::string gone = Purse(R"(, "InProgressRun": null)");
    struct Case {
        const char* What;
        std::string After;
        // When the later save was written; the earlier one has a run under way in all cases.
        WrittenAt Written;
        bool Lost;
    };
    // A run may go when the save shows its end, by level 3 to 4 or by a first Win_Times, when it
    // was written by a defeat or a result, or when TotalRunCount went from 5 to 6. Other seeds
    // with the count still at 5 mean that the old run was replaced and not ended.
    const Case cases[] = {
        {"the run goes on", Purse(""), WrittenAt::InRun, false},
        {"won, saved with its level", Purse(R"(, "InProgressRun": null, "MaxCampaignLevelReached": 4)"),
         WrittenAt::Ended, false},
        {"won at the campaign's end, counted a win",
         Purse(
             R"(, "InProgressRun": null, "PlayerStatisticsData": {"Play_Times": 4, "Upgrade_Times": 2, "UpgradeTalent_Times": 5, "Win_Times": 1})"),
         WrittenAt::Ended, false},
        {"lost, in the defeat's own save", gone, WrittenAt::Lost, false},
        {"left, in its result's save", Purse(R"(, "InProgressRun": null, "Coin": {"Value": 1300})"), WrittenAt::Result,
         false},
        {"a new run in its place",
         Purse(R"(, "TotalRunCount": 6, "InProgressRun": {"HasUnfinishedRun": true, "ChapterId": "C",
                   "LevelInChapter": 3, "MapSeed": 77, "SessionSeed": 78})"),
         WrittenAt::InRun, false},
        {"gone from a save written while it played", gone, WrittenAt::InRun, true},
        {"won, and gone before its result was saved", gone, WrittenAt::Ended, true},
        {"gone at a start", gone, WrittenAt::Home, true},
        {"another run in its place, none begun",
         Purse(R"(, "InProgressRun": {"HasUnfinishedRun": true, "ChapterId": "C", "LevelInChapter": 3,
                   "MapSeed": 77, "SessionSeed": 78})"),
         WrittenAt::InRun, true},
        // Between saves further apart a defeat cannot be told: only the save that follows is judged so.
        {"gone, not known when", gone, WrittenAt::Unknown, false},
    };
    for (const Case& c : cases) {
        const auto lost = ProgressLost(before, Parsed(c.After), c.Written);
        EXPECT_EQ(!lost.empty(), c.Lost) << c.What << ": " << (lost.empty() ? "" : lost.front());
        // The second half of the condition keeps front() off an empty list; a loss that was missed
        // has already failed on the line above. The chapter and level in the message are those of
        // the earlier save's run.
        if (c.Lost && !lost.empty())
            EXPECT_EQ(lost.front(), "PlayerData.InProgressRun: the run at C level 3 vanished with nothing saved "
                                    "for it")
                << c.What;
    }
}

// Three ways for a child to end that must not be confused: an exit with its code, a death by
// signal and a stop at the time limit, which is RunChild's third argument.
TEST(SoakChild, TellsAnExitFromASignalAndAHang) {
    // The three runs use the same log one after the other, and it is removed at the end.
    const auto log = std::filesystem::temp_directory_path() / "soak-child-test.log";
    const ChildResult exited = RunChild("/bin/sh", {"-c", "echo said; exit 3"}, 30, log);
    EXPECT_EQ(exited.How, ChildResult::End::Exited);
    EXPECT_EQ(exited.Code, 3);
    // The newline is echo's own; the output is kept as the child wrote it, without trimming.
    EXPECT_EQ(exited.Output, "said\n");
    // $$ is the shell's own process id, so the shell kills itself. SIGKILL cannot be caught, which
    // leaves no chance of an ordinary exit code instead.
    EXPECT_TRUE(RunChild("/bin/sh", {"-c", "kill -9 $$"}, 30, log).KilledBy(SIGKILL));
    // The child would sleep far past the limit of 0.3, so the call comes back early only if
    // RunChild stops waiting; the result has to say TimedOut even if a signal was used to end the
    // child.
    EXPECT_EQ(RunChild("/bin/sh", {"-c", "sleep 30"}, 0.3, log).How, ChildResult::End::TimedOut);
    std::filesystem::remove(log);
}
