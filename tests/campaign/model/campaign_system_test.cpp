/*
 * Checks how campaign progress is read and advanced, with campaigns small enough to work out the
 * global level indexes by hand. The tests set a config, place the player where the position
 * matters, then ask the CampaignSystem singleton or a chapter's BuildMapInfo. Answers follow the
 * config and player data at the time of the call, so a test may change either between two queries.
 */
#include <gtest/gtest.h>

#include "campaign/model/campaign_system.h"
#include "campaign/model/map_info.h"
#include "campaign_fixture.h"

namespace marlow {
namespace {

using CampaignProgress = testing::CampaignFixture;
using testing::SmallCampaign;

TEST_F(CampaignProgress, ReachIsTheFurthestOfTheMaximumPositionTheCurrentOneAndTheStoredIndex) {
    Use(SmallCampaign({{"Chapter_A", 3}, {"Chapter_B", 2}, {"Chapter_C", 0}}));
    CampaignSystem& campaign = CampaignSystem::Instance();
    Place("Chapter_A", 2);
    // The furthest position is now Chapter_B level 1, index 3 + 1 = 4, ahead of the current
    // position at index 2.
    data->MaxChapterIdReached = "Chapter_B";
    data->MaxLevelInChapterReached = 1;
    EXPECT_EQ(campaign.GetMaxGlobalLevelReached(), 4);
    // The stored index wins even past the campaign's 5 levels, yet it opens no chapter: Chapter_C
    // stays locked below because chapters open by the furthest chapter reached.
    data->MaxCampaignLevelReached = 9;
    EXPECT_EQ(campaign.GetMaxGlobalLevelReached(), 9);

    EXPECT_TRUE(campaign.IsChapterUnlocked("Chapter_A"));
    EXPECT_TRUE(campaign.IsChapterUnlocked("Chapter_B"));
    EXPECT_FALSE(campaign.IsChapterUnlocked("Chapter_C"));
    EXPECT_FALSE(campaign.IsChapterUnlocked("Chapter_Unknown"));
    // A chapter before the reached one reports its full level count, the reached one its furthest
    // level, and a later one 0.
    EXPECT_EQ(campaign.GetMaxLevelReachedInChapter("Chapter_A"), 3);
    EXPECT_EQ(campaign.GetMaxLevelReachedInChapter("Chapter_B"), 1);
    EXPECT_EQ(campaign.GetMaxLevelReachedInChapter("Chapter_C"), 0);
}

TEST_F(CampaignProgress, AChapterOfTheSameOrderAsTheReachedOneIsOpenAndOneBeforeCountsTenWithoutLevels) {
    CampaignConfig& config = Use(SmallCampaign({{"Chapter_A", 0}, {"Chapter_B", 2}, {"Chapter_C", 1}}));
    config.Chapters["Chapter_C"].SortOrder = 2; // the same as Chapter_B
    Place("Chapter_B", 1);
    CampaignSystem& campaign = CampaignSystem::Instance();
    EXPECT_TRUE(campaign.IsChapterUnlocked("Chapter_C"));
    // Chapter_A comes before the reached chapter but has no levels to count, so a fixed 10 is
    // reported in place of its level count.
    EXPECT_EQ(campaign.GetMaxLevelReachedInChapter("Chapter_A"), 10);
}

TEST_F(CampaignProgress, RunMultipliersAreBaseTimesAlphaAndTheDynamicPowerOutsideTheTutorial) {
    CampaignConfig& config = Use(SmallCampaign({{"Chapter_A", 2}}));
    Place("Chapter_A", 1);
    CampaignSystem& campaign = CampaignSystem::Instance();
    float enemy = 0, boss = 0;
    campaign.GetRunEnemyStatMultipliers(false, enemy, boss);
    EXPECT_FLOAT_EQ(enemy, 1);
    EXPECT_FLOAT_EQ(boss, 3);

    // Enemies get 2 * 1.5 * 2 = 6. The boss gets 3 * 1.5 * 2 = 9, so multipleStat does not reach
    // it.
    config.Chapters["Chapter_A"].Levels["1"].multipleStat = 2;
    config.Chapters["Chapter_A"].Levels["1"].ProceduralMultiple = 1.5f;
    data->PowerEnemyDynamic = 2;
    campaign.GetRunEnemyStatMultipliers(false, enemy, boss);
    EXPECT_FLOAT_EQ(enemy, 6);
    EXPECT_FLOAT_EQ(boss, 9);
    // A tutorial run ignores the level's numbers and the dynamic power and returns fixed values.
    campaign.GetRunEnemyStatMultipliers(true, enemy, boss);
    EXPECT_FLOAT_EQ(enemy, 0.5f);
    EXPECT_FLOAT_EQ(boss, 3);
}

TEST_F(CampaignProgress, WithoutADocumentEveryQueryHasItsFixedAnswer) {
    ConfigManager::SetCampaignConfig(nullptr);
    CampaignSystem& campaign = CampaignSystem::Instance();
    // With neither a stored chapter nor a config to look in, the id falls back to a fixed name,
    // which still does not count as unlocked.
    data->CurrentChapterId.clear();
    EXPECT_EQ(campaign.GetCurrentChapterId(), "Chapter_Apartment");
    EXPECT_EQ(campaign.GetGlobalLevelIndex(), 1);
    EXPECT_FALSE(campaign.IsChapterUnlocked("Chapter_Apartment"));
    EXPECT_EQ(campaign.FormatChapterLevelLabel("Chapter_Apartment", 0), "Level 1");
    float enemy = 0, boss = 0;
    campaign.GetRunEnemyStatMultipliers(true, enemy, boss);
    EXPECT_FLOAT_EQ(enemy, 0.5f);
    EXPECT_EQ(campaign.GetTutorialLevel().DisplayName, "Tutorial");
    EXPECT_EQ(campaign.GetTutorialMapInfo(), nullptr);
}

TEST_F(CampaignProgress, MilestoneClaimsAreStoredOnceUnderTheirKeys) {
    CampaignConfig& config = Use(SmallCampaign({{"Chapter_Apartment", 5}}));
    RewardData gems;
    gems.RewardType = RewardType::Resource;
    gems.CodeReward = "Gem";
    config.Chapters["Chapter_Apartment"].Levels["3"].LevelMilestoneRewards = {gems};
    CampaignSystem& campaign = CampaignSystem::Instance();
    EXPECT_EQ(CampaignSystem::GetLevelMilestoneKey("Chapter_Apartment", 3), "Chapter_Apartment_3");
    EXPECT_NE(campaign.GetUnclaimedLevelMilestoneRewards("Chapter_Apartment", 3), nullptr);
    EXPECT_TRUE(campaign.HasLevelUnlockPopupContent("Chapter_Apartment", 3));
    campaign.MarkLevelMilestoneRewardClaimed("Chapter_Apartment", 3);
    campaign.MarkLevelMilestoneRewardClaimed("Chapter_Apartment", 3);
    EXPECT_EQ(data->ClaimedLevelMilestoneRewardIds, (std::vector<std::string>{"Chapter_Apartment_3"}));
    EXPECT_EQ(campaign.GetUnclaimedLevelMilestoneRewards("Chapter_Apartment", 3), nullptr);
    // The claim is recorded although the chapter has no milestone rewards, so marking does not
    // depend on the config.
    campaign.MarkChapterMilestoneRewardClaimed("Chapter_Apartment");
    campaign.MarkChapterMilestoneRewardClaimed("Chapter_Apartment");
    EXPECT_EQ(data->ClaimedChapterMilestoneRewardIds.size(), 1u);
    EXPECT_EQ(campaign.GetChapterMilestoneRewards("Chapter_Apartment"), nullptr); // none configured
}

TEST_F(CampaignProgress, AWinAdvancesThroughTheCampaignAndStopsAtItsLastLevel) {
    Use(SmallCampaign({{"Chapter_A", 2}, {"Chapter_B", 1}}));
    Place("Chapter_A", 2);
    CampaignSystem& campaign = CampaignSystem::Instance();
    // Level 2 is the last of Chapter_A, so the win moves to Chapter_B level 1, index 2 + 1 = 3,
    // and notes Chapter_A as completed. Nothing follows that level, so the next win returns false
    // and moves nothing.
    EXPECT_TRUE(campaign.OnRunWon());
    EXPECT_EQ(data->CurrentChapterId, "Chapter_B");
    EXPECT_EQ(data->PendingChapterCompleteId, "Chapter_A");
    EXPECT_EQ(campaign.GetMaxGlobalLevelReached(), 3);
    EXPECT_FALSE(campaign.OnRunWon());
    EXPECT_EQ(data->CurrentLevelInChapter, 1);
}

TEST_F(CampaignProgress, LevelMapSettingsTakeTheChapterAndLevelAndSwitchMechanicsByReach) {
    CampaignConfig& config = Use(SmallCampaign({{"Chapter_A", 5}}));
    config.SpecialRoomMechanicUnlocks.push_back({"KeyLockRoom", 5});
    config.SpecialRoomMechanics.MerchantRoom.CoinBoostPercent = 99;
    config.GlobalDefaults.MerchantRoom.CoinBoostPercent = 35;
    config.SpecialRoomMechanics.Rescue.RescueRateInLevel = 0.4f;
    CampaignChapter& chapter = config.Chapters["Chapter_A"];
    // An empty map id and a zero bag width both call for defaults, LevelMap1 and 6, while the
    // height of 5 is kept.
    chapter.LevelMapID.clear();
    chapter.GenerateRewardID = "GenRewards_A";
    CampaignLevel& four = chapter.Levels["4"];
    four.BagWidth = 0;
    four.BagHeight = 5;
    four.GenerateEnemyID = "GenEnemys_A_4";
    // Level 4 is one short of the KeyLockRoom unlock at 5, so the lock and key mechanic starts
    // off.
    Place("Chapter_A", 4);

    MapInfo info = chapter.BuildMapInfo(&four);
    EXPECT_EQ(info.LevelMapID, "LevelMap1");
    EXPECT_EQ(info.SizeBagWidth, 6);
    EXPECT_EQ(info.SizeBagHeight, 5);
    EXPECT_EQ(info.GenerateRewardID, "GenRewards_A");
    EXPECT_EQ(info.GenerateEnemyID, "GenEnemys_A_4");
    EXPECT_FALSE(info.IsOtherPlayerMechanicEnabled);
    EXPECT_FALSE(info.IsLockKeyMechanicEnabled());
    EXPECT_EQ(info.MerchantRoom.CoinBoostPercent, 35); // the global default always wins
    EXPECT_FLOAT_EQ(info.Rescue.RescueRateInLevel, 0.4f);

    CampaignLevel& five = chapter.Levels["5"];
    // The level's own rate replaces the shared 0.4 and is clamped from 1.7 to 1.
    five.RescueRateInLevel = 1.7f;
    // Setting this optional is what switches the rival mechanic on; level 4 was given none and got
    // false.
    five.OtherPlayer = OtherPlayerRankConfig{};
    five.OtherPlayer->MaxTurnSpawnOtherPlayer = 6;
    info = chapter.BuildMapInfo(&five);
    EXPECT_TRUE(info.IsLockKeyMechanicEnabled()); // the level's number counts as reached
    EXPECT_FLOAT_EQ(info.Rescue.RescueRateInLevel, 1);
    EXPECT_TRUE(info.IsOtherPlayerMechanicEnabled);
    EXPECT_EQ(info.MaxTurnSpawnOtherPlayer, 6);
}

TEST_F(CampaignProgress, TheTutorialMapSettingsAreTheDocumentsOwnWithoutBossOrRival) {
    CampaignConfig& config = Use(SmallCampaign({{"Chapter_A", 1}}));
    config.TutorialMapInfo = std::make_shared<MapInfo>();
    config.TutorialMapInfo->IsOtherPlayerMechanicEnabled = true;
    config.TutorialLevel->NewWeaponRoguelikeWeightMultiplier = {{"Rifle", 2}};
    auto info = CampaignSystem::Instance().GetTutorialMapInfo();
    // The returned object is the config's own, changed in place: the rival flag set above is
    // switched off and the tutorial level's weapon weights are carried over.
    ASSERT_EQ(info, config.TutorialMapInfo);
    EXPECT_EQ(info->BossFirstAppearTurn, 0);
    EXPECT_FALSE(info->IsOtherPlayerMechanicEnabled);
    EXPECT_FLOAT_EQ(LevelWeaponMultiple::Resolve(&info->NewWeaponRoguelikeWeightMultiplier, "Rifle"), 2);
}

} // namespace
} // namespace marlow
