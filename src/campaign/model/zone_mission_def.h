// One mission of a chapter, as the campaign document lists it under the chapter's Missions: which chapter
// statistic it counts, from when, up to which target, and what claiming it gives.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/record.h"
#include "items/rarity.h"
#include "items/reward_data.h"

namespace marlow {

struct MissionInfo;

struct ZoneMissionDef {
    // Filled from the mission's key when the document leaves it empty.
    std::string MissionCode;
    // "{0}" in it shows the target.
    std::string MissionName;
    // The chapter statistic counted.
    std::string TriggerID;
    // True: progress counts from the moment the mission took a slot; false: the chapter's whole counter.
    bool IsRestValue = true;
    int32_t RequireValue = 0;
    // For item goals: only items of this rarity count.
    std::optional<Rarity> CollectItemRarity;
    std::vector<RewardData> Rewards;
    RECORD(MissionCode, MissionName, TriggerID, IsRestValue, RequireValue, CollectItemRarity, Rewards)

    // The mission's one tier: its target, rarity and rewards.
    MissionInfo ToMissionInfo() const;
    // A chapter mission from an older code "<mission id>_<tier from 1>" of the lifetime mission document; none for
    // a code that does not parse or names no such tier.
    static std::optional<ZoneMissionDef> TryCreateFromLegacyCode(std::string_view codeName);
};

// Nothing reads it; documents may carry it.
struct ZoneMissionSet {
    std::vector<ZoneMissionDef> Missions;
    RECORD(Missions)
};

} // namespace marlow
