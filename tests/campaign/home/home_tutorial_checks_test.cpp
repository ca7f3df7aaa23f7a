// The lessons the home screen opens: the talent lesson only while a talent can be bought (and done at once for a
// player who bought one), anchored on the Talent tab; the open-chest lesson on the first waiting chest, never from
// the start for a player who opened one, and resumed once no chest opening is pending; requests from a covered home
// screen wait until its tab is free.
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
#include "offers/chests/battle_chest_slot_data.h"
#include "offers/chests/view/ui_battle_chest_slots.h"
#include "platform/resource_store.h"
#include "progression/stats/player_statistics.h"
#include "progression/talents/talents_stat.h"
#include "progression/talents/view/talents_views.h"
#include "ui/popups/popup_message.h"
#include "ui/widgets/ui_tab_button.h"

namespace {

using namespace marlow;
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
        AddLesson(TutorialId::TUT_TalentTree, Lesson({ClickStep(HUDMainGame::TalentTreeTutorialTabAnchorId)}));
        AddLesson(TutorialId::TUT_OpenChest, Lesson({ClickStep(HUDMainGame::OpenChestTutorialAnchorId)}));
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
    // Once a chest was opened the lesson never starts from the beginning.
    PlayerStatistics::AddStatistic(PlayerStatistics::OpenChest_Times, 1);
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
    EXPECT_TRUE(Manager().IsShowingTut(TutorialId::TUT_OpenChest));
    Manager().CompleteTut(TutorialId::TUT_OpenChest);
    home.CheckResumeTutOpenChest();
    EXPECT_FALSE(Manager().IsInTut()) << "done is done";
}

} // namespace
