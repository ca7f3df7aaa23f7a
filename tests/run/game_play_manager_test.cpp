/*
 * Drives the run controller from start to return home: what a start checks, spends and gives back,
 * how a map built during the search becomes the run's map, then loot, room completion, the walk-up
 * to a fight and the in-run level. RunStart tests start their own runs, while RunLoot and RunLevel
 * start one in the constructor. Experience grants, map preloads and walk-ups advance with frames,
 * so tests step the world before reading their results. Configs and matches sit in static modules
 * that outlive a run, so order of set-up matters and several tests reset them at the end.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "campaign/model/campaign_system.h"
#include "combat/units/agent.h"
#include "combat/weapons/weapon.h"
#include "dailylibs/adapters/daily_mission_game_config.h"
#include "dailylibs/adapters/daily_mission_manager.h"
#include "dailylibs/dailymission/daily_mission.h"
#include "dailylibs/dailymission/daily_mission_service.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/ui/label.h"
#include "foundation/player/player_model.h"
#include "foundation/save/saving_system.h"
#include "platform/atomic_file.h"
#include "rooms/roguelike/level_in_battle.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/building_clock.h"
#include "run/view/ui_stat_player.h"
#include "run_fixture.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {
namespace {

// The run controller in a scene with the player's campaign, energy and the real building.
class RunStart : public testing::RunFixture {};

TEST_F(RunStart, AStartSpendsTheLevelEnergyOnceAndGoingHomeEndsIt) {
    const int cost = energy->GetLevelConsumeCost();
    ASSERT_GT(cost, 0);
    // Twice the cost tells the outcomes apart: one charge leaves exactly cost, a second would
    // leave 0 and none would leave 2 x cost.
    data->Energy = cost * 2;
    MatchingPlayerModule::StoreMatch({.DisplayName = "IronWolf"});
    // Cleared right before the start, so the single RunStart line counted below can come from this
    // run alone.
    engine::Log::ClearHistory();
    run->PlayInternal(Context("Chapter_Apartment", std::make_shared<MapInfo>()));

    EXPECT_TRUE(run->IsPlaying());
    // The developer trace opens with the main player's stats.
    std::vector<std::string> runStartStats;
    for (const auto& entry : engine::Log::History())
        if (entry.Message.find(" | PlayerStats | RunStart | ") != std::string::npos)
            runStartStats.push_back(entry.Message);
    ASSERT_EQ(runStartStats.size(), 1u);
    EXPECT_TRUE(runStartStats[0].starts_with("[PlayerStatTalent] [Main(")) << runStartStats[0];
    EXPECT_NE(runStartStats[0].find("Health="), std::string::npos) << runStartStats[0];
    EXPECT_TRUE(BuildingTimeRunState::IsActive()) << "the building clock runs with the squad in the building";
    EXPECT_EQ(data->Energy, cost);
    EXPECT_EQ(PlayTimes(), 1);
    ASSERT_NE(run->MainPlayer(), nullptr);
    EXPECT_EQ(run->AllPlayerInstances().size(), 1u);
    EXPECT_EQ(run->CurrentZoneId(), "Chapter_Apartment");
    // The rival takes the opponent's name later: the match outlives the run's reset.
    ASSERT_NE(MatchingPlayerModule::CurrentMatch(), nullptr);
    EXPECT_EQ(MatchingPlayerModule::CurrentMatch()->DisplayName, "IronWolf");
    // Without the other-player mechanic the rival never enters.
    EXPECT_EQ(run->TurnSpawnOrtherPlayer, INT_MAX);
    // A second spawn in the same run changes nothing.
    PlayerInstance* main = run->MainPlayer();
    // Called directly while a main player exists; the squad must stay the same object, not merely
    // an equal one, since other parts of the run may hold a pointer to it.
    run->SpawnMainPlayer();
    EXPECT_EQ(run->MainPlayer(), main);

    run->ReturnToMainMenu();
    EXPECT_FALSE(run->IsPlaying());
    EXPECT_FALSE(BuildingTimeRunState::IsActive());
    EXPECT_EQ(run->MainPlayer(), nullptr);
    // The zone id is an optional, and out of a run it has no value at all rather than an empty
    // string.
    EXPECT_FALSE(run->CurrentZoneId().has_value());
    EXPECT_EQ(data->Energy, cost);
}

// A phone may send the game to the background in a run's first room, before its next checkpoint, and end it later.
// The file it writes then is the entry checkpoint's: the daily task that counts the energy used has counted the
// start's energy in it, as the energy is spent in it.
TEST_F(RunStart, TheEnergyUsedIsCountedInTheSaveThatSpendsIt) {
    using MW::DailyMissions::DailyMission;
    auto tasks = std::make_shared<DailyMissionGameConfig>();
    tasks->MaxPointDaily = 10;
    tasks->Missions.push_back(std::make_shared<MW::DailyMissions::MissionDaily>(
        MW::DailyMissions::MissionDaily{"ConsumeEnergy", "daily_mission_login", 100, 10}));
    ConfigManager::SetDailyMissionConfig(tasks);
    // The order matters: the config is in place first, then the statics are dropped, so that
    // Initialize() sets the service up from this one-mission config and not from what an earlier
    // test left.
    DailyMission::ResetStatics();
    DailyMissionManager::Initialize();
    ASSERT_TRUE(DailyMission::IsInitialized());
    const int cost = energy->GetLevelConsumeCost();
    ASSERT_GT(cost, 0);
    data->Energy = cost * 2;
    run->PlayInternal(Context("Chapter_Apartment", std::make_shared<MapInfo>()));
    ASSERT_TRUE(run->IsPlaying());
    EXPECT_EQ(DailyMission::Service()->GetMission("ConsumeEnergy")->TimesCurrent(), cost);
    world.SetFocused(false);
    world.SetPaused(true);

    engine::json::Value file, tasksSaved;
    // Read back from disk, because the question is what a restarted game would find, not what
    // memory holds. With no file the fallback parses as an empty object, and the lookups below
    // fail instead of the parse.
    ASSERT_TRUE(engine::json::Parse(platform::ReadFile(SavingSystem::GetGameSavePath()).value_or("{}"), file));
    const engine::json::View profile = file.Read().Find("PlayerData").Find("Obj");
    EXPECT_TRUE(profile.Find("InProgressRun").Find("HasUnfinishedRun").Bool()) << "the checkpoint's file";
    EXPECT_EQ(profile.Find("Energy").Number(), cost);
    const engine::json::View state =
        file.Read().Find("DailyMissionGameSaveData").Find("Obj").Find("Values").Find("mw_dailymission_state");
    ASSERT_TRUE(state.IsString());
    // The daily state is itself JSON kept as a string inside the save, so it takes a second parse.
    // It goes into a Value of its own, which leaves the file's Value and the views read from it
    // untouched.
    ASSERT_TRUE(engine::json::Parse(state.String(), tasksSaved));
    // Starts at -1, which is no possible count, so a mission missing from the save reads
    // differently in a failure from one saved with zero.
    double counted = -1;
    const engine::json::View missions = tasksSaved.Read().Find("Missions");
    for (size_t i = 0; i < missions.Size(); ++i)
        if (missions.At(i).Find("CodeName").IsString() && missions.At(i).Find("CodeName").String() == "ConsumeEnergy")
            counted = missions.At(i).Find("TimesCurrent").Number();
    EXPECT_EQ(counted, cost);
    // Puts the world back in the foreground and drops the mission statics, so that later tests do
    // not count against this config.
    world.SetPaused(false);
    world.SetFocused(true);
    DailyMission::ResetStatics();
}

TEST_F(RunStart, RefusedStartsSpendNothingAndLeaveNoRunPlaying) {
    const int cost = energy->GetLevelConsumeCost();
    // The energy field is both the amount before the start and the amount that must remain after
    // it. Without map info the context gets a null one, and the message is then expected as an
    // error instead of a warning.
    struct Case {
        const char* name;
        int energy;
        bool withMapInfo;
        const char* logged;
    };
    const Case cases[] = {
        {"too little energy", cost - 1, true, "[GamePlayManager] Not enough energy to start a level."},
        // Checked before anything is spent: the energy stays.
        {"no map settings", cost * 3, false, "[GamePlayManager] CurrMapInfor is null"},
    };
    for (const Case& c : cases) {
        data->Energy = c.energy;
        // Taken anew for each case, as the check is that the refused start adds no play to the
        // count, whatever that count was.
        const int playTimes = PlayTimes();
        run->PlayInternal(Context("Chapter_Apartment", c.withMapInfo ? std::make_shared<MapInfo>() : nullptr));
        EXPECT_FALSE(run->IsPlaying()) << c.name;
        EXPECT_EQ(run->MainPlayer(), nullptr) << c.name;
        EXPECT_EQ(data->Energy, c.energy) << c.name;
        EXPECT_EQ(PlayTimes(), playTimes) << c.name;
        const engine::LogLevel level = c.withMapInfo ? engine::LogLevel::Warning : engine::LogLevel::Error;
        EXPECT_TRUE(testsupport::Logged(level, c.logged)) << c.name;
    }
    // The search's commit without a pending chapter starts nothing either.
    run->CommitPendingZoneBattle();
    EXPECT_TRUE(
        testsupport::Logged(engine::LogLevel::Error, "[GamePlayManager] CommitPendingZoneBattle: no pending zone"));
    EXPECT_FALSE(run->IsPlaying());
}

TEST_F(RunStart, AMapThatCannotBeBuiltGivesTheEnergyBackAndGoesHome) {
    const int cost = energy->GetLevelConsumeCost();
    ASSERT_GT(cost, 0);
    data->Energy = cost * 2;
    // No rolled building and no room on the grid: the layout cannot be generated.
    auto context = std::make_shared<CampaignRunContext>();
    context->ChapterId = "Chapter_Apartment";
    // The fixed seed is what lets the test look for the failure message by its number.
    context->MapSeed = 5;
    context->ResolvedMapInfo = std::make_shared<MapInfo>();
    run->PlayInternal(context);

    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "Building layout generation failed for seed 5"));
    EXPECT_TRUE(
        testsupport::Logged(engine::LogLevel::Error, "[GamePlayManager] PlayInternal: the map could not be built"));
    EXPECT_FALSE(run->IsPlaying());
    EXPECT_EQ(run->MainPlayer(), nullptr);
    // Back at 2 x cost, so the failed start comes to nothing. The good start below then leaves
    // exactly cost, which shows that the failure neither charged in secret nor blocked the next
    // run.
    EXPECT_EQ(data->Energy, cost * 2);
    EXPECT_TRUE(map->AllRoomMaps().empty());
    // The next start on a good building plays as usual.
    run->PlayInternal(Context("Chapter_Apartment", std::make_shared<MapInfo>()));
    EXPECT_TRUE(run->IsPlaying());
    EXPECT_EQ(data->Energy, cost);
}

TEST_F(RunStart, RoomsOfAMapBuiltDuringTheSearchKeepTheCampaignsDifficulty) {
    // The level's building has an authored boss room; its strength is the boss multiplier of the level.
    auto& levels = ConfigManager::CampaignConfig()->Chapters["Chapter_Apartment"].Levels;
    // Set on each level of the chapter, so the test does not depend on which of them the campaign
    // stands at. The two multipliers differ, 2 against 7, so that an ordinary enemy's strength
    // cannot pass for the boss's.
    for (auto it = levels.begin(); it != levels.end(); ++it) {
        it.value().BuildingLayoutSource = BuildingLayoutSource::BuildingLayoutSO;
        it.value().BuildingLayoutId = "Layout_Apartment_3";
        it.value().multipleStat = 2;
        it.value().multipleStatBoss = 7;
    }
    auto config = std::make_shared<MatchingPlayerConfig>();
    config->mapPreloadStartDelayFrames = 1;
    MatchingPlayerModule::SetConfig(config);
    using Scales = std::map<int, float>;
    // Collects the strength a save would carry for the rooms with authored enemies. Keying by
    // layout room id makes two separately built maps comparable, whatever order their rooms come
    // in.
    auto authoredScales = [&] {
        Scales scales;
        for (const auto& room : map->AllRoomMaps())
            if (room && room->IsLayoutEnemyConfigRoom) scales[room->LayoutRoomId] = room->LayoutEnemyStatScaleForSave();
        return scales;
    };

    // The direct start serves as the reference: the map is built as part of starting the run, with
    // the campaign already on its level.
    data->Energy = 100;
    run->StartBattleFromZone("Chapter_Apartment");
    ASSERT_TRUE(run->IsPlaying());
    const Scales direct = authoredScales();
    run->ReturnToMainMenu();

    // Here the rooms are made before any run is on, when the campaign could still give the
    // multipliers from outside a run. The pending zone must then be set before the start that
    // reads it.
    run->BeginBattlePreloadForZone("Chapter_Apartment");
    FramesWhilePreloading();
    ASSERT_TRUE(run->IsBattleMapPreloaded());
    MatchingPlayerModule::RequestBattleForZone("Chapter_Apartment");
    run->StartBattleFromPendingZoneAfterMatching();
    ASSERT_TRUE(run->IsPlaying());
    const Scales preloaded = authoredScales();

    // Two empty maps would compare equal, so the reference must hold at least one authored room
    // for the comparison to mean anything.
    ASSERT_FALSE(direct.empty());
    EXPECT_EQ(preloaded, direct);
    float enemy = 0, boss = 0;
    CampaignSystem::Instance().GetRunEnemyStatMultipliers(false, enemy, boss);
    EXPECT_NE(boss, 3.0f) << "the boss multiplier must differ from the one before a run for this to tell";
    EXPECT_FLOAT_EQ(preloaded.begin()->second, boss);
    run->ReturnToMainMenu();
    // The config is static, and leaving it in place would give later tests this one-frame preload
    // delay.
    MatchingPlayerModule::SetConfig(nullptr);
}

TEST_F(RunStart, TheRivalEntersOnATurnOfItsRange) {
    auto mapInfo = std::make_shared<MapInfo>();
    mapInfo->IsOtherPlayerMechanicEnabled = true;
    mapInfo->MinTurnSpawnOtherPlayer = 3;
    mapInfo->MaxTurnSpawnOtherPlayer = 6;
    // Counts by turn number. The two ASSERTs on the range come before the increment, so the index
    // is 3, 4 or 5 and stays inside the eight slots.
    std::vector<int> seen(8, 0);
    // Fixed seeds make the rolls repeatable. With three turns to choose from, an even roll would
    // miss one of them in forty tries less than once in a million, so an empty slot points to a
    // wrong range.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::Seed(seed);
        // Topped up on each pass, as forty starts would otherwise use the energy up.
        data->Energy = 100;
        run->PlayInternal(Context("Chapter_Apartment", mapInfo));
        ASSERT_TRUE(run->IsPlaying());
        ASSERT_GE(run->TurnSpawnOrtherPlayer, 3);
        ASSERT_LT(run->TurnSpawnOrtherPlayer, 6);
        ++seen[static_cast<size_t>(run->TurnSpawnOrtherPlayer)];
        run->ReturnToMainMenu();
    }
    EXPECT_GT(seen[3], 0);
    EXPECT_GT(seen[4], 0);
    EXPECT_GT(seen[5], 0);
}

TEST_F(RunStart, ReplayPlaysTheCurrentChapter) {
    // Each chapter's levels in its own theme: a run of the wrong chapter would show the wrong building.
    auto& levels = ConfigManager::CampaignConfig()->Chapters["Chapter_Hospital"].Levels;
    for (auto it = levels.begin(); it != levels.end(); ++it)
        it.value().ThemeType = ThemeType::Hospital;
    Place("Chapter_Hospital", 2);
    data->Energy = 100;
    // Play() is given no chapter, so the zone, theme and level checked below have to come from
    // where the campaign was placed above.
    run->Play();
    ASSERT_TRUE(run->IsPlaying());
    EXPECT_EQ(run->CurrentZoneId(), "Chapter_Hospital");
    ASSERT_NE(run->CurrCampaignRunContext(), nullptr);
    EXPECT_EQ(run->CurrCampaignRunContext()->ThemeType, ThemeType::Hospital);
    EXPECT_EQ(run->CurrCampaignRunContext()->LevelInChapter, 2);
}

TEST_F(RunStart, TheSearchBuildsTheMapAheadAndGoBattleStartsTheRunOnItsChapter) {
    auto config = std::make_shared<MatchingPlayerConfig>();
    // A delay of two frames guarantees that the map is not ready when the battle is asked for
    // right after the preload begins.
    config->mapPreloadStartDelayFrames = 2;
    MatchingPlayerModule::SetConfig(config);
    // The first field is the chapter the search builds for, the second the one the battle is asked
    // for. In the second case they differ, and the run must still be on the pending chapter, not
    // on the one that was built ahead.
    struct Case {
        const char* preloaded;
        const char* pending;
    };
    const Case cases[] = {{"Chapter_Apartment", "Chapter_Apartment"}, {"Chapter_Hospital", "Chapter_Apartment"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preloaded);
        data->Energy = 100;
        run->BeginBattlePreloadForZone(c.preloaded);
        EXPECT_TRUE(run->IsBattlePreloadRunning());
        // Go Battle before the map is ready waits for it.
        MatchingPlayerModule::RequestBattleForZone(c.pending);
        ASSERT_EQ(MatchingPlayerModule::PendingZoneId(), c.pending);
        // With the map still building, this call leaves the run waiting instead of failing. The
        // frames below finish the preload and start the run, which also uses up the pending zone.
        run->StartBattleFromPendingZoneAfterMatching();
        EXPECT_FALSE(run->IsPlaying());
        FramesWhilePreloading();
        EXPECT_FALSE(run->IsBattlePreloadRunning());
        EXPECT_FALSE(run->IsBattleMapPreloaded());
        ASSERT_TRUE(run->IsPlaying());
        EXPECT_EQ(run->CurrentZoneId(), c.pending);
        EXPECT_TRUE(MatchingPlayerModule::PendingZoneId().empty());
        EXPECT_EQ(CampaignSessionSystem::Instance().CurrentLobbySession, nullptr);
        run->ReturnToMainMenu();
    }
    // A search that stops before Go Battle leaves no map behind.
    run->BeginBattlePreloadForZone("Chapter_Apartment");
    FramesWhilePreloading();
    EXPECT_TRUE(run->IsBattleMapPreloaded());
    // The cancel comes after the map is complete, so it has a finished map to throw away and not
    // just a build to stop.
    run->CancelBattlePreload();
    EXPECT_FALSE(run->IsBattleMapPreloaded());
    EXPECT_FALSE(run->IsPlaying());
    MatchingPlayerModule::SetConfig(nullptr);
}

// ---- battle end, loot and room completion

class RunLoot : public RunStart {
protected:
    // Starts a run before each test body. Fatal assertions cannot be used in a constructor, so the
    // tests that go through MainPlayer() assert it first. The room kept in doorRoom is the spawn
    // room.
    RunLoot() {
        data->Energy = 100;
        run->PlayInternal(Context("Chapter_Apartment", std::make_shared<MapInfo>()));
        doorRoom = SpawnRoom();
    }
};

TEST_F(RunLoot, ADefeatedRivalLeavesItsRunAmountsInTheRoomButTheMainPlayerKeepsItsOwn) {
    auto& rival = world.ActiveScene().CreateNode("Rival").Add<PlayerInstance>();
    rival.TotalGold->Value = 12.5f;
    rival.TotalShard->Value = 3;
    RoomMap& room = *doorRoom;
    // Emptied so that entries 0 and 1 below are exactly what the transfer adds: the gold first, as
    // Coin, then the shards.
    room.RoomRunRewards().clear();
    run->TransferDefeatedPlayerLootToRoom(&room, &rival);
    ASSERT_EQ(room.RoomRunRewards().size(), 2u);
    EXPECT_EQ(room.RoomRunRewards()[0]->RewardType, RewardType::Resource);
    EXPECT_EQ(room.RoomRunRewards()[0]->CodeReward, "Coin");
    EXPECT_FLOAT_EQ(room.RoomRunRewards()[0]->RewardValue, 12.5f);
    EXPECT_EQ(room.RoomRunRewards()[1]->CodeReward, "Shard");
    // The amounts are moved and not copied: what lies in the room is gone from the beaten squad.
    EXPECT_EQ(rival.TotalGold->Value, 0);
    EXPECT_EQ(rival.TotalShard->Value, 0);

    PlayerInstance* main = run->MainPlayer();
    ASSERT_NE(main, nullptr);
    // The same call for the main player must do nothing: the 40 stays with the squad and the room
    // keeps its two entries.
    main->TotalGold->Value = 40;
    run->TransferDefeatedPlayerLootToRoom(&room, main);
    EXPECT_EQ(room.RoomRunRewards().size(), 2u);
    EXPECT_EQ(main->TotalGold->Value, 40);
}

TEST_F(RunLoot, AHealRoomLeftUnusedCompletesWhenItsDeferredNoticeIsFlushed) {
    PlayerInstance* main = run->MainPlayer();
    ASSERT_NE(main, nullptr);
    RoomMap* room = nullptr;
    // Ends on the last neighbour that exists. Which one it is does not matter, as its rewards and
    // its kind are set below.
    for (const auto& ref : doorRoom->NeightBors())
        if (ref) room = ref.Get();
    ASSERT_NE(room, nullptr);
    // With no rewards to collect, the unused rest is what holds the completion back.
    room->RoomRunRewards().clear();
    room->SetHealRoom(true);
    main->SetCurrRoom(room);
    run->FinalizePathMovement(main, room);
    ASSERT_FALSE(run->IsMainPlayerRoomCompleted(room)) << "its notice waits while the rest is on offer";
    // Walked past without resting, the room still counts as done once something flushes the notice.
    run->FlushDeferredMainRoomCompletedEventIfAny();
    EXPECT_TRUE(run->IsMainPlayerRoomCompleted(room));
}

TEST_F(RunLoot, ARunStartsWithABagManagerThatHoldsTheSquadsBag) {
    // Bag loot goes to the squad through the bag manager: a run without one would drop every item it wins.
    BattleBagManager* bags = BattleBagManager::ExistingInstance();
    ASSERT_NE(bags, nullptr);
    PlayerInstance* main = run->MainPlayer();
    ASSERT_NE(main, nullptr);
    EXPECT_NE(bags->GetGridForPlayer(main), nullptr);
    EXPECT_NE(bags->GetBagDataForPlayer(main), nullptr);
}

TEST_F(RunLoot, TheTalentsWeaponBuffsReachTheMainPlayersWeaponsAtEveryBagSync) {
    PlayerInstance* main = run->MainPlayer();
    ASSERT_NE(main, nullptr);
    auto* hero = dynamic_cast<Agent*>(main->Leader());
    ASSERT_NE(hero, nullptr);
    auto bag = BattleBagManager::ExistingInstance()->GetBagDataForPlayer(main);
    ASSERT_NE(bag, nullptr);
    BattleBagItemSO::ReloadFromResources(); // the shipped handgun, whatever an earlier test installed
    // The item goes straight into the bag's data, so the hero gets its weapon from the sync that
    // follows. The damage read after it is the baseline, taken before the talents change.
    bag->items.push_back(std::make_shared<BattleBagItemData>("Handgun", BagCell{0, 0}, 0, 1));
    main->SyncWeaponsFromBattleBagData();
    ASSERT_FALSE(hero->GetListWeapons().empty());
    const float before = hero->GetListWeapons().front()->GetMaxStat(StatType::DamagePercent);

    // The shipped tree's fourth primary level gives every weapon damage.
    model->StatTalents.LoadData(4, 0);
    const auto& buffs = model->StatTalents.GetWeaponStatModifiers();
    ASSERT_TRUE(buffs.contains(StatType::DamagePercent));
    // Synced twice on purpose. Buffs piled on weapons that already had them would give before + 2
    // x buff, while a proper rebuild gives before + buff after any number of syncs.
    main->SyncWeaponsFromBattleBagData();
    main->SyncWeaponsFromBattleBagData();
    for (const auto& weapon : hero->GetListWeapons())
        if (weapon)
            EXPECT_NEAR(weapon->GetMaxStat(StatType::DamagePercent), before + buffs.at(StatType::DamagePercent), 1e-5f)
                << weapon->UnitID << ": once per rebuild, not once per sync";
}

TEST_F(RunLoot, AWeaponWithoutAnOwnerScalesByTheMainHerosDamage) {
    PlayerInstance* main = run->MainPlayer();
    ASSERT_NE(main, nullptr);
    // Lifts the hero's damage away from the profile's. Were the two equal, the test could not tell
    // which of them a weapon without an owner uses.
    main->Leader()->AddModifier(StatType::Damage, 7);
    const float heroDamage = main->Leader()->GetMaxStat(StatType::Damage);
    EXPECT_NE(heroDamage, model->GetEffectivePlayerStats().Damage.GetMaxValue());
    EXPECT_FLOAT_EQ(WeaponOwnerDamageScaling::GetOwnerCurrentDamage(nullptr), heroDamage);
    run->ReturnToMainMenu();
    EXPECT_NE(WeaponOwnerDamageScaling::GetOwnerCurrentDamage(nullptr), heroDamage) << "out of a run, the profile's";
}

TEST_F(RunLoot, GrantsRunOneAfterAnotherAndTheRoomCompletesOnceTheyAreDone) {
    PlayerInstance* main = run->MainPlayer();
    ASSERT_NE(main, nullptr);
    std::vector<std::string> order;
    // The grant only queues here, and its continuation runs in a later frame. The first one throws
    // on purpose: the queue has to log the error and still go on to the second.
    run->GrantMainPlayerBattleExpWithFly(
        main, 10, "log_enemy_defeated",
        [&] {
            order.push_back("first");
            throw std::runtime_error("broken continuation");
        },
        doorRoom);
    run->GrantMainPlayerBattleExpWithFly(
        main, 5, "",
        [&] {
            order.push_back("second");
            // Completed while the grants still run: the completion waits until they are done.
            run->NotifyPlayerRoomCompleted(main, doorRoom);
        },
        doorRoom);
    EXPECT_TRUE(run->IsMainPlayerBattleExpGrantActive());
    EXPECT_TRUE(order.empty());
    // Enough frames for both grants to finish. The room's completion, asked for inside the second
    // continuation, must have gone through by then as well.
    Frames(4);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "broken continuation"));
    EXPECT_FALSE(run->IsMainPlayerBattleExpGrantActive());
    EXPECT_TRUE(run->IsMainPlayerRoomCompleted(doorRoom));
}

TEST_F(RunLoot, RoomsCompleteOnlyForTheMainPlayerWhileTheRunLasts) {
    auto& rival = world.ActiveScene().CreateNode("Rival").Add<PlayerInstance>();
    run->NotifyPlayerRoomCompleted(&rival, doorRoom);
    EXPECT_FALSE(run->IsMainPlayerRoomCompleted(doorRoom));
    run->NotifyPlayerRoomCompleted(run->MainPlayer(), doorRoom);
    EXPECT_TRUE(run->IsMainPlayerRoomCompleted(doorRoom));
    // The completed rooms belong to the run, so going home forgets them even though the same room
    // pointer is asked about again.
    run->ReturnToMainMenu();
    EXPECT_FALSE(run->IsMainPlayerRoomCompleted(doorRoom));
}

TEST_F(RunLoot, EnteringARoomCountsATurnAndMarksItVisited) {
    PlayerInstance* main = run->MainPlayer();
    ASSERT_NE(main, nullptr);
    auto& next = world.ActiveScene().CreateNode("Next").Add<RoomMap>();
    const int turns = main->CurrentTurnCount;
    // Crossing the gate records which room the squad came from, and the entrance is read back
    // before the enter state is raised. The turn and the visited marks are checked only after that
    // second event.
    run->RaiseRoomEnterGate(main, doorRoom, &next);
    RoomMap* entrance = nullptr;
    EXPECT_TRUE(run->TryGetPlayerEntranceToRoom(main, &next, entrance));
    EXPECT_EQ(entrance, doorRoom);
    run->RaiseRoomEnterState(main, &next);
    EXPECT_EQ(main->CurrentTurnCount, turns + 1);
    EXPECT_TRUE(main->IsVisitedNodeMap(&next));
    EXPECT_TRUE(next.IsVisited);
    // A crossing from nowhere forgets the entrance.
    run->RaiseRoomEnterGate(main, nullptr, &next);
    EXPECT_FALSE(run->TryGetPlayerEntranceToRoom(main, &next, entrance));
}

TEST_F(RunLoot, BothSidesGlideToTheirLineBeforeTheBattleStarts) {
    auto& battles = world.ActiveScene().CreateNode("Battles").Add<BattleTurnBaseManager>();
    battles.battleFormationSpacing = 1;
    PlayerInstance* main = run->MainPlayer();
    ASSERT_NE(main, nullptr);
    struct Case {
        float enemyX;
        // The squads meet halfway, a formation spacing apart: the farther one walks 8.5 units at 4.5 a second.
        float seconds;
    };
    // Each squad stops half a spacing short of the middle. With the enemy at 18 the main squad
    // ends at 18 / 2 - 0.5 = 8.5. With the enemy at 1 it ends at 0.5 - 0.5 = 0, so it has nowhere
    // to walk, and the walk-up still takes 0.42 seconds.
    const Case cases[] = {{1, 0.42f}, {18, 8.5f / 4.5f}};
    // The walk-up is measured along one line from the origin: the squad and its leader stand there, in no room.
    main->SetCurrRoom(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enemyX);
        main->GetNode().SetWorldPosition({0, 0, 0});
        if (UnitBase* leader = main->Leader()) leader->GetNode().SetWorldPosition({0, 0, 0});
        auto& enemy = world.ActiveScene().CreateNode("Enemies").Add<GroupUnit>();
        enemy.GetNode().SetWorldPosition({c.enemyX, 0, 0});
        // The enemy squad has no units and may be gone as soon as the battle begins. Code after
        // the walk-up therefore goes through this reference and tests it first, since the plain
        // one could dangle.
        engine::Ref<GroupUnit> enemyRef(&enemy);
        run->StartRoomEncounterCombat(main, &enemy);
        EXPECT_TRUE(run->IsMainPlayerInCombatFlow());
        EXPECT_FALSE(run->CanInteractRoom);
        EXPECT_EQ(battles.ActiveBattleCount(), 0);
        // A second meeting while walking up starts nothing more.
        run->StartRoomEncounterCombat(main, &enemy);
        // The limit of five seconds is far above both expected times and keeps a walk-up that does
        // not end from hanging the test.
        float elapsed = 0;
        while (run->IsPlayerApproachingBattle(main) && elapsed < 5) {
            world.Frame(1.0 / 60, false);
            elapsed += 1.0f / 60;
        }
        // Time advances in steps of a sixtieth of a second, so the end is only known to within a
        // few frames; the tolerance is two and a half of them.
        EXPECT_NEAR(elapsed, c.seconds, 2.5f / 60);
        EXPECT_NEAR(main->GetNode().WorldPosition().x, c.enemyX / 2 - 0.5f, 1e-3f);
        // The battle began, and the empty squad may already have lost it.
        EXPECT_TRUE(battles.ActiveBattleCount() == 1 || !enemyRef ||
                    enemyRef->CurrentStateCharacter == StateGroupUnit::Dead);
        // The battle and the enemy are cleared and one more frame is run, so that the next case
        // does not begin with a squad or a fight left from this one.
        battles.StopAllBattles();
        if (enemyRef) enemyRef->GetNode().Destroy();
        world.Frame(1.0 / 60, false);
    }
}

TEST_F(RunLoot, ARoomTapWhileTheSquadWalksUpToItsFightIsRefusedUntilTheFightBegins) {
    auto& battles = world.ActiveScene().CreateNode("Battles").Add<BattleTurnBaseManager>();
    battles.battleFormationSpacing = 1;
    PlayerInstance* main = run->MainPlayer();
    ASSERT_NE(main, nullptr);
    main->SetCurrRoom(nullptr);
    main->GetNode().SetWorldPosition({0, 0, 0});
    if (UnitBase* leader = main->Leader()) leader->GetNode().SetWorldPosition({0, 0, 0});
    auto& enemy = world.ActiveScene().CreateNode("Enemies").Add<GroupUnit>();
    enemy.GetNode().SetWorldPosition({18, 0, 0});
    // The squad has arrived and stands idle while it walks up to the enemies: nothing about it looks stale.
    main->SetGroupUnitState(StateGroupUnit::Idle);
    run->StartRoomEncounterCombat(main, &enemy);
    float elapsed = 0;
    // The tap check is more than a query, as it may also repair state. Asking in each frame gives
    // it every chance to end the walk-up early, which the time and position below would reveal.
    while (run->IsPlayerApproachingBattle(main) && elapsed < 5) {
        // Each look at a tap repairs stale interaction state first.
        EXPECT_FALSE(run->CanMainPlayerTapRoom()) << elapsed;
        world.Frame(1.0 / 60, false);
        elapsed += 1.0f / 60;
    }
    // The squad covers 8.5 units at 4.5 a second, about 1.89 seconds or 113 frames. A walk-up cut
    // short would fall well below that.
    EXPECT_NEAR(elapsed, 8.5f / 4.5f, 2.5f / 60) << "the walk-up ran to its end";
    EXPECT_NEAR(main->GetNode().WorldPosition().x, 8.5f, 1e-3f);
    battles.StopAllBattles();
}

TEST_F(RunLoot, TheFrontierKeepsItsGlowWhileTheSquadWalksUpToItsFight) {
    auto& battles = world.ActiveScene().CreateNode("Battles").Add<BattleTurnBaseManager>();
    PlayerInstance* main = run->MainPlayer();
    ASSERT_NE(main, nullptr);
    // Counts afresh on each call, so the same lambda serves before and during the walk-up.
    auto glowing = [&] {
        int count = 0;
        for (const auto& room : map->AllRoomMaps())
            if (room && room->IsRoomHighlighted) ++count;
        return count;
    };
    // The glow is brought up to date as frames pass, so it needs some before the first count.
    Frames(2);
    ASSERT_GT(glowing(), 0) << "the rooms next to the spawn room glow";
    auto& enemy = world.ActiveScene().CreateNode("Enemies").Add<GroupUnit>();
    // Nine units away is far enough for the squad to be still walking after the two frames below,
    // which the test asserts before it counts the glow again.
    enemy.GetNode().SetWorldPosition(main->GetNode().WorldPosition() + glm::vec3(9, 0, 0));
    run->StartRoomEncounterCombat(main, &enemy);
    Frames(2);
    ASSERT_TRUE(run->IsPlayerApproachingBattle(main));
    EXPECT_EQ(battles.ActiveBattleCount(), 0);
    // Only a fight under way, a popup, the loot notice and the like put the glow out; the walk-up is none of them
    // (its taps are refused all the same).
    EXPECT_GT(glowing(), 0) << "the rooms keep their glow until the fight begins";
    battles.StopAllBattles();
}

// ---- the in-run level

class RunLevel : public RunStart {
protected:
    // The table is installed before the run starts, so that the main player's level system works
    // from it and not from the game's own numbers.
    RunLevel() {
        auto table = std::make_shared<LevelInBattleConfig>();
        for (float need : {20.0f, 40.0f, 0.0f})
            table->XpLevels.push_back({false, 0, need});
        ConfigManager::SetLevelInBattleConfig(table);
        data->Energy = 100;
        run->PlayInternal(Context("Chapter_Apartment", std::make_shared<MapInfo>()));
    }
    // The table is global. Taking it out in the destructor works even when a test stops at a
    // failed assertion.
    ~RunLevel() override { ConfigManager::SetLevelInBattleConfig(nullptr); }
};

TEST_F(RunLevel, AWonFightsExperienceRaisesTheLevelAndEarnsACardPick) {
    PlayerInstance* main = run->MainPlayer();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->Roguelike(), nullptr);
    bool granted = false;
    // Of the 25 points, 20 pay for the step from level 1 to 2 and 5 are left, short of the 40 the
    // next step needs. That makes one level gained and one card pick earned.
    run->GrantMainPlayerBattleExpWithFly(main, 25, "log_enemy_defeated", [&] { granted = true; }, nullptr);
    Frames(3);
    EXPECT_TRUE(granted);
    EXPECT_EQ(main->Roguelike()->levelInBattle()->CurrentLevel, 2);
    EXPECT_FLOAT_EQ(main->Roguelike()->levelInBattle()->CurrentXP, 5);
    // The pick is offered at once (the card popup shows), or waits for the next ask when no popup can show it.
    auto* popups = PopupManagerHUD::Instance();
    const bool shown = popups && popups->GetHUD("PopupRoguelike") && popups->GetHUD("PopupRoguelike")->IsShowing();
    EXPECT_EQ(main->Roguelike()->PendingCardPicks(), shown ? 0 : 1);
}

TEST_F(RunLevel, TheStatPanelFollowsTheCurrentRunsLevelOnly) {
    PlayerInstance* main = run->MainPlayer();
    ASSERT_NE(main, nullptr);
    auto& panel = world.ActiveScene().CreateNode("Panel").Add<UI_StatPlayer>();
    panel.textLevel = engine::Ref<engine::ui::Label>(panel.GetNode().AddChild("Level").Add<engine::ui::Label>());
    panel.Setup(main->Leader());
    // The level is set by hand and the event raised separately, because the panel redraws on
    // OnLevelUp and not on a change of the number.
    main->Roguelike()->levelInBattle()->CurrentLevel = 3;
    main->Roguelike()->levelInBattle()->OnLevelUp.Raise();
    EXPECT_EQ(panel.textLevel->Text(), "Lv.3");
    // A new run replaces the level: the panel lets go of the old one and takes the new one at its next Setup.
    const std::shared_ptr<RoguelikeSystem> before = main->RoguelikeRef();
    // Init() gives the squad a new level system. The shared pointer taken above keeps the old one
    // alive, so it can still raise its event at the end of the test.
    main->Init();
    EXPECT_NE(main->RoguelikeRef(), before);
    // Between Init() and the next Setup() the panel has no current level to read, so it keeps the
    // last text instead of showing either system's number.
    panel.OnLevelChanged();
    EXPECT_EQ(panel.textLevel->Text(), "Lv.3");
    panel.Setup(main->Leader());
    EXPECT_EQ(panel.textLevel->Text(), "Lv.1");
    // The old level, still alive somewhere, reaches the panel no more.
    before->levelInBattle()->CurrentLevel = 7;
    // Had the panel stayed subscribed to the old system, this would turn the text to level 7.
    before->levelInBattle()->OnLevelUp.Raise();
    EXPECT_EQ(panel.textLevel->Text(), "Lv.1");
}

} // namespace
} // namespace marlow
