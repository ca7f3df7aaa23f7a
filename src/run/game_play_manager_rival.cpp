// The rival's and the boss's entry into the building, the turn-based bots' room rules and what the main player sees
// of the other squads on the map.
#include <algorithm>

#include "battlebag/battle_bag_manager.h"
#include "campaign/matching/matching_player_module.h"
#include "campaign/model/map_info.h"
#include "campaign/run/campaign_run_context.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "foundation/core/pool_manager.h"
#include "foundation/localization/localization_manager.h"
#include "map/ai/ai_controller.h"
#include "map/ai/boss_controller.h"
#include "map/ai/realtime_map_ai_manager.h"
#include "map/ai/realtime_map_ai_room_combat.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "rooms/rescue/rescue_npc_controller.h"
#include "rooms/rescue/rescue_run_state.h"
#include "run/building_clock.h"
#include "run/building_time_milestone_run_state.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/view/hud_battle.h"
#include "tutorial/tut_manager.h"

namespace marlow {

namespace {
// Spawns the rival and the boss as pooled nodes, lists them beside the main player and decides
// which squads the map shows. Both entries run in the same order: guards, then node, unit, room,
// visibility refresh and registration with the realtime AI, because the refresh judges a squad by
// the room it stands in. playerInstances and aIControllers are the shared state: a spawn that
// fails after listing takes its entries out again, and RemovePlayerInstanceRef does the same for a
// squad that leaves. Visibility is not kept as a list here but recomputed for the whole map by
// RefreshNonMainAndStrayEnemyVisuals.
constexpr const char* DefaultBotUnitId = "Player_AI_1";
// An enemy unit id given for the rival is a mistake in the map settings: the rival is a player.
constexpr const char* EnemyBotUnitId = "Enemy_AI_1";
// Without map settings the boss enters at this turn, this many rooms from the main player.
constexpr int DefaultBossFirstAppearTurn = 19;
constexpr int DefaultBossSpawnDistance = 3;
} // namespace

// Without a manager the answer is false, so callers take their turn-based branch.
bool GamePlayManager::UseRealtimeMapAI() const {
    RealtimeMapAIManager* manager = RealtimeMapAIManager::Instance();
    return manager && manager->UseRealtimeMapAI();
}

// ---- the rival's entry

bool GamePlayManager::TrySpawnBotPlayer() {
    if (RunEnded() || !IsPlaying()) return false;
    if (currMapInfor_ && !currMapInfor_->IsOtherPlayerMechanicEnabled) return false;
    // Once per run: a beaten rival clears AIInstance, never the entry.
    if (AIInstance() || _rivalEnteredThisRun) return false;
    PlayerInstance* main = MainPlayer();
    // The comparison is strict: with a setting of 3 the rival is refused at turn count 3 and let
    // in at 4. A negative setting lets it in at count 0 already.
    if (!main || main->CurrentTurnCount <= TurnSpawnOrtherPlayer) return false;
    // A negative setting also gives the rival turns in advance: -2 passes 2 on to SetTurnInitMove,
    // while 0 or more passes 0.
    return SpawnBotPlayer(TurnSpawnOrtherPlayer < 0 ? -TurnSpawnOrtherPlayer : 0);
}

// Checks neither the turn nor an earlier entry; that is TrySpawnBotPlayer's job.
// _rivalEnteredThisRun is set on success alone, so after a failure TrySpawnBotPlayer may try
// again.
bool GamePlayManager::SpawnBotPlayer(int TurnCountAI) {
    MapManager* map = MapManager::Instance();
    RoomMap* entry = map ? map->PopRoomDoor() : nullptr;
    // The main player's reserved spawn room stays among the doors; the rival walks in through another one.
    PlayerInstance* main = MainPlayer();
    // The loop also ends when the doors run out; entry is then null and nothing has been spawned
    // yet that would need undoing.
    while (entry && main && entry == main->CurrRoom())
        entry = map->PopRoomDoor();
    if (!entry) return false;
    engine::Node* node = PoolManager::Instance().Spawn(aiPrefab, {0, 0, unitStandWorldZ});
    auto* bot = node ? node->Get<AIController>() : nullptr;
    if (!bot) {
        engine::Log::Warning(
            "[GamePlayManager] aiPrefab must have an AIController component (inherits PlayerInstance).");
        if (node) PoolManager::Instance().Kill(node);
        return false;
    }
    bot->Init();
    ApplyMatchedOpponentProfile(bot);
    bot->SetTurnInitMove(TurnCountAI);
    // The rival is listed before its unit exists, so the failure branch below must take it out
    // again before the node goes back to the pool. Otherwise the list would keep an entry for a
    // node the pool may hand out anew. aIControllers needs no such undo, as the rival joins it
    // after the unit has spawned.
    playerInstances.emplace_back(*bot);
    std::string unitId = currMapInfor_ ? currMapInfor_->OtherPlayerUnitId : DefaultBotUnitId;
    if (unitId.empty() || unitId == EnemyBotUnitId) unitId = DefaultBotUnitId;
    if (!SpawnUnitForPlayer(bot, unitId, 1)) {
        engine::Log::Error("[GamePlayManager] Failed to spawn bot unit '" + unitId + "'.");
        std::erase_if(playerInstances, [bot](const engine::Ref<PlayerInstance>& p) { return p.Get() == bot; });
        PoolManager::Instance().Kill(node);
        return false;
    }
    // The grid has to exist before the weapons are read from the bag data. Without a bag manager
    // the rival enters with no grid and this step is skipped.
    if (BattleBagManager* bags = BattleBagManager::ExistingInstance()) {
        bags->GetOrCreateGrid(bot);
        bot->SyncWeaponsFromBattleBagData();
    }
    bot->AssignVisitedRoomMap(entry);
    bot->SetCurrRoom(entry);
    aIControllers.emplace_back(*bot);
    aiInstance_ = engine::Ref<PlayerInstance>(*bot);
    _rivalEnteredThisRun = true;
    RefreshNonMainAndStrayEnemyVisuals();
    LogBotEnteredBuilding(TurnCountAI, bot);
    entry->TrySetupDataForExistRoomAsigned();
    // While the run's opening camera move is active, the whole intro waits, including the
    // registration with the realtime AI. RemovePlayerInstanceRef drops the waiting reference if
    // the rival goes first.
    if (_runStartCameraIntroActive)
        _deferredBotPostSpawnIntro = engine::Ref<AIController>(*bot);
    else
        RunBotPostSpawnIntro(bot);
    return true;
}

// A match is used up by the first bot that takes its name. With no match, or one without a name,
// the bot keeps the name it has and nothing is cleared.
void GamePlayManager::ApplyMatchedOpponentProfile(AIController* aiBot) {
    const MatchedOpponentProfile* match = MatchingPlayerModule::CurrentMatch();
    if (!aiBot || !match || match->DisplayName.empty()) return;
    aiBot->SetDisplayName(match->DisplayName);
    MatchingPlayerModule::ClearMatch();
}

void GamePlayManager::LogBotEnteredBuilding(int turnCountAi, AIController* aiBot) {
    if (!aiBot) return;
    const std::string name = aiBot->DisplayName().empty() ? std::string("Someone") : aiBot->DisplayName();
    // Zero turns in advance logs an arrival; 2, for example, logs that the rival was already in
    // the building.
    PostBattleLogLine(Loc::F(turnCountAi == 0 ? "log_someone_entered" : "log_someone_already_here", name));
}

void GamePlayManager::PostBattleLogLine(std::string line) {
    HUDBattle* hud = HUDBattle::Instance();
    if (hud && hud->IsShowing()) {
        hud->AddLog(std::move(line));
        return;
    }
    // Showing the screen clears its log: a line of the run's first moments waits for the show.
    _battleLogLinesBeforeHudShow.push_back(std::move(line));
}

// Call this once the HUD is showing. The queue is emptied before that check, so lines flushed
// while the HUD is hidden are not kept for later.
void GamePlayManager::FlushBattleLogLinesAfterHudShow() {
    std::vector<std::string> lines;
    lines.swap(_battleLogLinesBeforeHudShow);
    HUDBattle* hud = HUDBattle::Instance();
    if (!hud || !hud->IsShowing()) return;
    for (std::string& line : lines)
        hud->AddLog(std::move(line));
}

void GamePlayManager::RunBotPostSpawnIntro(AIController* aiBot) {
    if (!aiBot) return;
    // Registration depends on the manager existing, not on realtime mode being in use.
    // RemovePlayerInstanceRef is its counterpart.
    if (RealtimeMapAIManager* manager = RealtimeMapAIManager::Instance()) manager->RegisterAI(aiBot);
    // In realtime mode the camera goes to the bot in any case; in turn-based mode it does so when
    // CheckTurnInitMove returns false.
    if (UseRealtimeMapAI())
        aiBot->FocusCameraFirstAppearRealtime();
    else if (!aiBot->CheckTurnInitMove())
        aiBot->ForcusCamera();
}

// ---- the boss's entry

PlayerInstance* GamePlayManager::BossInstance() const {
    // The boss is looked up in aIControllers on each call, so no separate pointer can go stale:
    // once RemovePlayerInstanceRef has run for it, the answer is null.
    for (const auto& bot : aIControllers)
        if (auto* boss = dynamic_cast<BossController*>(bot.Get())) return boss;
    return nullptr;
}

bool GamePlayManager::TrySpawnBossFromMainTurnIfConfigured() {
    if (RunEnded() || !IsPlaying() || IsTutorialRun()) return false;
    if (BossFirstAppearTurnCalculator::IsBossDisabledForTutorialRun()) return false;
    // This catches a boss still in the list, whichever way it was spawned. hasSpawnedBoss below
    // covers the other case, a boss that came and has since been removed.
    if (BossInstance() || bossPrefab.empty()) return false;
    const int firstTurn = currMapInfor_ ? currMapInfor_->BossFirstAppearTurn : DefaultBossFirstAppearTurn;
    const int distance = currMapInfor_ ? currMapInfor_->BossSpawnMinGraphDistance : DefaultBossSpawnDistance;
    // A first turn of 0 or less switches this entry off.
    if (firstTurn < 1) return false;
    PlayerInstance* main = MainPlayer();
    // Unlike the rival's test, this one includes the configured turn itself: with a setting of 5
    // the boss is due at turn count 5, not 6.
    if (!main || main->CurrentTurnCount < firstTurn || hasSpawnedBoss) return false;
    // Tried once per run, even when no room lies at the distance.
    hasSpawnedBoss = true;
    return TrySpawnBossAtDistance(main, distance) != nullptr;
}

BossController* GamePlayManager::TrySpawnBossAtDistance(PlayerInstance* playerTarget, int distanceToPlayer) {
    if (!playerTarget || bossPrefab.empty() || !currMapInfor_ || currMapInfor_->BossUnitId.empty()) return nullptr;
    RoomMap* targetRoom = playerTarget->CurrRoom();
    MapManager* map = MapManager::Instance();
    if (!targetRoom || !map) return nullptr;
    // The distance is a minimum, so the boss may start farther away than asked, but not nearer.
    RoomMap* room = map->TryGetRandomRoomAtLeastGraphDistance(targetRoom, distanceToPlayer);
    if (!room) return nullptr;
    BossController* boss = SpawnBossInRoom(room, currMapInfor_->BossUnitId, RunBossMultipleStat, true);
    if (!boss) return nullptr;
    if (UseRealtimeMapAI())
        boss->FocusCameraFirstAppearRealtime();
    else if (ShouldRunBossSpawnCameraHighlight())
        boss->ForcusCamera();
    return boss;
}

// Does not look for a boss already on the map; callers check that. A null return means both lists
// have been restored and the node is back in the pool.
BossController* GamePlayManager::SpawnBossInRoom(RoomMap* roomMap, const std::string& bossUnitId, float powerMultiplier,
                                                 bool followMainPlayer) {
    if (!roomMap || bossPrefab.empty() || bossUnitId.empty()) return nullptr;
    engine::Node* node = PoolManager::Instance().Spawn(bossPrefab, {0, 0, unitStandWorldZ});
    auto* boss = node ? node->Get<BossController>() : nullptr;
    if (!boss) {
        engine::Log::Warning(
            "[GamePlayManager] bossPrefab must have a BossController component (inherits AIController).");
        if (node) PoolManager::Instance().Kill(node);
        return nullptr;
    }
    boss->Init();
    boss->SetFollowMainPlayer(followMainPlayer);
    playerInstances.emplace_back(*boss);
    aIControllers.emplace_back(*boss);
    // The clock's milestones make the boss as much stronger as the enemies already are; the checkpoint keeps it.
    const float milestone =
        BuildingTimeRunState::IsActive() ? BuildingTimeMilestoneRunState::CumulativeEnemyStatMultiplier() : 1.0f;
    // The two factors multiply: a power of 1.5 with a milestone factor of 1.2 spawns the unit at
    // 1.8.
    powerMultiplier *= milestone;
    if (!SpawnUnitForPlayer(boss, bossUnitId, powerMultiplier)) {
        engine::Log::Error("[GamePlayManager] Failed to spawn boss unit '" + bossUnitId + "'.");
        // The boss was put in both lists before its unit was spawned, so both must let go of it
        // before the node is killed.
        std::erase_if(playerInstances, [boss](const engine::Ref<PlayerInstance>& p) { return p.Get() == boss; });
        std::erase_if(aIControllers, [boss](const engine::Ref<AIController>& p) { return p.Get() == boss; });
        PoolManager::Instance().Kill(node);
        return nullptr;
    }
    // Records the milestone's share alone, 1.2 in the example above, not the combined 1.8.
    SetBossSpawnEnemyStatMultiplier(boss, milestone);
    boss->AssignVisitedRoomMap(roomMap);
    boss->SetCurrRoom(roomMap);
    // Must come before the refresh, which asks the boss whether it has been revealed to the main
    // player and sets its visuals from the answer.
    boss->HideBossMapVisualsUntilRevealed();
    RefreshNonMainAndStrayEnemyVisuals();
    boss->UpdateVisualNotify();
    if (MapManager* map = MapManager::Instance()) map->PreviewMapVisitedUnion();
    // Registered last, when the boss already has its unit and its room.
    if (RealtimeMapAIManager* manager = RealtimeMapAIManager::Instance()) manager->RegisterAI(boss);
    return boss;
}

bool GamePlayManager::ShouldRunBossSpawnCameraHighlight() const {
    // The boss-appear lesson shows the boss itself.
    TutManager* tutorial = TutManager::Instance();
    return !tutorial || tutorial->IsCompleted(TutorialId::TUT_BossAppear);
}

// ---- the turn-based bots' rooms

std::vector<RoomMap*> GamePlayManager::GetForbiddenNeighborRoomsForBotStep(const AIController* requester) const {
    // The requester's own room is left out unless another squad stands there too. A room shared by
    // two squads appears twice, so the size is not a count of distinct rooms.
    std::vector<RoomMap*> rooms;
    if (PlayerInstance* main = MainPlayer(); main && main->CurrRoom()) rooms.push_back(main->CurrRoom());
    for (const auto& bot : aIControllers)
        if (bot && bot.Get() != requester && bot->CurrRoom()) rooms.push_back(bot->CurrRoom());
    return rooms;
}

// Clears the references held here and the realtime registration, but leaves the node alone:
// returning it to the pool is up to the caller.
void GamePlayManager::RemovePlayerInstanceRef(PlayerInstance* playerInstance) {
    if (!playerInstance) return;
    if (auto* bot = dynamic_cast<AIController*>(playerInstance))
        if (RealtimeMapAIManager* manager = RealtimeMapAIManager::Instance()) manager->UnregisterAI(bot);
    std::erase_if(playerInstances, [&](const engine::Ref<PlayerInstance>& p) { return p.Get() == playerInstance; });
    std::erase_if(aIControllers, [&](const engine::Ref<AIController>& p) {
        return static_cast<PlayerInstance*>(p.Get()) == playerInstance;
    });
    if (aiInstance_.Get() == playerInstance) aiInstance_.Reset();
    if (_deferredBotPostSpawnIntro && static_cast<PlayerInstance*>(_deferredBotPostSpawnIntro.Get()) == playerInstance)
        _deferredBotPostSpawnIntro.Reset();
}

// ---- notice icons

void GamePlayManager::UpdateVisualAINotify() {
    // The loop walks a copy, so a change to aIControllers during a call cannot invalidate the
    // iteration.
    for (const auto& bot : std::vector(aIControllers))
        if (bot) bot->UpdateVisualNotify();
}

void GamePlayManager::DisableAllAINotify() {
    for (const auto& bot : std::vector(aIControllers))
        if (bot) bot->SetActiveNotify(false);
}

// ---- what the main player sees

bool GamePlayManager::RoomContainsMainPlayer(const RoomMap* room) const {
    PlayerInstance* main = MainPlayer();
    if (!room || !main) return false;
    // Searches the room's own groups instead of comparing with the main player's CurrRoom.
    // ShouldRevealNonMainPlayerVisualsForRoom tests both and accepts either.
    for (const auto& group : room->GroupsInNode())
        if (group.Get() == main) return true;
    return false;
}

// Call it after anything that changes where squads stand or what is revealed. The order of the
// branches is the priority: the first that matches decides, and a group that matches none is
// shown.
void GamePlayManager::RefreshNonMainAndStrayEnemyVisuals() {
    MapManager* map = MapManager::Instance();
    if (!map) return;
    PlayerInstance* main = MainPlayer();
    RoomMap* mainRoom = main ? main->CurrRoom() : nullptr;
    for (const auto& roomRef : map->AllRoomMaps()) {
        RoomMap* room = roomRef.Get();
        if (!room) continue;
        BossController* bossHere = nullptr;
        const bool bossInRoom = room->TryGetBossControllerInNode(bossHere);
        // A copy again, so that the room's group list may change while visuals are being switched.
        for (const auto& groupRef : std::vector(room->GroupsInNode().begin(), room->GroupsInNode().end())) {
            GroupUnit* group = groupRef.Get();
            if (!group) continue;
            auto* player = dynamic_cast<PlayerInstance*>(group);
            const bool waiting = player && RealtimeMapAIRoomCombat::IsWaiting(player);
            if (group == main) {
                // The main player is exempt from the rules below and is hidden only while waiting
                // for a room's combat.
                group->SetMapGameplayVisualsVisible(!waiting);
                continue;
            }
            const bool enemyGroup = !player;
            bool shown = true;
            if (waiting || group->MapEncounterSuppressed() || (enemyGroup && bossInRoom)) {
                // Comes first, so it overrules the rest: enemies sharing a room with the boss stay
                // hidden even during a rescue encounter there.
                shown = false;
            } else if (enemyGroup && room->HasActiveRescueEncounter()) {
                // Enemies of an active rescue are shown wherever the main player is, even with
                // hideNonMainUnitsUntilMainNearby on.
                shown = true;
            } else if (auto* boss = dynamic_cast<BossController*>(player)) {
                // For an enemy group the cast yields null and the chain goes on. A boss stops
                // here, so the nearby rule does not apply to it.
                shown = boss->MapVisualsRevealedToMain();
            } else if (hideNonMainUnitsUntilMainNearby) {
                if (player)
                    shown = ShouldRevealNonMainPlayerVisualsForRoom(room, mainRoom, player);
                else
                    shown =
                        ShouldRevealNonMainVisualsForRoom(room, mainRoom) ||
                        (room->IsMilestoneTimeRespawnEncounter() && ShouldRevealMilestoneRespawnEnemiesInRoom(room));
            } else if (enemyGroup && room->IsMilestoneTimeRespawnEncounter()) {
                // Even when distant squads are not hidden, respawned milestone enemies still have
                // to pass their own test.
                shown = ShouldRevealMilestoneRespawnEnemiesInRoom(room);
            }
            group->SetMapGameplayVisualsVisible(shown);
        }
    }
    ApplyAllRescueNpcVisibility();
}

void GamePlayManager::ApplyAllRescueNpcVisibility() {
    for (RoomMap* room : RescueRunState::RescueRooms())
        if (RescueNpcController* npc = RescueRunState::GetNpcForRoom(room)) npc->ApplyVisibility();
    for (int i = 0; i < RescueRunState::MainPlayerRooftopNpcCount(); ++i)
        if (RescueNpcController* npc = RescueRunState::GetMainRooftopNpcAt(i)) npc->ApplyVisibility();
}

bool GamePlayManager::ShouldRevealNonMainVisualsForRoom(const RoomMap* room, const RoomMap* mainRoom) const {
    if (!room || !mainRoom) return false;
    if (room == mainRoom) return true;
    // Respawned milestone enemies appear while the main player is still crossing the gate; other
    // enemy rooms wait for the arrival, unless the room is the destination of the path.
    if (room->IsMilestoneTimeRespawnEncounter() && IsMainPlayerCrossingGateTo(room)) return true;
    return room == _mainPathDestinationRoom.Get();
}

bool GamePlayManager::ShouldRevealNonMainPlayerVisualsForRoom(const RoomMap* room, const RoomMap* mainRoom,
                                                              const PlayerInstance* aiPlayer) const {
    PlayerInstance* main = MainPlayer();
    if (!room || !main) return false;
    if (RoomContainsMainPlayer(room) || room == mainRoom || IsMainPlayerCrossingGateTo(room)) return true;
    RoomMap* botGateTo = nullptr;
    // Keeps a bot visible while it walks from its room through a gate into the main player's room;
    // without this it would stay hidden until it arrived.
    if (aiPlayer && TryGetLastGateToRoom(aiPlayer, botGateTo) && botGateTo && RoomContainsMainPlayer(botGateTo) &&
        aiPlayer->CurrRoom() == room)
        return true;
    // A destination reveals a bot here only if the main player has not visited that room. In a
    // visited one the bot stays hidden until one of the tests above passes, for instance when the
    // gate is being crossed.
    return !main->IsVisitedNodeMap(room) && room == _mainPathDestinationRoom.Get();
}

} // namespace marlow
