// A run survives the app being killed: the checkpoint in the profile and the resume that rebuilds the run from it.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../run_fixture.h"
#include "battlebag/battle_bag_craft.h"
#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "campaign/model/campaign_system.h"
#include "combat/stats/combat_stats.h"
#include "engine/json/json.h"
#include "foundation/core/pool_manager.h"
#include "foundation/core/spawn.h"
#include "foundation/save/saving_system.h"
#include "platform/vendors/game_analytics/game_analytics.h"
#include "rooms/roguelike/level_in_battle.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/building_clock.h"
#include "run/save/in_progress_run_save_system.h"
#include "run/view/popup_resume_run.h"
#include "telemetry/trackers/gameplay_event_tracker.h"
#include "telemetry/trackers/pepperbox_pvp_tracker.h"
#include "telemetry/trackers/run_analytics_tracker.h"

namespace marlow {
namespace {

class RunResume : public testing::RunFixture {
protected:
    RunResume() {
        BattleBagItemSO::ReloadFromResources();
        data->Energy = 100;
        auto mapInfo = std::make_shared<MapInfo>();
        mapInfo->SizeBagWidth = 6; // the level's own bag, as the resume builds it again
        mapInfo->SizeBagHeight = 4;
        run->PlayInternal(Context("Chapter_Apartment", mapInfo));
    }
    ~RunResume() override { BattleBagItemSO::UseDefinitions({}); }

    // The app is killed and started again: the run's objects go, the profile keeps the checkpoint.
    void KillAndResume() {
        run->ReturnToMainMenuKeepUnfinishedRun();
        ASSERT_FALSE(run->IsPlaying());
        ASSERT_TRUE(InProgressRunSaveSystem::HasUnfinishedRun());
        InProgressRunSaveSystem::ResumeSavedRun();
        ASSERT_TRUE(run->IsPlaying());
        ASSERT_NE(run->MainPlayer(), nullptr);
    }
    InProgressRunSaveData Stored() {
        std::optional<InProgressRunSaveData> save = InProgressRunSaveSystem::GetSave();
        EXPECT_TRUE(save);
        return save.value_or(InProgressRunSaveData{});
    }
    static std::string SaveFileText() {
        std::ifstream file(SavingSystem::GetGameSavePath());
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Rooms other than the squad's whose enemies have not come out yet, each given the building's first roll.
    std::vector<RoomMap*> RoomsWithWaitingEnemies() {
        std::vector<EnemyInfo> roll;
        for (const auto& room : map->AllRoomMaps())
            if (room && roll.empty()) roll.assign(room->RoomRunEnemies().begin(), room->RoomRunEnemies().end());
        std::vector<RoomMap*> rooms;
        for (const auto& room : map->AllRoomMaps())
            if (room && room.Get() != run->MainPlayer()->CurrRoom() && !room->HasLayoutEnemiesSpawned()) {
                room->SetRunEnemies(&roll);
                rooms.push_back(room.Get());
            }
        EXPECT_FALSE(roll.empty());
        return rooms;
    }
};

TEST_F(RunResume, TheRunStartStoresACheckpointOnDiskAndGoingHomeClearsIt) {
    ASSERT_TRUE(InProgressRunSaveSystem::HasUnfinishedRun());
    EXPECT_NE(SaveFileText().find("\"HasUnfinishedRun\": true"), std::string::npos) << "written through at once";
    const InProgressRunSaveData save = Stored();
    EXPECT_EQ(save.ChapterId, "Chapter_Apartment");
    EXPECT_EQ(save.Rooms.size(), map->AllRoomMaps().size());
    ASSERT_TRUE(save.MainPlayer);
    EXPECT_EQ(save.MainPlayer->CurrentRoomId, run->MainPlayer()->CurrRoom()->LayoutRoomId);
    EXPECT_EQ(save.MainPlayer->SquadHealthSaveVersion, 2);
    EXPECT_EQ(save.MainPlayer->SquadHealth.size(), 1u);

    run->ReturnToMainMenu();
    EXPECT_FALSE(InProgressRunSaveSystem::HasUnfinishedRun());
    EXPECT_EQ(SaveFileText().find("\"HasUnfinishedRun\": true"), std::string::npos);
}

TEST_F(RunResume, AResumedRunStandsInTheSameRoomWithItsBagHealthLevelClockAndRivalAndSpendsNoEnergy) {
    PlayerInstance* main = run->MainPlayer();
    RoomMap* room = main->CurrRoom();
    ASSERT_NE(room, nullptr);
    main->TotalGold->Value = 33;
    main->CurrentTurnCount = 4;
    main->Roguelike()->RestoreLevelAndXp(3, 5);
    BattleBagGridRef grid = BattleBagManager::ExistingInstance()->GetGridForPlayer(main);
    ASSERT_NE(grid, nullptr);
    auto knife = std::make_shared<BattleBagItemData>("Knife", BagCell{0, 0}, 0, 2);
    int rotation = 0;
    ASSERT_NE(knife->Config(), nullptr);
    ASSERT_TRUE(grid->TryFindFirstPlacement(knife->Config(), knife->gridPosition, rotation))
        << grid->Data().gridWidth << " x " << grid->Data().gridHeight << ", " << grid->Data().items.size() << " items";
    ASSERT_TRUE(grid->TryPlace(knife));
    const BagCell knifeCell = knife->gridPosition;
    Stat& health = main->Leader()->Stats->Health;
    const float hp = health.GetMaxValue() * 0.5f;
    health.SetCurrentValue(hp);
    BuildingTimeRunState::SetRawMinutesOfDay(9 * 60 + 40);
    BuildingRecycleRunState::SetTotalResource(7);
    BattleBagCraftRunState::SetCraftCount(2);
    BattleBagCraftRunState::SetCraftPaidFor(true);
    run->SetRivalEnteredThisRun(true);
    InProgressRunSaveSystem::CaptureCheckpointCore();
    ASSERT_EQ(Stored().MainPlayer->BagItems.size(), 1u);
    const int energyBefore = data->Energy;
    const int roomId = room->LayoutRoomId;

    // Resuming twice from the same record gives the same run: the record is neither spent nor rewritten.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        KillAndResume();
        main = run->MainPlayer();
        ASSERT_NE(main->CurrRoom(), nullptr);
        EXPECT_EQ(main->CurrRoom()->LayoutRoomId, roomId);
        EXPECT_FLOAT_EQ(main->TotalGold->Value, 33);
        EXPECT_EQ(main->CurrentTurnCount, 4);
        EXPECT_EQ(main->Roguelike()->levelInBattle()->CurrentLevel, 3);
        EXPECT_FLOAT_EQ(main->Roguelike()->levelInBattle()->CurrentXP, 5);
        EXPECT_FLOAT_EQ(main->Leader()->Stats->Health.CurrentValue(), hp);
        grid = BattleBagManager::ExistingInstance()->GetGridForPlayer(main);
        ASSERT_NE(grid, nullptr);
        BattleBagItemRef back = grid->GetItemData(knife->uid);
        ASSERT_NE(back, nullptr) << "the bag keeps its items under their own ids";
        EXPECT_EQ(back->itemId, "Knife");
        EXPECT_EQ(back->level, 2);
        EXPECT_EQ(back->gridPosition, knifeCell);
        EXPECT_EQ(BuildingTimeRunState::CurrentMinutesOfDay(), 9 * 60 + 40);
        EXPECT_EQ(BuildingRecycleRunState::TotalResource(), 7);
        EXPECT_EQ(BattleBagCraftRunState::CraftCount(), 2);
        EXPECT_TRUE(BattleBagCraftRunState::CraftPaidFor()) << "a craft paid for and not made yet";
        EXPECT_TRUE(run->RivalEnteredThisRun()) << "the rival entered once and never enters again";
        EXPECT_EQ(data->Energy, energyBefore);
        EXPECT_TRUE(InProgressRunSaveSystem::HasUnfinishedRun());
    }
}

// The match a resumed run belongs to is open again in the new process, so that its end counts it once.
TEST_F(RunResume, ARunOnTheBuildingPutUpDuringTheSearchResumesWithTheWholeLootOfItsMap) {
    run->ReturnToMainMenu();
    ConfigManager::CampaignConfig()->Chapters["Chapter_Apartment"].GenerateRewardID = "GenRewards_Apartment";
    auto config = std::make_shared<MatchingPlayerConfig>();
    config->mapPreloadStartDelayFrames = 1;
    MatchingPlayerModule::SetConfig(config);
    data->Energy = 100;
    run->BeginBattlePreloadForZone("Chapter_Apartment");
    FramesWhilePreloading();
    ASSERT_TRUE(run->IsBattleMapPreloaded());
    MatchingPlayerModule::RequestBattleForZone("Chapter_Apartment");
    run->StartBattleFromPendingZoneAfterMatching();
    ASSERT_TRUE(run->IsPlaying());
    const int total = run->MapLootTotalUnitsAtSpawn();
    ASSERT_GT(total, 0);
    // The run-entry checkpoint holds the map's loot, not the zero the run's reset left before it was counted.
    EXPECT_EQ(Stored().MapLootTotalUnitsAtSpawn, total);
    KillAndResume();
    EXPECT_EQ(run->MapLootTotalUnitsAtSpawn(), total);
    MatchingPlayerModule::SetConfig(nullptr);
}

TEST_F(RunResume, AResumedRunsEndCountsItsMatch) {
    // The process that began the run is gone, and its open match with it.
    PepperboxPvpTracker::OnRunFinished(false, 0);
    ASSERT_FALSE(PepperboxPvpTracker::RunActive());
    const int matches = PepperboxPvpPrefs::Get();
    KillAndResume();
    EXPECT_TRUE(PepperboxPvpTracker::RunActive());
    PepperboxPvpTracker::OnRunFinished(true, 5);
    EXPECT_EQ(PepperboxPvpPrefs::Get(), matches + 1);
}

// A run taken up again trims the pools for its own needs at its end, as a run started afresh does: what only the run
// before it had out goes once the home screen stands.
TEST_F(RunResume, AResumedRunsEndTrimsThePoolsForWhatItNeeded) {
    constexpr const char* Crate = "Test/RunResume/Crate";
    constexpr size_t Crates = 30;
    engine::World::RegisterTemplate(Crate, [](engine::Node&) {});
    std::vector<engine::Node*> crates;
    for (size_t i = 0; i < Crates; ++i)
        crates.push_back(Spawn(Crate, {}));
    for (engine::Node* crate : crates)
        Despawn(*crate);
    KillAndResume();
    engine::Node* parked = PoolManager::Instance().GetNode().Find("Crate");
    ASSERT_NE(parked, nullptr);
    EXPECT_EQ(parked->ChildCount(), Crates) << "the run before had them out";
    run->ReturnToMainMenu();
    ASSERT_FALSE(run->IsPlaying());
    Frames(3 * 60);
    EXPECT_EQ(parked->ChildCount(), 0u) << "the resumed run had none out";
}

TEST_F(RunResume, TheRunsAnalyticsTotalsLiveInTheCheckpointComeBackWithTheResumeAndADeclinedRunReportsThem) {
    PlayerInstance* main = run->MainPlayer();
    RunAnalyticsTracker::SetTotals(95.5f, 40, 3, 12.5f);
    InProgressRunSaveSystem::CaptureCheckpointCore();
    const InProgressRunSaveData save = Stored();
    EXPECT_FLOAT_EQ(save.AnalyticsPlaySeconds, 95.5f);
    EXPECT_EQ(save.AnalyticsMinPlayerHpPercent, 40);
    EXPECT_EQ(save.AnalyticsBattleRoomsVisited, 3);
    EXPECT_FLOAT_EQ(save.AnalyticsLastBattleDps, 12.5f);
    EXPECT_EQ(save.AnalyticsPlayerHpPercent, RunAnalyticsTracker::GetPlayerHpPercent(main));
    EXPECT_EQ(save.AnalyticsLastRoomType, run->GetRunEndRoomTypeForAnalytics(main->CurrRoom()));
    ASSERT_EQ(save.AnalyticsRoomIds.size(), 1u) << "the spawn room, entered first";
    EXPECT_EQ(save.AnalyticsRoomIds.front(), main->CurrRoom()->LayoutRoomId);

    // Play goes on after the checkpoint: every profile write keeps the larger play time.
    RunAnalyticsTracker::PlaySeconds = 130;
    InProgressRunSaveSystem::SyncAnalyticsPlaySeconds();
    EXPECT_FLOAT_EQ(Stored().AnalyticsPlaySeconds, 130);
    RunAnalyticsTracker::PlaySeconds = 20;
    InProgressRunSaveSystem::SyncAnalyticsPlaySeconds();
    EXPECT_FLOAT_EQ(Stored().AnalyticsPlaySeconds, 130);

    RunAnalyticsTracker::BeginRun();
    KillAndResume();
    EXPECT_FLOAT_EQ(RunAnalyticsTracker::PlaySeconds, 130);
    EXPECT_EQ(RunAnalyticsTracker::MinPlayerHpPercent, 40);
    EXPECT_EQ(RunAnalyticsTracker::BattleRoomsVisited, 3);
    EXPECT_EQ(RunAnalyticsTracker::GetRoomCount(run->MainPlayer()->CurrRoom()), 0);
    EXPECT_TRUE(GameplayEventTracker::SessionActive()) << "the resumed run is traced again";

    // Declined at the next start, the run is reported as abandoned from what its record holds.
    run->ReturnToMainMenuKeepUnfinishedRun();
    platform::vendors::GameAnalytics::ClearRecent();
    InProgressRunSaveSystem::DeclineSavedRun();
    EXPECT_FALSE(InProgressRunSaveSystem::HasUnfinishedRun());
    std::vector<std::string> results, durations;
    for (const auto& event : platform::vendors::GameAnalytics::Recent())
        if (event.Name == "run_end")
            for (const auto& [key, value] : event.Parameters) {
                if (key == "run_result") results.push_back(value);
                if (key == "run_duration") durations.push_back(value);
            }
    EXPECT_EQ(results, std::vector<std::string>{"abandon"});
    EXPECT_EQ(durations, std::vector<std::string>{"130"});
}

// Whoever watches one of the squad's three purses when a checkpoint is laid back finds the other two restored too.
TEST_F(RunResume, APurseRestoredFromTheCheckpointIsToldOnceAllThreeHoldTheirSavedValues) {
    PlayerInstance* main = run->MainPlayer();
    PlayerRunSaveData saved = *Stored().MainPlayer;
    saved.Gold = 33;
    saved.Gem = 7;
    saved.Shard = 4;
    struct Watch : IObserver {
        PlayerInstance* player = nullptr;
        std::vector<std::array<float, 3>> seen;
        void OnObjectChanged(Observable&) override {
            seen.push_back({player->TotalGold->Value, player->TotalGem->Value, player->TotalShard->Value});
        }
    } watch;
    watch.player = main;
    for (const auto& purse : {main->TotalGold, main->TotalGem, main->TotalShard})
        purse->AddObserver(watch);
    InProgressRunSaveSystem::RestorePlayerProgress(main, saved, run);
    for (const auto& purse : {main->TotalGold, main->TotalGem, main->TotalShard})
        purse->RemoveObserver(watch);
    const std::array<float, 3> restored{33, 7, 4};
    EXPECT_EQ(watch.seen, (std::vector<std::array<float, 3>>(3, restored)));
}

TEST_F(RunResume, LivingEnemiesComeBackAndThoseARivalKilledStayDead) {
    std::vector<RoomMap*> rooms = RoomsWithWaitingEnemies();
    ASSERT_GE(rooms.size(), 3u);
    RoomMap* living = rooms[0];
    RoomMap* killed = rooms[1];
    RoomMap* waiting = rooms[2];
    ASSERT_TRUE(living->TrySpawnSavedLayoutEnemyGroup(true, false));
    ASSERT_TRUE(killed->TrySpawnSavedLayoutEnemyGroup(true, false));
    ASSERT_TRUE(living->RoomHasLivingEnemyGroup());
    // Beaten by somebody else: the squad is gone, the room's roll is still there.
    run->DespawnEnemyGroupsInRoomPublic(killed);
    ASSERT_FALSE(killed->RoomHasLivingEnemyGroup());
    const std::vector<EnemyInfo> waitingRoll(waiting->RoomRunEnemies().begin(), waiting->RoomRunEnemies().end());
    const int livingId = living->LayoutRoomId, killedId = killed->LayoutRoomId, waitingId = waiting->LayoutRoomId;
    InProgressRunSaveSystem::CaptureCheckpointCore();

    const InProgressRunSaveData save = Stored();
    auto saved = [&](int id) {
        for (const RoomRunSaveData& room : save.Rooms)
            if (room.LayoutRoomId == id) return room;
        ADD_FAILURE() << "no record for room " << id;
        return RoomRunSaveData{};
    };
    EXPECT_FALSE(saved(livingId).Enemies.empty());
    EXPECT_TRUE(saved(killedId).HasLayoutEnemiesSpawned);
    EXPECT_TRUE(saved(killedId).Enemies.empty());

    KillAndResume();
    EXPECT_TRUE(run->FindRoomByLayoutId(livingId)->RoomHasLivingEnemyGroup()) << "no free loot behind living enemies";
    RoomMap* killedAgain = run->FindRoomByLayoutId(killedId);
    EXPECT_FALSE(killedAgain->RoomHasLivingEnemyGroup());
    EXPECT_TRUE(killedAgain->RoomRunEnemies().empty());
    RoomMap* waitingAgain = run->FindRoomByLayoutId(waitingId);
    EXPECT_FALSE(waitingAgain->HasLayoutEnemiesSpawned());
    EXPECT_FALSE(waitingAgain->RoomHasLivingEnemyGroup());
    EXPECT_EQ(std::vector<EnemyInfo>(waitingAgain->RoomRunEnemies().begin(), waitingAgain->RoomRunEnemies().end()),
              waitingRoll);
}

TEST_F(RunResume, AStableCheckpointWaitsForTheNextFrameAndForPendingCardPicks) {
    PlayerInstance* main = run->MainPlayer();
    const int stored = Stored().MainPlayer->TurnCount;
    main->CurrentTurnCount = stored + 3;
    main->Roguelike()->RegisterPendingCardPick();
    run->ScheduleStableRunCheckpointCapture();
    Frames(2);
    EXPECT_EQ(Stored().MainPlayer->TurnCount, stored) << "a card pick still waits: the previous checkpoint stays";

    main->Roguelike()->ClearPendingCardPicks();
    run->ScheduleStableRunCheckpointCapture();
    EXPECT_EQ(Stored().MainPlayer->TurnCount, stored) << "taken one frame later";
    Frames(2);
    EXPECT_EQ(Stored().MainPlayer->TurnCount, stored + 3);
}

// A phone sends the game to the background in the middle of a room and ends it later. What the room has spent (a
// skip-ads ticket for a box, a reroll or a craft) and paid (the shards of its reward) since the last checkpoint is
// not in the file the background writes: that file is the checkpoint's, so the run taken up again from it finds the
// ticket and the shards as they stood there, and its room pays the shards once. The next checkpoint writes both.
TEST_F(RunResume, SavesBetweenCheckpointsWriteTheProfileOfTheLastCheckpoint) {
    PlayerInstance* main = run->MainPlayer();
    data->SkipAdsTicket.Value = 2;
    InProgressRunSaveSystem::CaptureCheckpointCore();
    const float shards = data->Shard.Value;
    const auto fileHolds = [](std::string_view member, double value) {
        engine::json::Value saved;
        EXPECT_TRUE(engine::json::Parse(SaveFileText(), saved));
        const engine::json::View profile = saved.Read().Find("PlayerData").Find("Obj");
        EXPECT_TRUE(profile.Find("InProgressRun").Find("HasUnfinishedRun").Bool());
        return profile.Find(member).Find("Value").Number() == value;
    };
    data->SkipAdsTicket.Value = 1; // as the pick popup and the card popup pay for their ad
    auto reward = std::make_shared<RewardData>();
    reward->RewardType = RewardType::Resource;
    reward->CodeReward = "Shard";
    reward->RewardValue = 5;
    main->GiveReward(std::vector<std::shared_ptr<RewardData>>{reward});
    ASSERT_FLOAT_EQ(data->Shard.Value, shards + 5);
    world.SetFocused(false);
    world.SetPaused(true);
    EXPECT_TRUE(fileHolds("SkipAdsTicket", 2));
    EXPECT_TRUE(fileHolds("Shard", shards));
    world.SetPaused(false);
    world.SetFocused(true);

    run->ScheduleStableRunCheckpointCapture();
    Frames(2);
    EXPECT_TRUE(fileHolds("SkipAdsTicket", 1));
    EXPECT_TRUE(fileHolds("Shard", shards + 5));
}

TEST_F(RunResume, AnUnreadableCheckpointIsNotOfferedAndCannotBeResumed) {
    run->ReturnToMainMenuKeepUnfinishedRun();
    ASSERT_TRUE(engine::json::Parse(R"({"HasUnfinishedRun": true, "MainPlayer": 12, "Layout": {"Width": 3}})",
                                    data->InProgressRun));
    EXPECT_FALSE(InProgressRunSaveSystem::HasUnfinishedRun());
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "[InProgressRun] The saved run could not be read"));
    InProgressRunSaveSystem::ResumeSavedRun();
    EXPECT_FALSE(run->IsPlaying());

    // A record without a building is refused before anything changes.
    InProgressRunSaveData noLayout;
    noLayout.HasUnfinishedRun = true;
    noLayout.MainPlayer = PlayerRunSaveData{};
    run->ResumeInProgressRun(noLayout);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "ResumeInProgressRun: invalid snapshot."));
    EXPECT_FALSE(run->IsPlaying());
}

// A checkpoint whose building or squad cannot be put up again sends the player home with the record kept: no run
// goes on without rooms or without the player's squad, and the record is there for another attempt.
TEST_F(RunResume, ABuildingOrSquadThatCannotBePutUpAgainGoesHomeKeepingTheRecord) {
    InProgressRunSaveSystem::CaptureCheckpointCore();
    const InProgressRunSaveData good = Stored();
    run->ReturnToMainMenuKeepUnfinishedRun();
    struct Case {
        const char* what;
        const char* error;
    };
    for (const Case& c : {Case{"no rooms", "ResumeInProgressRun: the map could not be built."},
                          Case{"no squad template", "ResumeInProgressRun: the main player could not be spawned."}}) {
        SCOPED_TRACE(c.what);
        InProgressRunSaveData broken = good;
        const std::string playerTemplate = run->playerPrefab;
        if (std::string_view(c.what) == "no rooms")
            broken.Layout->Rooms.clear();
        else
            run->playerPrefab.clear();
        run->ResumeInProgressRun(broken);
        run->playerPrefab = playerTemplate;
        EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, c.error));
        EXPECT_FALSE(run->IsPlaying());
        EXPECT_EQ(run->MainPlayer(), nullptr);
        EXPECT_EQ(CampaignSessionSystem::Instance().CurrentLobbySession, nullptr);
        EXPECT_TRUE(InProgressRunSaveSystem::HasUnfinishedRun());
    }
    InProgressRunSaveSystem::ResumeSavedRun();
    EXPECT_TRUE(run->IsPlaying());
    ASSERT_NE(run->MainPlayer(), nullptr);
    EXPECT_EQ(run->MainPlayer()->CurrRoom()->LayoutRoomId, good.MainPlayer->CurrentRoomId);
}

TEST_F(RunResume, ThePromptNamesTheSavedChapterAndLevelAndALevelBelowOneReadsOne) {
    ASSERT_TRUE(engine::json::Parse(
        R"({"HasUnfinishedRun": true, "ChapterId": "Chapter_Apartment", "LevelInChapter": 0})", data->InProgressRun));
    EXPECT_EQ(PopupResumeRun::BuildSavedRunChapterLabel(),
              CampaignSystem::Instance().FormatChapterLevelLabel("Chapter_Apartment", 1));
}

TEST(ResumedBoss, ComesBackWithTheMilestoneMultiplierItWasSpawnedWith) {
    struct Case {
        std::optional<float> spawnedWith;
        float cumulative;
        float expected;
    };
    for (const Case& c : {Case{1.5f, 2.25f, 4.5f}, Case{std::nullopt, 2.25f, 6.75f}, Case{0.0f, 2.0f, 3.0f},
                          Case{std::nullopt, 0.0f, 3.0f}}) {
        InProgressRunSaveData save;
        save.RunBossMultipleStat = 3;
        save.BuildingTimeCumulativeEnemyStatMultiplier = c.cumulative;
        save.BossPlayer = PlayerRunSaveData{};
        save.BossPlayer->SpawnEnemyStatMultiplier = c.spawnedWith;
        EXPECT_FLOAT_EQ(GamePlayManager::ResolveResumedBossStatMultiplier(save), c.expected)
            << c.spawnedWith.value_or(-1) << " / " << c.cumulative;
    }
}

TEST(SquadHealthCheckpoint, OlderFormsLeaveOutTheTalentCorrection) {
    // Saved: 50 of modifiers, 20 of them talents; today the talents give 30 and the squad carries 30.
    EXPECT_FLOAT_EQ(InProgressRunSaveSystem::ResolveHealthModifierDelta(50, 20, 30, 30, 2), 30);
    EXPECT_FLOAT_EQ(InProgressRunSaveSystem::ResolveHealthModifierDelta(50, 20, 30, 30, 1), 20);
    EXPECT_FLOAT_EQ(InProgressRunSaveSystem::ResolveHealthModifierDelta(50, 20, 30, 30, 0), 20);
}

} // namespace
} // namespace marlow
