// Which rank missions each rank tier may draw, and the switch that turns the whole feature off.
#pragma once

#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "campaign/model/ranking_type.h"
#include "engine/json/record.h"

namespace marlow {

// The pools by tier: lists of mission code names, each a mission id, an underscore and a tier number from 1
// ("KillEnemy_2"). The id is the text before the last underscore, so ids may hold underscores themselves.
struct MissionRankConfig {
    tsl::ordered_map<RankingType, std::vector<std::string>> PoolMissionRanks;
    RECORD(PoolMissionRanks)
};

// "Configs/MissionRankFeatureConfig": one flag; a missing asset counts as on.
struct MissionRankFeatureConfig {
    bool enabled = true;
    RECORD(enabled)

    // Looked up once per app run.
    static bool IsEnabled();
    // Forgets the cached asset (tests, and the developer's panel after changing the asset).
    static void ResetCache();
};

} // namespace marlow
