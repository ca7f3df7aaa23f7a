// The home screen's claims as the save file sees them: a milestone chest saves the profile as it opens, and a game
// killed then comes back with the chapter or the level paid, never offering its rewards again.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "../model/campaign_fixture.h"
#include "campaign/home/view/campaign_popup_views.h"
#include "campaign/home/view/popup_new_chapter.h"
#include "campaign/model/campaign_system.h"
#include "engine/json/json.h"
#include "foundation/save/saving_system.h"
#include "platform/atomic_file.h"
#include "progression/features/view/popup_unlock_func.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {
namespace {

// Each test sets up a profile that still owes a chest, shows the popup for it, and then reads only
// what the claim left on disk.
class NewChapterSave : public testing::CampaignFixture {
protected:
    // The profile as the save file holds it after the claim: the chest opens and saves, and the game is killed there.
    engine::json::Value SavedByTheClaim(const std::function<void()>& claim) {
        // The error_code overload does not throw when there is no save yet. Removing an older save
        // matters: otherwise a claim that saved nothing could still pass on text written earlier.
        std::error_code ignored;
        std::filesystem::remove(SavingSystem::GetGameSavePath(), ignored);
        claim();
        engine::json::Value saved;
        const std::optional<std::string> text = platform::ReadFile(SavingSystem::GetGameSavePath());
        // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in
        // a function that returns one. When there is no file, the parse is skipped and the caller
        // gets the empty value, so its own checks fail as well.
        EXPECT_TRUE(text) << "the chest's opening saved the profile";
        if (text) EXPECT_TRUE(engine::json::Parse(*text, saved));
        return saved;
    }
};

TEST_F(NewChapterSave, AGameKilledWhileTheMilestoneChestOpensIsNotOfferedTheChapterAgain) {
    CampaignConfig& campaign = Use(testing::SmallCampaign({{"Chapter_Apartment", 2}, {"Chapter_Hospital", 2}}));
    campaign.Chapters["Chapter_Apartment"].ChapterMilestoneRewards = {
        RewardData{.RewardType = RewardType::Chest, .CodeReward = "CHEST_1", .RewardValue = 1}};
    // The player already stands in the second chapter while the finished first one is still
    // pending, which is the state in which the new-chapter popup is due.
    Place("Chapter_Hospital", 1);
    data->PendingChapterCompleteId = "Chapter_Apartment";
    RegisterCampaignPopupViews();
    engine::Node* node = world.Instantiate(std::string(BaseManagerHUD::TemplateFolder) + PopupNewChapter::HudName);
    ASSERT_NE(node, nullptr);
    auto* popup = node->GetInChildren<PopupNewChapter>(true);
    ASSERT_NE(popup, nullptr);
    popup->SetEnteredNewChapter("Chapter_Apartment");
    // One chest gives one card. The check comes before the claim so that a popup with nothing to
    // pay cannot be mistaken for a paid one.
    ASSERT_EQ(popup->RewardCardCount(), 1u);

    // Going back is what claims the rewards. No frame runs between this call and the reading of
    // the file, so the save has to happen within the call itself, not at the end of the chest's
    // animation.
    const engine::json::Value saved = SavedByTheClaim([&] { popup->OnButtonBack(); });
    const engine::json::View profile = saved.Read().Find("PlayerData").Find("Obj");
    EXPECT_TRUE(profile.Find("PendingChapterCompleteId").IsNull()) << "the restart opens no new-chapter popup";
    const engine::json::View claimed = profile.Find("ClaimedChapterMilestoneRewardIds");
    ASSERT_EQ(claimed.Size(), 1u);
    EXPECT_EQ(claimed.At(0).String(), "Chapter_Apartment");
}

TEST_F(NewChapterSave, AGameKilledWhileALevelsChestOpensIsNotOfferedTheLevelAgain) {
    CampaignConfig& campaign = Use(testing::SmallCampaign({{"Chapter_Apartment", 3}}));
    // Levels are keyed by their number as text, so the reward stored under "2" is the one that
    // SetLevelUnlocks asks for below with the number 2.
    campaign.Chapters["Chapter_Apartment"].Levels["2"].LevelMilestoneRewards = {
        RewardData{.RewardType = RewardType::Chest, .CodeReward = "CHEST_1", .RewardValue = 1}};
    Place("Chapter_Apartment", 2);
    RegisterFeatureUnlockViews();
    engine::Node* node = world.Instantiate(std::string(BaseManagerHUD::TemplateFolder) + "PopupUnlockFunc");
    ASSERT_NE(node, nullptr);
    auto* popup = node->GetInChildren<PopupUnlockFunc>(true);
    ASSERT_NE(popup, nullptr);
    popup->SetLevelUnlocks("Chapter_Apartment", 2);
    ASSERT_EQ(popup->RewardCellCount(), 1u);

    const engine::json::Value saved = SavedByTheClaim([&] { popup->OnButtonBack(); });
    const engine::json::View claimed =
        saved.Read().Find("PlayerData").Find("Obj").Find("ClaimedLevelMilestoneRewardIds");
    ASSERT_EQ(claimed.Size(), 1u) << "the restart offers the level's rewards no more";
    // A level number repeats from chapter to chapter, so the claimed id is built from both chapter
    // and level. Taking it from GetLevelMilestoneKey keeps the test in step with the key's format.
    EXPECT_EQ(claimed.At(0).String(), CampaignSystem::GetLevelMilestoneKey("Chapter_Apartment", 2));
}

} // namespace
} // namespace marlow
