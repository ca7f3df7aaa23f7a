// The map settings rolled for each chapter's next run (building size, bag size, boss), keyed by chapter key.
#pragma once

#include <string>

#include <tsl/ordered_map.h>

#include "campaign/model/rolled_map_settings.h"
#include "engine/json/record.h"

namespace marlow {

struct CampaignMapPoolSaveData {
    // A size label such as "7x7"; older saves may hold tier names such as "Medium".
    tsl::ordered_map<std::string, std::string> ChapterNextRunBuildingSizeTiers;
    tsl::ordered_map<std::string, RolledBagSize> ChapterNextRunBagSizes;
    tsl::ordered_map<std::string, RolledBossConfig> ChapterNextRunBossConfigs;
    // Bookkeeping of the last assignment; −1 until one ran.
    int32_t LastRolledUnlockedSizeCount = -1;
    int32_t LastRolledVisibleZoneCount = -1;
    int32_t LastRolledUnlockedZoneCount = -1;
    RECORD(ChapterNextRunBuildingSizeTiers, ChapterNextRunBagSizes, ChapterNextRunBossConfigs,
           LastRolledUnlockedSizeCount, LastRolledVisibleZoneCount, LastRolledUnlockedZoneCount)
};

} // namespace marlow
