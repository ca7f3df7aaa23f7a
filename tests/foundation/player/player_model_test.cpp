/*
 * Checks how PlayerModel grants rewards, moves through the campaign and keeps its profile across
 * launches. The PlayerModelRewards and PlayerModelCampaign tests call a bare model and read the
 * outcome from its playerData, so no save file takes part. The PlayerProfile tests build a Launch
 * instead, which loads the file, restores the modules and then sets up the campaign and data.
 * State passes from one Launch to the next through the file that Save writes, so a test must save
 * before it launches again. Documents has to exist before either kind of set-up, because it
 * installs the chapters, chests and starting amounts that the expected numbers come from.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "platform/atomic_file.h"
#include "profile_fixture.h"
#include "support/expect_log.h"

namespace marlow {
namespace {

using testing::Documents;
using testing::Launch;

// The code stays a plain string, so tests can also pass codes that the model must refuse.
RewardData Resource(std::string code, float value) {
    RewardData reward;
    reward.RewardType = RewardType::Resource;
    reward.CodeReward = std::move(code);
    reward.RewardValue = value;
    return reward;
}

// Members are built in this order and destroyed in reverse: the documents outlast the model, and
// data can refer into a model that already exists. Both suite names below are aliases of this
// type, and each test gets a fresh one.
struct Fixture : ::testing::Test {
    Documents documents;
    SavingSystem saving;
    PlayerModel model{saving};
    PlayerData& data = model.playerData;
};

using PlayerModelRewards = Fixture;
using PlayerModelCampaign = Fixture;

TEST_F(PlayerModelRewards, ResourcesKeepFractionsAndChestKeysRoundHalfToEven) {
    model.AddRewardItem(Resource("Coin", 2.5f));
    EXPECT_FLOAT_EQ(data.Coin.Value, 2.5f);
    model.AddRewardItem(Resource("gem", 3)); // resource names ignore case
    EXPECT_FLOAT_EQ(data.Gem.Value, 3);

    // The two halves tell the rounding rules apart: 2.5 goes to the even 2, where rounding up
    // would give 3, and 3.5 goes to the even 4 below, where cutting off the fraction would give 3.
    model.AddRewardItem(Resource("ChestKey", 2.5f));
    EXPECT_EQ(model.GetChestKeyCount("chest_gear"), 2);
    model.AddRewardItem(Resource("ChestKey_Epic", 3.5f));
    EXPECT_EQ(model.GetChestKeyCount("chest_epic"), 4);
    model.AddChestKeys("chest_free", 3); // a chest without keys takes none
    model.AddChestKeys("chest_gear", 0);
    EXPECT_EQ(model.GetChestKeyCount("chest_free"), 0);
    EXPECT_EQ(model.GetChestKeyCount("chest_gear"), 2);
    // An empty chest id reads as no keys instead of throwing.
    EXPECT_EQ(model.GetChestKeyCount(""), 0);
}

TEST_F(PlayerModelRewards, BlueprintsGoToTheirTypeAndShardsToAllSix) {
    model.AddRewardItem(Resource("Blueprint_Helmet", 2.5f));
    EXPECT_FLOAT_EQ(model.GetBlueprintAmount(EquipmentType::Helmet), 2.5f);
    // Twelve shards are split over six equipment types, 2 each: the helmet goes from 2.5 to 4.5
    // and the untouched boots from 0 to 2.
    model.AddRewardItem(Resource("Shard", 12));
    EXPECT_FLOAT_EQ(model.GetBlueprintAmount(EquipmentType::Helmet), 4.5f);
    EXPECT_FLOAT_EQ(model.GetBlueprintAmount(EquipmentType::Boots), 2);
    // Shards are paid out as blueprints at once, so no shard balance builds up.
    EXPECT_FLOAT_EQ(data.Shard.Value, 0);
    // A negative bundle is ignored. Split like the shards, it would have taken 1 from each type
    // and left the boots at 1.
    model.GrantBlueprintBundle(-6);
    EXPECT_FLOAT_EQ(model.GetBlueprintAmount(EquipmentType::Boots), 2);
}

TEST_F(PlayerModelRewards, CodesAndTypesThatCannotBeGranted) {
    EXPECT_THROW(model.AddRewardItem(Resource("Diamonds", 1)), std::invalid_argument);
    // A code made of digits fails differently from an unknown name: 99 gives the same out_of_range
    // as the enum values outside the range below.
    EXPECT_THROW(model.AddRewardItem(Resource("99", 1)), std::out_of_range);
    EXPECT_THROW(model.ChangeResource(static_cast<GameResourceType>(42), 1), std::out_of_range);
    EXPECT_THROW(model.GetResourceValue(static_cast<GameResourceType>(-1)), std::out_of_range);

    // These types are skipped with a warning and do not throw, unlike the bad codes above.
    for (RewardType type : {RewardType::None, RewardType::SkipAdsTicket, RewardType::ShopDaily, RewardType::BuffStat,
                            RewardType::Pickable, static_cast<RewardType>(77)}) {
        // The code and amount are valid on purpose: if the type were not checked, Coin would rise
        // by 5 on each pass.
        RewardData reward = Resource("Coin", 5);
        reward.RewardType = type;
        model.AddRewardItem(reward);
    }
    EXPECT_FLOAT_EQ(data.Coin.Value, 0);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "RewardType not supported: ShopDaily"));
    // A value without an enum name is logged as its number.
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "RewardType not supported: 77"));
}

TEST_F(PlayerModelRewards, ChangeResourceHasNoFloorAndReportsTheSignedAmount) {
    std::vector<std::pair<GameResourceType, float>> heard;
    model.OnResourceChanged.Add([&](GameResourceType type, float value) { heard.emplace_back(type, value); });
    struct Counter : IObserver {
        int calls = 0;
        void OnObjectChanged(Observable&) override { ++calls; }
    } observer;
    // The observer is attached before both the direct write and ChangeResource, yet the two
    // together must notify it once.
    data.Gem.AddObserver(observer);
    data.Gem.Value = 20;
    model.ChangeResource(GameResourceType::Gem, -50);
    // The observer is a local that dies before the fixture's data, so it must be detached here.
    data.Gem.RemoveObserver(observer);
    EXPECT_FLOAT_EQ(data.Gem.Value, -30);
    EXPECT_FLOAT_EQ(model.CurGem(), -30);
    EXPECT_EQ(observer.calls, 1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, GameResourceType::Gem);
    // Listeners get the change that was asked for, -50, and not the resulting balance of 20 - 50 =
    // -30.
    EXPECT_FLOAT_EQ(heard[0].second, -50);
}

TEST_F(PlayerModelRewards, ListenersAddedAndRemovedOnOtherThreadsWhileResourcesChangeAreAllKept) {
    constexpr int Threads = 8;
    std::atomic<int> heard{0};
    // Sized up front so that each thread writes its own slot; growing the vector from several
    // threads would be a data race.
    std::vector<engine::ListenerToken> tokens(Threads);
    // Each thread does its part while the main thread keeps changing gold; then one more change counts who hears it.
    auto onEveryThreadWhileGoldChanges = [&](const std::function<void(int)>& part) {
        std::vector<std::thread> threads;
        for (int i = 0; i < Threads; ++i)
            threads.emplace_back([&, i] { part(i); });
        // Raising the event again and again here makes it overlap with the threads that add or
        // remove listeners.
        for (int i = 0; i < 200; ++i)
            model.ChangeResource(GameResourceType::Gold, 1);
        // All threads must be finished before the final count, or a listener could still be on its
        // way in or out.
        for (auto& thread : threads)
            thread.join();
        // Drops whatever was heard during the overlap, which varies from run to run. After this,
        // one change gives exactly one call per registered listener.
        heard = 0;
        model.ChangeResource(GameResourceType::Gold, 1);
        return heard.load();
    };
    // One lost registration would show as 7 instead of 8.
    EXPECT_EQ(onEveryThreadWhileGoldChanges(
                  [&](int i) { tokens[i] = model.OnResourceChanged.Add([&](GameResourceType, float) { ++heard; }); }),
              Threads);
    // Uses the tokens stored by the first round, so the two calls must stay in this order.
    EXPECT_EQ(onEveryThreadWhileGoldChanges([&](int i) { model.OnResourceChanged.Remove(tokens[i]); }), 0);
}

TEST_F(PlayerModelRewards, SpendingChestKeysNeedsEnoughOfThem) {
    model.AddChestKeys("chest_gear", 1);
    // Spending is all or nothing: asking for 2 with 1 in hand takes none, as the count below
    // confirms.
    EXPECT_FALSE(model.TrySpendChestKeys("chest_gear", 2));
    // Spending zero keys is refused, not treated as a success that costs nothing.
    EXPECT_FALSE(model.TrySpendChestKeys("chest_gear", 0));
    EXPECT_FALSE(model.TrySpendChestKeys("", 1));
    EXPECT_EQ(model.GetChestKeyCount("chest_gear"), 1);
    EXPECT_TRUE(model.TrySpendChestKeys("chest_gear", 1));
    EXPECT_EQ(model.GetChestKeyCount("chest_gear"), 0);
}

// Chapter_A has 3 levels, Chapter_B 2.
TEST_F(PlayerModelCampaign, AWinMovesThroughLevelsAndChapters) {
    model.EnsureCampaignInitialized(true);
    EXPECT_EQ(data.CurrentChapterId, "Chapter_A");
    EXPECT_EQ(data.CurrentCampaignLevel, 1);
    int raised = 0;
    // Added after the set-up, so raised counts the wins alone.
    model.OnCampaignLevelChanged.Add([&] { ++raised; });

    EXPECT_TRUE(model.AdvanceCampaignLevelOnWin());
    EXPECT_EQ(data.CurrentLevelInChapter, 2);
    EXPECT_TRUE(model.AdvanceCampaignLevelOnWin());
    EXPECT_TRUE(model.AdvanceCampaignLevelOnWin()); // the last level of A leads to level 1 of B
    EXPECT_EQ(data.CurrentChapterId, "Chapter_B");
    EXPECT_EQ(data.CurrentLevelInChapter, 1);
    EXPECT_EQ(data.PendingChapterCompleteId, "Chapter_A");
    // Campaign levels count on across chapters: the 3 levels of Chapter_A plus level 1 of
    // Chapter_B give 4.
    EXPECT_EQ(data.CurrentCampaignLevel, 4);
    EXPECT_EQ(data.MaxChapterIdReached, "Chapter_B");
    EXPECT_EQ(data.MaxCampaignLevelReached, 4);

    EXPECT_TRUE(model.AdvanceCampaignLevelOnWin());
    // A nonzero count makes it visible that the refused win below does not reset it.
    data.PlayCountSinceLastCampaignLevelChange = 3;
    EXPECT_FALSE(model.AdvanceCampaignLevelOnWin()); // the last level of the last chapter stays
    EXPECT_FALSE(model.IsChangeCampaignLevel);
    EXPECT_EQ(data.CurrentLevelInChapter, 2);
    EXPECT_EQ(data.PlayCountSinceLastCampaignLevelChange, 3);
    // Five wins give five events: the one that could not advance is announced too.
    EXPECT_EQ(raised, 5);
}

TEST_F(PlayerModelCampaign, AWinFromAChapterTheCampaignNoLongerHasGoesOnFromTheFirstChapter) {
    model.EnsureCampaignInitialized(true);
    // Written straight into the data, as a profile loaded from a file could hold it, so the model
    // first meets the unknown chapter during the win.
    data.CurrentChapterId = "Chapter_Removed";
    data.CurrentLevelInChapter = 1;
    EXPECT_TRUE(model.AdvanceCampaignLevelOnWin());
    EXPECT_EQ(data.CurrentChapterId, "Chapter_A");
    // The win counts as one at level 1 of Chapter_A, so play goes on at level 2 and not at level
    // 1.
    EXPECT_EQ(data.CurrentLevelInChapter, 2);
    EXPECT_EQ(data.CurrentCampaignLevel, 2);
    EXPECT_EQ(data.MaxCampaignLevelReached, 2); // not the campaign's last level
}

TEST_F(PlayerModelCampaign, SettingProgressClampsTheLevelAndNeverLowersTheMaximum) {
    model.EnsureCampaignInitialized(true);
    model.SetCampaignProgress("Chapter_B", 0);
    EXPECT_EQ(data.CurrentLevelInChapter, 1);
    EXPECT_TRUE(model.IsChangeCampaignLevel);
    // Level 9 is cut to the chapter's last, 2, which is campaign level 3 + 2 = 5.
    model.SetCampaignProgress("Chapter_B", 9);
    EXPECT_EQ(data.CurrentLevelInChapter, 2);
    EXPECT_EQ(data.MaxCampaignLevelReached, 5);
    model.SetCampaignLevel(2);
    EXPECT_EQ(data.CurrentChapterId, "Chapter_A");
    EXPECT_EQ(data.CurrentCampaignLevel, 2);
    EXPECT_TRUE(model.IsChangeCampaignLevel); // another chapter, though a lower level
    // The flag describes the latest call, so setting the same level again clears it.
    model.SetCampaignLevel(2);
    EXPECT_FALSE(model.IsChangeCampaignLevel);
    EXPECT_EQ(data.MaxChapterIdReached, "Chapter_B");
    EXPECT_EQ(data.MaxCampaignLevelReached, 5);
    // Level 2 of Chapter_A does not count here; the answer turns true at level 1.
    EXPECT_FALSE(model.IsAtFirstCampaignChapter());
    model.SetCampaignLevel(1);
    EXPECT_TRUE(model.IsAtFirstCampaignChapter());

    model.RegisterCampaignLevelStarted("Chapter_B", 1);
    // A later start at campaign level 2 leaves the highest at 4, which came from level 1 of
    // Chapter_B (3 + 1).
    model.RegisterCampaignLevelStarted("Chapter_A", 2);
    EXPECT_EQ(data.HighestCampaignLevelStarted, 4);
    model.RegisterRunStartForRankTierAnalytics();
    // The two level starts above are not counted as runs; this one call raises both counters.
    EXPECT_EQ(data.PlayCountSinceLastCampaignLevelChange, 1);
    EXPECT_EQ(model.TotalRunCount(), 1);
}

TEST_F(PlayerModelCampaign, WithoutTheCampaignDocumentProgressCallsDoNothing) {
    ProfileDocuments::SetCampaign(nullptr);
    ConfigManager::SetGameConfig(nullptr); // and without the game configuration no starting resources
    int raised = 0;
    model.OnCampaignLevelChanged.Add([&] { ++raised; });
    model.EnsureCampaignInitialized(true);
    EXPECT_EQ(data.CurrentChapterId, "Chapter_Apartment");
    EXPECT_FALSE(model.AdvanceCampaignLevelOnWin());
    // Names the chapter the data already holds, so the missing campaign is what stops the call and
    // not an unknown id.
    model.SetCampaignProgress("Chapter_Apartment", 3);
    EXPECT_EQ(data.CurrentLevelInChapter, 1);
    EXPECT_EQ(raised, 0);
    EXPECT_FLOAT_EQ(data.Coin.Value, 0);
}

TEST(PlayerProfile, WhatTheFirstLaunchEarnedIsThereAfterARelaunch) {
    Documents documents;
    {
        // The inner scope ends this launch before the next begins, so the file is all that carries
        // over.
        Launch first;
        ASSERT_TRUE(first.isFirstLaunch);
        first.model.AddRewardItem(Resource("Coin", 150));
        first.model.AddRewardItem(Resource("ChestKey", 1));
        first.saving.Save(); // the game saves after a grant and when it quits
    }
    Launch second;
    EXPECT_FALSE(second.isFirstLaunch);
    // 777 + 150 = 927: the starting coins are not handed out a second time.
    EXPECT_FLOAT_EQ(second.Data().Coin.Value, Documents::StartingCoins + 150);
    EXPECT_FLOAT_EQ(second.Data().Gem.Value, Documents::StartingGems);
    EXPECT_EQ(second.model.GetChestKeyCount("chest_gear"), 1);
    second.saving.Save();
    // A third launch shows that a profile loaded and saved again keeps its key, so the chest key
    // reset does not run on it.
    Launch third;
    EXPECT_EQ(third.model.GetChestKeyCount("chest_gear"), 1);
}

TEST(PlayerProfile, TheSaveListsItsModulesInTheirOrderAndReadsThemInAnyOrder) {
    Documents documents;
    {
        Launch first;
        first.model.AddRewardItem(Resource("Coin", 150));
        // Together with the coins this marks two different modules, so the reordered file can be
        // checked in more than one place.
        first.model.CollectionSaveData.ClaimedTiers["gear"] = 2;
        first.saving.Save();
    }
    engine::json::Value file;
    ASSERT_TRUE(engine::json::Parse(platform::ReadFile(SavingSystem::GetGameSavePath()).value(), file).Ok());
    std::vector<std::string> names;
    for (size_t i = 0; i < file.Read().Size(); ++i)
        names.emplace_back(file.Read().Key(i));
    // Must match the registered modules name for name; a module added to the save or moved within
    // it needs the same change here.
    const std::vector<std::string> order{
        "ShopResetSystem",          "CooldownSystem",     "LeaderBoardSystem",         "DailyRewardSaveData",
        "DailyMissionGameSaveData", "GrowthFundSaveData", "SevenDayChallengeSaveData", "CollectionSaveData",
        "SideModeTicketSaveData",   "SideModeSaveData",   "StarterPackSaveData",       "ChapterPackSaveData",
        "PremiumCardSaveData",      "PlayerData"};
    EXPECT_EQ(names, order);

    // A file written by an older build lists them in another order: every module still finds its own.
    engine::json::Value reversed;
    // The test runs before the decrement, so 14 members are visited as 13 down to 0 and the
    // unsigned index never wraps inside the body.
    for (size_t i = file.Read().Size(); i-- > 0;)
        reversed.Write().Member(file.Read().Key(i)).Copy(file.Read().At(i));
    ASSERT_TRUE(platform::WriteFileAtomic(SavingSystem::GetGameSavePath(), reversed.Dump()));
    Launch second;
    EXPECT_FALSE(second.isFirstLaunch);
    EXPECT_FLOAT_EQ(second.Data().Coin.Value, Documents::StartingCoins + 150);
    EXPECT_EQ(second.model.CollectionSaveData.ClaimedTiers["gear"], 2);
}

TEST(PlayerProfile, AnOlderProfileStillHasItsChestKeysResetOnce) {
    Documents documents;
    // This profile has no ChestKeyPerChestMigrated member, which is what marks it as older than
    // the reset.
    ASSERT_TRUE(platform::WriteFileAtomic(
        SavingSystem::GetGameSavePath(),
        R"({"PlayerData": {"TypeObj": "x", "Obj": {"ChestKeyCounts": {"chest_gear": 7}, "Coin": {"Value": 3}}}})"));
    Launch launch;
    EXPECT_FALSE(launch.isFirstLaunch);
    EXPECT_EQ(launch.model.GetChestKeyCount("chest_gear"), 0);
    EXPECT_TRUE(launch.Data().ChestKeyPerChestMigrated);
    // The file exists, so this is no first launch: the 3 coins stay and the 777 starting coins are
    // not given.
    EXPECT_FLOAT_EQ(launch.Data().Coin.Value, 3);
}

TEST(PlayerProfile, ATruncatedSaveStartsAFreshProfileAndKeepsTheOldFile) {
    Documents documents;
    {
        Launch first;
        first.model.AddRewardItem(Resource("Coin", 40));
        first.saving.Save();
    }
    const std::string text = platform::ReadFile(SavingSystem::GetGameSavePath()).value();
    // Half of the text ends before the outermost brace closes, so it cannot parse as JSON.
    const std::string truncated = text.substr(0, text.size() / 2);
    ASSERT_TRUE(platform::WriteFileAtomic(SavingSystem::GetGameSavePath(), truncated));

    Launch second;
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "The save file could not be read"));
    // The file did exist when the launch looked for it; the flag turns true because loading set
    // the file aside.
    EXPECT_TRUE(second.isFirstLaunch);
    EXPECT_FLOAT_EQ(second.Data().Coin.Value, Documents::StartingCoins); // a new profile's coins only
    EXPECT_EQ(second.Data().CurrentChapterId, "Chapter_A");
    // A new profile is marked as migrated from the start, so keys earned in it are not wiped by a
    // later launch.
    EXPECT_TRUE(second.Data().ChestKeyPerChestMigrated);
    // Has to be an ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(second.saving.SetAsideFile());
    EXPECT_EQ(platform::ReadFile(*second.saving.SetAsideFile()), truncated);
}

} // namespace
} // namespace marlow
