/*
 * Translates loot codes to modes and back, tells whether a room configuration holds any entries,
 * and copies one with its numbers brought into range.
 */
#include "layoutgen/gameplay/building_layout_room_gameplay_config.h"

#include <algorithm>

namespace marlow {

// Codes must match exactly; an unknown one gives None and raises no error.
LayoutLootRandomMode LayoutLootRandomCodes::Parse(std::string_view codeReward) {
    if (codeReward == RandomPickable) return LayoutLootRandomMode::RandomPickable;
    if (codeReward == RandomWeapon) return LayoutLootRandomMode::RandomWeapon;
    if (codeReward == RandomValuable) return LayoutLootRandomMode::RandomValuable;
    return LayoutLootRandomMode::None;
}

std::string LayoutLootRandomCodes::ToCode(LayoutLootRandomMode mode) {
    switch (mode) {
    case LayoutLootRandomMode::RandomPickable:
        return std::string(RandomPickable);
    case LayoutLootRandomMode::RandomWeapon:
        return std::string(RandomWeapon);
    case LayoutLootRandomMode::RandomValuable:
        return std::string(RandomValuable);
    default:
        return {};
    }
}

// A list left out of this test would make a configuration that fills that list alone count as
// having no content.
bool BuildingLayoutRoomGameplayConfig::HasAnyAuthoredContent() const {
    return !PlayerSpawnRooms.empty() || !RescueRooms.empty() || !HealRooms.empty() || !TradeOffRooms.empty() ||
           !WeaponStoreRooms.empty() || !GiftRooms.empty() || !EventRooms.empty() || !KeyRooms.empty() ||
           !LockRooms.empty() || !NoEncounterRooms.empty() || !EnemyConfigs.empty() || !LootConfigs.empty() ||
           !RoomVisualConfigs.empty();
}

// More than a plain copy: the result can differ from its source. The clamped percentages are
// fractions, so 1.5 becomes 1 and -0.2 becomes 0, while negative durations, levels and swings
// become 0.
BuildingLayoutRoomGameplayConfig BuildingLayoutRoomGameplayConfig::Clone() const {
    BuildingLayoutRoomGameplayConfig copy = *this;
    for (auto& heal : copy.HealRooms) {
        heal.HealPercentOfMaxHp = std::clamp(heal.HealPercentOfMaxHp, 0.0f, 1.0f);
        heal.RestDurationMinutes = std::max(heal.RestDurationMinutes, 0);
    }
    for (auto& tradeOff : copy.TradeOffRooms) {
        tradeOff.HpCostPercent = std::clamp(tradeOff.HpCostPercent, 0.0f, 1.0f);
        tradeOff.ManualSkillLevel = std::max(tradeOff.ManualSkillLevel, 0);
    }
    for (auto& store : copy.WeaponStoreRooms) {
        store.BuffSwingPercent = std::max(store.BuffSwingPercent, 0);
        store.DebuffSwingPercent = std::max(store.DebuffSwingPercent, 0);
    }
    for (auto& enemy : copy.EnemyConfigs)
        if (enemy && enemy->ManualMultiple <= 0) enemy->ManualMultiple = 1;
    return copy;
}

} // namespace marlow
