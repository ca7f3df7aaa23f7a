// The lessons the home screen opens: the talent lesson only while a talent can be bought (and done at once for a
// player who bought one), anchored on the Talent tab, which leads to the purchase and closes unfinished when the
// coins are gone by the time the tab opens; the open-chest lesson on the first waiting chest once the equipment tab
// can be used, never from the start for a player who opened one, and resumed once no chest opening is pending;
// requests from a covered home screen wait until its tab is free.
#include <gtest/gtest.h>

#include "../../tutorial/tutorial_fixture.h"
#include "../campaign_fixture.h"
#include "campaign/home/hud_main_game.h"
#include "campaign/home/main_tabs_bottom.h"
#include "campaign/home/view/home_views.h"
#include "engine/anim/rig.h"
#include "engine/json/json.h"
#include "foundation/config/config_manager.h"
#include "foundation/player/player_model.h"
#include "items/view/equipment_views.h"
#include "offers/chests/battle_chest_slot_data.h"
#include "offers/chests/view/ui_battle_chest_slots.h"
#include "platform/resource_store.h"
#include "progression/stats/player_statistics.h"
#include "progression/talents/talents_stat.h"
#include "progression/talents/view/talents_views.h"
#include "tutorial/controllers/tut_controller_open_chest.h"
#include "tutorial/controllers/tut_controller_talent_tree.h"
#include "ui/popups/popup_message.h"
#include "ui/widgets/ui_tab_button.h"

namespace {

using namespace marlow;
using marlow::TutStepRecord;
using tuttest::TutorialId;

// Two levels at 10 coins.
constexpr const char* Tree = R"({ "Default": { "PrimaryStatIncreasePerLevelConfig": [
  { "LevelConfig": 1, "MilestoneGroup": 1, "ValueRequiredConfig": { "Coin": 10 }, "statIncreases": { "Health": 5 } },
  { "LevelConfig": 2, "MilestoneGroup": 1, "ValueRequiredConfig": { "Coin": 10 }, "statIncreases": { "Health": 5 } }
] } })";

class HomeTutorialChecks : public tuttest::TutorialFixture {
protected:
    HomeTutorialChecks() {
        auto tree = std::make_shared<TalentsStatConfigs>();
        EXPECT_TRUE(engine::json::Populate(*tree, Tree, "StatTalentsConfigs.json").Ok());
        ConfigManager::SetStatTalentsConfigs(tree);
        engine::RigLibrary::Main().SetReader(
            [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
        RegisterHomeViews();
        RegisterTalentViews();
        campaign.campaign->Chapters.at("Chapter_Apartment").UnlockFeatures = {"Main"};
        campaign.Level("Chapter_Apartment", 2).UnlockFeatures = {"TalentTree"};
        AddLesson(TutorialId::TUT_TalentTree, Lesson({ClickStep(HUDMainGame::TalentTreeTutorialTabAnchorId),
                                                      ClickStep(TutController_TalentTree::AnchorBuyLevel1)}));
        std::vector<TutStepRecord> chestSteps;
        for (int step = 0; step < TutController_OpenChest::StepCount; ++step)
            chestSteps.push_back(ClickStep(step == TutController_OpenChest::StepEquipTab
                                               ? TutController_OpenChest::AnchorEquipTab
                                               : HUDMainGame::OpenChestTutorialAnchorId));
        AddLesson(TutorialId::TUT_OpenChest, Lesson(chestSteps));
        // The gear lesson has its own tests.
        Data().TutData[TutorialId::TUT_UseEquipment] = true;
        // The game's screen behind the Equipment tab, so that the tab can open. (A stand-in registered here would
        // stay in place of the game's for every later test in the process.)
        RegisterEquipmentViews();
    }

    // The gear the chest lesson leads to can be worn from level 3 (the talent lesson, due by then, is done).
    void UnlockEquipment() {
        Manager().ForceCompleteTut(TutorialId::TUT_TalentTree);
        campaign.Level("Chapter_Apartment", 3).UnlockFeatures = {"Equipment"};
        campaign.StandOn("Chapter_Apartment", 3);
        Screens().GetHUD<MainTabsBottom>()->RefreshTabUnlockState();
        Frame();
    }

    ~HomeTutorialChecks() override { ConfigManager::SetStatTalentsConfigs(previousTree); }

    HUDMainGame& ShowHome() {
        EXPECT_NE(Screens().ShowHUD<MainTabsBottom>(), nullptr);
        Frame();
        return *Screens().GetHUD<HUDMainGame>();
    }
    UITabButton* TalentTab() { return Screens().GetHUD<MainTabsBottom>()->GetTabButton(TabButtonEnum::Talent); }
    void Coins(float amount) { campaign.profile.Model().ChangeResource(GameResourceType::Coin, amount); }
    PlayerData& Data() { return campaign.profile.Data(); }

    std::shared_ptr<TalentsStatConfigs> previousTree = ConfigManager::StatTalentsConfigs();
    marlow::testing::SmallCampaign campaign;
};

TEST_F(HomeTutorialChecks, TheTalentLessonOpensOnlyWhileATalentCanBeBought) {
    campaign.StandOn("Chapter_Apartment", 2);
    ShowHome();
    // Nothing affordable: the lesson, which ends with a purchase, stays closed.
    Data().Coin.Value = 0;
    HUDMainGame::CheckShowTutTalentTree();
    EXPECT_FALSE(Manager().IsInTut());
    EXPECT_FALSE(Manager().IsCompleted(TutorialId::TUT_TalentTree));

    Coins(1000);
    HUDMainGame::CheckShowTutTalentTree();
    EXPECT_TRUE(Manager().IsShowingTut(TutorialId::TUT_TalentTree));
    ASSERT_NE(TalentTab(), nullptr);
    EXPECT_EQ(Manager().TryGetTutorialAnchor(HUDMainGame::TalentTreeTutorialTabAnchorId),
              &TalentTab()->Button()->GetNode());
}

TEST_F(HomeTutorialChecks, ALockedTreeOrACoveredHomeScreenWaitsAndABoughtTalentEndsTheLesson) {
    Coins(1000);
    ShowHome();
    HUDMainGame::CheckShowTutTalentTree();
    EXPECT_FALSE(Manager().IsInTut()) << "the tree opens at level 2";

    campaign.StandOn("Chapter_Apartment", 2);
    Screens().GetHUD<MainTabsBottom>()->RefreshTabUnlockState();
    // A toast over the home screen: the request waits, a frame at a time, until it is gone.
    PopupMessage::Show("hello", 0.5f);
    Frame();
    HUDMainGame::RequestCheckShowTutTalentTree();
    Run(0.2);
    EXPECT_FALSE(Manager().IsInTut());
    Run(1.5);
    EXPECT_TRUE(Manager().IsShowingTut(TutorialId::TUT_TalentTree));
    Manager().CompleteTut(TutorialId::TUT_TalentTree);

    // A player who bought a talent before the lesson ever ran never sees it.
    Data().TutData.erase(TutorialId::TUT_TalentTree);
    ASSERT_FALSE(Manager().IsCompleted(TutorialId::TUT_TalentTree));
    ASSERT_TRUE(campaign.profile.Model().StatTalents.Upgrade());
    HUDMainGame::CheckShowTutTalentTree();
    EXPECT_FALSE(Manager().IsInTut());
    EXPECT_TRUE(Manager().IsCompleted(TutorialId::TUT_TalentTree));
}

TEST_F(HomeTutorialChecks, TheOpenChestLessonStartsOnAWaitingChestOnlyForAPlayerWhoNeverOpenedOne) {
    HUDMainGame& home = ShowHome();
    home.CheckShowTutOpenChest();
    EXPECT_FALSE(Manager().IsInTut()) << "no chest in the row";

    Data().battleChestSlots[1] = {.Phase = BattleChestSlotPhase::Stored, .ChestType = "Chest_Wood"};
    Frame();
    // The lesson ends at the equipment tab: while that is locked it would wait there for ever.
    home.CheckShowTutOpenChest();
    EXPECT_FALSE(Manager().IsInTut()) << "the equipment tab is locked";
    // Once a chest was opened the lesson never starts from the beginning.
    PlayerStatistics::AddStatistic(PlayerStatistics::OpenChest_Times, 1);
    UnlockEquipment();
    // (the home screen's own check resumes it at the equipment tab instead, tested below)
    Manager().CloseTutUncompleted(TutorialId::TUT_OpenChest);
    home.CheckShowTutOpenChest();
    EXPECT_FALSE(Manager().IsInTut());
    PlayerStatistics::AddStatistic(PlayerStatistics::OpenChest_Times, -1);

    home.CheckShowTutOpenChest();
    EXPECT_TRUE(Manager().IsShowingTut(TutorialId::TUT_OpenChest));
    ASSERT_TRUE(home._battleChestUi);
    UI_BattleChestSlotView* stored =
        home._battleChestUi->TryGetSlotView(home._battleChestUi->TryGetFirstSlotIndex(BattleChestSlotPhase::Stored));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(Manager().TryGetTutorialAnchor(HUDMainGame::OpenChestTutorialAnchorId), &stored->GetClickTarget());
}

TEST_F(HomeTutorialChecks, APlayerWhoOpenedAChestDuringTheLessonGoesOnWithIt) {
    HUDMainGame& home = ShowHome();
    PlayerStatistics::AddStatistic(PlayerStatistics::OpenChest_Times, 1);
    home.CheckResumeTutOpenChest();
    EXPECT_FALSE(Manager().IsInTut()) << "the equipment tab is locked";
    UnlockEquipment();
    // Another lesson on screen: opening this one would close that one unfinished.
    Data().TutData.erase(TutorialId::TUT_TalentTree);
    ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_TalentTree));
    home.CheckResumeTutOpenChest();
    EXPECT_TRUE(Manager().IsShowingTut(TutorialId::TUT_TalentTree));
    EXPECT_FALSE(Manager().IsShowingTut(TutorialId::TUT_OpenChest));
    Manager().ForceCompleteTut(TutorialId::TUT_TalentTree);
    home.CheckResumeTutOpenChest();
    EXPECT_TRUE(Manager().IsShowingTut(TutorialId::TUT_OpenChest));
    Frame();
    Frame();
    ASSERT_NE(Manager().GetOpenChestTutController(), nullptr);
    EXPECT_EQ(Manager().GetOpenChestTutController()->CurrentStepIndex(), TutController_OpenChest::StepEquipTab);
    EXPECT_NE(Manager().TryGetTutorialAnchor(TutController_OpenChest::AnchorEquipTab), nullptr)
        << "the lesson points the equipment tab at itself";
    Manager().CompleteTut(TutorialId::TUT_OpenChest);
    home.CheckResumeTutOpenChest();
    EXPECT_FALSE(Manager().IsInTut()) << "done is done";
}

TEST_F(HomeTutorialChecks, TheTalentLessonOpensTheTabAndEndsWithTheCheapestPurchase) {
    campaign.StandOn("Chapter_Apartment", 2);
    Coins(1000);
    ShowHome();
    HUDMainGame::CheckShowTutTalentTree();
    ASSERT_TRUE(Manager().IsShowingTut(TutorialId::TUT_TalentTree));
    auto* lesson = Manager().GetTalentTreeTutController();
    ASSERT_NE(lesson, nullptr);
    Frame();
    Frame();
    // Taps on the dim do nothing; the tab in the hole opens the talents.
    Tap({540, 1500});
    Run(0.2);
    EXPECT_EQ(lesson->CurrentStepIndex(), TutController_TalentTree::StepOpenTalentTab);
    Tap(CentreOf(TalentTab()->GetNode()));
    Run(1.5);
    ASSERT_EQ(lesson->CurrentStepIndex(), TutController_TalentTree::StepBuyLowestPurchasable);
    engine::Node* buy = Manager().TryGetTutorialAnchor(TutController_TalentTree::AnchorBuyLevel1);
    ASSERT_NE(buy, nullptr);
    EXPECT_TRUE(lesson->steps.at(1)->ActiveSelf()) << "shown at the buy button";

    const float before = Data().Coin.Value;
    Tap(CentreOf(*buy));
    Run(3);
    EXPECT_EQ(campaign.profile.Model().StatTalents.CurrentLevelPrimary, 1) << "bought once, not twice";
    EXPECT_LT(Data().Coin.Value, before);
    EXPECT_FALSE(Manager().IsInTut());
    EXPECT_TRUE(Manager().IsCompleted(TutorialId::TUT_TalentTree));
}

TEST_F(HomeTutorialChecks, TheTalentLessonClosesUnfinishedWhenNothingCanBeBoughtByTheTimeTheTabOpens) {
    campaign.StandOn("Chapter_Apartment", 2);
    Coins(1000);
    ShowHome();
    HUDMainGame::CheckShowTutTalentTree();
    ASSERT_TRUE(Manager().IsShowingTut(TutorialId::TUT_TalentTree));
    Frame();
    Frame();
    Data().Coin.Value = 0;
    Tap(CentreOf(TalentTab()->GetNode()));
    Run(1.5);
    EXPECT_FALSE(Manager().IsInTut()) << "no mask is left waiting for a purchase";
    EXPECT_FALSE(Manager().IsCompleted(TutorialId::TUT_TalentTree));
    // Once a talent is affordable again, the home screen opens it again.
    Screens().GetHUD<MainTabsBottom>()->SelectTab(TabButtonEnum::Main);
    Run(0.5);
    Coins(1000);
    HUDMainGame::CheckShowTutTalentTree();
    EXPECT_TRUE(Manager().IsShowingTut(TutorialId::TUT_TalentTree));
}

} // namespace
