// Per-chapter run statistics kept in the profile, with the older per-chapter mission state that the profile's
// load-time migration moves into the chapter progress records.
#pragma once

#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/json/record.h"
#include "progression/missions/mission_data.h"

namespace marlow {

struct ChapterRunStatsData {
    bool IsUnlocked = false;
    int32_t WinCount = 0;
    bool HasKilledBoss = false;
    bool HasShownUnlockItemsPopup = false;
    // Older single mission slot; kept in the save (null while unset), read by nothing.
    std::string ActiveMissionCodeName;
    // Older mission state, read only by the profile's migration.
    int32_t ActiveMissionSetIndex = 0;
    std::vector<std::string> ActiveMissionCodeNames;
    tsl::ordered_map<std::string, MissionData> ChapterMissionDataLegacy;
    // Per-chapter counters, keyed like the lifetime statistics.
    tsl::ordered_map<std::string, int32_t> ChapterStatistics;
    RECORD(IsUnlocked, WinCount, HasKilledBoss, HasShownUnlockItemsPopup,
           (ActiveMissionCodeName, engine::json::NullWhenEmpty), ActiveMissionSetIndex, ActiveMissionCodeNames,
           ChapterMissionDataLegacy, ChapterStatistics)
};

} // namespace marlow
