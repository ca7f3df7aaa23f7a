// The run's clock milestones: when they fire, how much stronger enemies grow, and where cleared rooms fill again.
#include "run/building_time_milestone_run_state.h"

#include <algorithm>
#include <cmath>

#include "campaign/model/map_info.h"
#include "campaign/run/campaign_run_context.h"
#include "combat/battle/group_unit.h"
#include "combat/stats/combat_stats.h"
#include "combat/units/agent.h"
#include "engine/core/log.h"
#include "layoutgen/enemies/pool_gen_enemy_config.h"
#include "layoutgen/enemies/room_battle_difficulty_scaler.h"
#include "layoutgen/enemies/room_enemy_generator.h"
#include "layoutgen/model/building_layout.h"
#include "layoutgen/roles/layout_room_assignment_resolver.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/view/hud_battle.h"
#include "run/visited_room_marker_icons.h"
#include "sidemodes/farm_bp/farm_bp_run.h"
#include "sidemodes/run/side_mode_run_state.h"
#include "tutorial/enter_game_tutorial_map_service.h"

namespace marlow {

namespace {

// Respawn rolls are their own seeded stream, apart from the layout's.
constexpr uint32_t RespawnSeedSalt = 0x5a170c4e;
// A factor this close to 1 counts as no change and spares the walk over the map's enemies.
constexpr float FactorTolerance = 1e-5f;

// Also covers a null entry and a NaN factor, which fails the comparison, so the cumulative product
// is never multiplied by zero or a negative number.
float FactorOf(const BuildingTimeMilestoneEntry* entry) {
    return entry && entry->EnemyStatMultiplier > 0 ? entry->EnemyStatMultiplier : 1.0f;
}

// Minutes from the entry time forward to the given time, 0..1439. C++ keeps the sign in a
// remainder, hence the added day: with entry 06:00 (360) and a milestone at 01:00 (60), -300
// becomes 1140, which sorts after 23:00 at 1020. A milestone at the entry time itself gives 0 and
// comes first.
int MinutesAfterEntry(int minutesOfDay, int entryMinutes) {
    const int day = BuildingTimeMilestoneRunState::MinutesPerDay;
    return ((minutesOfDay - entryMinutes) % day + day) % day;
}

bool IsPlayersSquad(const GroupUnit* squad) { return dynamic_cast<const PlayerInstance*>(squad) != nullptr; }

// The found controller is dropped; what matters is whether the room reports one.
bool HoldsBoss(const RoomMap& room) {
    BossController* boss = nullptr;
    return room.TryGetBossControllerInNode(boss);
}

// Mixed as unsigned bits. With extra 0 this is the seed of a new run, so a run restored before its
// first milestone starts with the same stream.
int32_t RespawnSeed(int32_t mapSeed, uint32_t extra) {
    return static_cast<int32_t>(static_cast<uint32_t>(mapSeed) ^ extra ^ RespawnSeedSalt);
}

} // namespace

void BuildingTimeMilestoneRunState::InitForRun(int32_t mapSeed) {
    _nextMilestoneIndex = 0;
    _cumulativeEnemyStatMultiplier = 1;
    _roomsWithLiveMilestoneRespawn.clear();
    _respawnRng = std::make_unique<SeededRandom>(RespawnSeed(mapSeed, 0));
    RebuildSortedMilestones();
}

void BuildingTimeMilestoneRunState::RestoreForRun(int nextMilestoneIndex, float cumulativeEnemyStatMultiplier,
                                                  const std::vector<int32_t>& roomsWithLiveMilestoneRespawn,
                                                  int32_t mapSeed) {
    // A negative saved index becomes 0. An index beyond the list is kept: the readers check the
    // range, so no further milestone fires.
    _nextMilestoneIndex = std::max(nextMilestoneIndex, 0);
    _cumulativeEnemyStatMultiplier = cumulativeEnemyStatMultiplier > 0 ? cumulativeEnemyStatMultiplier : 1.0f;
    // Going through a set removes duplicate ids from the save.
    _roomsWithLiveMilestoneRespawn = {roomsWithLiveMilestoneRespawn.begin(), roomsWithLiveMilestoneRespawn.end()};
    // The stream restarts from the number of milestones fired, not where the interrupted run stood.
    _respawnRng = std::make_unique<SeededRandom>(RespawnSeed(mapSeed, static_cast<uint32_t>(_nextMilestoneIndex)));
    // The saved index is a position in the sorted list, so it names the same milestone only while
    // the settings sort to the same order.
    RebuildSortedMilestones();
}

// The empty list makes the readers find nothing due, and the missing random stream makes
// RollMilestoneRoomRespawns return early, so a notice that ends after this call respawns no rooms.
void BuildingTimeMilestoneRunState::Clear() {
    _nextMilestoneIndex = 0;
    _cumulativeEnemyStatMultiplier = 1;
    _roomsWithLiveMilestoneRespawn.clear();
    _respawnRng.reset();
    _sortedMilestones.clear();
}

// The ids come out ascending and without duplicates, as the set holds them.
std::vector<int32_t> BuildingTimeMilestoneRunState::CopyRoomsWithLiveMilestoneRespawnForSave() {
    return {_roomsWithLiveMilestoneRespawn.begin(), _roomsWithLiveMilestoneRespawn.end()};
}

// Null entries are dropped before sorting, since the comparison dereferences both sides. The list
// shares ownership of the entries, so they outlive the configuration object fetched here.
void BuildingTimeMilestoneRunState::RebuildSortedMilestones() {
    _sortedMilestones.clear();
    const auto config = BuildingTimeConfig::Resolve();
    const int entry = config->GetEntryMinutesOfDay();
    for (const auto& milestone : config->Milestones)
        if (milestone) _sortedMilestones.push_back(milestone);
    // Stable, so two milestones at one time fire in document order.
    std::stable_sort(_sortedMilestones.begin(), _sortedMilestones.end(), [entry](const auto& a, const auto& b) {
        return MinutesAfterEntry(a->GetMinutesOfDay(), entry) < MinutesAfterEntry(b->GetMinutesOfDay(), entry);
    });
}

// Looks without consuming: the index stays, and TryPrepareMilestoneOnArrival remains the place
// that moves it. The test is equality of whole minutes, not "at or after".
bool BuildingTimeMilestoneRunState::PeekNextMilestoneMatchesCurrentTime() {
    if (!BuildingTimeRunState::IsActive()) return false;
    if (_nextMilestoneIndex < 0 || _nextMilestoneIndex >= static_cast<int>(_sortedMilestones.size())) return false;
    const auto& next = _sortedMilestones[_nextMilestoneIndex];
    return next && BuildingTimeRunState::CurrentMinutesOfDay() == next->GetMinutesOfDay();
}

// Compares on the unwrapped clock so that midnight needs no special case: at raw 1435 with 10
// minutes to go, a milestone at 00:05 unwraps to 1445, inside the limit of 1445.5. It leaves the
// index alone, so readying a notice does not fire the milestone.
void BuildingTimeMilestoneRunState::ReadyNoticeIfReachedWithin(float minutes) {
    if (!BuildingTimeRunState::IsActive()) return;
    if (_nextMilestoneIndex < 0 || _nextMilestoneIndex >= static_cast<int>(_sortedMilestones.size())) return;
    const auto& next = _sortedMilestones[_nextMilestoneIndex];
    if (!next) return;
    // The clock shows whole minutes, rounded: a milestone half a minute beyond is reached as well.
    const float now = BuildingTimeRunState::GetRawMinutesOfDay();
    if (UnwrapMilestoneAtOrAfter(now, next->GetMinutesOfDay()) > now + minutes + 0.5f) return;
    if (HUDBattle* hud = HUDBattle::Instance()) hud->ReadyDangerousTimeMilestoneNoti();
}

std::shared_ptr<const BuildingTimeMilestoneEntry>
BuildingTimeMilestoneRunState::TryPrepareMilestoneOnArrival(RoomMap* arrivedRoom, GamePlayManager* gpm) {
    // At most one milestone is consumed per call, so two at the same minute need two calls while
    // the clock still shows that minute.
    if (!BuildingTimeRunState::IsActive() || !gpm || !arrivedRoom) return nullptr;
    if (_nextMilestoneIndex < 0 || _nextMilestoneIndex >= static_cast<int>(_sortedMilestones.size())) return nullptr;
    auto entry = _sortedMilestones[_nextMilestoneIndex];
    if (!entry) {
        // A null entry is stepped over, so it cannot hold up the ones behind it, but this arrival
        // still reports nothing due.
        ++_nextMilestoneIndex;
        return nullptr;
    }
    // The clock moves in whole steps: a milestone off the step grid is never met exactly, and blocks the later ones.
    if (BuildingTimeRunState::CurrentMinutesOfDay() != entry->GetMinutesOfDay()) return nullptr;
    // The index moves before the notice and the spawn run. A second arrival during the notice
    // therefore cannot fire the same milestone again, and a save value read meanwhile already
    // counts it.
    ++_nextMilestoneIndex;
    // The blueprint farm's clock holds one milestone per danger, in the same order: the danger is the whole effect.
    if (SideModeRunState::IsFarmBP()) {
        // The index has already moved on, so minus 1 names the milestone that just fired: 0 for
        // the first one.
        FarmBPRun::OnDangerMilestone(arrivedRoom, _nextMilestoneIndex - 1);
        return entry;
    }
    const float factor = FactorOf(entry.get());
    // The product serves later spawns, while enemies already on the map receive this milestone's
    // factor alone. With milestones of 1.2 and then 1.5, the product is 1.8, and an enemy present
    // for both is multiplied by 1.2 and later by 1.5, reaching the same 1.8.
    _cumulativeEnemyStatMultiplier *= factor;
    engine::Log::Info("[BuildingTime] Đã đến {} — quái vật đã xuất hiện nhiều hơn và mạnh hơn (hệ số mốc x{}, tích "
                      "lũy x{}).",
                      BuildingTimeRunState::FormatMinutesOfDay(BuildingTimeRunState::CurrentMinutesOfDay()),
                      std::round(factor * 1000) / 1000, std::round(_cumulativeEnemyStatMultiplier * 1000) / 1000);
    return entry;
}

// Ask after TryPrepareMilestoneOnArrival: in the farm mode the value belongs to the last danger,
// which that call has just announced.
float BuildingTimeMilestoneRunState::ResolveNotiStatFactor(const BuildingTimeMilestoneEntry* entry) {
    if (SideModeRunState::IsFarmBP()) return FarmBPRun::LastDangerStatScale();
    return FactorOf(entry);
}

// Enemies grow and rooms refill after the notice has finished playing, not when the milestone is
// consumed. The callback is called on both paths, so a caller waiting for it is released when
// nothing was due as well.
engine::Routine BuildingTimeMilestoneRunState::CoTryTriggerMilestoneOnArrival(engine::Ref<RoomMap> arrivedRoom,
                                                                              engine::Ref<GamePlayManager> gpm,
                                                                              std::function<void(bool)> onFinished) {
    auto entry = TryPrepareMilestoneOnArrival(arrivedRoom.Get(), gpm.Get());
    if (!entry) {
        if (onFinished) onFinished(false);
        co_return;
    }
    if (HUDBattle* hud = HUDBattle::Instance())
        co_await hud->CoPlayDangerousTimeMilestoneNoti(ResolveNotiStatFactor(entry.get()));
    // The shared entry lives in the routine's frame, so it stays valid even if Clear empties the
    // list during the notice. The room and the manager are fetched from their references again
    // after the wait instead of being held as raw pointers across it.
    CompleteMilestoneSpawn(entry.get(), gpm.Get(), arrivedRoom.Get());
    if (onFinished) onFinished(true);
}

bool BuildingTimeMilestoneRunState::TryTriggerMilestoneOnArrivalForInstantPath(RoomMap* arrivedRoom,
                                                                               GamePlayManager* gpm) {
    // With a battle screen, true is returned after the routine has been started, so the caller
    // must not assume that the enemies have changed yet. Without one, the spawn is finished before
    // the return.
    auto entry = TryPrepareMilestoneOnArrival(arrivedRoom, gpm);
    if (!entry) return false;
    if (HUDBattle* hud = HUDBattle::Instance())
        hud->StartRoutine(CoPlayInstantMilestoneNotiThenSpawn(entry, engine::Ref<GamePlayManager>(gpm),
                                                              arrivedRoom ? engine::Ref<RoomMap>(*arrivedRoom)
                                                                          : engine::Ref<RoomMap>(),
                                                              ResolveNotiStatFactor(entry.get())));
    else
        CompleteMilestoneSpawn(entry.get(), gpm, arrivedRoom);
    return true;
}

engine::Routine BuildingTimeMilestoneRunState::CoPlayInstantMilestoneNotiThenSpawn(
    std::shared_ptr<const BuildingTimeMilestoneEntry> entry, engine::Ref<GamePlayManager> gpm,
    engine::Ref<RoomMap> arrivedRoom, float milestoneEnemyStatMultiplier) {
    // Without a battle screen the notice is skipped, but the milestone still takes effect.
    if (HUDBattle* hud = HUDBattle::Instance())
        co_await hud->CoPlayDangerousTimeMilestoneNoti(milestoneEnemyStatMultiplier);
    CompleteMilestoneSpawn(entry.get(), gpm.Get(), arrivedRoom.Get());
}

void BuildingTimeMilestoneRunState::CompleteMilestoneSpawn(const BuildingTimeMilestoneEntry* entry,
                                                           GamePlayManager* gpm, RoomMap* arrivedRoom) {
    if (SideModeRunState::IsFarmBP()) return;
    // Order matters: enemies already present grow first, then rooms refill. The other way round,
    // fresh enemies, whose spawn already takes in the cumulative product, would be multiplied by
    // this factor a second time. The visited-room markers are refreshed last, once it is settled
    // which rooms hold enemies again.
    ApplyStatMultiplierToAllMapEnemies(FactorOf(entry));
    RollMilestoneRoomRespawns(entry, gpm, arrivedRoom);
    VisitedRoomMarkerIcons::RefreshAll();
}

void BuildingTimeMilestoneRunState::ApplyStatMultiplierToAllMapEnemies(float factor) {
    if (factor <= 0 || std::fabs(factor - 1) <= FactorTolerance) return;
    MapManager* map = MapManager::Instance();
    if (!map) return;
    for (const auto& roomRef : map->AllRoomMaps()) {
        RoomMap* room = roomRef.Get();
        if (!room) continue;
        // Bosses and rivals are players' squads: only the rooms' own enemies grow.
        for (const auto& squadRef : room->GroupsInNode()) {
            GroupUnit* squad = squadRef.Get();
            if (!squad || IsPlayersSquad(squad)) continue;
            for (const auto& member : squad->ListUnits()) {
                auto* agent = dynamic_cast<Agent*>(member.Get());
                // Dead members keep their stats; agents without a stats object are passed over.
                if (agent && agent->Stats && !agent->Stats->isDead) agent->MultiplyCombatStats(factor);
            }
        }
    }
}

void BuildingTimeMilestoneRunState::RollMilestoneRoomRespawns(const BuildingTimeMilestoneEntry* entry,
                                                              GamePlayManager* gpm, RoomMap* arrivedRoom) {
    if (!entry || !gpm || !_respawnRng) return;
    // Written as a negation so that a NaN chance stops here too.
    if (!(entry->RoomRespawnChance > 0)) return;
    const double chance = std::min(entry->RoomRespawnChance, 1.0f);
    const auto& mapInfo = gpm->CurrMapInfor();
    const auto pool = mapInfo ? mapInfo->GetPoolGenEnemyConfig() : nullptr;
    if (!pool) {
        engine::Log::Warning(
            "[BuildingTime] Không tìm thấy PoolGenEnemy (GenerateEnemyID) của level — bỏ qua respawn phòng.");
        return;
    }
    MapManager* map = MapManager::Instance();
    if (!map) return;
    for (const auto& roomRef : map->AllRoomMaps()) {
        RoomMap* room = roomRef.Get();
        // The room just reached is left out, so enemies do not appear around the arriving squad.
        if (!room || room == arrivedRoom || !IsRoomEligibleForMilestoneRespawn(room, gpm)) continue;
        // Not redundant with the eligibility test: a completed room passes that test at its first
        // check, before events, healing, suppression or bosses are examined.
        if (room->IsEventRoom() || room->IsHealRoom || room->RoomEnemiesEncounterSuppressed || HoldsBoss(*room))
            continue;
        // Done before the roll, so a room still holding its earlier respawn draws no number from
        // the stream. Moving it below the roll would change which later rooms refill for the same
        // seed.
        if (RoomHasBlockingMilestoneRespawn(room)) continue;
        // One stream, in map order: the same seed and milestone count respawn the same rooms with the same enemies.
        if (_respawnRng->NextDouble() >= chance) continue;
        // The enemy list and the difficulty roll draw from the same stream as the chance, so
        // adding, removing or reordering a draw shifts the results of the rooms that follow.
        const std::vector<EnemyInfo> enemies =
            RoomEnemyGenerator::ForceEnemyListForDepth(pool.get(), room->Depth(), _respawnRng.get());
        if (enemies.empty()) continue;
        RoomBattleDifficultyScaler::RoomRoll roll;
        RoomBattleDifficultyScaler::TryRoll(pool->BattleDifficulty ? &*pool->BattleDifficulty : nullptr,
                                            _respawnRng.get(), roll);
        // The spawn is tried first, whatever the id. A room with an id below 0 can be filled but
        // is not recorded, so it is absent from the saved list and from the threat emoticons.
        if (room->TrySpawnBuildingTimeMilestoneRespawn(enemies, roll, ResolveSpawnStatScale(room, gpm)) &&
            room->LayoutRoomId >= 0)
            _roomsWithLiveMilestoneRespawn.insert(room->LayoutRoomId);
    }
}

// Falls back in steps: a positive scale from the room's layout assignment, then the run's enemy
// multiplier, then 1 without a manager. The cumulative milestone factor is not included in the
// result.
float BuildingTimeMilestoneRunState::ResolveSpawnStatScale(RoomMap* room, GamePlayManager* gpm) {
    const auto& context = gpm ? gpm->CurrCampaignRunContext() : nullptr;
    const auto& layout = context ? context->RolledLayout.BuildingLayout : nullptr;
    // A layout can only have come through the manager, so the manager is known to be non-null
    // inside this block.
    if (room && layout && layout->RoomGameplay()) {
        const RunEnemyStatMultipliers multipliers{gpm->RunEnemyMultipleStat, gpm->RunBossMultipleStat};
        float scale = 0;
        bool isBoss = false;
        if (LayoutRoomAssignmentResolver::TryResolveLayoutEnemyStatScale(
                layout->RoomGameplay().get(), room->LayoutRoomId, &multipliers, scale, isBoss) &&
            scale > 0)
            return scale;
    }
    if (gpm) return gpm->RunEnemyMultipleStat;
    return 1;
}

// A room qualifies in two ways: the main player completed it, or the main player visited it and it
// holds no event, healing, boss, reward or battle. The second way admits rooms that were merely
// walked through.
bool BuildingTimeMilestoneRunState::IsRoomEligibleForMilestoneRespawn(RoomMap* room, GamePlayManager* gpm) {
    if (!room || !gpm) return false;
    if (gpm->IsMainPlayerRoomCompleted(room)) return true;
    PlayerInstance* main = gpm->MainPlayer();
    if (!main || !main->IsVisitedNodeMap(room)) return false;
    return !room->IsEventRoom() && !room->IsHealRoom && !room->RoomEnemiesEncounterSuppressed && !HoldsBoss(*room) &&
           !room->HasReward() && !room->IsRoomHasBattle;
}

// More than a query: a recorded room whose enemies are all gone loses its record here, which lets
// the current milestone roll for it again.
bool BuildingTimeMilestoneRunState::RoomHasBlockingMilestoneRespawn(RoomMap* room) {
    if (!room || !_roomsWithLiveMilestoneRespawn.contains(room->LayoutRoomId)) return false;
    if (room->RoomHasLivingEnemyGroup()) return true;
    _roomsWithLiveMilestoneRespawn.erase(room->LayoutRoomId);
    return false;
}

// Dropping the record lets a later milestone refill the room.
void BuildingTimeMilestoneRunState::OnMainPlayerCompletedRoom(RoomMap* room) {
    if (!room) return;
    _roomsWithLiveMilestoneRespawn.erase(room->LayoutRoomId);
    room->SetMilestoneTimeRespawnEncounterActive(false);
    room->SetMilestoneThreatEmoticonVisible(false);
}

// Needs the ids set by RestoreForRun and the map's rooms in place. The loop walks the rooms, not
// the set, so erasing a record inside it is harmless.
void BuildingTimeMilestoneRunState::RestoreMilestoneRespawnGroupsFromSave() {
    MapManager* map = MapManager::Instance();
    if (!map) return;
    for (const auto& roomRef : map->AllRoomMaps()) {
        RoomMap* room = roomRef.Get();
        if (!room || !_roomsWithLiveMilestoneRespawn.contains(room->LayoutRoomId)) continue;
        // The encounter flag goes up before the group is restored. If nothing is restored and no
        // living group stands there, the record is dropped, and
        // RefreshMilestoneThreatEmoticonsOnMap lowers the flag when it runs.
        room->SetMilestoneTimeRespawnEncounterActive(true);
        if (!room->TryRestoreMilestoneRespawnEnemyGroupFromSave() && !room->RoomHasLivingEnemyGroup())
            _roomsWithLiveMilestoneRespawn.erase(room->LayoutRoomId);
    }
}

void BuildingTimeMilestoneRunState::RefreshMilestoneThreatEmoticonsOnMap() {
    MapManager* map = MapManager::Instance();
    if (!map) return;
    // During the boss overview the emoticons are hidden, but the encounter flags keep their
    // values.
    if (EnterGameTutorialMapService::IsBossOverviewActive()) {
        for (const auto& roomRef : map->AllRoomMaps())
            if (RoomMap* room = roomRef.Get()) room->SetMilestoneThreatEmoticonVisible(false);
        return;
    }
    for (const auto& roomRef : map->AllRoomMaps()) {
        RoomMap* room = roomRef.Get();
        if (!room || room->LayoutRoomId < 0) continue;
        // A record alone is not enough: once the group is dead, both the flag and the emoticon go
        // off, even before the record is erased.
        if (_roomsWithLiveMilestoneRespawn.contains(room->LayoutRoomId) && room->RoomHasLivingEnemyGroup()) {
            room->SetMilestoneTimeRespawnEncounterActive(true);
            room->SetMilestoneThreatEmoticonVisible(room->IsPassedThroughFogVisible());
        } else {
            room->SetMilestoneTimeRespawnEncounterActive(false);
            room->SetMilestoneThreatEmoticonVisible(false);
        }
    }
}

// First moment at or after fromMinutes, on the never-wrapped clock, that has the given time of
// day. From 1500 (01:00 on the second day), 01:10 gives 70 + 1440 = 1510, while 00:30 gives 1470,
// already past, and so moves a day on to 2910. A time equal to the start is returned as it is.
float BuildingTimeMilestoneRunState::UnwrapMilestoneAtOrAfter(float fromMinutes, int minutesOfDay) {
    float unwrapped = static_cast<float>(minutesOfDay) + std::floor(fromMinutes / MinutesPerDay) * MinutesPerDay;
    if (unwrapped < fromMinutes) unwrapped += MinutesPerDay;
    return unwrapped;
}

bool BuildingTimeMilestoneRunState::TryGetPendingMilestoneInRestWindow(float tweenStartMinutes, float tweenEndMinutes,
                                                                       float& milestoneUnwrappedMinutes) {
    if (!BuildingTimeRunState::IsActive()) return false;
    if (_nextMilestoneIndex < 0 || _nextMilestoneIndex >= static_cast<int>(_sortedMilestones.size())) return false;
    const auto& next = _sortedMilestones[_nextMilestoneIndex];
    if (!next) return false;
    // The small slack keeps a milestone right at the start inside the window. With a start of
    // 360.0005 and a milestone at 360, the search would otherwise jump to 1800. The output is
    // written even when the result is false because the milestone lies beyond the end.
    milestoneUnwrappedMinutes = UnwrapMilestoneAtOrAfter(tweenStartMinutes - 0.001f, next->GetMinutesOfDay());
    return milestoneUnwrappedMinutes <= tweenEndMinutes;
}

} // namespace marlow
