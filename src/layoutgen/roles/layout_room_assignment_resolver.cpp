// Mechanics an authored layout switches on, and the special rooms of a building.
#include "layoutgen/roles/layout_room_assignment_resolver.h"

#include <algorithm>

#include "campaign/model/map_info.h"
#include "layoutgen/gameplay/layout_room_gameplay_rules.h"
#include "layoutgen/model/room_def.h"
#include "layoutgen/roles/boss_room_setup.h"
#include "rooms/lockkey/lock_key_room_setup.h"
#include "rooms/rescue/rescue_room_setup.h"

namespace marlow {

using Resolver = LayoutRoomAssignmentResolver;

// Lets a layout that names a room of some kind count as the request for that mechanic, so the map
// needs no separate switch. Trade-off and weapon store rooms can be named in two ways, as an
// EventRooms entry or in their own list, and either one raises the flag. This is the step that
// writes to mapInfo; ResolveSpecialRooms only reads it.
void Resolver::EnsureAuthoredMechanicsEnabled(const BuildingLayoutRoomGameplayConfig* gameplay, MapInfo* mapInfo) {
    if (!gameplay || !mapInfo) return;
    if (!gameplay->RescueRooms.empty()) mapInfo->Rescue.Enabled = true;
    for (const LayoutEventRoomRef& entry : gameplay->EventRooms) {
        switch (entry.Type) {
        case TypeEventRoom::MerchantRoom:
            mapInfo->MerchantRoom.Enabled = true;
            break;
        case TypeEventRoom::FreeSkillRoom:
            mapInfo->FreeSkillRoom.Enabled = true;
            break;
        case TypeEventRoom::TradeOffRoom:
            mapInfo->TradeOffRoom.Enabled = true;
            break;
        case TypeEventRoom::WeaponStoreRoom:
            mapInfo->WeaponStoreRoom.Enabled = true;
            break;
        case TypeEventRoom::GiftRoom:
            mapInfo->GiftRoom.Enabled = true;
            break;
        // An event type without a case here leaves the map's flags as they are.
        default:
            break;
        }
    }
    if (!gameplay->TradeOffRooms.empty()) mapInfo->TradeOffRoom.Enabled = true;
    if (!gameplay->WeaponStoreRooms.empty()) mapInfo->WeaponStoreRoom.Enabled = true;
    // One half of the pair is enough. The same condition sets SkipProceduralKeyLockGeneration in
    // CollectAuthoredAssignments, so keep the two in step.
    if (!gameplay->KeyRooms.empty() || !gameplay->LockRooms.empty()) mapInfo->KeyLockRoom.Enabled = true;
    if (!gameplay->HealRooms.empty()) mapInfo->HealRoom.Enabled = true;
}

// Keeps the order of first appearance and drops negative ids and repeats, also against what target
// already holds: target {4} with source 7, 4, -1, 7 ends as {4, 7}.
void Resolver::AppendUniqueIds(std::vector<int32_t>& target, const std::vector<LayoutRoomIdRef>& source) {
    for (const LayoutRoomIdRef& entry : source)
        if (entry.RoomId >= 0 && std::find(target.begin(), target.end(), entry.RoomId) == target.end())
            target.push_back(entry.RoomId);
}

// Only the front entry counts, further ones are ignored. The -1 for an empty list is the same "no
// room" value the Assignments fields start with.
int32_t Resolver::FirstRoomId(const std::vector<LayoutRoomIdRef>& list) {
    return list.empty() ? -1 : list.front().RoomId;
}

// The first flagged entry in list order wins. Entries can be empty, so each is tested before it is
// read.
int32_t Resolver::FindBossRoomId(const BuildingLayoutRoomGameplayConfig* gameplay) {
    if (!gameplay) return -1;
    for (const auto& entry : gameplay->EnemyConfigs)
        if (entry && entry->IsBossRoom) return entry->RoomId;
    return -1;
}

const LayoutRoomEnemyConfig* Resolver::FindEnemyConfig(const BuildingLayoutRoomGameplayConfig* gameplay,
                                                       int32_t roomId) {
    return LayoutRoomGameplayRules::FindEnemyConfig(gameplay, roomId);
}

// Has to run before the Fill steps, which read the ids and skip flags set here. Without a layout
// the defaults stay: ids of -1 and both flags false, which leaves the seeded picks open.
void Resolver::CollectAuthoredAssignments(const BuildingLayoutRoomGameplayConfig* gameplay, Assignments& assignments) {
    if (!gameplay) return;
    AppendUniqueIds(assignments.RescueRoomIds, gameplay->RescueRooms);
    assignments.EventRooms = gameplay->EventRooms;
    assignments.KeyRoomId = FirstRoomId(gameplay->KeyRooms);
    assignments.LockRoomId = FirstRoomId(gameplay->LockRooms);
    assignments.PlayerSpawnRoomId = FirstRoomId(gameplay->PlayerSpawnRooms);
    assignments.BossRoomId = FindBossRoomId(gameplay);
    // Taken from the authored list itself, not from the filtered RescueRoomIds. One authored entry
    // turns the seeded pick off altogether; the list is not topped up to MaxRescueRooms.
    assignments.SkipProceduralRescueGeneration = !gameplay->RescueRooms.empty();
    assignments.SkipProceduralKeyLockGeneration = !gameplay->KeyRooms.empty() || !gameplay->LockRooms.empty();
}

void Resolver::FillProceduralRescueRooms(const std::vector<RoomDef>& rooms,
                                         const BuildingLayoutRoomGameplayConfig* gameplay,
                                         const RoomDepthById& roomGraphDepthById, const MapInfo& mapInfo, int32_t seed,
                                         Assignments& assignments) {
    // A negative maximum is raised to 0 first, since cast directly to size_t it would become a
    // huge cap.
    const size_t cap = static_cast<size_t>(std::max(0, mapInfo.Rescue.MaxRescueRooms));
    if (assignments.RescueRoomIds.size() >= cap) return;
    for (int32_t id : RescueRoomSetup::TryPickRescueRoomIds(&rooms, &roomGraphDepthById, &mapInfo, seed, gameplay)) {
        // Tested again for each id, so the cap holds however many the picker returns. With a cap
        // of 2 and one room present, picks 5 and 9 add only 5.
        if (assignments.RescueRoomIds.size() >= cap) break;
        if (std::find(assignments.RescueRoomIds.begin(), assignments.RescueRoomIds.end(), id) ==
            assignments.RescueRoomIds.end())
            assignments.RescueRoomIds.push_back(id);
    }
}

// Gathers the event and boss rooms that the key and lock pick is told to avoid. Rescue rooms are
// not in it because ResolveSpecialRooms hands them over as a separate list.
std::vector<int32_t> Resolver::CollectKeyLockExcludedRoomIds(const BuildingLayoutRoomGameplayConfig* gameplay,
                                                             const Assignments& assignments) {
    std::vector<int32_t> excluded;
    auto add = [&](int32_t id) {
        if (id >= 0 && std::find(excluded.begin(), excluded.end(), id) == excluded.end()) excluded.push_back(id);
    };
    for (const LayoutEventRoomRef& entry : assignments.EventRooms)
        add(entry.RoomId);
    add(assignments.BossRoomId);
    // BossRoomId holds just the first flagged room, so this loop adds further ones; add drops the
    // repeat.
    if (gameplay)
        for (const auto& entry : gameplay->EnemyConfigs)
            if (entry && entry->IsBossRoom) add(entry->RoomId);
    return excluded;
}

void Resolver::FillProceduralBossRoom(const std::vector<RoomDef>& rooms,
                                      const BuildingLayoutRoomGameplayConfig* gameplay,
                                      const RoomDepthById& roomGraphDepthById, const MapInfo& mapInfo, int32_t seed,
                                      Assignments& assignments) {
    // A map without a boss unit gets no seeded boss room, and BossRoomId stays -1.
    if (mapInfo.BossUnitId.empty()) return;
    int32_t bossRoomId = BossRoomSetup::TryPickBossRoomId(
        &rooms, &roomGraphDepthById, &mapInfo, seed, assignments.PlayerSpawnRoomId, &assignments.RescueRoomIds,
        assignments.KeyRoomId, assignments.LockRoomId, &assignments.EventRooms, gameplay);
    if (bossRoomId < 0) return;
    // Room id and enemy entry are set together, so a seeded boss room always comes with the entry
    // that ApplyProceduralBossToGameplay needs.
    assignments.BossRoomId = bossRoomId;
    assignments.ProceduralBossEnemy = BossRoomSetup::CreateProceduralBossEnemyConfig(bossRoomId, mapInfo.BossUnitId);
}

// The order is part of the result: authored roles, then rescue, then key and lock, then boss. Each
// pick is given the rooms taken before it, so moving a step changes which rooms the others must
// avoid. Without rooms all fields keep their defaults, and the authored roles are not read either.
Resolver::Assignments Resolver::ResolveSpecialRooms(const std::vector<RoomDef>* rooms,
                                                    const BuildingLayoutRoomGameplayConfig* gameplay,
                                                    const RoomDepthById* roomGraphDepthById,
                                                    const Adjacency* adjForDepth, const MapInfo* mapInfo,
                                                    int32_t seed) {
    Assignments assignments;
    if (!rooms || rooms->empty()) return assignments;
    CollectAuthoredAssignments(gameplay, assignments);

    if (mapInfo && !assignments.SkipProceduralRescueGeneration && roomGraphDepthById &&
        mapInfo->IsRescueNpcMechanicEnabled())
        FillProceduralRescueRooms(*rooms, gameplay, *roomGraphDepthById, *mapInfo, seed, assignments);

    if (mapInfo && !assignments.SkipProceduralKeyLockGeneration && roomGraphDepthById && adjForDepth &&
        mapInfo->IsLockKeyMechanicEnabled() && assignments.KeyRoomId == -1 && assignments.LockRoomId == -1) {
        std::vector<int32_t> excluded = CollectKeyLockExcludedRoomIds(gameplay, assignments);
        // The return value is not looked at; whatever stands in the two id fields afterwards is
        // what the boss pick receives.
        LockKeyRoomSetup::TryPickKeyLockRoomPair(rooms, roomGraphDepthById, adjForDepth, mapInfo, seed,
                                                 &assignments.RescueRoomIds, &excluded, assignments.KeyRoomId,
                                                 assignments.LockRoomId);
    }

    // An authored boss room takes precedence; the seeded pick runs only while the id is still -1.
    if (roomGraphDepthById && mapInfo && assignments.BossRoomId == -1)
        FillProceduralBossRoom(*rooms, gameplay, *roomGraphDepthById, *mapInfo, seed, assignments);
    return assignments;
}

// Call it once per resolved result, as each call appends another copy. It belongs before
// ApplyAuthoredEnemyOverrides, which fills the boss room from this EnemyConfigs entry.
void Resolver::ApplyProceduralBossToGameplay(const Assignments* assignments,
                                             BuildingLayoutRoomGameplayConfig* gameplay) {
    if (!assignments || !gameplay || !assignments->ProceduralBossEnemy) return;
    gameplay->EnemyConfigs.push_back(*assignments->ProceduralBossEnemy);
}

} // namespace marlow
