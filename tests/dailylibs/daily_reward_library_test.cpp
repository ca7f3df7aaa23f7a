// The daily login reward library on its own: the calendar, the claim rules, the stored moments and the texts.
#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "dailylibs/dailyreward/daily_reward.h"
#include "dailylibs/dailyreward/daily_reward_service.h"
#include "dailylibs/dailyreward/view/daily_reward_popups.h"
#include "dailylibs/dailyreward/view/daily_reward_widgets.h"
#include "engine/input/event_system.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "support/expect_log.h"

namespace {

using namespace MW::DailyRewards;
using namespace std::chrono;
using Service = DailyRewardService;

// Keeps the service's saved values in two public maps, so a test can seed keys before Load reads
// them and look at what was written afterwards.
class MemoryStorage : public IDailyRewardStorage {
public:
    // Looks up with find rather than the index operator, so reading a missing key yields the
    // fallback without adding that key to the map.
    int GetInt(const std::string& key, int fallback) override {
        auto found = ints.find(key);
        return found == ints.end() ? fallback : found->second;
    }
    void SetInt(const std::string& key, int value) override { ints[key] = value; }
    std::string GetString(const std::string& key, const std::string& fallback) override {
        auto found = strings.find(key);
        return found == strings.end() ? fallback : found->second;
    }
    void SetString(const std::string& key, const std::string& value) override { strings[key] = value; }
    void Save() override { ++saves; }
    std::map<std::string, int> ints;
    std::map<std::string, std::string> strings;
    int saves = 0;
};

// Pays nothing out. It copies the day, the rewards and the ad flag of each grant, so a test can
// inspect them after the claim has returned.
class RecordingGranter : public IDailyRewardGranter {
public:
    void Grant(int dayId, const std::vector<RewardData>& rewards, bool watchedAd) override {
        grants.push_back({dayId, rewards, watchedAd});
    }
    struct Call {
        int Day;
        std::vector<RewardData> Rewards;
        bool WatchedAd;
    };
    std::vector<Call> grants;
};

// Day n pays coins times n, so Days(7) runs from 100 to 700 and a quantity tells which day was
// paid. Each day holds one entry.
std::shared_ptr<DailyRewardConfigs> Days(int count, double coins = 100) {
    auto config = std::make_shared<DailyRewardConfigs>();
    for (int day = 1; day <= count; ++day) {
        RewardData reward;
        reward.CodeName = "Coin";
        reward.Quantity = coins * day;
        ItemDailyRewardSpecialData entry;
        entry.RewardType = reward;
        config->DailyReward.push_back({{entry}});
    }
    return config;
}

// Starts each test at 10:00 UTC on 2 March 2026 with fresh options, storage and granter. No
// service exists until a test makes one, which leaves room to change options or seed storage
// first.
class DailyRewardLibrary : public testing::Test {
protected:
    DailyRewardLibrary() {
        world.GetClock().UseVirtualUtc(sys_days{year{2026} / 3 / 2} + hours(10));
        DailyReward::ResetStatics();
        DailyReward::Granter = granter;
    }
    // Granter and Options are static and outlive the fixture, so both are replaced here; otherwise
    // a later test in the same process would still see this one's objects.
    ~DailyRewardLibrary() override {
        DailyReward::ResetStatics();
        DailyReward::Granter = std::make_shared<LogOnlyGranter>();
        DailyReward::Options = std::make_shared<DailyRewardOptions>();
    }
    // Builds the service from whatever options and storage hold now: a new storage means a first
    // load, the same one continues its progress. The next Make replaces the service, so don't use
    // an earlier reference after it.
    Service& Make(int days = 7) {
        service = std::make_shared<Service>(options, storage, Days(days));
        service->Load();
        return *service;
    }
    // Moves the virtual clock only. Tests follow it with CheckTime, which makes the service
    // compare the new time with its stored moments.
    void Advance(seconds by) { world.GetClock().JumpUtc(by); }
    // Goes through the service's own conversion, so comparisons built on it check which day was
    // chosen, not whether the tick arithmetic is right.
    static int64_t TicksOf(sys_days day) { return std::stoll(Service::ToTicksText(day)); }

    engine::World world;
    std::shared_ptr<DailyRewardOptions> options = std::make_shared<DailyRewardOptions>();
    std::shared_ptr<MemoryStorage> storage = std::make_shared<MemoryStorage>();
    std::shared_ptr<RecordingGranter> granter = std::make_shared<RecordingGranter>();
    std::shared_ptr<Service> service;
};

TEST_F(DailyRewardLibrary, AFirstLoadOffersDayOneAndStoresTomorrowAndNextWeekAsTicks) {
    Service& s = Make();
    EXPECT_EQ(s.IdCanClaim, 1);
    EXPECT_EQ(s.CountClaimed, 0);
    EXPECT_TRUE(s.IsReadyToClaim());
    // Load alone writes these three keys; nothing has been claimed yet.
    EXPECT_EQ(storage->ints["mw_dailyreward_id_can_claim"], 1);
    EXPECT_EQ(storage->strings["mw_dailyreward_next_day_utc"], std::to_string(TicksOf(sys_days{year{2026} / 3 / 3})));
    // The week runs seven days from the start of the day of the first load: 2 March at 10:00 gives
    // 9 March at midnight.
    EXPECT_EQ(storage->strings["mw_dailyreward_next_week_utc"], std::to_string(TicksOf(sys_days{year{2026} / 3 / 9})));
    // Ticks count from year 1: the Unix epoch is 621355968000000000.
    EXPECT_EQ(Service::ToTicksText(sys_days{year{1970} / 1 / 1}), "621355968000000000");
}

TEST_F(DailyRewardLibrary, ADayIsClaimedOnceAndTwoDaysAwayOfferTheNextDayNotTheOneAfter) {
    Service& s = Make();
    int changes = 0;
    s.OnStateChanged.Add([&] { ++changes; });
    // Only the day on offer can be claimed, so asking for day 2 while day 1 is open is refused.
    EXPECT_FALSE(s.Claim(2, false));
    ASSERT_TRUE(s.Claim(1, false));
    EXPECT_FALSE(s.Claim(1, false));
    ASSERT_EQ(granter->grants.size(), 1u);
    EXPECT_EQ(granter->grants[0].Rewards[0].Quantity, 100);
    // Clears what the claim itself may have raised, so that only changes coming from CheckTime are
    // counted below.
    changes = 0;
    Advance(hours(13)); // 23:00, still the same day
    s.CheckTime(false);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(s.IsReadyToClaim());
    EXPECT_EQ(s.GetTimeToNextDayString(), "01:00:00");
    // 23:00 on 2 March plus 49 hours is midnight at the start of 5 March. All of 3 and 4 March
    // went by unused, yet the offer moves one step, to day 2, with a single state change.
    Advance(hours(49));
    s.CheckTime(false);
    EXPECT_EQ(s.IdCanClaim, 2);
    EXPECT_TRUE(s.CanClaim(2));
    EXPECT_EQ(changes, 1);
}

TEST_F(DailyRewardLibrary, AClaimedCycleStartsAgainAndTheWeeklyRestartComesFirst) {
    // Switched off so that the return to day 1 can only come from having claimed all three days.
    options->ResetCycleEveryWeek = false;
    Service& s = Make(3);
    for (int day = 1; day <= 3; ++day) {
        ASSERT_TRUE(s.Claim(day, false)) << day;
        Advance(hours(24));
        s.CheckTime(false);
    }
    // The cycle restarts at the check on the day after the last claim.
    EXPECT_EQ(s.CountClaimed, 0);
    EXPECT_EQ(s.IdCanClaim, 1);

    // With the weekly restart, days left unclaimed are lost at the end of the seven days.
    options->ResetCycleEveryWeek = true;
    // A new storage drops the finished cycle's progress. The clock is not set back: this first
    // load happens on 5 March at 10:00, so its week ends at midnight on 12 March.
    storage = std::make_shared<MemoryStorage>();
    Service& weekly = Make(7);
    for (int day = 1; day <= 5; ++day) {
        ASSERT_TRUE(weekly.Claim(day, false));
        Advance(hours(24));
        weekly.CheckTime(false);
    }
    // The loop claims on 5 to 9 March and ends on 10 March, still inside the week. Two more days
    // reach 12 March at 10:00, past the week's end, so days 6 and 7 are never offered.
    Advance(hours(48));
    weekly.CheckTime(false);
    EXPECT_EQ(weekly.CountClaimed, 0);
    EXPECT_EQ(weekly.IdCanClaim, 1);
}

TEST_F(DailyRewardLibrary, AnAdClaimMultipliesOnlyFromTwoUp) {
    // The first pair fixes the element type for the braces after it. Multipliers 1 and 0 leave the
    // 100 coins as they are; in particular, 0 does not wipe out the reward.
    for (auto [multiplier, expected] : {std::pair{2, 200.0}, {3, 300.0}, {1, 100.0}, {0, 100.0}}) {
        // Day 1 is already claimed in the previous round's storage, so each multiplier needs an
        // empty one.
        storage = std::make_shared<MemoryStorage>();
        options->AdMultiplier = multiplier;
        Service& s = Make();
        granter->grants.clear();
        ASSERT_TRUE(s.Claim(1, true));
        EXPECT_EQ(granter->grants.at(0).Rewards.at(0).Quantity, expected) << multiplier;
        // The flag reports that an ad was watched, even when the multiplier changed nothing.
        EXPECT_TRUE(granter->grants[0].WatchedAd);
    }
}

TEST_F(DailyRewardLibrary, ADayWithoutRewardsStillCountsAndAFailingGranterDoesNotUndoTheClaim) {
    auto empty = std::make_shared<DailyRewardConfigs>();
    // One day whose only entry has no RewardType. The granter is still called, with an empty list,
    // and the claim succeeds.
    empty->DailyReward.push_back({{ItemDailyRewardSpecialData{}}});
    service = std::make_shared<Service>(options, storage, empty);
    service->Load();
    ASSERT_TRUE(service->Claim(1, false));
    EXPECT_TRUE(granter->grants.at(0).Rewards.empty());

    class Throwing : public IDailyRewardGranter {
        void Grant(int, const std::vector<RewardData>&, bool) override { throw std::runtime_error("boom"); }
    };
    DailyReward::Granter = std::make_shared<Throwing>();
    storage = std::make_shared<MemoryStorage>();
    Service& s = Make();
    int claimed = 0;
    s.OnRewardClaimed.Add([&](int, const std::vector<RewardData>&, bool) { ++claimed; });
    // The granter's exception is caught inside Claim and ends up in the log, so its text is
    // allowed before the claim is made.
    testsupport::AllowLoggedError("boom");
    EXPECT_TRUE(s.Claim(1, false));
    EXPECT_EQ(s.CountClaimed, 1);
    // Listeners are still told of the claim after the granter has thrown.
    EXPECT_EQ(claimed, 1);
}

TEST_F(DailyRewardLibrary, StoredMomentsThatAreNotWholeNumbersInRangeReadAsUnset) {
    // Surrounding spaces and a leading plus sign are accepted.
    EXPECT_EQ(Service::FromTicksText(" +621355968000000000 "), sys_days{year{1970} / 1 / 1});
    // In order: empty, no number, a fraction, too large for 64 bits, negative, and the first tick
    // after the end of year 9999.
    for (const char* text : {"", "abc", "12.5", "99999999999999999999", "-5", "3155378976000000000"})
        EXPECT_EQ(Service::FromTicksText(text), Service::Unset()) << text;
    // Seeded before Make because Load reads these keys. Count and id together say that day 1 has
    // been claimed, so only the next-day moment decides whether day 2 is open.
    storage->strings["mw_dailyreward_next_day_utc"] = "garbage";
    storage->ints["mw_dailyreward_count_claimed"] = 1;
    storage->ints["mw_dailyreward_id_can_claim"] = 1;
    Service& s = Make();
    // An unreadable next day is due at once: day 2 is offered.
    EXPECT_EQ(s.IdCanClaim, 2);
}

TEST_F(DailyRewardLibrary, TheDefaultNumberFormatCutsToTwoDecimalsWithASuffix) {
    // Suffixes begin at 10000, so 9999.5 is written out. 12345 is 12.345 thousand and is cut to
    // 12.34K, not rounded up; trailing zeros are dropped, and a negative value is scaled by its
    // size.
    const std::pair<double, const char*> cases[] = {{9999, "9999"},    {9999.5, "9999.5"}, {10000, "10K"},
                                                    {12345, "12.34K"}, {1500000, "1.5M"},  {1234567, "1.23M"},
                                                    {-15000, "-15K"},  {2e9, "2B"}};
    for (auto [value, text] : cases)
        EXPECT_EQ(DailyReward::DefaultFormatNumber(value), text) << value;
}

TEST_F(DailyRewardLibrary, TheDocumentReadsItsDaysAndAnythingElseGivesNoDays) {
    auto config = DailyRewardConfigs::FromJson(
        R"({"DailyReward":[{"ItemDailyRewards":[{"RewardType":{"Type":1,"CodeName":"CHEST_1","Quantity":2},)"
        R"("formatValue":"x{0}","Frame":"Epic"}]},{"ItemDailyRewards":[]}]})");
    ASSERT_NE(config, nullptr);
    // The second day has an empty list of rewards and still counts as a day.
    ASSERT_EQ(config->DayCount(), 2);
    const auto& entry = config->GetRewards(1)->at(0);
    EXPECT_TRUE(entry.RewardType->IsChest());
    EXPECT_EQ(entry.GetDisplayValue(), "x2");
    // Days are numbered from 1 to DayCount, so both 3 and 0 fall outside and give null.
    EXPECT_EQ(config->GetRewards(3), nullptr);
    EXPECT_EQ(config->GetRewards(0), nullptr);
    // Valid JSON without the expected key gives a config with no days, while text that cannot be
    // parsed gives null and logs an error. Callers have to tell the two apart.
    EXPECT_EQ(DailyRewardConfigs::FromJson(R"({"Days":[{}]})")->DayCount(), 0);
    testsupport::AllowLoggedError("[DailyReward] Invalid config json");
    EXPECT_EQ(DailyRewardConfigs::FromJson("{not json"), nullptr);
}

TEST_F(DailyRewardLibrary, InitialisingTwiceKeepsTheFirstDaysWhileNewDaysKeepTheProgress) {
    // Has to be set before Initialize, so that the service it creates works on the memory storage.
    DailyReward::Storage = storage;
    DailyReward::Initialize(Days(7));
    ASSERT_TRUE(DailyReward::IsInitialized());
    ASSERT_NE(DailyRewardRunner::Current(), nullptr);
    DailyReward::Initialize(Days(3));
    EXPECT_EQ(DailyReward::Service->DayCount(), 7);
    ASSERT_TRUE(DailyReward::Service->Claim(1, false));
    // Unlike a second Initialize, this does replace the days: seven become two, while the one
    // claimed day stays counted.
    DailyReward::SetConfigJson(R"({"DailyReward":[{"ItemDailyRewards":[]},{"ItemDailyRewards":[]}]})");
    EXPECT_EQ(DailyReward::Service->DayCount(), 2);
    EXPECT_EQ(DailyReward::Service->CountClaimed, 1);
    // The fixture's destructor does not assign Storage itself, so the test swaps out its own
    // storage here.
    DailyReward::Storage = std::make_shared<PrefsDailyRewardStorage>();
}

TEST_F(DailyRewardLibrary, TextsFallBackToTheKeyAndFormatTheirArguments) {
    DailyReward::Localizer = std::make_shared<DefaultDailyRewardLocalizer>();
    EXPECT_EQ(DailyReward::GetText("POP_DAILY_DAY", 3), "Day 3");
    EXPECT_EQ(DailyReward::GetText("unknown_key"), "unknown_key");
    EXPECT_EQ(DailyReward::GetText("CLAIM_X", 2), "Claim x2");
    // A text whose braces do not fit its arguments comes back whole, not filled in up to the fault.
    struct Broken : IDailyRewardLocalizer {
        // The first text has a valid {0} followed by a lone brace; the second asks for argument 1
        // when only argument 0 is given.
        std::string Get(const std::string& key) override { return key == "DAY" ? "Day {0} {" : "Day {1}"; }
    };
    DailyReward::Localizer = std::make_shared<Broken>();
    EXPECT_EQ(DailyReward::GetText("DAY", 3), "Day {0} {");
    EXPECT_EQ(DailyReward::GetText("OTHER", 3), "Day {1}");
    DailyReward::Localizer.reset();
}

TEST_F(DailyRewardLibrary, ItsOwnCanvasInASceneWithoutInputSaysThatItsButtonsWillNotHearTaps) {
    // The warning depends on this state, so it is checked before the popup parent is requested.
    ASSERT_EQ(engine::input::EventSystem::Current(), nullptr);
    ASSERT_NE(DailyReward::GetPopupParent(), nullptr);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "[DailyReward] No EventSystem in scene"));
}

TEST_F(DailyRewardLibrary, TheClaimPopupShowsTheChestSecondAtItsScaleAndClaimsOnce) {
    engine::Node& root = world.ActiveScene().CreateNode("ClaimPopup");
    auto& popup = root.Add<PopupDailyRewardClaim>();
    engine::Node& list = root.AddChild("List");
    // The same builder makes the item already in the list and serves as the template for further
    // items.
    auto build = [](engine::Node& node) { node.Add<DailyRewardClaimItemUI>(); };
    engine::Node& first = list.AddChild("Item");
    build(first);
    popup.parentContent = engine::Ref<engine::Node>(list);
    popup.ItemRewardUI = engine::Ref<DailyRewardClaimItemUI>(*first.Get<DailyRewardClaimItemUI>());
    popup.ItemRewardTemplate = build;
    // The fourth entry has no reward: its item stays hidden, as the template is.
    std::vector<ItemDailyRewardSpecialData> rewards(4);
    for (int i = 0; i < 3; ++i) {
        RewardData reward;
        reward.CodeName = i == 2 ? "CHEST_1" : "Coin";
        reward.Type = i == 2 ? RewardData::TYPE_CHEST : 0;
        reward.Quantity = 10;
        rewards[i].RewardType = reward;
    }
    // Records the argument of each callback, so one comparison shows both how often the popup
    // claimed and which call won.
    std::vector<bool> claims;
    popup.InitLoad(4, &rewards, [&](bool watchedAd) { claims.push_back(watchedAd); });
    ASSERT_EQ(popup.ItemRewardUIs.size(), 4u);
    EXPECT_TRUE(popup.ItemRewardUIs[1]->GetNode().ActiveSelf());
    EXPECT_FALSE(popup.ItemRewardUIs[3]->GetNode().ActiveSelf());
    engine::Node& chest = popup.ItemRewardUIs[2]->GetNode();
    // ItemRewardUIs stays in reward order, with the chest at index 2, while the sibling index
    // gives its place in the list: 1, the second.
    EXPECT_EQ(chest.SiblingIndex(), 1u);
    EXPECT_FLOAT_EQ(chest.LocalScale().x, 1.5f);
    EXPECT_FLOAT_EQ(popup.ItemRewardUIs[0]->GetNode().LocalScale().x, 1.0f);
    popup.Complete(false);
    popup.Complete(true);
    EXPECT_EQ(claims, (std::vector<bool>{false}));
    // A press on the doubled claim while the claimed popup goes spends no ad or skip-ads ticket.
    struct CountingAds : IDailyRewardAds {
        int shows = 0;
        // Always ready and completing at once, so if no ad is shown, it is the popup that held it
        // back.
        bool IsRewardedReady() override { return true; }
        void ShowRewarded(const std::string&, std::function<void()> onCompleted, std::function<void()>) override {
            ++shows;
            if (onCompleted) onCompleted();
        }
    };
    auto ads = std::make_shared<CountingAds>();
    DailyReward::Ads = ads;
    popup.OnClickClaimAds();
    EXPECT_EQ(ads->shows, 0);
    EXPECT_EQ(claims, (std::vector<bool>{false}));
}

// ---- the tween widget

TEST_F(DailyRewardLibrary, TheTweenRunsItsPassesAndSnapsBackWhenDisabled) {
    engine::Node& node = world.ActiveScene().CreateNode("Tweened");
    auto& tween = node.Add<DailyRewardTweenAnimation>();
    // Automatic play is off so that the settings below are in place before Play is called.
    tween.autoPlay = false;
    tween.animationType = AnimationType::LocalMove;
    tween.endValueV3 = {1, 0, 0};
    tween.isRelative = true;
    tween.easeType = Ease::Linear;
    tween.duration = 0.5f;
    tween.loopType = LoopType::Incremental;
    tween.loops = 3;
    tween.Play();
    // Three passes of half a second take about 90 frames at 60 a second; the cap of 200 keeps a
    // tween that never stops from hanging the test.
    for (int i = 0; i < 200 && tween.IsPlaying(); ++i)
        world.Frame(1.0 / 60, false);
    EXPECT_FALSE(tween.IsPlaying());
    // Incremental passes build on one another: three relative moves of 1 end at 3. Disabling the
    // node then returns it to its starting position, 0.
    EXPECT_NEAR(node.LocalPosition().x, 3, 1e-3);
    node.SetActive(false);
    EXPECT_NEAR(node.LocalPosition().x, 0, 1e-5);

    // Yoyo with two passes comes back; zero and one loops both make one pass.
    for (auto [loops, type, end] :
         {std::tuple{2, LoopType::Yoyo, 0.0f}, {0, LoopType::Restart, 1.0f}, {1, LoopType::Restart, 1.0f}}) {
        // A new node each round starts at the origin, so one pass ends at 1 and a pass there and
        // back ends at 0.
        engine::Node& other = world.ActiveScene().CreateNode("Other");
        auto& t = other.Add<DailyRewardTweenAnimation>();
        t.autoPlay = false;
        t.animationType = AnimationType::LocalMove;
        t.endValueV3 = {1, 0, 0};
        t.easeType = Ease::Linear;
        t.duration = 0.25f;
        t.loopType = type;
        t.loops = loops;
        t.Play();
        for (int i = 0; i < 200 && t.IsPlaying(); ++i)
            world.Frame(1.0 / 60, false);
        EXPECT_NEAR(other.LocalPosition().x, end, 1e-3) << loops;
    }
}

TEST_F(DailyRewardLibrary, SpeedBasedRotationTakesTheShortTurnAndEasesHitTheirEnds) {
    engine::Node& node = world.ActiveScene().CreateNode("Turned");
    node.SetLocalEuler({0, 0, 350});
    auto& tween = node.Add<DailyRewardTweenAnimation>();
    tween.autoPlay = false;
    tween.animationType = AnimationType::LocalRotate;
    tween.endValueV3 = {0, 0, 10};
    tween.isSpeedBased = true;
    tween.duration = 20; // degrees a second
    tween.Play();
    // From 350 to 10 the short way is 20 degrees, which takes one second at 20 degrees a second;
    // the long way, 340 degrees, would take 17.
    EXPECT_NEAR(tween.PassDuration(), 1.0f, 1e-4);
    // Halfway is 350 plus 10, and the result stays 360 rather than wrapping to 0.
    EXPECT_NEAR(DailyRewardTweenAnimation::LerpAngles({0, 0, 350}, {0, 0, 10}, 0.5f).z, 360, 1e-4);
    // Walks the enum by number, so an ease added between these two is checked as well. Each must
    // start at 0 and end at 1, or a tween would jump at its ends.
    for (int ease = static_cast<int>(Ease::Linear); ease <= static_cast<int>(Ease::InOutCirc); ++ease) {
        tween.easeType = static_cast<Ease>(ease);
        EXPECT_NEAR(tween.Evaluate(0), 0, 1e-5) << ease;
        EXPECT_NEAR(tween.Evaluate(1), 1, 1e-5) << ease;
    }
    // Each of the library's eases bends as its name says (unset eases out).
    for (auto [ease, t, expected] : {std::tuple{Ease::Unset, 0.5f, 0.75f},
                                     {Ease::InSine, 0.5f, 0.29289f},
                                     {Ease::InQuad, 0.5f, 0.25f},
                                     {Ease::OutQuad, 0.5f, 0.75f},
                                     {Ease::OutQuart, 0.5f, 0.9375f},
                                     {Ease::OutCirc, 0.5f, 0.86603f},
                                     {Ease::InOutCirc, 0.25f, 0.06699f}}) {
        // Expected values come from the curves: OutQuart at 0.5 is 1 - 0.5^4 = 0.9375, and InSine
        // is 1 - cos(45°) = 0.29289. InOutCirc is sampled at 0.25 because a symmetric curve passes
        // through 0.5 at its middle whatever its shape.
        tween.easeType = ease;
        EXPECT_NEAR(tween.Evaluate(t), expected, 1e-4) << static_cast<int>(ease);
    }
}

} // namespace
