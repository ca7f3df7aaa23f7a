// The home screen and its tab bar in a world with the two HUD managers, over a small campaign of the test's own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "../../ui/hud/hud_fixture.h"
#include "../campaign_fixture.h"
#include "campaign/home/hud_main_game.h"
#include "campaign/home/main_tabs_bottom.h"
#include "campaign/home/ui_campaign_boss_preview.h"
#include "campaign/home/view/home_views.h"
#include "campaign/matching/view/popup_matching_player.h"
#include "campaign/model/campaign_system.h"
#include "dailylibs/dailymission/daily_mission.h"
#include "dailylibs/dailymission/daily_mission_service.h"
#include "engine/anim/rig.h"
#include "engine/render/atlas.h"
#include "engine/ui/label.h"
#include "foundation/player/player_model.h"
#include "foundation/sound/sound_manager.h"
#include "items/reward_data.h"
#include "offers/chests/view/chest_views.h"
#include "offers/packs/view/popup_chapter_pack.h"
#include "offers/starterpack/view/popup_starter_pack.h"
#include "progression/features/feature_unlock_system.h"
#include "progression/leaderboard/view/hud_leader_board.h"
#include "sidemodes/view/side_mode_views.h"
#include "support/drawn_sizes.h"
#include "support/expect_log.h"
#include "support/picture_places.h"
#include "ui/kit/home_warm.h"
#include "ui/kit/widgets.h"
#include "ui/popups/popup_message.h"
#include "ui/widgets/noti_icon_view.h"
#include "ui/widgets/ui_click_scale.h"
#include "ui/widgets/ui_tab_button.h"

namespace {

using namespace marlow;

RewardData Coins(float amount) {
    RewardData reward;
    reward.RewardType = RewardType::Resource;
    reward.CodeReward = "Coin";
    reward.RewardValue = amount;
    return reward;
}

class HomeScreen : public hudtest::HudFixture {
protected:
    HomeScreen() {
        engine::RigLibrary::Main().SetReader(
            [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
        RegisterHomeViews();
        campaign.campaign->Chapters.at("Chapter_Apartment").UnlockFeatures = {"Main"};
    }

    MainTabsBottom& ShowHome() {
        auto* bar = Screens().ShowHUD<MainTabsBottom>();
        EXPECT_NE(bar, nullptr);
        Frame();
        return *bar;
    }
    HUDMainGame* Home() { return Screens().GetHUD<HUDMainGame>(); }

    marlow::testing::SmallCampaign campaign;
};

TEST_F(HomeScreen, ShowingTheBarOpensTheHomeScreenWithTheCampaignPosition) {
    campaign.StandOn("Chapter_Apartment", 2);
    ShowHome();
    HUDMainGame* home = Home();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->IsShowing());
    EXPECT_TRUE(MainMenuScreenState::IsMainGameTabActive());
    EXPECT_EQ(home->TextChapter->Text(), "1. Apartment");
    EXPECT_EQ(home->TextLevel->Text(), CampaignSystem::Instance().FormatChapterLevelLabel("Chapter_Apartment", 2));
    // Level 2 of 3, counted from level 1.
    EXPECT_FLOAT_EQ(home->CampaignProgressSlider->Value(), 0.5f);
    // The chapter's boss idles in front of its tower.
    ASSERT_TRUE(home->campaignBossPreview);
    EXPECT_EQ(home->campaignBossPreview->ShownSource(), "Prefab/BossPreview/Chapter_Apartment");
    EXPECT_TRUE(home->towerImg->GetNode().ActiveSelf());
}

// A popup that opened this frame is still transparent at the start of its fade, yet it is open: the home tab is busy
// from that frame until the popup has faded out again, so that nothing waiting for a free home tab opens over it.
TEST_F(HomeScreen, APopupOpenedThisFrameKeepsTheHomeTabBusyUntilItHasFadedOut) {
    ShowHome();
    ASSERT_TRUE(MainMenuScreenState::IsMainGameTabActive());
    // Opened with its fade, as the home screen's own popups open.
    ASSERT_NE(Popups().ShowHUD(PopupMessage::HudName, false, false, {}, {}), nullptr);
    EXPECT_FALSE(MainMenuScreenState::IsMainGameTabActive()) << "in the frame it opened";
    Frame();
    EXPECT_FALSE(MainMenuScreenState::IsMainGameTabActive()) << "while it fades in";
    Run(1);
    EXPECT_FALSE(MainMenuScreenState::IsMainGameTabActive()) << "while it shows";
    Popups().HideHUD(PopupMessage::HudName, false);
    EXPECT_FALSE(MainMenuScreenState::IsMainGameTabActive()) << "while it fades out";
    Run(2);
    EXPECT_TRUE(MainMenuScreenState::IsMainGameTabActive());
}

// The moon stands right of the tower under the title's progress bar, left of the feature buttons down the right
// side (however many of them show), at a phone, a tall phone and a wide window.
TEST_F(HomeScreen, TheMoonStandsClearOfTheProgressBarAndTheRightFeatureColumn) {
    ShowHome();
    HUDMainGame* home = Home();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(home->CampaignProgressSlider);
    const engine::Node* moon = home->GetNode().FindDeep("Moon");
    const engine::Node* column = home->GetNode().FindDeep("RightFeatures");
    ASSERT_TRUE(moon && column);
    // The disc inside the picture's faint glow: 85 of its 128 units of half-width.
    constexpr float DiscShare = 85.0f / 128.0f;
    const auto box = [](const engine::Node& node) {
        const auto corners = engine::ui::RectTransform::Of(const_cast<engine::Node&>(node)).WorldCorners();
        return std::pair{glm::min(glm::vec2(corners[0]), glm::vec2(corners[2])),
                         glm::max(glm::vec2(corners[0]), glm::vec2(corners[2]))};
    };
    for (glm::ivec2 screen : {glm::ivec2{540, 960}, glm::ivec2{540, 1170}, glm::ivec2{1280, 720}}) {
        SCOPED_TRACE(screen.x * 10000 + screen.y);
        engine::ui::Screen::SetSize(screen);
        Run(0.1);
        const auto [moonMin, moonMax] = box(*moon);
        const glm::vec2 centre = (moonMin + moonMax) * 0.5f, half = (moonMax - moonMin) * 0.5f * DiscShare;
        const glm::vec2 discMin = centre - half, discMax = centre + half;
        const auto apart = [&](const engine::Node& node) {
            const auto [min, max] = box(node);
            return discMax.x <= min.x || max.x <= discMin.x || discMax.y <= min.y || max.y <= discMin.y;
        };
        // The column grows down past the moon's height as features open: the disc keeps left of it.
        const float columnLeft = std::min(box(*column).first.x, box(*column).second.x);
        EXPECT_LE(discMax.x, columnLeft) << "the disc reaches under the right column";
        EXPECT_TRUE(apart(home->CampaignProgressSlider->GetNode())) << "the disc reaches the progress bar";
    }
    engine::ui::Screen::SetSize({1080, 1920});
}

TEST_F(HomeScreen, LockedAndSelectedTabsIgnoreTapsAndARecordedTabIsOpen) {
    MainTabsBottom& bar = ShowHome();
    UITabButton* main = bar.GetTabButton(TabButtonEnum::Main);
    UITabButton* talent = bar.GetTabButton(TabButtonEnum::Talent);
    ASSERT_TRUE(main && talent);
    EXPECT_TRUE(main->IsSelected());
    EXPECT_FALSE(talent->IsUnLock());
    bar.OnTabButtonClicked(talent);
    EXPECT_FALSE(talent->IsSelected());
    EXPECT_TRUE(main->IsSelected());
    bar.OnTabButtonClicked(main);
    EXPECT_TRUE(Home()->IsShowing());

    // A tab found in the save is open whatever its feature says.
    EXPECT_FALSE(MainTabUnlockEvaluator::IsTabUnlocked(TabButtonEnum::LeaderBoard));
    MainTabUnlockEvaluator::PersistUnlockedTab(TabButtonEnum::LeaderBoard);
    MainTabUnlockEvaluator::PersistUnlockedTab(TabButtonEnum::LeaderBoard);
    EXPECT_EQ(std::ranges::count(campaign.profile.Data().UnlockedMainTabs, TabButtonEnum::LeaderBoard), 1);
    EXPECT_TRUE(MainTabUnlockEvaluator::IsTabUnlocked(TabButtonEnum::LeaderBoard));
}

// Every picture of the home screen and its tab bar is drawn at the size it is shown at: the top bar's icons, and a
// tab's icon whether its tab is selected (larger, and scaled up) or not, once its tween is over.
TEST_F(HomeScreen, EveryPictureOfTheHomeScreenAndItsTabsIsDrawnAtTheSizeItIsShown) {
    MainTabsBottom& bar = ShowHome();
    Run(0.5);
    EXPECT_THAT(testsupport::PicturesNotDrawnAtTheirShownSize(Home()->GetNode()), ::testing::IsEmpty());
    EXPECT_THAT(testsupport::PicturesNotDrawnAtTheirShownSize(bar.GetNode()), ::testing::IsEmpty());
    UITabButton* main = bar.GetTabButton(TabButtonEnum::Main);
    ASSERT_TRUE(main && main->IsSelected());
    ASSERT_TRUE(main->icon->Sprite.Key) << "the tab's icon lies on the atlas's pages, where its size is checked";
    main->OnDeselected();
    Run(0.5);
    EXPECT_THAT(testsupport::PicturesNotDrawnAtTheirShownSize(bar.GetNode()), ::testing::IsEmpty());
    main->OnSelected();
    Run(0.5);
    EXPECT_THAT(testsupport::PicturesNotDrawnAtTheirShownSize(bar.GetNode()), ::testing::IsEmpty());
}

// A window that changes shape (a phone turned, a desktop window dragged) gets its sky and city drawn anew as tall as
// they are then shown. Pictures made before keep their pixels, scaled: the moon, made for the first window.
TEST_F(HomeScreen, TheSkyIsDrawnAsTallAsItIsShownAfterTheWindowChangesShape) {
    ShowHome();
    const engine::Node* sky = Home()->GetNode().FindDeep("Sky");
    ASSERT_NE(sky, nullptr);
    struct Case {
        glm::ivec2 Screen;
        float PixelsPerUnit;
    };
    for (const Case& c : {Case{{540, 1170}, 0.5f}, Case{{540, 960}, 0.5f}, Case{{1080, 2400}, 1}}) {
        SCOPED_TRACE(c.Screen.x * 10000 + c.Screen.y);
        engine::ui::Screen::SetSize(c.Screen);
        engine::render::PictureStore::Main().SetScale(c.PixelsPerUnit);
        Run(0.1);
        EXPECT_THAT(testsupport::PicturesNotDrawnAtTheirShownSize(*sky),
                    ::testing::Each(::testing::StartsWith("ui/home/home_moon.svg drawn 256x256")));
    }
    engine::ui::Screen::SetSize({1080, 1920});
    engine::render::PictureStore::Main().SetScale(1);
}

// A tab's tween passes its icon through every size between its two looks, which no picture can be drawn at each of:
// meanwhile the icon shows the larger look's picture, scaled down and never up, and its own once the tween is over.
TEST_F(HomeScreen, ATabsIconIsNeverShownScaledUpWhileItsTweenRuns) {
    RegisterLeaderBoardViews();
    MainTabUnlockEvaluator::PersistUnlockedTab(TabButtonEnum::LeaderBoard);
    MainTabsBottom& bar = ShowHome();
    Run(0.5);
    UITabButton* board = bar.GetTabButton(TabButtonEnum::LeaderBoard);
    UITabButton* main = bar.GetTabButton(TabButtonEnum::Main);
    ASSERT_TRUE(board && main && board->IsUnLock());
    for (UITabButton* tab : {board, main}) {
        Tap(CentreOf(tab->GetNode()));
        ASSERT_TRUE(tab->IsSelected());
        // The tween's 0.2 s and a few frames.
        for (int frame = 0; frame < 16; ++frame) {
            EXPECT_THAT(testsupport::PicturesNotDrawnAtTheirShownSize(bar.GetNode(), false,
                                                                      testsupport::Drawn::NoSmallerThanShown),
                        ::testing::IsEmpty())
                << "frame " << frame << " after the tap";
            Frame();
        }
        Run(0.2);
        EXPECT_THAT(testsupport::PicturesNotDrawnAtTheirShownSize(bar.GetNode()), ::testing::IsEmpty());
    }
}

// A tab left without its screen by a layout slip still opens on a tap, and says what is missing.
TEST_F(HomeScreen, ATabWithoutItsScreenOpensOnATapAndSaysWhatIsMissing) {
    MainTabsBottom& bar = ShowHome();
    std::erase_if(bar.dictTabToHUD, [](const auto& entry) { return entry.first == TabButtonEnum::LeaderBoard; });
    MainTabUnlockEvaluator::PersistUnlockedTab(TabButtonEnum::LeaderBoard);
    bar.RefreshTabUnlockState();
    UITabButton* board = bar.GetTabButton(TabButtonEnum::LeaderBoard);
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->IsUnLock()) << "its lock follows its feature alone";
    Tap(CentreOf(board->GetNode()));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "HUD Type not found for TabButton: LeaderBoard"));
    EXPECT_TRUE(board->IsSelected());
    EXPECT_FALSE(bar.GetTabButton(TabButtonEnum::Main)->IsSelected());
}

TEST_F(HomeScreen, HidingTheBarDeselectsAndTheOverlayRestoreOnlyShowsItAgain) {
    MainTabsBottom& bar = ShowHome();
    EXPECT_TRUE(bar.IsSubscribed());
    bar.Hide(true);
    EXPECT_FALSE(bar.IsSubscribed());
    EXPECT_FALSE(bar.GetTabButton(TabButtonEnum::Main)->IsSelected());
    bar.RestoreVisibilityAfterOverlay();
    EXPECT_FALSE(bar.IsSubscribed()) << "it listens again only when shown";
    EXPECT_FALSE(bar.GetTabButton(TabButtonEnum::Main)->IsSelected());
    EXPECT_FLOAT_EQ(bar.CanvasGroup()->Alpha(), 1);
    bar.Show(true);
    EXPECT_TRUE(bar.IsSubscribed());
}

TEST_F(HomeScreen, AChapterChangeKeepingTheLevelNumberRedrawsTheLevelLabelTowerAndBoss) {
    campaign.StandOn("Chapter_Apartment", 2);
    ShowHome();
    HUDMainGame* home = Home();
    const engine::render::Region apartment = home->towerImg->Sprite;
    campaign.StandOn("Chapter_Hospital", 2);
    campaign.profile.Model().OnCampaignLevelChanged.Raise();
    EXPECT_EQ(home->TextChapter->Text(), "2. Hospital");
    EXPECT_EQ(home->TextLevel->Text(), CampaignSystem::Instance().FormatChapterLevelLabel("Chapter_Hospital", 2));
    // Level 2 of 2.
    EXPECT_FLOAT_EQ(home->CampaignProgressSlider->Value(), 1.0f);
    // The new chapter's tower and boss stand in place of the old ones.
    EXPECT_EQ(home->campaignBossPreview->ShownSource(), "Prefab/BossPreview/Chapter_Hospital");
    const engine::render::Region hospital = home->towerImg->Sprite;
    EXPECT_TRUE(home->towerImg->GetNode().ActiveSelf());
    EXPECT_TRUE(hospital.Texture != apartment.Texture || hospital.UvMin != apartment.UvMin);
}

TEST_F(HomeScreen, ShowingManyTimesLeavesOneHandlerOnThePlayButton) {
    ShowHome();
    HUDMainGame* home = Home();
    for (int i = 0; i < 3; ++i)
        home->Show(true);
    EXPECT_EQ(home->StartBattleButton->OnClick.RuntimeCount(), 1u);
}

TEST_F(HomeScreen, TheSoundToggleSwitchesEffectsAndMusicTogether) {
    auto& sound = world.ActiveScene().CreateNode("Sound").Add<SoundManager>();
    ShowHome();
    HUDMainGame* home = Home();
    // One of the two on counts as off: the tap turns both on.
    sound.SetIsSoundFXEnable(true);
    sound.SetIsMusicEnable(false);
    EXPECT_FALSE(HUDMainGame::IsSoundOn());
    home->OnOffSoundButtonClicked();
    EXPECT_TRUE(sound.IsSoundFXEnable());
    EXPECT_TRUE(sound.IsMusicEnable());
    home->OnOffSoundButtonClicked();
    EXPECT_FALSE(sound.IsSoundFXEnable());
    EXPECT_FALSE(sound.IsMusicEnable());
}

TEST_F(HomeScreen, ShowingManyTimesWiresEachFeatureButtonOnce) {
    ShowHome();
    HUDMainGame* home = Home();
    ASSERT_TRUE(home->settingButton);
    for (int i = 0; i < 3; ++i)
        home->Show(true);
    // The shared click sound and the handler, once each; the kit button no longer plays a tap of its own.
    EXPECT_EQ(home->settingButton->OnClick.RuntimeCount(), 2u);
    EXPECT_FALSE(kit::PlaysTap(*home->settingButton));
    EXPECT_EQ(home->energyParentIconButton->OnClick.RuntimeCount(), 1u);
    EXPECT_NE(home->settingButton->GetNode().Get<UI_ClickScale>(), nullptr);
    // The red dots refresh every second of game time while the screen shows, and stop with it.
    EXPECT_TRUE(home->IsNotiRefreshRunning());
    home->Hide(true);
    EXPECT_FALSE(home->IsNotiRefreshRunning());
}

TEST_F(HomeScreen, LockedFeaturesHideTheirButtonsOrShowTheirLockAndSayWhatOpensThem) {
    campaign.Level("Chapter_Apartment", 2).UnlockFeatures = {"AFK"};
    campaign.Level("Chapter_Apartment", 3).UnlockFeatures = {"DailyReward"};
    ShowHome();
    HUDMainGame* home = Home();
    engine::Node& column = *home->GetNode().Find("LeftFeatures");
    HomeFeatureButton afk = BuildHomeFeatureButton(column, "Afk", "icons/features/afk.svg", "home_feature_afk", true);
    HomeFeatureButton daily =
        BuildHomeFeatureButton(column, "Daily", "icons/features/daily_reward.svg", "home_feature_daily", false);
    home->patrolButton = engine::Ref<engine::ui::Button>(*afk.Button);
    home->afkLockFunction = engine::Ref<engine::Node>(*afk.Lock);
    home->dailyRewardButton = engine::Ref<engine::ui::Button>(*daily.Button);
    home->dailyRewardRoot = engine::Ref<engine::Node>(*daily.Root);
    home->dailyRewardNotiIconView = engine::Ref<NotiIconView>(*daily.Dot);
    // The side modes' button is its own root: it hides alone, its column stays.
    campaign.Level("Chapter_Apartment", 3).UnlockFeatures.push_back("SideMode");
    HomeFeatureButton side = BuildHomeFeatureButton(column, "Side", "ui/sidemodes/home_button.svg", "home_side_mode",
                                                    false, FeatureButtonOn::Whole);
    home->sideModeButton = engine::Ref<engine::ui::Button>(*side.Button);
    home->Show(true);
    home->Show(true);
    Frame();
    EXPECT_FALSE(side.Root->ActiveSelf());
    EXPECT_TRUE(column.ActiveSelf());
    EXPECT_EQ(daily.Button->OnClick.RuntimeCount(), 2u) << "its click sound and its handler, once each";
    // The AFK button stays with its lock; the daily reward's whole root, dot included, hides.
    EXPECT_TRUE(afk.Root->ActiveInHierarchy());
    EXPECT_TRUE(afk.Lock->ActiveSelf());
    EXPECT_FALSE(daily.Root->ActiveSelf());
    Tap(CentreOf(afk.Button->GetNode()));
    auto* toast = Popups().GetHUD<PopupMessage>();
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->IsShowing());
    EXPECT_EQ(toast->messageText->Text(), FeatureUnlockSystem::FormatFeatureUnlockRequirementMessage("AFK"));
    EXPECT_FALSE(toast->messageText->Text().empty());

    campaign.StandOn("Chapter_Apartment", 3);
    campaign.profile.Model().OnCampaignLevelChanged.Raise();
    EXPECT_FALSE(afk.Lock->ActiveSelf());
    EXPECT_TRUE(daily.Root->ActiveSelf());
    EXPECT_TRUE(side.Root->ActiveSelf());
    // A feature that no level grants: a tap says nothing.
    Popups().HideHUD(PopupMessage::HudName, true);
    HUDMainGame::ShowFeatureLockedFeedback("Collection");
    EXPECT_FALSE(toast->IsShowing());
}

TEST(HomeProgressBar, FillsFromTheFirstLevelToTheLast) {
    struct Case {
        int current, start, count;
        float fill;
    };
    for (const Case& c : {Case{1, 1, 10, 0}, Case{10, 1, 10, 1}, Case{4, 1, 7, 0.5f}, Case{0, 1, 10, 0},
                          Case{12, 1, 10, 1}, Case{3, 1, 1, 1}})
        EXPECT_FLOAT_EQ(HUDMainGame::ProgressFraction(c.current, c.start, c.count), c.fill)
            << c.current << " of " << c.start << ".." << c.count;
}

TEST(HomePopupChain, EveryReachedLevelOffersItsUnclaimedMilestoneRewardsInTurn) {
    marlow::testing::SmallCampaign campaign;
    campaign.Level("Chapter_Apartment", 1).LevelMilestoneRewards = {Coins(50)};
    campaign.Level("Chapter_Apartment", 3).LevelMilestoneRewards = {Coins(80)};
    campaign.Level("Chapter_Hospital", 1).LevelMilestoneRewards = {Coins(99)};
    campaign.StandOn("Chapter_Hospital", 1);
    // A restart forgot that the level changed; the rewards are owed all the same.
    using Level = HUDMainGame::LevelRef;
    EXPECT_EQ(HUDMainGame::FindLevelUnlockPopupLevel(false), (Level{"Chapter_Apartment", 1}));
    CampaignSystem::Instance().MarkLevelMilestoneRewardClaimed("Chapter_Apartment", 1);
    EXPECT_EQ(HUDMainGame::FindLevelUnlockPopupLevel(false), (Level{"Chapter_Apartment", 3}));
    CampaignSystem::Instance().MarkLevelMilestoneRewardClaimed("Chapter_Apartment", 3);
    EXPECT_EQ(HUDMainGame::FindLevelUnlockPopupLevel(false), (Level{"Chapter_Hospital", 1}));
    CampaignSystem::Instance().MarkLevelMilestoneRewardClaimed("Chapter_Hospital", 1);
    EXPECT_EQ(HUDMainGame::FindLevelUnlockPopupLevel(true), std::nullopt);
}

TEST(HomePopupChain, LevelsNotYetReachedOweNothing) {
    marlow::testing::SmallCampaign campaign;
    campaign.Level("Chapter_Apartment", 2).LevelMilestoneRewards = {Coins(50)};
    EXPECT_EQ(HUDMainGame::FindLevelUnlockPopupLevel(false), std::nullopt);
    campaign.StandOn("Chapter_Apartment", 2);
    EXPECT_EQ(HUDMainGame::FindLevelUnlockPopupLevel(false), (HUDMainGame::LevelRef{"Chapter_Apartment", 2}));
}

TEST(HomeScreenStatics, FindChildRecursiveComparesEachChildBeforeItsChildren) {
    engine::World world;
    engine::Node& root = world.ActiveScene().CreateNode("Root");
    engine::Node& a = root.AddChild("A");
    engine::Node& deep = a.AddChild("Target");
    engine::Node& b = root.AddChild("Target");
    EXPECT_EQ(HUDMainGame::FindChildRecursive(root, "Target"), &deep);
    deep.SetName("Other");
    EXPECT_EQ(HUDMainGame::FindChildRecursive(root, "Target"), &b);
    EXPECT_EQ(HUDMainGame::FindChildRecursive(root, "Missing"), nullptr);
}

TEST_F(HomeScreen, TheRedDotsLeaveADailyMissionServiceThatTheLibraryReplaced) {
    using MW::DailyMissions::DailyMission;
    const std::string config =
        R"({"MaxPointDaily": 100, "listMissionDaily": [{"CodeName": "Login", "TimesRequire": 1, "PointReward": 10}]})";
    DailyMission::Initialize(config);
    auto first = DailyMission::ServiceHandle().lock();
    ASSERT_NE(first, nullptr);
    const size_t firstBefore = first->OnStateChanged.Count();
    ShowHome();
    ASSERT_NE(Home(), nullptr);
    EXPECT_EQ(first->OnStateChanged.Count(), firstBefore + 1);

    DailyMission::ResetStatics(); // `first` keeps the old service alive, as a late holder would
    DailyMission::Initialize(config);
    auto second = DailyMission::ServiceHandle().lock();
    ASSERT_NE(second, first);
    const size_t secondBefore = second->OnStateChanged.Count();
    Home()->SubscribeMetaFeatureNoti();
    EXPECT_EQ(first->OnStateChanged.Count(), firstBefore) << "the old service is let go";
    EXPECT_EQ(second->OnStateChanged.Count(), secondBefore + 1);
    Home()->SubscribeMetaFeatureNoti();
    EXPECT_EQ(second->OnStateChanged.Count(), secondBefore + 1) << "never twice";
    Home()->UnsubscribeMetaFeatureNoti();
    EXPECT_EQ(second->OnStateChanged.Count(), secondBefore);
    DailyMission::ResetStatics();
}

// The large pictures of the popups opened from the home screen are made on the workers while it shows, at the keys
// those popups ask for, so that a first opening draws none of them.
TEST_F(HomeScreen, ThePopupsLargePicturesAreMadeWhileTheHomeScreenShowsAtTheSizesThePopupsAskFor) {
    RegisterSideModeViews();
    RegisterChestViews();
    RegisterMatchingViews();
    RegisterChapterPackViews();
    RegisterStarterPackViews();
    engine::render::PictureStore& store = engine::render::PictureStore::Main();
    struct Restore {
        engine::render::PictureStore& Store;
        ~Restore() {
            Store.SetWorkers(0);
            Store.Clear();
            Store.SetScale(1);
        }
    } restore{store};
    store.Clear();
    // A window of half the design's height.
    store.SetScale(0.5f);
    store.SetWorkers(2);
    const std::span<const kit::PictureAsk> warmed = kit::HomeWarmPictures();
    ASSERT_FALSE(warmed.empty());

    ShowHome();
    store.Finish();
    for (const kit::PictureAsk& ask : warmed)
        EXPECT_TRUE(store.Warmed(std::string(ask.Path), ask.Size)) << ask.Path;

    // Without the home screen, each popup and card asks for them at those very sizes.
    store.Clear();
    store.SetWorkers(0);
    std::vector<std::string> popups = engine::World::TemplatesUnder("HUD/SideMode");
    for (const char* popup : {"HUD/PopupSideMode", "HUD/PopupStartSideMode", "HUD/PopupOpenChest",
                              "HUD/PopupMatchingPlayer", "HUD/PopupChapterPack", "HUD/PopupStarterPack"})
        popups.emplace_back(popup);
    engine::Node& holder = world.ActiveScene().Root().AddChild("Holder");
    for (const std::string& path : popups)
        ASSERT_NE(world.Instantiate(path, &holder), nullptr) << path;
    for (const kit::PictureAsk& ask : warmed)
        EXPECT_TRUE(store.Made(std::string(ask.Path), ask.Size)) << ask.Path << " is not drawn at that size";
}

// A run hides the tab bar and keeps it: the frames and icons its tabs keep to swap in lend their places with its
// images', and once it shows again the taps that pick a tab find every tab drawn as it was.
TEST_F(HomeScreen, AHiddenTabBarLendsThePicturesItsTabsSwapInAndTapsFindThemDrawnAsBefore) {
    RegisterLeaderBoardViews();
    MainTabUnlockEvaluator::PersistUnlockedTab(TabButtonEnum::LeaderBoard);
    MainTabsBottom& bar = ShowHome();
    UITabButton* main = bar.GetTabButton(TabButtonEnum::Main);
    UITabButton* board = bar.GetTabButton(TabButtonEnum::LeaderBoard);
    ASSERT_TRUE(main && board && board->IsUnLock());
    ASSERT_FALSE(bar.GetTabButton(TabButtonEnum::Talent)->IsUnLock());
    testsupport::NoSurface surface;
    engine::render::SceneRenderer renderer(surface);
    const auto looks = [&] {
        renderer.Collect({1080, 1920});
        renderer.FinishPictures();
        EXPECT_TRUE(testsupport::DrawsFromTheirPlaces(bar.GetNode(), renderer.Ui()));
        return testsupport::PictureLooks(bar.GetNode());
    };
    const auto pick = [&](UITabButton& tab) {
        Tap(CentreOf(tab.GetNode()));
        Run(0.5);
        EXPECT_TRUE(tab.IsSelected());
    };
    const std::vector<std::vector<float>> onMain = looks();
    pick(*board);
    const std::vector<std::vector<float>> onBoard = looks();
    ASSERT_NE(onBoard, onMain);
    pick(*main);
    bar.Hide(true);
    Frame();

    const std::vector<engine::render::Region> fillers = testsupport::FillTheAtlas();
    for (const auto& tab : bar.tabButtons)
        for (const engine::render::Region* spare : {&tab->selectedSprite.Get(), &tab->unSelectedSprite.Get(),
                                                    &tab->lockedFrameSprite.Get(), &tab->lockedSprite.Get()})
            EXPECT_TRUE(testsupport::PlaceTaken(*spare)) << engine::EnumName(tab->TabType());

    ShowHome();
    EXPECT_EQ(looks(), onMain);
    pick(*board);
    EXPECT_EQ(looks(), onBoard);
    pick(*main);
    EXPECT_EQ(looks(), onMain);
}

} // namespace
