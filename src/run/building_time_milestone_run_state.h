// The run's clock milestones: when the building clock reaches a milestone time the game pauses for a notice, enemies
// grow stronger from then on and some cleared rooms fill with enemies again. One run at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "foundation/core/seeded_random.h"
#include "run/building_clock.h"

namespace marlow {

class GamePlayManager;
class RoomMap;

class BuildingTimeMilestoneRunState {
public:
    static constexpr int MinutesPerDay = 1440;

    // Next index 0, multiplier 1, no respawn rooms; respawn rolls seeded from the map seed.
    static void InitForRun(int32_t mapSeed);
    static void RestoreForRun(int nextMilestoneIndex, float cumulativeEnemyStatMultiplier,
                              const std::vector<int32_t>& roomsWithLiveMilestoneRespawn, int32_t mapSeed);
    static void Clear();

    static int GetNextMilestoneIndexForSave() { return _nextMilestoneIndex; }
    static float GetCumulativeEnemyStatMultiplierForSave() { return _cumulativeEnemyStatMultiplier; }
    static std::vector<int32_t> CopyRoomsWithLiveMilestoneRespawnForSave();
    // Product of the factors of the milestones reached; enemy and boss spawns multiply by it.
    static float CumulativeEnemyStatMultiplier() { return _cumulativeEnemyStatMultiplier; }

    static bool PeekNextMilestoneMatchesCurrentTime();
    // The clock is about to move on by this many minutes (a room segment walked, a rest): when that reaches the next
    // milestone, the battle screen readies its notice meanwhile.
    static void ReadyNoticeIfReachedWithin(float minutes);
    // Plays the milestone due on arrival; onFinished tells whether one fired.
    static engine::Routine CoTryTriggerMilestoneOnArrival(engine::Ref<RoomMap> arrivedRoom,
                                                          engine::Ref<GamePlayManager> gpm,
                                                          std::function<void(bool)> onFinished);
    // The same for a path applied without animation: true when a milestone was due and has been started.
    static bool TryTriggerMilestoneOnArrivalForInstantPath(RoomMap* arrivedRoom, GamePlayManager* gpm);
    // For clock advances animated over a rest.
    static bool TryGetPendingMilestoneInRestWindow(float tweenStartMinutes, float tweenEndMinutes,
                                                   float& milestoneUnwrappedMinutes);
    static float UnwrapMilestoneAtOrAfter(float fromMinutes, int minutesOfDay);

    static void OnMainPlayerCompletedRoom(RoomMap* room);
    static void RestoreMilestoneRespawnGroupsFromSave();
    static void RefreshMilestoneThreatEmoticonsOnMap();

private:
    static inline std::vector<std::shared_ptr<const BuildingTimeMilestoneEntry>> _sortedMilestones;
    static inline int _nextMilestoneIndex = 0;
    static inline float _cumulativeEnemyStatMultiplier = 1;
    static inline std::set<int32_t> _roomsWithLiveMilestoneRespawn;
    static inline std::unique_ptr<SeededRandom> _respawnRng;

    static void RebuildSortedMilestones();
    // The entry that fires on this arrival, with the index already moved past it; none when nothing is due.
    static std::shared_ptr<const BuildingTimeMilestoneEntry> TryPrepareMilestoneOnArrival(RoomMap* arrivedRoom,
                                                                                          GamePlayManager* gpm);
    static float ResolveNotiStatFactor(const BuildingTimeMilestoneEntry* entry);
    static void CompleteMilestoneSpawn(const BuildingTimeMilestoneEntry* entry, GamePlayManager* gpm,
                                       RoomMap* arrivedRoom);
    static void ApplyStatMultiplierToAllMapEnemies(float factor);
    static void RollMilestoneRoomRespawns(const BuildingTimeMilestoneEntry* entry, GamePlayManager* gpm,
                                          RoomMap* arrivedRoom);
    static bool IsRoomEligibleForMilestoneRespawn(RoomMap* room, GamePlayManager* gpm);
    static bool RoomHasBlockingMilestoneRespawn(RoomMap* room);
    static float ResolveSpawnStatScale(RoomMap* room, GamePlayManager* gpm);
    // The instant path's notice, with the factor taken when the milestone fired, then the milestone's spawn.
    static engine::Routine CoPlayInstantMilestoneNotiThenSpawn(std::shared_ptr<const BuildingTimeMilestoneEntry> entry,
                                                               engine::Ref<GamePlayManager> gpm,
                                                               engine::Ref<RoomMap> arrivedRoom,
                                                               float milestoneEnemyStatMultiplier);
};

} // namespace marlow
