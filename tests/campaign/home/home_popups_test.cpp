// The popups the home screen opens after a campaign change, in a world with the two HUD managers over a small
// campaign: the completed chapter, each reached level's rewards and features, the newly opened chapter.
#include <gtest/gtest.h>

#include "../../ui/hud/hud_fixture.h"
#include "../campaign_fixture.h"
#include "campaign/home/hud_main_game.h"
#include "campaign/home/main_tabs_bottom.h"
#include "campaign/home/view/campaign_popup_views.h"
#include "campaign/home/view/home_views.h"
#include "campaign/home/view/popup_new_chapter.h"
#include "campaign/home/view/popup_unlock_new_chapter.h"
#include "campaign/matching/view/popup_matching_player.h"
#include "campaign/model/campaign_system.h"
#include "campaign/model/chapter_mission_manager.h"
#include "campaign/model/chapter_run_stats_data.h"
#include "campaign/session/campaign_session_system.h"
#include "campaign/ui/chapter_unlock_item_preview.h"
#include "engine/anim/rig.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "foundation/player/player_model.h"
#include "items/game_resource_type.h"
#include "progression/features/view/popup_unlock_func.h"
#include "ui/popups/popup_reward_over_view.h"

namespace {

using namespace marlow;

// The reward names the same resource that GemCount reads, so a test can compare the amount given
// here with the change in the balance.
RewardData Gems(float amount) {
    return RewardData{.RewardType = RewardType::Resource, .CodeReward = "Gem", .RewardValue = amount};
}

// The base fixture and the campaign member are both built before the constructor body runs, which
// is why the body can already edit the chapters.
class HomePopups : public hudtest::HudFixture {
protected:
    HomePopups() {
        engine::RigLibrary::Main().SetReader(
            [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
        RegisterHomeViews();
        RegisterCampaignPopupViews();
        RegisterFeatureUnlockViews();
        // The 100 gems are the only reward for completing the apartment, so its popup shows one
        // card and closing it must raise the balance by exactly 100.
        campaign.campaign->Chapters.at("Chapter_Apartment").UnlockFeatures = {"Main"};
        campaign.campaign->Chapters.at("Chapter_Apartment").ChapterMilestoneRewards = {Gems(100)};
    }

    // Half a second of frames gives the home screen time to update and open what it owes before a
    // test looks for a popup.
    void ShowHome() {
        Screens().ShowHUD<MainTabsBottom>();
        Run(0.5);
    }
    // Away for a run, as the run controller takes the player away: the home screens hide at once.
    void LeaveHome() {
        // Both screens have to be hidden, so that the next ShowHome counts as a new visit and
        // offers the next thing owed.
        Screens().GetHUD<HUDMainGame>()->Hide(true);
        Screens().GetHUD<MainTabsBottom>()->Hide(true);
        Run(0.1);
    }
    // The apartment's last level won, as the result moves the campaign: the hospital's first level, the apartment
    // completed and the level change remembered.
    void WinTheApartment() {
        // The apartment has three levels, so winning the third leaves the chapter. The assertions
        // below only return from this helper, not from the test, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop there.
        campaign.StandOn("Chapter_Apartment", 3);
        ASSERT_TRUE(campaign.profile.Model().AdvanceCampaignLevelOnWin());
        ASSERT_EQ(campaign.profile.Data().PendingChapterCompleteId, "Chapter_Apartment");
        ASSERT_TRUE(campaign.profile.Model().IsChangeCampaignLevel);
    }
    // A restart: the level-change flag is not saved, the rest of the profile is.
    void Restart() { campaign.profile.Model().IsChangeCampaignLevel = false; }
    float GemCount() { return campaign.profile.Model().GetResourceValue(GameResourceType::Gem); }
    template <class T>
    T* Showing() {
        // Null covers two cases: the popup was never created, or it exists but is hidden. Tests
        // therefore use a null result to say that nothing is showing.
        auto* popup = Popups().GetHUD<T>();
        return popup && popup->IsShowing() ? popup : nullptr;
    }
    // This is the player's way out, through the back button, and it is the path that pays rewards.
    // The frames after it let the hiding finish; the popup object stays, so tests go on using the
    // reference after closing.
    void Close(BaseHUD& popup) {
        popup.OnButtonBack();
        Run(0.6);
    }

    // As a member of the derived class it is destroyed before the base fixture, so the earlier
    // campaign config is back in place before the HUD managers go.
    marlow::testing::SmallCampaign campaign;
};

TEST_F(HomePopups, ACompletedChapterOpensItsPopupWithTheLevelChangeAndPaysOnce) {
    ASSERT_NO_FATAL_FAILURE(WinTheApartment());
    ShowHome();
    PopupNewChapter* popup = Showing<PopupNewChapter>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(campaign.profile.Model().IsChangeCampaignLevel) << "the popup took the level change";
    // The name shown is that of the chapter just entered, the hospital, while the reward card
    // belongs to the completed apartment.
    EXPECT_EQ(popup->TextChapterName->Text(), CampaignSystem::Instance().GetCurrentChapter()->GetDisplayName());
    EXPECT_EQ(popup->RewardCardCount(), 1u);
    EXPECT_FLOAT_EQ(popup->contentLayoutGroup->Spacing(), PopupNewChapter::SpacingWithItems);
    // The balance is read while the popup is still open, because the gems are paid on closing and
    // not on showing.
    const float before = GemCount();
    Close(*popup);
    EXPECT_FLOAT_EQ(GemCount(), before + 100);
    EXPECT_TRUE(CampaignSystem::Instance().HasClaimedChapterMilestoneReward("Chapter_Apartment"));
    EXPECT_TRUE(campaign.profile.Data().PendingChapterCompleteId.empty());
    popup->OnButtonBack();
    EXPECT_FLOAT_EQ(GemCount(), before + 100) << "a second close grants nothing";
}

TEST_F(HomePopups, ACompletedChapterThatARestartForgotTheMoveOfComesWithTheNextLevelChange) {
    ASSERT_NO_FATAL_FAILURE(WinTheApartment());
    // Only the flag in memory is lost. The id of the completed chapter stays in the profile, and
    // the checks below show that the id alone does not open the popup.
    Restart();
    ShowHome();
    EXPECT_EQ(Showing<PopupNewChapter>(), nullptr) << "no level change since the start";
    EXPECT_EQ(campaign.profile.Data().PendingChapterCompleteId, "Chapter_Apartment") << "still owed";
    EXPECT_FALSE(CampaignSystem::Instance().HasClaimedChapterMilestoneReward("Chapter_Apartment"));
    // The next won level: the completed chapter, its rewards paid once.
    LeaveHome();
    // This win moves from the hospital's first level to its second. It completes no chapter itself
    // but sets the level-change flag again, and that releases the apartment's popup.
    ASSERT_TRUE(campaign.profile.Model().AdvanceCampaignLevelOnWin());
    ShowHome();
    PopupNewChapter* popup = Showing<PopupNewChapter>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->RewardCardCount(), 1u);
    const float before = GemCount();
    Close(*popup);
    EXPECT_FLOAT_EQ(GemCount(), before + 100);
    EXPECT_TRUE(campaign.profile.Data().PendingChapterCompleteId.empty());
}

TEST_F(HomePopups, ALevelChangeThatCompletedAChapterOpensOnlyTheNewChapterPopup) {
    // With this reward the win leaves two things owed at once, the apartment's completion and the
    // hospital's first level, so the test can see which comes first.
    campaign.Level("Chapter_Hospital", 1).LevelMilestoneRewards = {Gems(9)};
    ASSERT_NO_FATAL_FAILURE(WinTheApartment());
    ShowHome();
    ASSERT_NE(Showing<PopupNewChapter>(), nullptr);
    EXPECT_EQ(Showing<PopupUnlockFunc>(), nullptr) << "never two popups from one update";
    Close(*Showing<PopupNewChapter>());
    EXPECT_EQ(Showing<PopupUnlockFunc>(), nullptr) << "what is still owed waits for the next update";
    // The next visit offers the first level's rewards, still owed.
    LeaveHome();
    ShowHome();
    PopupUnlockFunc* level = Showing<PopupUnlockFunc>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->RewardCellCount(), 1u);
}

TEST_F(HomePopups, AClaimedChapterShowsNoRewardsAndADroppedPopupOffersThemAgain) {
    ASSERT_NO_FATAL_FAILURE(WinTheApartment());
    ShowHome();
    PopupNewChapter* popup = Showing<PopupNewChapter>();
    ASSERT_NE(popup, nullptr);
    // Hidden by another path: nothing granted, the chapter still owed.
    popup->Hide(true);
    EXPECT_FALSE(CampaignSystem::Instance().HasClaimedChapterMilestoneReward("Chapter_Apartment"));
    EXPECT_EQ(campaign.profile.Data().PendingChapterCompleteId, "Chapter_Apartment");
    // The argument is the completed chapter, not the entered one. Filling again rebuilds the cards
    // from what is still unclaimed, so the one gem card returns.
    popup->SetEnteredNewChapter("Chapter_Apartment");
    EXPECT_EQ(popup->RewardCardCount(), 1u);

    // The claim is marked directly, without closing the popup, so the next fill finds nothing to
    // offer: no cards, the container switched off and the layout on its other spacing.
    CampaignSystem::Instance().MarkChapterMilestoneRewardClaimed("Chapter_Apartment");
    popup->SetEnteredNewChapter("Chapter_Apartment");
    EXPECT_EQ(popup->RewardCardCount(), 0u);
    EXPECT_FALSE(popup->rewardContainer->ActiveSelf());
    EXPECT_FLOAT_EQ(popup->contentLayoutGroup->Spacing(), PopupNewChapter::SpacingWithoutItems);
}

TEST_F(HomePopups, TheNewChapterListsItsUnlockItemsOnlyTheFirstTime) {
    // The items are put on the hospital because the popup lists those of the chapter the player is
    // now in, although the fill below is given the apartment's id.
    campaign.campaign->Chapters.at("Chapter_Hospital").UnlockItems = {{.ItemId = "Rifle"}, {.ItemId = "SMG"}};
    ASSERT_NO_FATAL_FAILURE(WinTheApartment());
    ShowHome();
    PopupNewChapter* popup = Showing<PopupNewChapter>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->UnlockCardCount(), 2u);
    // Listing the items sets this mark in the chapter's progress, and the mark is what makes the
    // second fill list none.
    EXPECT_TRUE(CampaignSessionSystem::Instance().GetOrCreateProgress("Chapter_Hospital")->HasShownUnlockItemsPopup);
    popup->SetEnteredNewChapter("Chapter_Apartment");
    EXPECT_EQ(popup->UnlockCardCount(), 0u);

    // Filled while the chapter's own unlock popup shows the same items: it lists them and leaves that one open.
    CampaignSessionSystem::Instance().GetOrCreateProgress("Chapter_Hospital")->HasShownUnlockItemsPopup = false;
    auto* unlock = Popups().ShowHUD<PopupUnlockNewChapter>();
    ASSERT_NE(unlock, nullptr);
    unlock->SetChapterUnlockData(CampaignSessionSystem::GetChapter("Chapter_Hospital"));
    popup->SetEnteredNewChapter("Chapter_Apartment");
    EXPECT_EQ(popup->UnlockCardCount(), 2u);
    EXPECT_TRUE(unlock->IsShowingChapter("Chapter_Hospital"));
}

TEST_F(HomePopups, EveryReachedLevelsRewardsAreOfferedAVisitAtATimeAfterARestartUntilTaken) {
    // Level 1 pays 5 + 7 = 12 and level 3 pays 11. Level 2 has no rewards, so it must not use up a
    // visit of its own. The totals checked below are therefore 12 after the first claim and 12 +
    // 11 = 23 after the second.
    campaign.Level("Chapter_Apartment", 1).LevelMilestoneRewards = {Gems(5), Gems(7)};
    campaign.Level("Chapter_Apartment", 3).LevelMilestoneRewards = {Gems(11)};
    // Standing on the hospital's first level raises the reached maximum past the whole apartment,
    // which makes its earlier levels count as reached although none was won here.
    campaign.StandOn("Chapter_Hospital", 1);
    // The game was ended on the result screen: the levels were reached, no level change is remembered.
    Restart();
    ShowHome();
    PopupUnlockFunc* popup = Showing<PopupUnlockFunc>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->RewardCellCount(), 2u);
    const float before = GemCount();
    Close(*popup);
    EXPECT_FLOAT_EQ(GemCount(), before + 12);
    EXPECT_TRUE(CampaignSystem::Instance().HasClaimedLevelMilestoneReward("Chapter_Apartment", 1));
    EXPECT_EQ(Showing<PopupUnlockFunc>(), nullptr) << "one popup for each update";
    LeaveHome();
    ShowHome();
    // The pointer is compared, not just checked for null: the same popup object is reused and
    // filled again, now with level 3's single reward.
    ASSERT_EQ(Showing<PopupUnlockFunc>(), popup) << "the next level's rewards at the next visit";
    EXPECT_EQ(popup->RewardCellCount(), 1u);
    // Dropped by another path: nothing granted, offered again.
    popup->Hide(true);
    LeaveHome();
    ShowHome();
    ASSERT_EQ(Showing<PopupUnlockFunc>(), popup);
    Close(*popup);
    EXPECT_FLOAT_EQ(GemCount(), before + 23);
    LeaveHome();
    ShowHome();
    EXPECT_EQ(Showing<PopupUnlockFunc>(), nullptr);
    popup->OnButtonBack();
    EXPECT_FLOAT_EQ(GemCount(), before + 23) << "closing again grants nothing";
}

TEST_F(HomePopups, AChapterClaimLeavesTheLevelsStillOwedToTheNextVisit) {
    campaign.Level("Chapter_Apartment", 3).LevelMilestoneRewards = {Gems(11)};
    campaign.campaign->Chapters.at("Chapter_Hospital").UnlockItems = {{.ItemId = "SMG"}};
    // The hospital is queued before the win, so the same item is wanted by two popups: its own
    // unlock popup and the new chapter popup, which also lists unlock items. Only one of them may
    // announce it.
    CampaignSessionSystem::Instance().QueueChapterUnlockItemsPopupIfNeeded(
        CampaignSessionSystem::GetChapter("Chapter_Hospital"));
    ASSERT_NO_FATAL_FAILURE(WinTheApartment());
    ShowHome();
    ASSERT_NE(Showing<PopupNewChapter>(), nullptr);
    EXPECT_EQ(Showing<PopupUnlockFunc>(), nullptr);
    Close(*Showing<PopupNewChapter>());
    EXPECT_EQ(Showing<PopupNewChapter>(), nullptr);
    EXPECT_EQ(Showing<PopupUnlockNewChapter>(), nullptr) << "its items were listed with the new chapter";
    EXPECT_EQ(Showing<PopupUnlockFunc>(), nullptr);
    LeaveHome();
    ShowHome();
    // The single cell is the 11 gems of the apartment's third level, held back through the whole
    // visit in which the chapter was claimed.
    PopupUnlockFunc* levels = Showing<PopupUnlockFunc>();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->RewardCellCount(), 1u);
}

// Both announcements grow in over their duration on their own ease, out-back unless the popup is given another.
TEST_F(HomePopups, TheAnnouncementsGrowInOnTheirOwnEase) {
    ASSERT_NO_FATAL_FAILURE(WinTheApartment());
    ShowHome();
    PopupNewChapter* chapter = Showing<PopupNewChapter>();
    ASSERT_NE(chapter, nullptr);
    // The reward gives the level popup something to show when it is filled for level 2 below.
    campaign.Level("Chapter_Apartment", 2).LevelMilestoneRewards = {Gems(5)};
    auto* level = Popups().ShowHUD<PopupUnlockFunc>();
    ASSERT_NE(level, nullptr);
    // The fill starts the growth again from zero, and one frame of half the duration then lands on
    // the middle of the curve. The frame has to follow the fill directly, since other frames
    // between them would move the point that is measured.
    auto scaleHalfway = [&](engine::Node& content, float duration, auto fill) {
        fill();
        Frame(duration / 2);
        return content.LocalScale().x;
    };
    struct Case {
        engine::tween::Ease ease;
        float halfway;
    };
    // Out-back overshoots: at half time it gives 1 - 2.70158 * 0.125 + 1.70158 * 0.25, about
    // 1.0877, so the content is already larger than its final size. Linear gives 0.5. The two
    // values lie far outside the 0.02 tolerance of each other, so a popup that ignored its ease
    // would fail one of the cases.
    for (const Case& c : {Case{engine::tween::Ease::OutBack, 1.0877f}, Case{engine::tween::Ease::Linear, 0.5f}}) {
        chapter->contentScaleInEase = c.ease;
        EXPECT_NEAR(scaleHalfway(*chapter->Content, chapter->contentScaleInDuration,
                                 [&] { chapter->SetEnteredNewChapter("Chapter_Apartment"); }),
                    c.halfway, 0.02f)
            << "the new chapter";
        level->contentScaleInEase = c.ease;
        EXPECT_NEAR(scaleHalfway(*level->Content, level->contentScaleInDuration,
                                 [&] { level->SetLevelUnlocks("Chapter_Apartment", 2); }),
                    c.halfway, 0.02f)
            << "the level";
    }
}

TEST_F(HomePopups, FeaturesComeAfterRewardsAndUnpresentedOnesAreLeftOut) {
    SpriteStoreConfig::Unload(); // the shipped presentations
    campaign.Level("Chapter_Apartment", 2).LevelMilestoneRewards = {Gems(5), Gems(7)};
    // Only "Shop" has a presentation. The unknown name must be dropped without leaving a cell, so
    // two rewards and one feature make three children.
    campaign.Level("Chapter_Apartment", 2).UnlockFeatures = {"Shop", "NoSuchFeature"};
    campaign.StandOn("Chapter_Apartment", 2);
    ShowHome();
    PopupUnlockFunc* popup = Showing<PopupUnlockFunc>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->RewardCellCount(), 2u);
    EXPECT_EQ(popup->FeatureCellCount(), 1u);
    // Reward cells first under the holder, then the feature.
    const engine::Node& holder = *popup->rewardContentHolder;
    ASSERT_EQ(holder.ChildCount(), 3u);
    EXPECT_NE(holder.Child(2).Get<ChapterUnlockItemPreview>(), nullptr);
    EXPECT_EQ(holder.Child(2).Get<ChapterUnlockItemPreview>()->TitleText(), "Shop");
    EXPECT_TRUE(holder.Child(2).Get<ChapterUnlockItemPreview>()->IsFeatureUnlockIcon());

    const std::vector<std::string> hidden{"NoSuchFeature"};
    // A list in which nothing can be presented gives the same answer as no list at all: nullopt,
    // not an empty list.
    EXPECT_EQ(PopupUnlockFunc::FilterPopupUnlockFeatures(&hidden), std::nullopt);
    EXPECT_EQ(PopupUnlockFunc::FilterPopupUnlockFeatures(nullptr), std::nullopt);

    // The dialog is as tall as one row of cells needs; the next fill has none and shrinks to its header.
    Frame();
    // Both heights are kept from the filled state, because the next fill empties the popup and
    // they are needed for the comparison at the end.
    const float withRow = engine::ui::RectTransform::Of(*popup->Content).SizeDelta().y;
    const float well = engine::ui::RectTransform::Of(*popup->rewardContainer).SizeDelta().y;
    EXPECT_LT(well, 2 * engine::ui::RectTransform::Of(holder.Child(0)).SizeDelta().y) << "no empty second row";

    // Filled again for another level: nothing of the first stays.
    popup->SetLevelUnlocks("Chapter_Apartment", 3);
    Frame();
    EXPECT_EQ(popup->rewardContentHolder->ChildCount(), 0u);
    EXPECT_FALSE(popup->rewardContainer->ActiveSelf());
    Frame();
    // The dialog has to lose more than the height of the well itself, so switching off the
    // container must also give back some of the space around it.
    EXPECT_LT(engine::ui::RectTransform::Of(*popup->Content).SizeDelta().y, withRow - well);
}

TEST_F(HomePopups, ALevelChangeHeardWhileTheSearchShowsIsOfferedAtOnce) {
    // The fixture's constructor does not register the matching views, so this test does it before
    // it shows the search by name.
    RegisterMatchingViews();
    campaign.Level("Chapter_Apartment", 2).LevelMilestoneRewards = {Gems(5)};
    ShowHome();
    // Nothing is owed on the first level, so a popup found later can only come from the change
    // made below.
    ASSERT_EQ(Showing<PopupUnlockFunc>(), nullptr);
    // The chain waits for nothing but its own links: the home screen hears only what moves while it shows.
    Popups().ShowHUD(PopupMatchingPlayer::HudName, false, false, {}, {});
    // StandOn only writes the profile's data. The flag and the event are set by hand to stand for
    // a level change, and the flag comes first so that listeners find it set when the event is
    // raised.
    campaign.StandOn("Chapter_Apartment", 2);
    campaign.profile.Model().IsChangeCampaignLevel = true;
    campaign.profile.Model().OnCampaignLevelChanged.Raise();
    Run(0.5);
    EXPECT_NE(Showing<PopupUnlockFunc>(), nullptr);
}

TEST_F(HomePopups, QueuedChaptersOpenTheirUnlockPopupsOneAfterTheOther) {
    // The rifle has a tooltip and the SMG has none, so the two chapters cover both sources of a
    // cell's title.
    campaign.campaign->Chapters.at("Chapter_Apartment").UnlockItems = {{.ItemId = "Rifle", .Tooltip = "Long gun"}};
    campaign.campaign->Chapters.at("Chapter_Hospital").UnlockItems = {{.ItemId = "SMG"}};
    CampaignSessionSystem& session = CampaignSessionSystem::Instance();
    session.QueueChapterUnlockItemsPopupIfNeeded(CampaignSessionSystem::GetChapter("Chapter_Apartment"));
    session.QueueChapterUnlockItemsPopupIfNeeded(CampaignSessionSystem::GetChapter("Chapter_Hospital"));
    session.TryShowPendingChapterUnlockItemPopup();
    Frame();
    auto* popup = Showing<PopupUnlockNewChapter>();
    ASSERT_NE(popup, nullptr);
    // The chapters come out in the order they were queued, apartment first.
    EXPECT_TRUE(popup->IsShowingChapter("Chapter_Apartment"));
    ASSERT_EQ(popup->CellCount(), 1u);
    const auto* cell = popup->unlockContentHolder->Child(0).Get<ChapterUnlockItemPreview>();
    EXPECT_EQ(cell->TitleText(), "Long gun") << "a given title wins over the item's name";
    Close(*popup);
    // The same popup object is showing again: closing it for the first chapter took the next one
    // from the queue, without another call from the test.
    EXPECT_TRUE(popup->IsShowingChapter("Chapter_Hospital"));
    EXPECT_EQ(popup->unlockContentHolder->Child(0).Get<ChapterUnlockItemPreview>()->TitleText(), "SMG");
    Close(*popup);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(popup->CellCount(), 0u) << "hiding gives its cells back";
    EXPECT_TRUE(session.PendingChapterUnlockItemPopups().empty());
}

TEST_F(HomePopups, AChapterUnlockWaitingForAMissionsRewardPopupOpensWhenItCloses) {
    CampaignChapter& chapter = campaign.campaign->Chapters.at("Chapter_Apartment");
    // A required value of 0 lets the mission be claimed without any progress. It is added before
    // the missions are initialised below, so that it is there when the slots are filled.
    chapter.Missions["Win"] =
        ZoneMissionDef{.MissionCode = "Win", .TriggerID = "Win_Times", .RequireValue = 0, .Rewards = {Gems(3)}};
    chapter.MissionOrder = {"Win"};
    campaign.campaign->Chapters.at("Chapter_Hospital").UnlockItems = {{.ItemId = "SMG"}};
    ChapterMissionManager& missions = ChapterMissionManager::Instance();
    missions.EnsureCurrentChapterMissionsInitialized(ChapterMissionManager::DefaultMaxActiveSlots);
    // The claim is what opens the reward popup that the chapter unlock then has to wait for.
    ASSERT_TRUE(missions.ClaimMission("Chapter_Apartment", "Win", ChapterMissionManager::DefaultMaxActiveSlots));
    Frame();
    auto* rewards = Showing<PopupRewardOverView>();
    ASSERT_NE(rewards, nullptr);
    CampaignSessionSystem& session = CampaignSessionSystem::Instance();
    session.QueueChapterUnlockItemsPopupIfNeeded(CampaignSessionSystem::GetChapter("Chapter_Hospital"));
    // Unlike the direct call in the queue test, this one may be made while another popup is up.
    // The request is kept, and the test does not repeat it after the rewards close.
    session.TryShowPendingChapterUnlockItemPopupWhenReady();
    Frame();
    EXPECT_EQ(Showing<PopupUnlockNewChapter>(), nullptr) << "held back while the rewards show";
    rewards->Hide(false);
    Run(0.6);
    auto* unlock = Showing<PopupUnlockNewChapter>();
    ASSERT_NE(unlock, nullptr);
    EXPECT_TRUE(unlock->IsShowingChapter("Chapter_Hospital"));
}

// The cell is built from its template without the home screen, as only its own state matters: what
// each Init sets and what a return to the pool takes back.
TEST(ChapterUnlockCell, ItemsAreSilhouettesAndFeaturesKeepTheirColoursUntilReturned) {
    engine::World world;
    engine::Node& node = world.Instantiate(BuildChapterUnlockItemPreview, nullptr, "Cell");
    auto& cell = *node.Get<ChapterUnlockItemPreview>();
    cell.Init("icons/features/shop.svg", "Shop", "Shop", false);
    EXPECT_EQ(cell.icon->Color, glm::vec4(0, 0, 0, 1)) << "not a feature: the template's tint";
    // This form of Init gets only an item id. It recognises "Shop" as a feature by itself, where
    // the call above was told that it is not one.
    cell.Init(RankUnlockItemData{.ItemId = "Shop"});
    EXPECT_TRUE(cell.IsFeatureUnlockIcon());
    EXPECT_EQ(cell.icon->Color, glm::vec4(1, 1, 1, 1));
    // A returned cell goes on to show other items, so the feature mark and the white tint must not
    // stay with it.
    cell.OnReturnedToPool();
    EXPECT_FALSE(cell.IsFeatureUnlockIcon());
    EXPECT_EQ(cell.icon->Color, glm::vec4(0, 0, 0, 1));
    // An id with neither a picture nor a name leaves the cell blank: the image is disabled and the
    // title's node is switched off.
    cell.Init(RankUnlockItemData{.ItemId = "NothingKnown"});
    EXPECT_FALSE(cell.icon->Enabled());
    EXPECT_FALSE(cell.title->GetNode().ActiveSelf());
    SpriteStoreConfig::Unload();
}

} // namespace
