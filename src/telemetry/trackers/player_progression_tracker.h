// Snapshots of the player's progression: the power score, and the "player_progression" event sent when a play
// starts; and the level-achieved report to the attribution provider.
#pragma once

#include <cstdint>

#include <tsl/ordered_map.h>

#include "combat/stats/stat.h"
#include "items/equipment_type.h"
#include "items/item_data.h"
#include "telemetry/analytics/tracking_records.h"

namespace marlow {

class PlayerModel;

// The equipped gear, one item a slot (PlayerData.EquippedItems).
using EquippedGear = tsl::ordered_map<EquipmentType, ItemDataPtr>;

class PlayerProgressionTracker {
public:
    // When a play is requested from the lobby's matchmaking.
    static void TrackMainMenuPlay();
    // Also when a side-mode run starts.
    static void TrackPlay();
    // Attack times health of the effective stats, each rounded half to even; 0 without a player model.
    static int64_t GetPowerScore(const PlayerModel* playerModel);
    static int64_t GetPowerScore(float atk, float hp);
    static PlayerProgressionData BuildData(PlayerModel& playerModel);
    // The slot's upgrade level when an item is equipped in it, else 0.
    static int32_t GetEquippedSlotLevel(const EquippedGear& equipment, EquipmentType type);
    // Adds each equipped item to the count of its rarity (a special item to the S count); other rarities count nowhere.
    static void CountEquippedGear(const EquippedGear& equipment, PlayerProgressionData& data);
    // The value of a stat in a modifier table, 0 when absent.
    static float GetValue(const tsl::ordered_map<StatType, float>* modifiers, StatType statType);
};

class LevelAchievedTracker {
public:
    // When the player wins a campaign level and advances.
    static void Send(int finishedLevel);
};

} // namespace marlow
