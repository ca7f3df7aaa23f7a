// One chapter's mission state, saved in the profile by chapter id.
#pragma once

#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/json/record.h"
#include "progression/missions/mission_data.h"

namespace marlow {

struct ChapterProgressData {
    // The slots: a mission code, or an empty text for an empty slot (saved as null).
    std::vector<std::string> ActiveMissionCodeNames;
    // Per mission code: its activation record.
    tsl::ordered_map<std::string, marlow::MissionData> MissionData;
    // Kept in the save; nothing reads it.
    int32_t ActiveMissionSetIndex = 0;
    // Codes claimed, in claim order, each once.
    std::vector<std::string> ClaimedMissionCodes;
    RECORD((ActiveMissionCodeNames, engine::json::NullWhenEmpty), MissionData, ActiveMissionSetIndex,
           ClaimedMissionCodes)
};

} // namespace marlow
