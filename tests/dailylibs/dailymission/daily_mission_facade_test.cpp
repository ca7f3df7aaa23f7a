// The library's front door without a host: start-up with or without a configuration, texts, number labels and the
// hooks' defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dailylibs/dailymission/daily_mission.h"
#include "dailylibs/dailymission/daily_mission_service.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "support/expect_log.h"

namespace {

using namespace MW::DailyMissions;

// Loads nothing and drops what is saved, so no state passes from one Initialize to the next.
class NullStorage : public IDailyMissionStorage {
public:
    std::string Load(const std::string&) override { return {}; }
    void Save(const std::string&, const std::string&) override {}
};

// Stands for a localizer that is set but has no text for a key, which GetText must tell apart from
// having no localizer at all.
class EmptyLocalizer : public IDailyMissionLocalizer {
public:
    std::string Get(const std::string&) override { return {}; }
};

class Facade : public ::testing::Test {
protected:
    void SetUp() override {
        DailyMission::SetStorage(std::make_shared<NullStorage>());
        DailyMission::SetGranter(std::make_shared<LogOnlyMissionGranter>());
    }
    // The hooks are static and outlive the fixture. PlaySound in the last test captures a local
    // vector by reference, so it would dangle if it were left set.
    void TearDown() override {
        DailyMission::ResetStatics();
        DailyMission::SetLocalizer(nullptr);
        DailyMission::SetIconProvider(nullptr);
        DailyMission::PlaySound = nullptr;
        DailyMission::GoHandler = nullptr;
        DailyMission::RewardViewBinder = nullptr;
    }
};

// The code is spliced into the JSON as it is, so it must not need escaping. The reward has no
// quantity, which is why the log in the last test reads "C x0".
std::string ConfigText(const std::string& firstMission) {
    return R"({"MaxPointDaily": 100, "rewardDaily": [null, {"Point": 20, "RewardType": {"Type": 1, "CodeName": "C"}}],)"
           R"("listMissionDaily": [{"CodeName": ")" +
           firstMission + R"(", "Description": "DM_LOGIN", "TimesRequire": 2, "PointReward": 10}]})";
}

TEST_F(Facade, TheFirstConfigurationStaysAndTriggersBeforeStartAreForgotten) {
    // No service exists yet, so this count has nowhere to go. The mission needs 2, so a kept
    // trigger would show as 1 of 2 below.
    DailyMission::Trigger("First", 1);
    DailyMission::Initialize(ConfigText("First"));
    ASSERT_TRUE(DailyMission::IsInitialized());
    DailyMission::Initialize(ConfigText("Second"));
    DailyMissionService& service = *DailyMission::Service();
    ASSERT_EQ(service.Missions().size(), 1u);
    EXPECT_EQ(service.Missions()[0]->CodeName(), "First");
    EXPECT_EQ(service.Missions()[0]->TimesCurrent(), 0);
    ASSERT_EQ(service.Daily().Rewards().size(), 1u) << "a null milestone is no milestone";
    // The null entry takes up no index: the milestone of 20 points, second in the text, stands at
    // 0.
    EXPECT_TRUE(service.Daily().Rewards()[0].RewardType->IsChest());
}

TEST_F(Facade, AConfigurationWithoutMissionsStillStartsWithEmptyTracks) {
    testsupport::AllowLoggedError("[DailyMission]");
    // The first text parses but lists no mission, the second breaks off and does not parse. Both
    // end in the same empty configuration.
    for (const std::string text : {R"({"listMissionDaily": []})", R"({"listMissionDaily": )"}) {
        SCOPED_TRACE(text);
        // Without the reset the first configuration would stay and the second text would be
        // ignored. The history is cleared too, so that the message found below comes from this
        // round.
        DailyMission::ResetStatics();
        engine::Log::ClearHistory();
        DailyMission::Initialize(text);
        ASSERT_TRUE(DailyMission::IsInitialized());
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "[DailyMission] Config is empty."));
        EXPECT_TRUE(DailyMission::Service()->Missions().empty());
        EXPECT_EQ(DailyMission::Service()->Daily().MaxPoint(), 1);
        EXPECT_EQ(DailyMission::Service()->Weekly().MaxPoint(), 1);
    }
    // Comes from the broken text: it ran last, and the history was cleared just before it.
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "[DailyMission] Invalid config json: "));
}

TEST_F(Facade, TextsFallBackToTheirKeysAndMalformedFormatsStayUnfilled) {
    DailyMission::Initialize(ConfigText("First"));
    struct Case {
        const char* key;
        std::vector<engine::FormatArg> args;
        const char* text;
    };
    // A format is filled whole or not at all: with one argument for two places even {0} stays.
    // Doubled braces become single ones when the filling succeeds.
    const Case cases[] = {
        {"POPUP_DM_COUNTDOWN", {"01:02:03"}, "Refresh in 01:02:03"},
        {"POPUP_DM_GO", {}, "Go"},
        {"NO_SUCH_KEY", {}, "NO_SUCH_KEY"},
        {"A {0} and {1}", {"x"}, "A {0} and {1}"},
        {"Unclosed {0", {"x"}, "Unclosed {0"},
        {"Braces {{kept}} {0}", {7}, "Braces {kept} 7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DailyMission::GetText(c.key, c.args), c.text) << c.key;
    // An empty answer leads to the key itself, not to the built-in "Refresh in" text that served
    // while no localizer was set.
    DailyMission::SetLocalizer(std::make_shared<EmptyLocalizer>());
    EXPECT_EQ(DailyMission::GetText("POPUP_DM_COUNTDOWN", {"01:02:03"}), "POPUP_DM_COUNTDOWN");
    EXPECT_EQ(DailyMission::Service()->Missions()[0]->Description(), "DM_LOGIN");
}

TEST_F(Facade, NumbersShortenFromTenThousand) {
    // The size without its sign picks the unit, and that happens before rounding: 999999 is still
    // in thousands, 999.999 rounds to 1000, hence "1000K" and not "1M". Shortened numbers keep one
    // decimal at most (12.345 gives 12.3), those below 10000 keep two.
    const std::pair<double, const char*> cases[] = {
        {9999, "9999"},    {10000, "10K"}, {12345, "12.3K"},      {999999, "1000K"},
        {1500000, "1.5M"}, {2e9, "2B"},    {1234.567, "1234.57"}, {-15000, "-15K"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(DailyMission::DefaultFormatNumber(value), text) << value;
}

TEST_F(Facade, HooksHaveSafeDefaults) {
    engine::World world;
    engine::Node& view = world.ActiveScene().CreateNode("RewardView");
    RewardMissionDaily milestone;
    DailyMission::BindRewardView(&view, &milestone);
    EXPECT_FALSE(view.ActiveSelf()) << "no binder: hidden";
    // The binder does not touch the node, so it is BindRewardView that shows the view again when
    // the binder returns true.
    DailyMission::RewardViewBinder = [](engine::Node*, const RewardMissionDaily&) { return true; };
    DailyMission::BindRewardView(&view, &milestone);
    EXPECT_TRUE(view.ActiveSelf());

    std::vector<std::string> sounds;
    DailyMission::PlaySound = [&](const std::string& key) { sounds.push_back(key); };
    // No GoHandler is set, yet the click sounds once.
    DailyMission::Go("KillEnemy");
    EXPECT_EQ(sounds, std::vector<std::string>{DailyMission::SOUND_CLICK});

    DailyMission::Initialize(ConfigText("First"));
    // Exactly the 20 points of the one milestone, so it can be claimed at index 0. The claim
    // succeeds although the granter merely logs it.
    DailyMission::Service()->AddPoint(20);
    ASSERT_TRUE(DailyMission::Service()->ClaimReward(MissionTrackType::Daily, 0));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning,
                                      "[DailyMission] No IDailyMissionGranter assigned. Daily reward #0 (C x0) was "
                                      "NOT given. Assign DailyMission.Granter."));
    MissionRewardData gems;
    gems.CodeName = "Gem";
    gems.Quantity = 1.25;
    LogOnlyMissionGranter().Grant(MissionTrackType::Weekly, 2, &gems);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "Weekly reward #2 (Gem x1.25) was NOT given."))
        << "the quantity as it is";
}

} // namespace
