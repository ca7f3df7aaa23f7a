// The weapon inventory document "Configs/WeaponInventoryConfig": every weapon that can enter a chapter's weapon pool,
// from which campaign level it is unlocked, and which weapons count as looted from the start.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "campaign/model/ranking_type.h"
#include "engine/json/record.h"

namespace marlow {

struct WeaponInventoryEntry {
    std::string DisplayName;
    // The global campaign level from which the weapon is unlocked.
    int32_t UnlockLevel = 1;
    RECORD(DisplayName, UnlockLevel)

    RankingType UnlockRank() const { return static_cast<RankingType>(std::clamp(UnlockLevel - 1, 0, 11)); }
    void SetUnlockRank(RankingType rank) { UnlockLevel = std::max(static_cast<int32_t>(rank) + 1, 1); }
};

struct WeaponInventoryConfig {
    // Weapon ids that always count as looted: the starting weapons.
    std::vector<std::string> DefaultUsedWeaponIds;
    // Stun resistance read by combat, which clamps it to [0, 1].
    float StunLoopResistPercent = 0.8f;
    // The boss's stun resistance per stun, clamped to [0, 1] by combat.
    float BossStunResistPerStun = 0.5f;
    // Whether roguelike power-ups and perks also apply to the weapon that equipment provides.
    bool RoguelikeAppliesToEquipmentWeapon = false;
    // Weapon inventory id (a bag weapon's base id) to its entry.
    tsl::ordered_map<std::string, WeaponInventoryEntry> Weapons;
    RECORD(DefaultUsedWeaponIds, StunLoopResistPercent, BossStunResistPerStun, RoguelikeAppliesToEquipmentWeapon,
           Weapons)
};

} // namespace marlow
