// The daily reward and the seven-day challenge in the game's own main scene: the profile save, the grants, the
// screens, the game events that feed the quests and the shipped documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "../foundation/config/config_test_support.h"
#include "campaign/home/hud_main_game.h"
#include "campaign/model/campaign_system.h"
#include "dailylibs/adapters/daily_reward_manager.h"
#include "dailylibs/adapters/seven_day_challenge_game_manager.h"
#include "dailylibs/adapters/view/popup_seven_day_challenge.h"
#include "dailylibs/dailyreward/daily_reward.h"
#include "dailylibs/dailyreward/view/daily_reward_popups.h"
#include "dailylibs/sevenday/seven_day_challenge.h"
#include "engine/core/clock.h"
#include "engine/input/event_system.h"
#include "engine/render/atlas.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/list_view.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"
#include "foundation/config/config_manager.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "foundation/save/saving_system.h"
#include "foundation/startup/startup_scenes.h"
#include "items/view/ui_card_item.h"
#include "platform/atomic_file.h"
#include "platform/resource_store.h"
#include "platform/vendors/game_analytics/game_analytics.h"
#include "progression/stats/player_statistics.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/style.h"
#include "ui/popups/popup_reward_over_view.h"

namespace {

using namespace marlow;
using namespace std::chrono;
namespace lib = MW::DailyRewards;
using Challenge = SevenDayChallengeGameManager;
using SevenDayChallenge::QuestState;

// Writes the smallest profile that counts as a returning player's, with nothing but the finished
// first play in it. It overwrites any profile on disk, so it belongs before a scene load and not
// in a restart.
void SaveReturningPlayer() {
    platform::WriteFileAtomic(SavingSystem::GetGameSavePath(),
                              R"({"PlayerData": {"TypeObj": "marlow::PlayerData", "Obj": )"
                              R"({"TutorialFirstPlayCompleted": true}}})");
}

// Runs the main scene over a real profile file and can close and reopen the whole world on it. The
// world is held by pointer so that Restart can replace it, while the files on disk and the time in
// now carry over.
class DailyLibsInGame : public testing::Test {
protected:
    DailyLibsInGame() {
        RegisterStartupScenes();
        engine::render::PictureStore::Main().SetReader(
            [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
        events.Attach(*world);
        ui.Attach(*world, &events);
    }
    // A returning player; with `unlocked`, one who reached the second chapter, where both features are open.
    void Load(bool unlocked = true) {
        // The profile has to be on disk before the scene loads, since the load reads it.
        SaveReturningPlayer();
        StartScene();
        // Stops short of the unlock for tests that watch the event start by itself.
        if (!unlocked) return;
        model->SetCampaignProgress("Chapter_Hospital", 1);
        // Asks for the event explicitly. If reaching the level has already started it, this
        // returns false and changes nothing.
        Challenge::TryStartEvent();
        GameManager::Instance()->SaveGameNow();
    }
    void StartScene() {
        // The clock is set before the load, because starting up already decides which day it is
        // and counts the login.
        world->GetClock().UseVirtualUtc(now);
        ASSERT_TRUE(world->LoadScene(MainSceneName));
        // Fetched again for each scene, as the earlier model belongs to a scene that may be gone.
        model = GameManager::Instance()->PlayerModel();
        ASSERT_NE(model, nullptr);
        Run(0.5);
    }
    // The app closed and opened again on the same disk, `later` after the last save.
    void Restart(seconds later = seconds(0)) {
        // Saves first, since anything held only in memory goes with the world.
        GameManager::Instance()->SaveGameNow();
        // The time is taken from the old world's clock, so it must be read before that world is
        // destroyed. A negative step moves the calendar back.
        now = world->GetClock().UtcNow() + later;
        // The UI and the events outlive the world here, so they let go of it before it is
        // destroyed and are attached to the new one afterwards.
        ui.Detach();
        events.Detach();
        world.reset();
        world = std::make_unique<engine::World>();
        events.Attach(*world);
        ui.Attach(*world, &events);
        StartScene();
    }
    // Rounds to whole frames of a sixtieth: 0.8 seconds gives 48 frames.
    void Run(double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i)
            world->Frame(1.0 / 60, false);
    }
    float Held(GameResourceType type) const { return model->GetResourceValue(type); }
    // Null both when the popup was never made and when it exists but is hidden, so one check
    // covers the two.
    PopupRewardOverView* RewardPopup() const {
        auto* popup = PopupManagerHUD::Instance()->GetHUD<PopupRewardOverView>();
        return popup && popup->IsShowing() ? popup : nullptr;
    }

    testsupport::RemoteScope remoteScope;
    // The time of the next scene start, a Monday at 10:00 UTC. Restart moves it on.
    engine::Clock::UtcTime now = sys_days{year{2026} / 3 / 2} + hours(10);
    // Declared before the events and the UI, so it is destroyed after them.
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    engine::input::EventSystem events;
    engine::ui::UiSystem ui;
    // Not owned. It is stale from the moment Restart drops the old world until StartScene fetches
    // the new one.
    PlayerModel* model = nullptr;
};

// ---- daily reward

TEST_F(DailyLibsInGame, TheShippedDocumentsAreAWeekOfRewardsAndAChallengeThatValidateWithoutWarnings) {
    Load();
    const auto& daily = ConfigManager::DailyRewardConfig();
    ASSERT_NE(daily, nullptr);
    ASSERT_EQ(daily->DayCount(), 7);
    // The first six days give one reward each and the seventh gives three, which the popup's
    // special card has to show.
    for (int day = 1; day <= 6; ++day)
        EXPECT_EQ(daily->GetRewards(day)->size(), 1u) << day;
    EXPECT_EQ(daily->GetRewards(7)->size(), 3u);
    // Dropped so that the loop below sees only what the two checks log.
    engine::Log::ClearHistory();
    DailyRewardManager::ValidateConfig(daily.get());
    Challenge::ValidateConfig();
    for (const auto& entry : engine::Log::History())
        EXPECT_NE(entry.Level, engine::LogLevel::Warning) << entry.Message;
    EXPECT_EQ(Challenge::DayCount(), 7);
    // The event lasts one day longer than its seven days of quests.
    EXPECT_EQ(ConfigManager::SevenDayChallengeConfig()->eventDurationDays, 8);
}

TEST_F(DailyLibsInGame, TappingTheFirstDayGrantsAtOnceWithTheDoublingButtonAndStartsCycleOne) {
    Load();
    ASSERT_TRUE(DailyRewardManager::IsReadyToClaim());
    DailyRewardManager::ShowPopup("test");
    lib::PopupDailyReward* popup = lib::PopupDailyReward::Instance();
    ASSERT_NE(popup, nullptr);
    // Six ordinary cards for days 1 to 6. The seventh day has a special card of its own, so index
    // 5 is day 6.
    ASSERT_EQ(popup->DailyRewardItemUIs.size(), 6u);
    // The effect marks the day that can be claimed; the timer stays hidden while a claim is
    // waiting.
    EXPECT_TRUE(popup->DailyRewardItemUIs[0]->EffectView->ActiveSelf());
    EXPECT_FALSE(popup->ViewTimerContainer->ActiveSelf());
    // Every day's reward is drawn on a gear card.
    EXPECT_TRUE(popup->DailyRewardItemUIs[5]->RewardView->ActiveSelf());
    EXPECT_TRUE(popup->DailyRewardItemUISpecial_->RewardViewChest->ActiveSelf());
    // Each card says how much: coins in their short form, gems and the rest as a count; a single chest needs none.
    const std::pair<engine::Node*, const char*> amounts[] = {
        {popup->DailyRewardItemUIs[0]->RewardView.Get(), "x2000"},
        {popup->DailyRewardItemUIs[1]->RewardView.Get(), "x30"},
        {popup->DailyRewardItemUIs[3]->RewardView.Get(), "x20"},
        {popup->DailyRewardItemUISpecial_->RewardView2.Get(), "x10K"},
        {popup->DailyRewardItemUISpecial_->RewardViewChest.Get(), nullptr}};
    for (auto [view, amount] : amounts) {
        ASSERT_NE(view, nullptr);
        auto* card = view->GetInChildren<UI_InventoryGearCard>(true);
        ASSERT_NE(card, nullptr);
        // A null amount in the table means that the quantity label has to be hidden, not empty.
        EXPECT_EQ(card->textQuantity->GetNode().ActiveSelf(), amount != nullptr) << (amount ? amount : "chest");
        if (amount) EXPECT_EQ(card->textQuantity->Text(), amount);
    }

    const float coins = Held(GameResourceType::Coin);
    // Index 1 is day 2, so the tap must pay nothing.
    popup->DailyRewardItemUIs[1]->OnClick(); // not today's
    EXPECT_EQ(Held(GameResourceType::Coin), coins);
    popup->DailyRewardItemUIs[0]->OnClick();
    // Checked before any frame has run: the grant does not wait for the reward popup, which
    // appears later.
    EXPECT_EQ(Held(GameResourceType::Coin), coins + 2000);
    // The claim starts the first cycle and is recorded in the profile's save data straight away.
    EXPECT_EQ(model->DailyRewardSaveData.IntValues.at("analytics_cycle_index"), 1);
    EXPECT_EQ(model->DailyRewardSaveData.IntValues.at("mw_dailyreward_count_claimed"), 1);
    EXPECT_TRUE(popup->DailyRewardItemUIs[0]->ContainerClaimed->ActiveSelf());
    EXPECT_TRUE(popup->ViewTimerContainer->ActiveSelf());
    EXPECT_FALSE(DailyRewardManager::IsReadyToClaim());
    // The reward popup needs some frames to come up before it can be looked at.
    Run(0.8);
    ASSERT_NE(RewardPopup(), nullptr);
    EXPECT_TRUE(RewardPopup()->CanClaimX2Ads());
}

TEST_F(DailyLibsInGame, TheCalendarSurvivesARestartAndTwoDaysLaterOffersDayTwo) {
    Load();
    DailyRewardManager::ShowPopup("test");
    lib::PopupDailyReward::Instance()->DailyRewardItemUIs[0]->OnClick();
    // 12:00 on the same day, so the claim still stands and nothing new is due.
    Restart(hours(2));
    EXPECT_FALSE(DailyRewardManager::IsReadyToClaim());
    EXPECT_EQ(lib::DailyReward::Service->CountClaimed, 1);
    // Two days on, with one day missed. The calendar follows the number of claims and not the
    // date, so day 2 is offered and not day 3.
    Restart(hours(48));
    EXPECT_TRUE(DailyRewardManager::IsReadyToClaim());
    EXPECT_EQ(lib::DailyReward::Service->IdCanClaim, 2);
    // A day that begins while the app runs is noticed within a second.
    DailyRewardManager::ShowPopup("test");
    lib::PopupDailyReward::Instance()->DailyRewardItemUIs[1]->OnClick();
    world->GetClock().JumpUtc(hours(24));
    // 72 frames, a little over the second within which the new day must be noticed.
    Run(1.2);
    // Days 1 and 2 are claimed, so the next is 3, and its card at index 2 lights up without the
    // popup being opened again.
    EXPECT_EQ(lib::DailyReward::Service->IdCanClaim, 3);
    EXPECT_TRUE(lib::PopupDailyReward::Instance()->DailyRewardItemUIs[2]->EffectView->ActiveSelf());
}

TEST_F(DailyLibsInGame, EntriesBecomeLibraryRewardsThatCarryTheGameReward) {
    DailyRewardEntryConfig entry;
    // An entry that names no reward converts to null, so callers can leave it out.
    EXPECT_FALSE(entry.ToModuleEntry());
    entry.Reward = RewardData{RewardType::Chest, "CHEST_2"};
    entry.DisplayTier = Rarity::Epic;
    auto chest = entry.ToModuleEntry();
    ASSERT_TRUE(chest);
    EXPECT_TRUE(chest->RewardType->IsChest());
    EXPECT_EQ(chest->Frame, "Epic");
    // The game's own reward travels inside the library's, which lets a grant get back the exact
    // chest code.
    EXPECT_EQ(chest->RewardType->GetUserData<RewardData>()->CodeReward, "CHEST_2");
    entry.Reward = RewardData{RewardType::BlueprintRandom, ""};
    // Without a tier the frame's name is empty, where Epic gave "Epic".
    entry.DisplayTier = Rarity::None;
    auto blueprint = entry.ToModuleEntry();
    EXPECT_EQ(blueprint->RewardType->GetIconKey(), "BlueprintRandom");
    EXPECT_TRUE(blueprint->Frame.empty());

    DailyRewardGameConfig config;
    // Three days: one with no entries set, one that is null, and one that mixes a blank entry and
    // a null with a real one.
    config.Days.emplace();
    config.Days->push_back(DailyRewardDayConfig{});
    config.Days->push_back(std::nullopt);
    config.Days->push_back(DailyRewardDayConfig{
        std::vector<std::optional<DailyRewardEntryConfig>>{DailyRewardEntryConfig{}, std::nullopt, entry}});
    config.NormalizeAfterLoad();
    auto module = config.ToModuleConfig();
    // A null day is kept as an empty one; dropping it would move the third day's rewards to day 2.
    ASSERT_EQ(module->DayCount(), 3);
    EXPECT_TRUE(module->GetRewards(2)->empty());
    // Of the third day's three entries only the one with a reward is left.
    EXPECT_EQ(module->GetRewards(3)->size(), 1u);
}

// ---- seven-day challenge

TEST_F(DailyLibsInGame, TheChallengeWaitsForItsUnlockAndThenStartsWithDayOneOnly) {
    // Loaded without the unlock, so the library is running but the event has not begun.
    Load(false);
    ASSERT_TRUE(Challenge::IsInitialized());
    EXPECT_FALSE(Challenge::IsActive());
    EXPECT_FALSE(Challenge::TryStartEvent());
    // Reaching the level refreshes the home screen's locks, which starts the event.
    model->SetCampaignProgress("Chapter_Hospital", 1);
    // No start is asked for between the progress and this check, so the progress itself must have
    // caused it.
    ASSERT_TRUE(Challenge::IsActive());
    // Days are counted from 0 here, so index 0 is the day whose quests are named "d1".
    EXPECT_TRUE(Challenge::IsDayUnlocked(0));
    EXPECT_FALSE(Challenge::IsDayUnlocked(1));
    // Starting the event counts the day's login, so there is something to claim from the first
    // moment.
    EXPECT_EQ(Challenge::GetQuestState("d1_login"), QuestState::Complete);
    EXPECT_TRUE(Challenge::HasClaimable());
    // An event that is running cannot be started a second time.
    EXPECT_FALSE(Challenge::TryStartEvent());

    // The week's clock: its last fraction of a minute still reads one minute, the end none.
    engine::Clock& clock = world->GetClock();
    // Puts the clock half a second before the end. Minutes are rounded up, so half a second still
    // reads as one.
    clock.UseVirtualUtc(clock.UtcNow() + Challenge::TimeRemaining() - std::chrono::milliseconds(500));
    EXPECT_EQ(Challenge::FormatTimeRemaining(), "1m");
    // Now half a second past the end, where rounding up must not give a minute again.
    clock.JumpUtc(std::chrono::seconds(1));
    EXPECT_EQ(Challenge::FormatTimeRemaining(), "0m");
}

TEST_F(DailyLibsInGame, GameEventsFeedTheirQuestTypes) {
    Load();
    // A gain, which no spending quest may count; it also covers the two spends that follow.
    model->ChangeResource(GameResourceType::Gem, 500);
    model->ChangeResource(GameResourceType::Gem, -2.5f);
    model->ChangeResource(GameResourceType::Gem, -3.5f);
    EXPECT_EQ(Challenge::GetQuestProgress("d6_gem"), 6); // 2 and 4: halves to even
    // Coins have a quest of their own, apart from the gems.
    model->ChangeResource(GameResourceType::Coin, -500);
    EXPECT_EQ(Challenge::GetQuestProgress("d2_coin"), 500);
    // Two tickets gained and one spent count as 1.
    model->ChangeResource(GameResourceType::SkipAdsTicket, 2);
    model->ChangeResource(GameResourceType::SkipAdsTicket, -1);
    EXPECT_EQ(Challenge::GetQuestProgress("d4_ads"), 1);
    PlayerStatistics::AddStatistic(PlayerStatistics::OpenShopChest_Times, 1);
    PlayerStatistics::AddStatistic(PlayerStatistics::OpenChest_Times, 1);
    // Neither a chest nor a quest asked about here; the chest count must stay at the two openings
    // above.
    PlayerStatistics::AddStatistic(PlayerStatistics::KillOtherPlayer, 5);
    EXPECT_EQ(Challenge::GetQuestProgress("d3_chest"), 2);
    // The empty name has no quest, so only the second call feeds the side-mode quest.
    Challenge::TriggerSideModePlayed("", 1);
    Challenge::TriggerSideModePlayed("DivuRavi", 1);
    EXPECT_EQ(Challenge::GetQuestProgress("d5_sm"), 1);
    // The handler is called directly. This quest looks at the level that was reached, so one call
    // with 5 completes it.
    Challenge::HandleSlotLevelChanged(EquipmentType::Armor, 5);
    EXPECT_EQ(Challenge::GetQuestState("d7_armor"), QuestState::Complete);
}

TEST_F(DailyLibsInGame, QuestTypesNameTheirParameterAndTheirGoTab) {
    std::string param;
    // The parameter is the text between the brackets of the format.
    EXPECT_TRUE(SevenDayQuestTypes::TryGetParam("PLAY_SM_[DivuRavi]", SevenDayQuestTypes::PlaySideModeFormat, param));
    EXPECT_EQ(param, "DivuRavi");
    // Empty brackets name nothing and are refused.
    EXPECT_FALSE(SevenDayQuestTypes::TryGetParam("PLAY_SM_[]", SevenDayQuestTypes::PlaySideModeFormat, param));
    EXPECT_EQ(SevenDayQuestTypes::UpgradeEquipmentLevel(EquipmentType::Armor), "UPGRADE_WEAPON_[Armor]_TO_LEVEL");
    // One quest type for each tab that Go can lead to in this test. The helmet entry shows that a
    // type with a parameter is matched by its form.
    const std::pair<const char*, TabButtonEnum> tabs[] = {
        {"SPEND_COIN", TabButtonEnum::Main},
        {"SPEND_GEM", TabButtonEnum::Shop},
        {"UPGRADE_WEAPON_[Helmet]_TO_LEVEL", TabButtonEnum::Equipment},
        {"UPGRADE_TALENT_TREE", TabButtonEnum::Talent}};
    for (auto [type, tab] : tabs) {
        const std::string text = type;
        EXPECT_EQ(Challenge::GetGoTab(&text), tab) << type;
    }
    // A quest without a type leads to the main tab.
    EXPECT_EQ(Challenge::GetGoTab(nullptr), TabButtonEnum::Main);
    // Shortening begins at 10000, so 9999 is written out in full. 1500000 keeps one decimal, and a
    // small negative number is left as it is.
    const std::pair<int64_t, const char*> numbers[] = {{9999, "9999"}, {10000, "10K"}, {1500000, "1.5M"}, {-5, "-5"}};
    for (auto [value, text] : numbers)
        EXPECT_EQ(Challenge::FormatNumber(value), text) << value;
}

// Level quests name their level as "chapter-level"; quests of a side mode the game lacks are named by the check.
TEST_F(DailyLibsInGame, LevelQuestsReadAsChapterLevelAndTheCheckNamesUnknownSideModes) {
    Load();
    // The first chapter holds ten levels: the fifth is 1-5, the twelfth the second level of chapter two.
    EXPECT_EQ(Challenge::GetQuestDescription(Challenge::GetQuestConfig("d3_level")), "Reach level 1-5");
    // A quest built here and not taken from the document, so the description must come from its
    // fields alone: 12 less the first chapter's 10 levels is level 2 of chapter 2.
    SevenDayChallenge::SevenDayQuestConfig quest{
        .id = "d7_level", .type = "CAMPAIGN_LEVEL", .description = "sdc_quest_campaign_level", .condition = 12};
    EXPECT_EQ(Challenge::GetQuestDescription(&quest), "Reach level 2-2");

    // Works on a copy, so the shipped document stays as it was while the copy gets two extra
    // quests.
    auto config = std::make_shared<SevenDayChallengeGameConfig>(*ConfigManager::SevenDayChallengeConfig());
    (*config->days)[0].quests.push_back({.id = "sm_known", .type = "WIN_SM_[DivuRavi]", .description = "sdc_title"});
    (*config->days)[0].quests.push_back({.id = "sm_unknown", .type = "PLAY_SM_[Nowhere]", .description = "sdc_title"});
    ConfigManager::SetSevenDayChallengeConfig(config);
    // Another library instance stands in for a reload, so that the adapter starts again on this document.
    SevenDayChallengeSaveData scratch(nullptr);
    // The library is initialized before the adapter, which then finds a new instance and picks up
    // the changed document. Its storage writes to the scratch data and not to the player's
    // profile.
    SevenDayChallenge::SevenDayChallengeManager::Initialize(
        "{}", std::make_shared<SevenDayChallengeGameStorage>(scratch), false);
    Challenge::Initialize();
    ASSERT_TRUE(Challenge::IsInitialized());
    // Starting up may log as well, so the history is cleared right before the check.
    engine::Log::ClearHistory();
    Challenge::ValidateConfig();
    EXPECT_TRUE(engine::Log::Contains(
        engine::LogLevel::Warning,
        "[SevenDayChallenge] Config quest 'sm_unknown': SideMode 'Nowhere' is not in SideModeConfig.json"));
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Warning, "'sm_known'"));
    // The shipped milestones still agree with the bar's total at this point, which makes the
    // mismatch below the work of the added milestone.
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Warning, "progressScroll total"));

    // A last milestone that is missing has no score to match the bar's total.
    config->milestones->emplace_back();
    // Set and initialized once more, because the adapter works on the document it was started
    // with.
    ConfigManager::SetSevenDayChallengeConfig(config);
    SevenDayChallenge::SevenDayChallengeManager::Initialize(
        "{}", std::make_shared<SevenDayChallengeGameStorage>(scratch), false);
    Challenge::Initialize();
    engine::Log::ClearHistory();
    Challenge::ValidateConfig();
    // Milestones are numbered from 0, so the blank one added after the shipped five is #5.
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "[SevenDayChallenge] Config milestone #5: missing"));
    EXPECT_TRUE(engine::Log::Contains(
        engine::LogLevel::Warning, "[SevenDayChallenge] Config: progressScroll total 280 != last milestone score 0"));
}

TEST_F(DailyLibsInGame, ClaimingMovesTheScoreAndAReachedMilestoneGrantsOnce) {
    Load();
    ASSERT_TRUE(Challenge::IsActive());
    Challenge::ShowPopup("test");
    auto* popup = PopupManagerHUD::Instance()->GetHUD<PopupSevenDayChallenge>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->SelectedDay(), 0);
    EXPECT_TRUE(popup->dayLocks[1]->ActiveSelf());
    // A tap on a locked day leaves the selection on day 0.
    popup->OnDayTabClicked(1);
    EXPECT_EQ(popup->SelectedDay(), 0);
    ASSERT_EQ(popup->questScroller->QuestIds().front(), "d1_login"); // the claimable one first
    // Progress is fed by type and not by id. 100 is far more than these quests need, and the
    // surplus does no harm.
    for (const char* quest : {"d1_energy", "d1_play", "d1_kill"})
        Challenge::AddProgress(Challenge::GetQuestConfig(quest)->type, 100);
    for (const char* quest : {"d1_login", "d1_energy", "d1_play", "d1_kill"})
        ASSERT_TRUE(Challenge::ClaimQuest(quest)) << quest;
    // Four quests at 10 points each, just what the first milestone needs.
    EXPECT_EQ(Challenge::Points(), 40);
    EXPECT_EQ(Challenge::GetMilestoneState(0), QuestState::Complete);
    // The slider counts in segments and not in points: 40 points fill the first segment, and 65 is
    // 25 of the next 50, which gives 1.5.
    EXPECT_NEAR(PopupSevenDayChallenge::GetSliderValue(40), 1, 1e-5);
    EXPECT_NEAR(PopupSevenDayChallenge::GetSliderValue(65), 1.5f, 1e-5);
    // The chest starts its pulse over the following frames and not during the claim.
    Run(0.2);
    EXPECT_TRUE(popup->milestoneChests[0]->IsPulsing());
    const float coins = Held(GameResourceType::Coin);
    popup->milestoneChests[0]->OnClick();
    // Tapping a chest that has been reached pays at once.
    EXPECT_EQ(Held(GameResourceType::Coin), coins + 3000);
    // The milestone is spent, so a second claim is refused and pays nothing.
    EXPECT_FALSE(Challenge::ClaimMilestone(0));
    // A milestone not reached shows its rewards instead.
    popup->milestoneChests[1]->OnClick();
    ASSERT_NE(popup->Tooltip(), nullptr);
    // One card for each of the milestone's two rewards.
    EXPECT_EQ(popup->Tooltip()->ShownCards(), 2);
}

TEST_F(DailyLibsInGame, AQuestClaimedFromItsCardIsReportedUnderItsOwnIdAndDay) {
    Load();
    Challenge::ShowPopup("test");
    auto* popup = PopupManagerHUD::Instance()->GetHUD<PopupSevenDayChallenge>();
    ASSERT_NE(popup, nullptr);
    // Finishes a second quest, so another claimable one is ready to take the first card after the
    // claim.
    Challenge::AddProgress(Challenge::GetQuestConfig("d1_play")->type, 100);
    Run(0.2);
    std::vector<UI_SevenDayQuestCard*> cards;
    popup->GetNode().GetAllInChildren(cards);
    auto card = std::ranges::find_if(cards, [](auto* c) { return c->QuestId() == "d1_login"; });
    ASSERT_NE(card, cards.end());
    // Earlier events are dropped, so the search below can find only the one that this claim sends.
    platform::vendors::GameAnalytics::ClearRecent();
    // The claim re-sorts the list: the claimed quest goes last and this card shows another quest.
    (*card)->OnClickClaim();
    // The card now shows another quest, so a report that read the id after the claim would name
    // the wrong one.
    EXPECT_NE((*card)->QuestId(), "d1_login");
    const auto& sent = platform::vendors::GameAnalytics::Recent();
    auto claim = std::ranges::find_if(sent, [](const auto& e) { return e.Name == "seven_day_quest_claim"; });
    ASSERT_NE(claim, sent.end());
    using Texts = platform::vendors::GameAnalytics::Texts;
    // For a quest of the first day the quest's day is sent as 1, while the active day is sent as
    // 0.
    EXPECT_EQ(claim->Parameters, (Texts{{"quest_id", "d1_login"}, {"quest_day", "1"}, {"active_day", "0"}}));
}

// When the day's quests change while the screen is open, the list is built again and stays as far down its length
// as it was, however many rows it now holds.
TEST_F(DailyLibsInGame, AListOfAnotherLengthKeepsHowFarDownItWasScrolled) {
    Load();
    const auto baseConfig = ConfigManager::SevenDayChallengeConfig();
    SevenDayChallengeSaveData scratch(nullptr);
    // Starts from the untouched document each time, so a call with 20 after one with 8 gives 20
    // extra quests and not 28.
    const auto withExtraQuests = [&](int extra) {
        auto config = std::make_shared<SevenDayChallengeGameConfig>(*baseConfig);
        for (int i = 0; i < extra; ++i)
            (*config->days)[0].quests.push_back(
                {.id = "d1_extra" + std::to_string(i), .type = "PLAY_RUN", .description = "sdc_title", .condition = 9});
        ConfigManager::SetSevenDayChallengeConfig(config);
        // The library goes first and the adapter second, so that the adapter starts on the new
        // document.
        SevenDayChallenge::SevenDayChallengeManager::Initialize(
            "{}", std::make_shared<SevenDayChallengeGameStorage>(scratch), false);
        Challenge::Initialize();
    };
    withExtraQuests(8);
    Challenge::ShowPopup("test");
    auto* popup = PopupManagerHUD::Instance()->GetHUD<PopupSevenDayChallenge>();
    ASSERT_NE(popup, nullptr);
    // A reference, so it shows the rebuilt list later on; the number of rows is copied for
    // comparison.
    const auto& ids = popup->questScroller->QuestIds();
    const size_t rows = ids.size();
    // Enough rows to make the list longer than its view, without which there would be nothing to
    // scroll.
    ASSERT_GE(rows, 12u);
    engine::ui::ScrollView& list = popup->questScroller->scroller->Scroll();
    // Halfway down. The position is a fraction of the scrollable length, not a distance.
    list.SetVerticalNormalizedPosition(0.5f);
    Run(0.1);
    const float pixels = list.Content->AnchoredPosition().y;
    ASSERT_GT(pixels, 0);
    ASSERT_NEAR(list.VerticalNormalizedPosition(), 0.5f, 1e-3);

    // 20 extra quests in place of 8, so 12 more rows.
    withExtraQuests(20);
    // The popup is still open and rebuilds its list here, which is the moment the scroll position
    // could be lost.
    popup->RefreshUi();
    Run(0.1);
    ASSERT_EQ(ids.size(), rows + 12);
    EXPECT_NEAR(list.VerticalNormalizedPosition(), 0.5f, 1e-3);
    // The same fraction of a longer list is a greater distance, so the content must have moved
    // further.
    EXPECT_GT(list.Content->AnchoredPosition().y, pixels + 1);
}

// Today's login counts when the event starts, at load and when the screen opens: a day that begins while the screen
// stays open, or while the app is in the background, counts when the screen is opened again.
TEST_F(DailyLibsInGame, ADayThatBeginsWhileTheAppRunsCountsItsLoginWhenTheScreenOpensAgain) {
    Load();
    Challenge::ShowPopup("test");
    auto* popup = PopupManagerHUD::Instance()->GetHUD<PopupSevenDayChallenge>();
    ASSERT_NE(popup, nullptr);
    // Reads the library's own record of the last login counted, with days numbered from 0.
    const auto loginDay = [] { return SevenDayChallenge::SevenDayChallengeManager::Instance().Data().lastLoginDay; };
    ASSERT_EQ(loginDay(), 0);
    world->GetClock().JumpUtc(hours(24));
    // More than a second on the new day with the screen left open.
    Run(1.2);
    // Pausing and resuming stands for a trip to the background, which must not count the login
    // either.
    world->SetPaused(true);
    world->SetPaused(false);
    Run(0.1);
    EXPECT_EQ(loginDay(), 0) << "the new day waits for the screen";
    EXPECT_TRUE(popup->dayLocks[1]->ActiveSelf());
    // Showing the popup while it is already open counts the login and refreshes the locks.
    Challenge::ShowPopup("test");
    EXPECT_EQ(loginDay(), 1);
    EXPECT_FALSE(popup->dayLocks[1]->ActiveSelf());
    popup->OnDayTabClicked(1);
    EXPECT_EQ(popup->SelectedDay(), 1);
}

// Without a target of their own the flying points punch the score's frame, then the score, then the bar.
TEST_F(DailyLibsInGame, ThePointsPunchTheScoresFrameWithoutATargetOfTheirOwn) {
    Load();
    Challenge::ShowPopup("test");
    auto* popup = PopupManagerHUD::Instance()->GetHUD<PopupSevenDayChallenge>();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->textPoints, nullptr);
    // Takes away the first choice and then the second, so each check meets the next target in
    // line.
    popup->pointFlyTarget.Reset();
    // The score's frame is the parent of its label.
    EXPECT_EQ(popup->PointFlyTargetNode(), popup->textPoints->GetNode().Parent());
    popup->textPoints.Reset();
    ASSERT_NE(popup->progressSlider, nullptr);
    EXPECT_EQ(popup->PointFlyTargetNode(), &popup->progressSlider->GetNode());
}

// The points fly to the tip of the bar's fill, which stands as far along the bar as the score has come.
TEST_F(DailyLibsInGame, ThePointsFlyToTheTipOfTheFilledBar) {
    Load();
    Challenge::ShowPopup("test");
    auto* popup = PopupManagerHUD::Instance()->GetHUD<PopupSevenDayChallenge>();
    ASSERT_NE(popup, nullptr);
    // Worth 10 points, which the bar shows after the points have arrived.
    ASSERT_TRUE(Challenge::ClaimQuest("d1_login"));
    // Time for the icons to land and the count to finish; the tip would still be moving before
    // that.
    Run(1.5);
    ASSERT_EQ(popup->ShownPoints(), 10);
    // Corner 0 and corner 2 are opposite each other, and 0 and 1 lie on the same side. Their
    // differences give the bar's width and the middle of its height.
    const auto bar = engine::ui::RectTransform::Of(popup->progressSlider->GetNode()).WorldCorners();
    const glm::vec3 tip = popup->GetFillTipPosition(glm::vec3(0));
    // 10 of the first segment's 40, one of five segments: a twentieth of the way inside the outline.
    const float inner = bar[2].x - bar[0].x - 2 * kit::OutlineWidth;
    EXPECT_NEAR(tip.x, bar[0].x + kit::OutlineWidth + inner / 20, 0.5f);
    EXPECT_NEAR(tip.y, (bar[0].y + bar[1].y) / 2, 0.5f);
}

// A chest's rewards hang under its tooltip point; near the right edge the bubble moves in to keep its margin.
TEST_F(DailyLibsInGame, TheRewardBubbleHangsUnderItsChestAndStaysInsideTheScreen) {
    Load();
    Challenge::ShowPopup("test");
    auto* popup = PopupManagerHUD::Instance()->GetHUD<PopupSevenDayChallenge>();
    ASSERT_NE(popup, nullptr);
    Run(0.1);
    auto& chests = popup->milestoneChests;
    ASSERT_EQ(chests.size(), 5u);
    // Returns a value, so it cannot use a fatal assertion; the callers stop the test themselves
    // when the result is null.
    const auto open = [&](size_t index) {
        chests[index]->OnClick();
        Run(0.05);
        UI_SevenDayRewardTooltip* tooltip = popup->Tooltip();
        EXPECT_NE(tooltip, nullptr);
        return tooltip;
    };
    UI_SevenDayRewardTooltip* tooltip = open(1);
    ASSERT_NE(tooltip, nullptr);
    // The bubble's node stands on the chest's point, and the panel below it is what shifts when
    // space runs out. The two are checked apart.
    const glm::vec3 point = chests[1]->tooltipPoint->WorldPosition();
    EXPECT_NEAR(tooltip->GetNode().WorldPosition().x, point.x, 0.5f);
    EXPECT_NEAR(tooltip->GetNode().WorldPosition().y, point.y, 0.5f);
    EXPECT_NEAR(tooltip->panel->AnchoredPosition().x, 0, 0.01f) << "no shift in the middle";
    ASSERT_EQ(tooltip->ShownCards(), 2);
    // The width follows from the content: the padding plus one item width for each of the two
    // cards.
    EXPECT_EQ(tooltip->panel->Size().x, tooltip->panelPadding + 2 * tooltip->itemWidth);
    // Without a point of its own the bubble stands at the chest's own position.
    chests[2]->tooltipPoint.Reset();
    // The same bubble is reused for another chest, so its position has to be worked out afresh.
    tooltip = open(2);
    ASSERT_NE(tooltip, nullptr);
    EXPECT_NEAR(tooltip->GetNode().WorldPosition().x, chests[2]->GetNode().WorldPosition().x, 0.5f);
    EXPECT_NEAR(tooltip->GetNode().WorldPosition().y, chests[2]->GetNode().WorldPosition().y, 0.5f);

    tooltip = open(4);
    ASSERT_NE(tooltip, nullptr);
    // The edge is measured in the popup's own space, so world positions are converted before they
    // are compared.
    const auto& parent = engine::ui::RectTransform::Of(popup->GetNode());
    const float right = parent.LocalRect().Max().x - tooltip->edgeMargin;
    const auto panel = tooltip->panel->WorldCorners();
    const float anchorX = parent.GetNode().InverseTransformPoint(chests[4]->tooltipPoint->WorldPosition()).x;
    // Half the panel's width in that same space, from two opposite corners.
    const float half =
        (parent.GetNode().InverseTransformPoint(panel[2]).x - parent.GetNode().InverseTransformPoint(panel[0]).x) / 2;
    // Proves that the case is a real one: centred on its chest, the panel would stick out past the
    // margin, so the shift is needed.
    ASSERT_GT(anchorX + half, right) << "the last chest's bubble would pass the edge";
    // The panel's right side ends exactly at the margin and is not pushed in further than that.
    EXPECT_NEAR(parent.GetNode().InverseTransformPoint(panel[2]).x, right, 0.5f);
}

// Two claims in a row: the score and the bar wait for each claim's icons, count up one claim after the other and
// never show points whose icons are still on their way.
TEST_F(DailyLibsInGame, ClaimedPointsWaitForTheirIconsAndCountUpOneClaimAfterAnother) {
    Load();
    Challenge::ShowPopup("test");
    auto* popup = PopupManagerHUD::Instance()->GetHUD<PopupSevenDayChallenge>();
    ASSERT_NE(popup, nullptr);
    // Two runs finish "d1_play", so two quests are ready to claim.
    Challenge::AddProgress("PLAY_RUN", 2);
    Run(0.2);
    // Looks the card up again for each claim, because a claim sorts the list anew and the cards
    // change quests.
    const auto claimFromCard = [&](const char* quest) {
        std::vector<UI_SevenDayQuestCard*> cards;
        popup->GetNode().GetAllInChildren(cards);
        auto card = std::ranges::find_if(cards, [&](auto* c) { return c->QuestId() == quest; });
        ASSERT_NE(card, cards.end()) << quest;
        (*card)->OnClickClaim();
    };
    claimFromCard("d1_login");
    // Shorter than the icons' flight, so the second claim comes while the first one is still in
    // the air.
    Run(0.5);
    EXPECT_EQ(popup->ShownPoints(), 0) << "the icons are on their way";
    claimFromCard("d1_play");
    EXPECT_EQ(Challenge::Points(), 20);
    // Both claims are held back, 10 points each, although the score itself already counts them.
    EXPECT_EQ(popup->HeldPoints(), 20);
    EXPECT_EQ(popup->ShownPoints(), 0);
    bool sawOneHeld = false;
    // At most 240 frames, four seconds, so an animation that never ends fails the check below
    // instead of hanging the test.
    for (int frame = 0; frame < 240 && popup->IsPointAnimating(); ++frame) {
        Run(1.0 / 60);
        // The rule for each frame: with 20 points and 10 still held, no more than 10 may be shown.
        // The small allowance covers the rounding of the running count.
        EXPECT_LE(popup->ShownPoints(), Challenge::Points() - popup->HeldPoints() + 1e-3f) << frame;
        // Held points going from 20 to 10 and then to 0 prove separate arrivals; a direct drop to
        // 0 would never pass through 10.
        sawOneHeld = sawOneHeld || popup->HeldPoints() == 10;
    }
    EXPECT_TRUE(sawOneHeld) << "the two claims' icons arrive apart";
    EXPECT_FALSE(popup->IsPointAnimating());
    EXPECT_EQ(popup->ShownPoints(), 20);
    // The bar ends where the score of 20 puts it, not just the number.
    EXPECT_NEAR(popup->progressSlider->Value(), PopupSevenDayChallenge::GetSliderValue(20), 1e-5);
}

// The countdown of a screen left open across the end: its last second reads one minute, and the end none, for good.
TEST_F(DailyLibsInGame, AnOpenScreensCountdownReadsNoMinutesOnceTheEventEnds) {
    Load();
    Challenge::ShowPopup("test");
    auto* popup = PopupManagerHUD::Instance()->GetHUD<PopupSevenDayChallenge>();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->textTimer, nullptr);
    engine::Clock& clock = world->GetClock();
    // Half a second before the end, as the frames that follow carry the clock over it.
    clock.UseVirtualUtc(clock.UtcNow() + Challenge::TimeRemaining() - std::chrono::milliseconds(500));
    Run(0.1);
    // The label holds markup around the time, so the search includes the signs on either side and
    // "11m" cannot match.
    EXPECT_NE(popup->textTimer->Text().find(">1m<"), std::string::npos) << popup->textTimer->Text();
    // 0.6 seconds have run in all, so the end is 0.1 seconds past.
    Run(0.5);
    ASSERT_FALSE(Challenge::IsActive());
    EXPECT_NE(popup->textTimer->Text().find(">0m<"), std::string::npos) << popup->textTimer->Text();
    // Runs past further updates of the timer, which must not bring a minute back.
    Run(1.5);
    EXPECT_NE(popup->textTimer->Text().find(">0m<"), std::string::npos) << popup->textTimer->Text();
}

TEST_F(DailyLibsInGame, TheChallengeKeepsItsClaimsAcrossARestart) {
    Load();
    ASSERT_TRUE(Challenge::ClaimQuest("d1_login"));
    // One run of the two needed, so unfinished progress is tested along with the finished claim.
    Challenge::AddProgress("PLAY_RUN", 1);
    // Still the same day, so nothing here can come from a new login.
    Restart(hours(1));
    EXPECT_EQ(Challenge::GetQuestState("d1_login"), QuestState::Claimed);
    EXPECT_EQ(Challenge::GetQuestProgress("d1_play"), 1);
    // The claimed login's 10 points; the unfinished quest adds none.
    EXPECT_EQ(Challenge::Points(), 10);
}

// ---- the calendar a year off

TEST_F(DailyLibsInGame, ACalendarAYearAheadAndBackAgainPaysEachClaimOnce) {
    constexpr hours Year{365 * 24};
    Load();
    DailyRewardManager::ShowPopup("test");
    // Day 1 is claimed on the real date, before the calendar moves.
    lib::PopupDailyReward::Instance()->DailyRewardItemUIs[0]->OnClick();
    ASSERT_TRUE(Challenge::ClaimQuest("d1_login"));

    Restart(Year);
    ASSERT_TRUE(DailyRewardManager::IsReadyToClaim());
    EXPECT_EQ(lib::DailyReward::Service->IdCanClaim, 1) << "a new week restarts the cycle";
    // This claim is dated a year ahead, and that is what blocks further claims once the calendar
    // returns.
    ASSERT_TRUE(lib::DailyReward::Service->Claim(1, false));
    EXPECT_FALSE(Challenge::IsActive()) << "the challenge ended while the calendar was away";

    // Back: no day is offered again until the calendar passes the one claimed a year on, and the challenge keeps its
    // claims.
    const float coins = Held(GameResourceType::Coin);
    // Back to the first day, an hour after it began here, so the challenge's week is running
    // again.
    Restart(-Year + hours(1));
    EXPECT_FALSE(DailyRewardManager::IsReadyToClaim());
    // A day after the real claim would normally offer the next reward, but the last claim on
    // record still lies in the future.
    Restart(hours(24));
    EXPECT_FALSE(DailyRewardManager::IsReadyToClaim());
    // Claiming past the readiness check is refused as well, so the rule is kept by the service and
    // not just by the button.
    EXPECT_FALSE(lib::DailyReward::Service->Claim(lib::DailyReward::Service->IdCanClaim, false));
    // The new cycle's single claim. Going back neither removes it nor adds another.
    EXPECT_EQ(lib::DailyReward::Service->CountClaimed, 1);
    // The event is active again because its end is compared with the present time, and the trip
    // ahead left its record alone.
    ASSERT_TRUE(Challenge::IsActive());
    EXPECT_EQ(Challenge::GetQuestState("d1_login"), QuestState::Claimed);
    EXPECT_FALSE(Challenge::ClaimQuest("d1_login"));
    EXPECT_EQ(Challenge::Points(), 10);
    // No coins were paid out after the return, neither by the calendar nor by the refused claims.
    EXPECT_EQ(Held(GameResourceType::Coin), coins);
    EXPECT_GE(Held(GameResourceType::Gem), 0);
}

} // namespace
