// The weapons rolled for each chapter's next run, and which weapons the player has looted or was shown.
#pragma once

#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/json/record.h"

namespace marlow {

struct WeaponPoolSaveData {
    // Weapon ids the player has looted (true).
    tsl::ordered_map<std::string, bool> UsedFlags;
    // Per chapter id, the weapons rolled for its next run.
    tsl::ordered_map<std::string, std::vector<std::string>> ChapterNextRunWeapons;
    // The one-time clearing of UsedFlags was done.
    bool LootFlagsMigrated = false;
    // Weapons whose new-weapon popup was shown.
    std::vector<std::string> ShownNewWeaponPopupIds;
    RECORD(UsedFlags, ChapterNextRunWeapons, LootFlagsMigrated, ShownNewWeaponPopupIds)
};

} // namespace marlow
