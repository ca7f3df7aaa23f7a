// The map build: from a building layout to rooms with their roles, loot and enemies, then the shell, the graph, the
// decoration and the backdrop fit, optionally spread over frames.
#include <algorithm>
#include <climits>
#include <map>

#include "campaign/model/campaign_config.h"
#include "campaign/model/map_info.h"
#include "campaign/model/weapon_pool_system.h"
#include "campaign/run/campaign_run_context.h"
#include "campaign/session/campaign_session_system.h"
#include "combat/units/unit_base.h"
#include "combat/units/unit_loader_so.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "foundation/config/config_manager.h"
#include "foundation/config/game_config.h"
#include "foundation/core/pool_manager.h"
#include "foundation/core/seeded_random.h"
#include "foundation/core/spawn.h"
#include "layoutgen/gameplay/layout_room_gameplay_rules.h"
#include "layoutgen/generator/room_layout_generator.h"
#include "layoutgen/generator/room_layout_generator_params.h"
#include "layoutgen/graph/room_graph_depth_from_spawn.h"
#include "layoutgen/model/building_layout.h"
#include "layoutgen/roles/building_room_content.h"
#include "layoutgen/roles/room_visual_category_resolver.h"
#include "map/level_map.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "map/templates/map_template_paths.h"
#include "rooms/eventrooms/event_room_controller.h"
#include "rooms/heal/heal_room_run_state.h"
#include "rooms/lockkey/lock_key_room_controller.h"
#include "rooms/rescue/rescue_room_setup.h"
#include "run/boss_room/boss_room_controller.h"
#include "run/game_play_manager.h"
#include "sidemodes/run/side_mode_run_state.h"

namespace marlow {

namespace {

// Seeds of the map's own seeded streams, mixed with the map seed.
constexpr uint32_t RoomPrefabSeedSalt = 0x85EBCA6Bu;
// A separate salt from the prefab one, so the two streams start from different seeds and extra
// draws in one never shift the results of the other.
constexpr uint32_t BlockGateSeedSalt = 0xC4F18972u;
// The seed drawn for a build without a run context: 1 to 49,999.
constexpr int UnseededMapSeedMin = 1;
constexpr int UnseededMapSeedEnd = 50000;

// The XOR runs on unsigned bits and can be undone, so two different map seeds never collapse into
// the same salted seed. A seed of 0 simply gives the salt itself.
int32_t Salted(int32_t seed, uint32_t salt) { return static_cast<int32_t>(static_cast<uint32_t>(seed) ^ salt); }

// Turns the mask into a column-first table, read as columns[c][r]. A mask 3 wide and 2 high
// becomes three inner vectors of two flags each.
std::vector<std::vector<bool>> ToColumns(const CellMask& mask) {
    std::vector<std::vector<bool>> columns(static_cast<size_t>(mask.Width()),
                                           std::vector<bool>(static_cast<size_t>(mask.Height())));
    for (int c = 0; c < mask.Width(); ++c)
        for (int r = 0; r < mask.Height(); ++r)
            columns[c][r] = mask.At(c, r);
    return columns;
}

} // namespace

// Without a run context the seed is drawn at random, so two calls with the same size can give
// different buildings.
bool MapManager::SetUpMap(int _widthMap, int _heightMap) { return SetUpMap(_widthMap, _heightMap, nullptr); }

// Blocking form of CoSetUpMap. It returns false only when layout generation failed; a room left
// out for want of a template still counts as a successful build.
bool MapManager::SetUpMap(int _widthMap, int _heightMap, std::shared_ptr<CampaignRunContext> zoneContext) {
    // No room limit and no time budget: the routine never waits, so it runs to its end here.
    engine::Routine build = CoSetUpMap(_widthMap, _heightMap, 0, std::move(zoneContext), 0);
    engine::RunToEnd(build);
    return !_lastMapBuildFailed;
}

// Looks for an authored enemy strength for this room. On false the room is left untouched, which
// the build takes as the signal to fall back to the rolled difficulty.
bool MapManager::ResolveLayoutEnemyStatScale(RoomMap& room, int layoutRoomId,
                                             const BuildingLayoutRoomGameplayConfig* roomGameplay,
                                             const RunEnemyStatMultipliers& multipliers) {
    float statScale = 0;
    bool isBossRoom = false;
    if (!LayoutRoomAssignmentResolver::TryResolveLayoutEnemyStatScale(roomGameplay, layoutRoomId, &multipliers,
                                                                      statScale, isBossRoom))
        return false;
    // Both setters run only after the resolver succeeded, so the flag and the scale are set
    // together. A negative scale such as -0.5 is raised to 0.
    room.SetLayoutEnemyConfigRoom(true);
    room.SetLayoutEnemyStatScale(std::max(statScale, 0.0f));
    return true;
}

// Applies new multipliers to the rooms that already stand, using the gameplay record kept by the
// last build. Rooms without an authored entry keep their current strength, so the result of each
// call is ignored on purpose.
void MapManager::ResolveLayoutEnemyStatScales(const RunEnemyStatMultipliers& multipliers) {
    for (const auto& ref : currRoomMaps)
        if (RoomMap* room = ref.Get())
            ResolveLayoutEnemyStatScale(*room, room->LayoutRoomId, _layoutRoomGameplay.get(), multipliers);
}

engine::Routine MapManager::CoYieldSetupMapSlice() {
    // The frame the build waits through counts toward the next slice.
    _setupMapSliceStart = engine::Clock::Main().RealTime();
    co_await engine::NextFrame{};
}

// Runs the whole build in a fixed order, since each stage reads what the earlier ones left. The
// context is taken by value so that the coroutine holds it through every wait. With roomsPerYield
// at 0 none of the waits below happen; a positive value lets the build pause between stages and
// between batches of rooms.
engine::Routine MapManager::CoSetUpMap(int _widthMap, int _heightMap, int roomsPerYield,
                                       std::shared_ptr<CampaignRunContext> zoneContext, float maxMsPerFrame) {
    const bool spreadFrames = roomsPerYield > 0;
    BeginSetupMapSpread(roomsPerYield, maxMsPerFrame);
    // The teardown comes before the new layout is known, so it also happens on a build that then
    // fails to generate.
    TearDownMapForMainMenu();
    // Cleared on every build, otherwise one failed generation would make SetUpMap report failure
    // for later good builds too.
    _lastMapBuildFailed = false;
    if (spreadFrames) co_await CoYieldSetupMapSlice();

    ResolveEnvironmentThemeForRun(zoneContext);

    // Layout generation, loot, roles, prefab picks, block gates and decoration all take this one
    // seed. With a context it is the run's own seed; without one it is drawn here.
    const int32_t seed =
        zoneContext ? zoneContext->MapSeed : engine::Random::Range(UnseededMapSeedMin, UnseededMapSeedEnd);
    _mapLayoutSeed = seed;
    // Provisional size. A ready layout or the generated mask replaces it below, so later steps
    // must read widthMap_ and heightMap_, not the parameters.
    widthMap_ = _widthMap;
    heightMap_ = _heightMap;

    // ---- the layout
    std::vector<RoomDef> finalRooms;
    std::vector<CellConnection> finalConnections;
    int32_t underGroundHeight = 0;
    std::shared_ptr<const CellMask> mask;
    std::shared_ptr<BuildingLayoutRoomGameplayConfig> roomGameplay;
    // A layout already rolled for the run is used as it is: no generation happens, and its own
    // size wins over the size asked for. This is also the only branch that brings authored room
    // gameplay; in the other one roomGameplay stays null until the roles are assigned.
    if (zoneContext && zoneContext->RolledLayout.BuildingLayout) {
        const BuildingLayout& layout = *zoneContext->RolledLayout.BuildingLayout;
        finalRooms = layout.Rooms();
        finalConnections = layout.Connections();
        underGroundHeight = layout.UnderGroundHeight();
        mask = layout.ValidCells();
        widthMap_ = layout.Width();
        heightMap_ = layout.Height();
        roomGameplay = layout.RoomGameplay();
    } else {
        // The shared pointer is held in a local because gc refers into it. When no config is
        // loaded, gc refers to a default-built one instead.
        std::shared_ptr<GameConfig> gameConfig = ConfigManager::GameConfig();
        const GameConfig defaults;
        const GameConfig& gc = gameConfig ? *gameConfig : defaults;
        RoomLayoutGeneratorParams params(widthMap_, heightMap_, 1.0f, gc.ExitRoomCount, seed, gc.weightSpan2Room,
                                         gc.weightSpan3Room, gc.weightSpan4Room);
        params.MinExitRoomGraphDistance = gc.MinExitRoomGraphDistance;
        // The chapter decides the building shape and the floor config the underground height. An
        // unknown chapter id leaves the shape settings of params as they were constructed, but the
        // underground target is still set.
        if (zoneContext) {
            if (const CampaignChapter* chapter = CampaignSessionSystem::GetChapter(zoneContext->ChapterId)) {
                params.ShapeType = chapter->GetRandomBuildingShapeType();
                // The compound settings are copied into an object of their own, so the generator
                // params do not share the chapter's record.
                if (auto compound = chapter->GetCompoundBuildingConfig())
                    params.CompoundConfig = std::make_shared<CompoundBuildingConfig>(*compound);
            }
            params.TargetUnderGroundHeight = zoneContext->FloorConfig.ToTargetUnderGroundHeight();
        }
        std::vector<std::string> messages;
        if (!RoomLayoutGenerator::TryGenerate(params, finalRooms, finalConnections, underGroundHeight, mask,
                                              messages)) {
            // A failed generation leaves half a building: build nothing and tell the caller.
            std::string joined;
            for (const std::string& message : messages)
                joined += (joined.empty() ? "" : "; ") + message;
            engine::Log::Error("[MapManager] Building layout generation failed for seed {} ({}x{}): {}", seed,
                               widthMap_, heightMap_, joined);
            // Must be set before leaving, because SetUpMap reads this flag once the routine has
            // ended.
            _lastMapBuildFailed = true;
            co_return;
        }
        // The mask's size becomes the grid size, so the two cannot disagree in the steps that
        // follow. Without a mask the requested size stands.
        if (mask) {
            widthMap_ = mask->Width();
            heightMap_ = mask->Height();
        }
    }
    // An empty table stands for a building without a mask.
    _buildingMask = mask ? ToColumns(*mask) : std::vector<std::vector<bool>>{};
    _underGroundHeight = underGroundHeight;
    // Stays empty without a context, which later selects the level's own weapon list instead of
    // the chapter's run weapons.
    const std::string zoneId = zoneContext ? zoneContext->ChapterId : std::string();

    // The manager, the map info and the two configs taken from it may each be null; the steps
    // below either check for that or pass the null on.
    GamePlayManager* gpm = GamePlayManager::Instance();
    std::shared_ptr<MapInfo> mapInfo = gpm ? gpm->CurrMapInfor() : nullptr;
    std::shared_ptr<RoomRewardMergedConfig> rewardConfig =
        mapInfo ? mapInfo->GetResolvedRoomRewardConfig(zoneId) : nullptr;
    std::shared_ptr<PoolGenEnemyConfig> enemyConfig = mapInfo ? mapInfo->GetPoolGenEnemyConfig() : nullptr;

    // ---- depth from the spawn room
    int32_t spawnRoomIdForDepth = -1;
    // Rooms that end up without an entry here are given depth 0 when they are built.
    std::map<int32_t, int32_t> roomGraphDepthById;
    std::shared_ptr<RoomAdjacency> adjForDepth;
    RoomGraphDepthFromSpawn::TryBuild(&finalRooms, &finalConnections, widthMap_, heightMap_, roomGameplay.get(), mask,
                                      underGroundHeight, spawnRoomIdForDepth, roomGraphDepthById, adjForDepth);

    // ---- content: loot and enemies by depth, then the roles, icons and difficulty
    BuildingRoomContent content =
        BuildingRoomContent::RollLootAndEnemies(finalRooms, finalConnections, widthMap_, heightMap_, roomGraphDepthById,
                                                roomGameplay, rewardConfig.get(), enemyConfig.get(), seed);
    if (spreadFrames) co_await CoYieldSetupMapSlice();

    // Only a first value for the boss turn: if the roles below include a boss room, it is
    // overwritten.
    if (mapInfo)
        BossFirstAppearTurnCalculator::ApplyToMapInfo(mapInfo.get(), static_cast<int>(finalRooms.size()), seed);
    // Without map settings the roll runs on a scratch record whose features are all off.
    MapInfo scratchMapInfo;
    // Points either at the real record or at the local scratch one. Both are kept by the
    // coroutine, so the reference holds through the waits.
    MapInfo& contentMapInfo = mapInfo ? *mapInfo : scratchMapInfo;
    // Has to come before AssignRoles, which is handed the same record and should find the authored
    // mechanics already switched on.
    content.EnableAuthoredMechanics(contentMapInfo);
    HealRoomSetup::RegisterLayoutRooms(roomGameplay.get());
    std::vector<std::string> runWeapons;
    if (mapInfo) {
        // The level comes from the manager's current context, not from zoneContext, and falls back
        // to 0 when there is none.
        const int levelInChapter =
            gpm && gpm->CurrCampaignRunContext() ? gpm->CurrCampaignRunContext()->LevelInChapter : 0;
        runWeapons = zoneId.empty() ? mapInfo->GetResolvedLevelWeaponIds()
                                    : WeaponPoolSystem::Instance().GetRunWeapons(zoneId, mapInfo.get(), levelInChapter);
    }
    content.AssignRoles(finalRooms, finalConnections, widthMap_, heightMap_, spawnRoomIdForDepth, roomGraphDepthById,
                        adjForDepth.get(), contentMapInfo, rewardConfig.get(), enemyConfig.get(), runWeapons, seed);
    // From here on the gameplay record held by content replaces the layout's own. The heal lookup,
    // the enemy strength lookup and later calls to ResolveLayoutEnemyStatScales all use this one.
    roomGameplay = content.Gameplay;
    _layoutRoomGameplay = roomGameplay;
    // A reference into content, which must therefore outlive the rest of the build.
    const auto& assignments = content.Assignments;
    const std::vector<int32_t>& rescueRoomIds = assignments.RescueRoomIds;
    const int keyRoomId = assignments.KeyRoomId;
    const int lockRoomId = assignments.LockRoomId;

    // Keyed by room id, so each room has at most one event kind; if an id is listed twice, the
    // later entry wins. Entries with a negative id or no type are dropped.
    std::map<int32_t, TypeEventRoom> eventRoomKindById;
    for (const LayoutEventRoomRef& entry : assignments.EventRooms)
        if (entry.RoomId >= 0 && entry.Type != TypeEventRoom::None) eventRoomKindById[entry.RoomId] = entry.Type;
    const int bossRoomId = assignments.BossRoomId;
    // An assigned spawn room wins over the depth search's: 7 and 3 give 7, while -1 and 3 give 3.
    // If both are -1, no spawn room is reserved.
    const int playerSpawnRoomId =
        assignments.PlayerSpawnRoomId >= 0 ? assignments.PlayerSpawnRoomId : spawnRoomIdForDepth;
    if (bossRoomId >= 0 && mapInfo) {
        // The largest int puts the turn-based boss appearance out of practical reach, since the
        // boss already stands in its own room.
        mapInfo->BossFirstAppearTurn = INT_MAX;
        engine::Log::Info("[BuildingLayout] Boss room id={} uses authored enemy formation (no BossController spawn).",
                          bossRoomId);
    }
    if (spreadFrames) co_await CoYieldSetupMapSlice();

    // ---- rooms
    SeededRandom roomPrefabRng(Salted(seed, RoomPrefabSeedSalt));
    SeededRandom blockGateRng(Salted(seed, BlockGateSeedSalt));
    // A factor of 1 leaves the authored strength unchanged when there is no manager.
    const RunEnemyStatMultipliers runMultipliers{gpm ? gpm->RunEnemyMultipleStat : 1.0f,
                                                 gpm ? gpm->RunBossMultipleStat : 1.0f};
    for (const RoomDef& def : finalRooms) {
        RoomMap* room = SpawnRoomForLayout(def, roomPrefabRng);
        // A skipped room never enters currRoomMaps. That is why the hooks after the loop look
        // rooms up by id and check for null.
        if (!room) continue;
        const int id = def.Id;
        const bool isEventRoom = eventRoomKindById.contains(id);
        const LayoutRoomHealConfig* heal = LayoutRoomGameplayRules::FindHealRoomConfig(roomGameplay.get(), id);
        // Event and heal rooms carry neither rolled loot nor rolled enemies, even if the content
        // roll produced some for their id.
        if (isEventRoom || heal) {
            room->SetRunRewards(nullptr);
            room->SetRunEnemies(nullptr);
        } else {
            auto rewards = content.RewardsByRoomId.find(id);
            auto enemies = content.EnemiesByRoomId.find(id);
            room->SetRunRewards(rewards != content.RewardsByRoomId.end() ? &rewards->second : nullptr);
            room->SetRunEnemies(enemies != content.EnemiesByRoomId.end() ? &enemies->second : nullptr);
        }
        auto depth = roomGraphDepthById.find(id);
        // The room's width follows its real span: with a cell width of 3 and a span of 2 it is 6.
        // Width and height are both kept at 1 or more, so a zero cell size cannot give a flat
        // room.
        room->InitFromAuthoredPrefab(def.IsExit, std::max(cellWidth * static_cast<float>(def.Span), 1.0f),
                                     std::max(cellHeight, 1.0f), depth != roomGraphDepthById.end() ? depth->second : 0,
                                     canShowDepthRoom);
        if (isEventRoom) {
            room->SetEventRoom(eventRoomKindById[id]);
            // An event room can hold the lock, never the key.
            room->SetLockKeyRoomFlags(false, id == lockRoomId);
        } else {
            room->SetLockKeyRoomFlags(id == keyRoomId, id == lockRoomId);
        }
        // Independent of the event branch above, so a room that is both gets both setups.
        if (heal) {
            room->SetHealRoom(true);
            room->SetHealRoomMechanic(heal->HealPercentOfMaxHp, heal->RestDurationMinutes);
        }
        // An authored enemy entry fixes the room's strength; other rooms take their rolled difficulty.
        if (!ResolveLayoutEnemyStatScale(*room, id, roomGameplay.get(), runMultipliers))
            if (auto roll = content.DifficultyByRoomId.find(id); roll != content.DifficultyByRoomId.end())
                room->SetBattleDifficulty(roll->second.Difficulty, roll->second.TargetHpLossPercent);
        if (auto setup = content.VisualSetupByRoomId.find(id); setup != content.VisualSetupByRoomId.end())
            RoomVisualCategoryResolver::ApplyToRoomMap(room, setup->second);
        currRoomMaps.emplace_back(room);
        // The check for 0 or more keeps an unset spawn id of -1 from matching a room that has an
        // id of -1.
        if (playerSpawnRoomId >= 0 && playerSpawnRoomId == id) _reservedMainPlayerSpawnRoom = engine::Ref(room);
        if (def.IsExit) roomDoor.emplace_back(room);
        // Counts rooms actually placed; skipped ones do not move the build closer to its next
        // wait.
        if (ShouldYieldSetupMapSlice(static_cast<int>(currRoomMaps.size())) && spreadFrames)
            co_await CoYieldSetupMapSlice();
    }
    if (spreadFrames) co_await CoYieldSetupMapSlice();

    // ---- shell, graph, gates and decoration
    SpawnBuildingBoundWallsForEdges(widthMap_, heightMap_);
    SpawnBuildingEdgeWallDecor(finalRooms, widthMap_, heightMap_, seed, underGroundHeight);
    if (spreadFrames) co_await CoYieldSetupMapSlice();
    AppendBaseNeighborRoomMaps(finalConnections);
    RebuildVerticalBaseAdjacency(finalConnections);
    SpawnGateVisuals(finalConnections);
    // Needs both settings on, and works on the exit rooms gathered in roomDoor by the loop above.
    if (CanSetupExistDoor && useExistDoorVerticalElevatorStylePrefab)
        for (const auto& ref : roomDoor)
            if (RoomMap* room = ref.Get()) room->TryApplyExitRoomOutwardEntranceVisual();
    if (spreadFrames) co_await CoYieldSetupMapSlice();
    // The only consumer of the block gate stream in this build, so its results do not depend on
    // how many template picks were made.
    SpawnHorizontalBlockGatesForWallsWithoutNeighbors(finalConnections, &blockGateRng);
    if (enableInterconnectedRoomMovement) {
        AppendInterconnectedNeighborRoomMaps(finalConnections);
        RegisterInterconnectedElevatorPairs(finalConnections);
        RegisterInterconnectedGateWorldHints(finalConnections);
    }
    if (spreadFrames) co_await CoYieldSetupMapSlice();
    // The blocked columns are gathered in two steps, first the vertical gates and then the exit
    // doors. Both must be in before the decorations are spawned, or props could land in front of a
    // gate or door.
    BlockedDecorColumns blockedDecor = BuildVerticalGateBlockedColumns(finalConnections);
    AppendExistDoorDecorBlockedColumns(blockedDecor);
    SpawnAllRoomDecorations(finalRooms, blockedDecor, seed);
    SpawnHealRoomVisualVariants(finalRooms);
    if (spreadFrames) co_await CoYieldSetupMapSlice();
    FillEmptyCellsWithCubes(widthMap_, heightMap_, finalRooms);
    SpawnTopFloorCellRoofProps(widthMap_, heightMap_, seed, finalRooms);
    if (spreadFrames) co_await CoYieldSetupMapSlice();
    ApplyUndergroundBackdropTransforms(widthMap_, heightMap_, underGroundHeight);
    SpawnGroundCeilingVoidFills();

    // ---- the run's hooks on the finished map
    // The loot baseline: every room's run rewards, counted once the rooms hold them.
    if (gpm) {
        gpm->RefreshMapLootBaselineFromCurrentMap();
        gpm->ClearTemporaryRewardsForAllPlayers();
    }
    // The hooks from here on need built rooms. Most also need map info, and each is skipped
    // quietly when what it needs is absent.
    if (!rescueRoomIds.empty() && mapInfo) {
        for (int32_t id : rescueRoomIds) {
            RoomMap* room = FindRoomByLayoutId(id);
            if (!room) continue;
            RescueRoomSetup::SpawnPreview(room, mapInfo.get(), room->RescueContentVisibleBeforeVisit);
            engine::Log::Info("[RescueRoomSetup] Rescue preview spawned in room id={} (graph depth={}).", id,
                              room->Depth());
        }
    }
    // Key and lock only work as a pair: if either room was left out of the map, neither is set up.
    if (keyRoomId >= 0 && lockRoomId >= 0 && mapInfo && FindRoomByLayoutId(keyRoomId) &&
        FindRoomByLayoutId(lockRoomId)) {
        LockKeyRoomController::SetupAfterMapBuilt(FindRoomByLayoutId(keyRoomId), FindRoomByLayoutId(lockRoomId),
                                                  mapInfo.get());
        engine::Log::Info("[LockKeyRoomSetup] Key room id={}, lock room id={}.", keyRoomId, lockRoomId);
    }
    if (!assignments.EventRooms.empty() && mapInfo) {
        std::vector<EventRoomController::SetupEntry> entries;
        for (const LayoutEventRoomRef& entry : assignments.EventRooms) {
            // The same filter as for eventRoomKindById, so only rooms that were marked as event
            // rooms in the loop reach the controller.
            if (entry.RoomId < 0 || entry.Type == TypeEventRoom::None) continue;
            RoomMap* room = FindRoomByLayoutId(entry.RoomId);
            if (!room) continue;
            engine::Log::Info("[EventRoom] Room id={} type={} (graph depth={}).", entry.RoomId,
                              engine::EnumName(entry.Type), room->Depth());
            entries.push_back({room, entry.Type});
        }
        if (!entries.empty()) EventRoomController::SetupAfterMapBuilt(entries, mapInfo.get());
    }
    if (RoomMap* bossRoom = bossRoomId >= 0 ? FindRoomByLayoutId(bossRoomId) : nullptr) {
        BossRoomController::SetupAfterMapBuilt(bossRoom);
        engine::Log::Info("[BuildingLayout] Boss preview icon for room id={}.", bossRoomId);
    }
    SideModeRunState::OnMapBuilt(this);

    // Comes last because it counts the enemies the rooms hold, which the room loop has set by now.
    co_await CoPrewarmEnemyPools(enemyConfig, spreadFrames);
}

// Picks a template, spawns it and gives the room its place in the grid. A null result means no
// room was made, and the caller must skip the entry.
RoomMap* MapManager::SpawnRoomForLayout(const RoomDef& def, SeededRandom& roomPrefabRng) {
    // Templates are asked for in spans 2 to 4 only: a span of 1 uses a 2-wide template and a span
    // of 6 a 4-wide one. The grid data below still records the real span.
    const int templateSpan = std::clamp(def.Span, 2, 4);
    bool picked = false;
    int index = -1;
    std::string prefab = PickRoomPrefabForSpan(templateSpan, def.Row, roomPrefabRng, picked, index);
    // A room without a template, or whose template builds no room, is left out of the map.
    if (prefab.empty()) return nullptr;
    engine::Node* instance = Spawn(prefab, GetWordSpaceRoom(def, roomSpawnOffset), mapHolder.Get());
    if (!instance) return nullptr;
    RoomMap* room = instance->Get<RoomMap>();
    if (!room) {
        // Nothing would ever hand a room-less instance back to its pool.
        Despawn(*instance);
        return nullptr;
    }
    room->SetRoomPaletteIndex(index);
    // The last column is inclusive, hence the -1: a start of 3 with a span of 2 covers columns 3
    // and 4.
    room->SetGridData(def.Row, def.StartCol, def.StartCol + def.Span - 1);
    // This id ties the room to the layout; authored strength is looked up by it, also after the
    // build.
    room->SetLayoutRoomId(def.Id);
    room->SetExitRoomFlag(def.IsExit);
    return room;
}

// First works out how many copies of each unit are wanted, then warms the pools. The counting has
// no waits, so the rooms are not read again once frames start to pass. The config is held by
// shared pointer for the same span.
engine::Routine MapManager::CoPrewarmEnemyPools(std::shared_ptr<const PoolGenEnemyConfig> enemyConfig,
                                                bool spreadFrames) {
    UnitLoaderSO& registry = UnitLoaderSO::Instance();
    if (registry.dicAgent.empty()) co_return;
    // Each unit id keeps as many warm copies as the largest single group needs, capped.
    std::vector<std::pair<std::string, int>> counts;
    // Raises the wanted number per unit id to the highest seen in one group, rather than adding
    // groups up. Three of a kind in one group and two in another give 3, not 5, before the cap.
    auto countGroup = [&counts](std::span<const EnemyInfo> group) {
        std::map<std::string, int> inGroup;
        for (const EnemyInfo& entry : group)
            if (!entry.nameID.empty()) ++inGroup[entry.nameID];
        // Walking the group itself, not the tally, keeps the ids in the order they first appear.
        // Meeting an id again changes nothing, because the larger value is kept.
        for (const EnemyInfo& entry : group) {
            if (entry.nameID.empty()) continue;
            auto it =
                std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == entry.nameID; });
            int n = std::min(inGroup[entry.nameID], MaxPrewarmPerEnemyType);
            if (it == counts.end())
                counts.emplace_back(entry.nameID, n);
            else
                it->second = std::max(it->second, n);
        }
    };
    // Both sources count: the enemies already placed in rooms and the groups the config may still
    // call on.
    for (const auto& ref : currRoomMaps)
        if (RoomMap* room = ref.Get()) countGroup(room->RoomRunEnemies());
    if (enemyConfig)
        for (const GenEnemyInfo& gen : enemyConfig->listGenEnemy)
            countGroup(gen.listEnemy);

    for (const auto& [unitId, count] : counts) {
        UnitBase* unit = nullptr;
        // Ids the registry cannot resolve are passed over, so one unknown unit does not stop the
        // others from being warmed.
        if (!registry.TryGetUnit(unitId, unit) || !unit) continue;
        const std::string& templatePath = unit->GetNode().TemplatePath();
        // The amount asked for grows by one per step, so a count of 3 asks for 1, 2 and 3. With
        // spreading on, there is a wait after each step instead of one long frame.
        for (int n = 1; n <= count; ++n) {
            PoolManager::Instance().Prewarm(templatePath, n);
            if (spreadFrames) co_await CoYieldSetupMapSlice();
        }
    }
}

// A missing template is passed on as an empty path, and ApplyLoadedBackground reports it.
void MapManager::LoadBackGroud(std::string LevelMapID) {
    const std::string path = std::string(MapTemplatePaths::LevelMapsFolder) + LevelMapID;
    ApplyLoadedBackground(LevelMapID, engine::World::HasTemplate(path) ? path : std::string());
}

// The id is taken by value because it is used again after the waits, when the caller's string may
// be gone.
engine::Routine MapManager::CoLoadBackGroud(std::string levelMapID) {
    // Templates are built in code, so the asynchronous load is the frame it gives the lobby.
    const std::string path = std::string(MapTemplatePaths::LevelMapsFolder) + levelMapID;
    co_await engine::NextFrame{};
    // The backdrop goes in a frame after its load.
    co_await engine::NextFrame{};
    ApplyLoadedBackground(levelMapID, engine::World::HasTemplate(path) ? path : std::string());
    // A last wait, so whoever awaits this routine resumes a frame after the backdrop was put in.
    co_await engine::NextFrame{};
}

// Swaps the backdrop. Without a template it returns before touching anything, so the current
// backdrop stays.
void MapManager::ApplyLoadedBackground(std::string_view levelMapID, std::string_view templatePath) {
    if (templatePath.empty()) {
        engine::Log::Error("LevelMap prefab not found: {}", levelMapID);
        return;
    }
    // Cleared before the old children are destroyed, so the reference does not point at a backdrop
    // on its way out. It stays empty if the new one turns out to have no component.
    LevelMap = {};
    engine::Node* container = BackGroundContainer.Get();
    // Runs from the last child to the first, so removing one does not shift those still to come.
    // Three children are visited as 2, 1, 0, and an empty container ends the loop at once.
    if (container)
        for (size_t i = container->ChildCount(); i-- > 0;)
            container->Child(i).Destroy();
    engine::Node* instance = GetWorld().Instantiate(std::string(templatePath), container);
    // The type needs its namespace here because the member of the same name hides it inside this
    // class.
    marlow::LevelMap* component = instance ? instance->Get<marlow::LevelMap>() : nullptr;
    if (!component) {
        engine::Log::Error("LevelMap component not found: {}", levelMapID);
        return;
    }
    LevelMap = engine::Ref<marlow::LevelMap>(component);
}

} // namespace marlow
