// The small enumerations a room of the building carries: its icon category, its rolled battle difficulty and the
// kind of event it hosts. Their numbers are stored in run checkpoints, so they never change.
#pragma once

#include <cstdint>

#include "engine/json/record.h"

namespace marlow {

// What the room's icon announces before it is visited.
enum class RoomVisualCategory : int32_t {
    None = 0,
    Reward = 1,
    Threat = 2,
    Boss = 3,
    Random = 4,
    NoEncounter = 5,
    Heal = 6,
    Event = 7,
    Exit = 8,
};
ENUM_NAMES(RoomVisualCategory, None, Reward, Threat, Boss, Random, NoEncounter, Heal, Event, Exit)

// How hard the room's fight was rolled to be; None keeps the run's plain enemy strength.
enum class RoomBattleDifficulty : int32_t { None = 0, Easy = 1, Normal = 2, Hard = 3 };
ENUM_NAMES(RoomBattleDifficulty, None, Easy, Normal, Hard)

// The event a room hosts instead of loot and enemies.
enum class TypeEventRoom : int32_t {
    None = 0,
    MerchantRoom = 1,
    FreeSkillRoom = 2,
    TradeOffRoom = 3,
    WeaponStoreRoom = 4,
    GiftRoom = 5,
};
ENUM_NAMES(TypeEventRoom, None, MerchantRoom, FreeSkillRoom, TradeOffRoom, WeaponStoreRoom, GiftRoom)

// Where the shared elevator ride stands.
enum class ElevatorRidePhase : int32_t { Idle = 0, Riding = 1, DestinationOpen = 2, Closing = 3 };
ENUM_NAMES(ElevatorRidePhase, Idle, Riding, DestinationOpen, Closing)

} // namespace marlow

namespace marlow {

// One room's rolled fight: its difficulty and the squad HP loss it aims at, in percent of max HP.
struct RoomRoll {
    RoomBattleDifficulty Difficulty = RoomBattleDifficulty::None;
    float TargetHpLossPercent = 0;
    RECORD(Difficulty, TargetHpLossPercent)
};

} // namespace marlow
