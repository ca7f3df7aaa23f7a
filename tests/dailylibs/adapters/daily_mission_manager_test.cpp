// The daily missions in the game: the adapter's start at load over the profile save, the popup from the home
// screen with its point flight and milestone grants, the game events that advance missions, Go, and the shipped
// configuration.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "../../foundation/config/config_test_support.h"
#include "campaign/home/main_tabs_bottom.h"
#include "dailylibs/adapters/daily_mission_game_config.h"
#include "dailylibs/adapters/daily_mission_manager.h"
#include "dailylibs/dailymission/daily_mission.h"
#include "dailylibs/dailymission/daily_mission_service.h"
#include "dailylibs/dailymission/view/popup_daily_mission.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/input/event_system.h"
#include "engine/render/atlas.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_system.h"
#include "foundation/config/config_manager.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/payment.h"
#include "foundation/player/player_model.h"
#include "foundation/save/saving_system.h"
#include "foundation/startup/startup_scenes.h"
#include "items/energy/energy_system.h"
#include "platform/atomic_file.h"
#include "platform/resource_store.h"
#include "progression/stats/player_statistics.h"
#include "support/expect_log.h"
#include "support/first_run.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/popups/popup_reward_over_view.h"

namespace marlow {
namespace {

using namespace MW::DailyMissions;
using namespace std::chrono;

// Builds a milestone that pays coins once the track reaches the given points.
std::shared_ptr<DailyMissionMilestoneConfig> Coins(int point, float amount) {
    auto milestone = std::make_shared<DailyMissionMilestoneConfig>();
    milestone->Point = point;
    milestone->Reward = std::make_shared<RewardData>(
        RewardData{.RewardType = RewardType::Resource, .CodeReward = "Coin", .RewardValue = amount});
    return milestone;
}

// A small configuration: the login worth 10 reaches the first daily milestone.
std::shared_ptr<DailyMissionGameConfig> SmallConfig() {
    auto config = std::make_shared<DailyMissionGameConfig>();
    config->MaxPointDaily = 50;
    // The null in the middle is deliberate: the bar has to drop it and show two items, for 10 and
    // 50 points.
    config->RewardsDaily = {Coins(10, 300), nullptr, Coins(50, 900)};
    config->MaxPointWeekly = 200;
    config->RewardsWeekly = {Coins(100, 2000)};
    // Each mission is worth 10 points and differs in how many times it must be done. They share
    // one description key, as these tests find their rows by code.
    for (const auto& [code, times] : {std::pair{"Login", 1},
                                      {"KillEnemy", 3},
                                      {"SpendGem", 5},
                                      {"WatchAds", 3},
                                      {"OpenChest", 2},
                                      {"ConsumeEnergy", 10},
                                      {"UpgradeEquipment", 1},
                                      {"UpgradeTalentTree", 1},
                                      {"PlaySM[DivuRavi]", 1}})
        config->Missions.push_back(
            std::make_shared<MissionDaily>(MissionDaily{code, "daily_mission_login", times, 10}));
    return config;
}

// Runs the real main scene on a virtual clock, with its input and UI attached, and starts the
// mission library on a configuration that the test picks. Tests act through the service or the
// popup and then run frames for whatever happens over time.
class DailyMissionsInGame : public ::testing::Test {
protected:
    DailyMissionsInGame() {
        testsupport::SaveFirstRunWon();
        RegisterStartupScenes();
        // Pictures are read through the resource store, so the scene's views can find their
        // shipped art.
        engine::render::PictureStore::Main().SetReader(
            [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
        // Noon on a Monday. Thirteen hours later it is 01:00 on Tuesday, a new day within the same
        // week, which the reset test relies on.
        engine::Clock::Main().UseVirtualUtc(sys_days{year{2026} / 4 / 6} + hours(12));
        events.Attach(world);
        ui.Attach(world, &events);
    }
    // The library lives in statics that outlast the fixture, so they are cleared before the next
    // test builds its own world.
    ~DailyMissionsInGame() override { DailyMission::ResetStatics(); }
    // Loading happens here and not in the constructor because Load uses fatal assertions, which
    // need a function returning void. A fatal failure here also keeps the test body from running.
    void SetUp() override { Load(); }
    // Starts the main scene as a fresh launch of the app would: the library starts again over this profile.
    void Load(std::shared_ptr<DailyMissionGameConfig> config = SmallConfig()) {
        // Clearing the statics first makes the scene's load step start the library itself, as it
        // would in a new process.
        DailyMission::ResetStatics();
        // Reads the documents again, so a configuration set by an earlier Load does not carry
        // over.
        ConfigManager::Instance().ReadLocalConfigs();
        ASSERT_TRUE(world.LoadScene(MainSceneName));
        // Passing null skips this block and leaves the library on the shipped document.
        if (config) {
            // The load step already started the library on the shipped document; start it on this one.
            DailyMission::ResetStatics();
            ConfigManager::SetDailyMissionConfig(config);
            DailyMissionManager::Initialize();
        }
        Run(0.5);
        ASSERT_TRUE(DailyMission::IsInitialized());
    }
    // Turns seconds into frames of a sixtieth. The added half rounds to the nearest count, so 0.2
    // seconds gives 12 frames even if the product falls just short of 12.
    void Run(double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i)
            world.Frame(1.0 / 60, false);
    }
    // Asked for anew on each call, since Load replaces the service. It must be initialized, as the
    // pointer is dereferenced unchecked.
    DailyMissionService& Service() { return *DailyMission::Service(); }
    PlayerModel& Model() { return *GameManager::Instance()->PlayerModel(); }
    // Shows the popup and gives it 12 frames to settle. The result is null when no popup came up,
    // which callers check.
    PopupDailyMission* Open() {
        DailyMissionManager::ShowPopup(DailyMissionManager::PopupSource);
        Run(0.2);
        return PopupDailyMission::Instance();
    }
    // Finds a mission's row by code and not by position, because claiming reorders the rows. Rows
    // that are null or hold no mission are skipped.
    DailyMissionSlot* Row(PopupDailyMission& popup, std::string_view code) {
        for (const auto& row : popup.Rows())
            if (row && row->Mission() && row->Mission()->CodeName() == code) return row.Get();
        return nullptr;
    }

    // Members are destroyed in reverse order, so the UI and the events go before the world they
    // are attached to.
    testsupport::RemoteScope remoteScope;
    engine::World world;
    engine::input::EventSystem events;
    engine::ui::UiSystem ui;
};

TEST_F(DailyMissionsInGame, OnTheFirstDayTheLoginPointsFlyToBothBarsAndTheMilestoneGrants) {
    PopupDailyMission* popup = Open();
    ASSERT_NE(popup, nullptr);
    MissionRewardBar& daily = *popup->DailyBar();
    MissionRewardBar& weekly = *popup->WeeklyBar();
    ASSERT_EQ(daily.Items().size(), 2u) << "the milestone without a reward is dropped";
    // Login needs a single time and the load has already counted it, so its row can be claimed
    // with no further play.
    DailyMissionSlot* login = Row(*popup, "Login");
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(popup->Rows().front().Get(), login) << "the finished mission leads";
    ASSERT_TRUE(login->buttonClaim->GetNode().ActiveSelf());

    // The claim changes the service at once, while the bars catch up when the flying points land.
    // The checks before Run see the first half of that, the checks after it the second.
    login->OnClickClaim();
    EXPECT_TRUE(Service().GetMission("Login")->IsClaimed());
    EXPECT_EQ(Service().Daily().CurrentPoint(), 10);
    EXPECT_EQ(Service().Weekly().CurrentPoint(), 10);
    EXPECT_EQ(daily.ShownPoint(), 0) << "the bar waits for the flying points";
    // The milestone's button follows the shown points, so it stays off although the service
    // already holds the 10 points it needs.
    EXPECT_FALSE(daily.Items()[0]->buttonClaim->Interactable());
    // Two seconds, 120 frames, leave time for the points to land on both bars.
    Run(2);
    EXPECT_EQ(daily.ShownPoint(), 10);
    EXPECT_EQ(weekly.ShownPoint(), 10);
    EXPECT_EQ(daily.textCurrentPoint->Text(), "10");
    EXPECT_TRUE(daily.Items()[0]->buttonClaim->Interactable());
    // The second item needs 50 points and the track has 10.
    EXPECT_FALSE(daily.Items()[1]->buttonClaim->Interactable());
    EXPECT_TRUE(DailyMissionManager::IsAnythingClaimable());
    EXPECT_EQ(popup->Rows().back().Get(), login) << "a claimed mission sinks below the others";

    // The balance is read just before the claim, so the check measures the milestone's 300 coins
    // alone.
    const float coins = Model().GetResourceValue(GameResourceType::Coin);
    daily.Items()[0]->ClaimReward();
    EXPECT_FLOAT_EQ(Model().GetResourceValue(GameResourceType::Coin), coins + 300);
    EXPECT_TRUE(Service().Daily().IsClaimed(0));
    EXPECT_TRUE(daily.Items()[0]->claimedCheck->ActiveSelf());
    // Nothing else is due: the daily track has 10 of 50 points, the weekly one 10 of 100, and no
    // other mission is finished.
    EXPECT_FALSE(DailyMissionManager::IsAnythingClaimable());
    // The grant saved the profile with the claim in it.
    const auto saved = platform::ReadFile(SavingSystem::GetGameSavePath());
    ASSERT_TRUE(saved.has_value());
    EXPECT_NE(saved->find("DailyMissionGameSaveData"), std::string::npos);
    // The library's data is a JSON string inside the profile's JSON, so its quotes are stored with
    // a backslash and the search text has to contain one.
    EXPECT_NE(saved->find("ClaimedDaily\\\":[true"), std::string::npos);
}

TEST_F(DailyMissionsInGame, ANewMainSceneStartsTheLibraryOverItsOwnProfile) {
    // A late holder keeps the old service: once its profile is gone, its writes reach nothing.
    std::shared_ptr<DailyMissionService> late = DailyMission::ServiceHandle().lock();
    ASSERT_NE(late, nullptr);
    // The scene is loaded directly and not through Load, so no statics are cleared by hand and the
    // load step itself has to replace the service.
    ASSERT_TRUE(world.LoadScene(MainSceneName));
    // Must do no harm although the profile this service wrote to has gone with the old scene.
    late->Trigger("KillEnemy", 1);

    ASSERT_TRUE(DailyMission::IsInitialized());
    // Holding the old service keeps its address in use, so a differing pointer really means
    // another object.
    EXPECT_NE(DailyMission::Service(), late.get()) << "started again over the new profile";
    // Emptied so that the values found after Save can only come from that Save.
    Model().DailyMissionSaveData.Values.clear();
    Service().Save();
    EXPECT_FALSE(Model().DailyMissionSaveData.Values.empty()) << "written into the live profile";
}

TEST_F(DailyMissionsInGame, GameEventsAdvanceTheirMissions) {
    // Two of the three kills needed, so the count is still below its cap and shows the exact
    // amount added.
    PlayerStatistics::AddStatistic(PlayerStatistics::KillEnemy, 2);
    PlayerStatistics::AddStatistic(PlayerStatistics::OpenChest_Times, 1);
    PlayerStatistics::AddStatistic(PlayerStatistics::OpenShopChest_Times, 1);
    EXPECT_EQ(Service().GetMission("KillEnemy")->TimesCurrent(), 2);
    EXPECT_EQ(Service().GetMission("OpenChest")->TimesCurrent(), 2) << "battle and shop chests both count";

    // Gems are added first so that there is a balance to spend; the gain itself must not count.
    Model().ChangeResource(GameResourceType::Gem, 100);
    // Spent amounts count to the nearest whole number, halves to even.
    for (const auto& [spent, total] : {std::pair{0.4f, 0}, {2.5f, 2}, {3.5f, 5}}) {
        Model().ChangeResource(GameResourceType::Gem, -spent);
        // Traced: 0.4 rounds to 0, 2.5 rounds to 2, and 3.5 rounds to 4, which would make 6 but
        // stops at the mission's 5.
        EXPECT_EQ(Service().GetMission("SpendGem")->TimesCurrent(), total) << spent;
    }
    // Gaining two tickets leaves the mission alone and spending one advances it, so the count is 1
    // and not 3.
    Model().ChangeResource(GameResourceType::SkipAdsTicket, 2);
    Model().ChangeResource(GameResourceType::SkipAdsTicket, -1);
    EXPECT_EQ(Service().GetMission("WatchAds")->TimesCurrent(), 1) << "a ticket spent instead of an ad";
    // Raised straight on the event, without going through the energy balance.
    EnergySystem::OnEnergyConsumed().Raise(5);
    EXPECT_EQ(Service().GetMission("ConsumeEnergy")->TimesCurrent(), 5);

    // The mode's name is what stands in the brackets of the mission code, so the empty name
    // matches no mission here and the second call finishes this one.
    DailyMissionManager::TriggerSideModePlayed("", 1);
    DailyMissionManager::TriggerSideModePlayed(DailyMissionManager::SideModeDivuRavi, 1);
    EXPECT_EQ(Service().GetMission("PlaySM[DivuRavi]")->TimesCurrent(), 1);
    // An amount of zero leaves the count where it was.
    DailyMissionManager::Trigger("KillEnemy", 0);
    EXPECT_EQ(Service().GetMission("KillEnemy")->TimesCurrent(), 2);
}

// A price that comes back (a buy whose reward could not be delivered, a ticket for nothing, the energy of a run that
// could not start) was never spent: the tasks count what stayed spent, once the payment is over.
TEST_F(DailyMissionsInGame, SpendsThatCameBackAreNotCounted) {
    Model().ChangeResource(GameResourceType::Gem, 100);
    Model().ChangeResource(GameResourceType::SkipAdsTicket, 2);
    EnergySystem* energy = EnergySystem::Instance();
    ASSERT_NE(energy, nullptr);
    // Enough energy for the spend of 5 below. The balance is noted after this, so the later
    // comparison covers the spend and its refund alone.
    energy->AddEnergy(20);
    const int energyBefore = energy->GetEnergy();
    {
        // The payment lasts as long as this object, so the braces decide when it is over. The
        // missions are settled where the block closes, and the checks after it depend on that.
        const Payment payment;
        Model().ChangeResource(GameResourceType::Gem, -60);
        Model().ChangeResource(GameResourceType::SkipAdsTicket, -1);
        ASSERT_TRUE(energy->UseEnergy(5));
        EXPECT_EQ(Service().GetMission("SpendGem")->TimesCurrent(), 0) << "not before the payment is over";
        // Gems and energy come back in full but the ticket does not, so one payment shows both
        // outcomes.
        Payment::Refund(GameResourceType::Gem, 60);
        Payment::Refund(GameResourceType::Energy, 5);
    }
    // 100 less 60 plus 60.
    EXPECT_FLOAT_EQ(Model().CurGem(), 100);
    EXPECT_EQ(energy->GetEnergy(), energyBefore);
    EXPECT_EQ(Service().GetMission("SpendGem")->TimesCurrent(), 0);
    EXPECT_EQ(Service().GetMission("ConsumeEnergy")->TimesCurrent(), 0);
    EXPECT_EQ(Service().GetMission("WatchAds")->TimesCurrent(), 1) << "the ticket stayed spent";
    {
        // A partial refund: 30 spent and 10 returned leave 20, well over the 5 that the mission
        // can hold.
        const Payment payment;
        Model().ChangeResource(GameResourceType::Gem, -30);
        Payment::Refund(GameResourceType::Gem, 10);
    }
    EXPECT_EQ(Service().GetMission("SpendGem")->TimesCurrent(), 5) << "what stayed spent, capped by the task";
    // 100 less the 20 that stayed spent.
    EXPECT_FLOAT_EQ(Model().CurGem(), 80);
}

TEST_F(DailyMissionsInGame, GoClosesThePopupAndSelectsTheMissionsTabOnlyWhenItIsOpen) {
    // Starts from no unlocked tabs, so that the first Go meets a closed one.
    Model().playerData.UnlockedMainTabs.clear();
    ASSERT_FALSE(MainTabUnlockEvaluator::IsTabUnlocked(TabButtonEnum::Talent));
    PopupDailyMission* popup = Open();
    ASSERT_NE(popup, nullptr);
    DailyMissionSlot* talent = Row(*popup, "UpgradeTalentTree");
    ASSERT_NE(talent, nullptr);
    ASSERT_TRUE(talent->buttonGo->GetNode().ActiveSelf()) << "the game always offers Go";
    // Go on a closed tab logs the reason and leaves the popup open, which the pointer comparison
    // below confirms.
    talent->OnClickButtonGo();
    Run(0.1);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "Go 'UpgradeTalentTree': tab Talent is not available"));
    ASSERT_EQ(PopupDailyMission::Instance(), popup);

    MainTabUnlockEvaluator::PersistUnlockedTab(TabButtonEnum::Equipment);
    // The tab bar has to refresh its own lock state after the unlock is stored, before Go can
    // select the tab.
    ScreenManagerHUD::Instance()->GetHUD<MainTabsBottom>()->RefreshTabUnlockState();
    Row(*popup, "UpgradeEquipment")->OnClickButtonGo();
    // A full second for the popup to close and the tab to change.
    Run(1);
    EXPECT_EQ(PopupDailyMission::Instance(), nullptr);
    EXPECT_TRUE(ScreenManagerHUD::Instance()->IsHUDShowing(EnumHUD::HUDEquipment));
}

TEST_F(DailyMissionsInGame, ProgressStaysAcrossARestartAndANewUtcDayResetsTheDailyBarOnly) {
    // Three kills complete the mission; with the login that makes two claims of 10 points each.
    PlayerStatistics::AddStatistic(PlayerStatistics::KillEnemy, 3);
    ASSERT_TRUE(Service().ClaimMission("KillEnemy"));
    ASSERT_TRUE(Service().ClaimMission("Login"));
    // Saved explicitly, because Load starts again from the profile on disk and anything unsaved
    // would be lost.
    GameManager::Instance()->SaveGameNow();
    Load();
    EXPECT_EQ(Service().Weekly().CurrentPoint(), 20);
    EXPECT_TRUE(Service().GetMission("KillEnemy")->IsClaimed());

    // From noon to 01:00 the next day. The week has not changed, so the weekly points have to
    // stay.
    engine::Clock::Main().JumpUtc(hours(13));
    // Longer than a second, so the running game has time to notice the new day by itself.
    Run(1.5);
    EXPECT_EQ(Service().CountDay(), 2);
    EXPECT_EQ(Service().Daily().CurrentPoint(), 0);
    EXPECT_EQ(Service().Weekly().CurrentPoint(), 20);
    // The new day counts its own login at once, so the mission is finished again and not yet
    // claimed.
    EXPECT_TRUE(Service().GetMission("Login")->CanClaim());
    EXPECT_EQ(Service().GetMission("KillEnemy")->TimesCurrent(), 0);
}

TEST_F(DailyMissionsInGame, AChestMilestoneGrantsTheRolledChest) {
    auto config = SmallConfig();
    // Replaces the reward of the 10-point milestone, so that claiming the login is enough to reach
    // it.
    config->RewardsDaily[0]->Reward = std::make_shared<RewardData>(
        RewardData{.RewardType = RewardType::Chest, .CodeReward = "CHEST_1", .RewardValue = 1});
    Load(config);
    ASSERT_TRUE(Service().ClaimMission("Login"));
    const auto& milestone = Service().Daily().Rewards()[0];
    // The track keeps its own form of the reward, so this checks that the kind survived the
    // conversion.
    EXPECT_TRUE(milestone.RewardType->IsChest());
    const float coins = Model().GetResourceValue(GameResourceType::Coin);
    // Counted before the claim, because a chest may turn into items as well as coins.
    const size_t items = Model().InventoryPlayer.GetListEquipmentForMergeDisplay().size();
    ASSERT_TRUE(Service().ClaimReward(MissionTrackType::Daily, 0));
    Run(0.5);
    // The contents are rolled, so any one of three signs will do: more coins, more items, or a
    // chest still waiting to be opened.
    EXPECT_TRUE(Model().GetResourceValue(GameResourceType::Coin) > coins ||
                Model().InventoryPlayer.GetListEquipmentForMergeDisplay().size() > items ||
                !Model().playerData.PendingChestOpens.empty())
        << "the chest's contents were granted";
}

// A side-mode mission counts only for a side mode the game has: the check names the others.
TEST_F(DailyMissionsInGame, TheCheckNamesSideModeMissionsOfModesTheGameLacks) {
    auto config = SmallConfig();
    // One mode the game has and one it lacks, so the check is shown to tell them apart.
    for (const auto& [code, description] : {std::pair{"WinSM[DivuRavi]", "daily_mission_win_sm_divuravi"},
                                            {"WinSM[Nowhere]", "daily_mission_win_sm_nowhere"}})
        config->Missions.push_back(std::make_shared<MissionDaily>(MissionDaily{code, description, 1, 10}));
    Load(config);
    // Cleared after the load, so the warnings found below come from this call and not from
    // starting up.
    engine::Log::ClearHistory();
    DailyMissionManager::ValidateConfig(config.get());
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning,
                                      "[DailyMission] Config mission 'WinSM[Nowhere]': SideMode 'Nowhere' is not in "
                                      "SideModeConfig.json"));
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Warning, "SideMode 'DivuRavi'"));
}

// The shipped document and the popup template keep what the game relies on.
TEST_F(DailyMissionsInGame, TheShippedConfigurationValidatesWithoutWarnings) {
    // Null keeps the shipped document in place of the small one.
    Load(nullptr);
    const auto& shipped = ConfigManager::DailyMissionConfig();
    ASSERT_NE(shipped, nullptr);
    ASSERT_FALSE(shipped->Missions.empty());
    engine::Log::ClearHistory();
    DailyMissionManager::ValidateConfig(shipped.get());
    for (const auto& entry : engine::Log::History())
        EXPECT_NE(entry.Level, engine::LogLevel::Warning) << entry.Message;
    // A set of the shipped codes, used to show that the missions the game's code refers to exist
    // in the document.
    std::set<std::string> codes;
    for (const auto& mission : shipped->Missions)
        codes.insert(mission->CodeName);
    // A tab mapped to a code that the document lacks would never be reached from a row.
    for (const auto& [code, tab] : DailyMissionManager::GoTabByMission())
        EXPECT_TRUE(codes.contains(code)) << code;
    for (const char* code :
         {"Login", "PlaySM[DivuRavi]", "WinSM[DivuRavi]", "PlaySM[VedidazuvUvuvi]", "WinSM[VedidazuvUvuvi]"})
        EXPECT_TRUE(codes.contains(code)) << code;

    PopupDailyMission* popup = Open();
    ASSERT_NE(popup, nullptr);
    for (MissionRewardBar* bar : {popup->DailyBar(), popup->WeeklyBar()}) {
        const size_t milestones = bar->Track()->Rewards().size();
        // The chunks are optional, but when present there is one more than there are milestones:
        // three milestones need four.
        EXPECT_TRUE(bar->chunkMutiple.empty() || bar->chunkMutiple.size() == milestones + 1);
        for (const auto& item : bar->Items())
            EXPECT_TRUE(item->rewardView->ActiveSelf()) << "every milestone shows its reward card";
    }
    // A description that still contains its key's prefix was not translated.
    for (const auto& row : popup->Rows())
        EXPECT_EQ(row->descriptionText->Text().find("daily_mission_"), std::string::npos)
            << row->descriptionText->Text();
}

} // namespace
} // namespace marlow
