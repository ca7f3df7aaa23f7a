// One mission of the lifetime mission document "Configs/MissionConfigs" (rank missions and chapter missions share
// it): which statistic it counts and its tiers. It also builds the statistic keys that item goals count.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/record.h"
#include "items/rarity.h"
#include "items/reward_data.h"

namespace marlow {

// One tier of a mission: the count to reach, an optional rarity that item goals restrict to, and its rewards.
struct MissionInfo {
    int32_t RequireValue = 0;
    std::optional<Rarity> CollectItemRarity;
    std::vector<RewardData> Rewards;
    RECORD(RequireValue, CollectItemRarity, Rewards)
};

struct MissionConfig {
    std::string MissionID;
    // "{0}" in it is replaced by the tier's required value.
    std::string MissionName;
    // The statistic key counted, or "EarnItem_" + an item id for an item goal.
    std::string TriggerID;
    // Tier 1 first.
    std::vector<MissionInfo> MissionInfors;
    // True: progress counts from the moment the mission is assigned; false: the lifetime counter.
    bool IsRestValue = false;
    RECORD(MissionID, MissionName, TriggerID, MissionInfors, IsRestValue)

    static constexpr std::string_view EarnItemTriggerPrefix = "EarnItem_";

    // True when the trigger is "EarnItem_" followed by something; that something is the base id.
    static bool TryGetEarnItemBaseId(std::string_view triggerId, std::string& baseId);
    // "EarnItem_" + base id + "_" + the rarity's name (its number when it has none).
    static std::string GetEarnItemPickupRarityStatisticKey(std::string_view itemBaseId, Rarity rarity);
    // The key a mission's progress reads: the trigger itself, or for an item trigger with a rarity other than None
    // the item's rarity key.
    static std::string GetMissionProgressStatisticKey(std::string_view triggerId,
                                                      std::optional<Rarity> collectItemRarity);
    // The same for a mission and one of its tiers; empty for no mission.
    static std::string GetMissionProgressStatisticKey(const MissionConfig* config, const MissionInfo& tierInfo);
};

} // namespace marlow
