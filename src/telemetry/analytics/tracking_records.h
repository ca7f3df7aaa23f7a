// The records that the run analytics and the progression tracker fill and hand whole to their events.
#pragma once

#include <cstdint>
#include <string>

#include "telemetry/trackers/tracking_level.h"

namespace marlow {

// Numbers start at 0 and texts empty, so a field left unfilled cannot be told from a real 0. Level
// has no initializer here and starts as TrackingLevel itself defines.
struct RunEndData {
    TrackingLevel Level;
    int32_t RunId = 0;
    std::string RunResult;
    // The one 64-bit member of this record; copying it into an int32_t would narrow it.
    int64_t PowerScore = 0;
    int32_t RunDuration = 0;
    int32_t TurnsTaken = 0;
    // The one fractional member; the other numbers are whole.
    float ClockTimer = 0;
    int32_t LootedGold = 0;
    int32_t LootedBlueprint = 0;
    int32_t TotalRooms = 0;
    int32_t LootedRooms = 0;
    int32_t PlayerLevel = 0;
    int32_t BattleRoomsVisited = 0;
    int32_t LastRoomId = 0;
    std::string LastRoomType;
    int32_t RemainingPlayerHp = 0;
    int32_t MinPlayerHp = 0;
    int32_t RemainingEnemyHp = 0;
    int32_t LastBattleDps = 0;
    int32_t TotalPlaytime = 0;
};

// A plain aggregate like RunEndData, with the same zero defaults. Code that initializes it by
// position depends on the member order, so a member inserted in the middle shifts the values after
// it.
struct PlayerProgressionData {
    TrackingLevel Level;
    int64_t PowerScore = 0;
    int32_t AttemptIndex = 0;
    int32_t TalentTreeHp = 0;
    int32_t TalentTreeDmg = 0;
    int32_t GearHp = 0;
    int32_t GearDmg = 0;
    int32_t CommonGearEquipped = 0;
    int32_t UncommonGearEquipped = 0;
    int32_t RareGearEquipped = 0;
    int32_t EpicGearEquipped = 0;
    int32_t SGearEquipped = 0;
    int32_t Epic1GearEquipped = 0;
    int32_t Epic2GearEquipped = 0;
    int32_t LegendaryGearEquipped = 0;
    int32_t Legendary1GearEquipped = 0;
    int32_t Legendary2GearEquipped = 0;
    int32_t Legendary3GearEquipped = 0;
    std::string PlayMode;
    int32_t WeaponLevel = 0;
    int32_t ArmorLevel = 0;
    int32_t ArtifactLevel = 0;
    int32_t HelmetLevel = 0;
    int32_t GlovesLevel = 0;
    int32_t BootsLevel = 0;
    int32_t TotalPlaytime = 0;
};

} // namespace marlow
