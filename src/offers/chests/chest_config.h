// One chest of the chest table "Configs/ChestConfigs": what an opening rolls (a fixed list per player rank, or picks
// of weighted tiers with guaranteed tiers), how it is opened in the shop (keys, daily ad openings) and how long it
// unlocks in a battle slot. Every member is optional in the document.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/json/record.h"
#include "items/reward_data.h"

namespace marlow {

// A weighted entry of a chest tier: the reward it grants when drawn.
struct RateItem {
    // Absent in a broken table entry, which rolls and drop rates skip.
    std::optional<marlow::RewardData> RewardData;
    float Rate = 0;
    RECORD(RewardData, Rate)
};

// Tier key ("Common", "Epic", "S_Epic", ...) to weight.
using ChestTierWeights = tsl::ordered_map<std::string, float>;

struct ChestConfig {
    static constexpr float DefaultUnlockDurationSeconds = 300;

    // Fallback display name and description.
    std::string ChestNameConfig;
    std::string DescribleConfig;
    // Rewarded-ad openings allowed per UTC day.
    int32_t BuyByAdsMax = 0;
    // The resource code of this chest's keys ("ChestKey" or "ChestKey_" + a name); empty for a chest without keys.
    std::string KeyResourceCode;
    // Keys spent per opening; below 1 counts as 1.
    int32_t KeysRequiredToOpen = 1;
    // Seconds in a battle slot; at least 1.
    float UnlockDurationSeconds = DefaultUnlockDurationSeconds;
    // Picks per opening of the tier roll.
    int32_t ItemCountConfig = 1;
    ChestTierWeights RateRarityConfigs;
    tsl::ordered_map<std::string, std::vector<RateItem>> RateItemConfigs;
    // Tier key to period: the tier is guaranteed on every N-th opening.
    tsl::ordered_map<std::string, int32_t> GuaranteedConfigs;
    // Rarity name of a tier key that is not one itself.
    tsl::ordered_map<std::string, std::string> RarityMapping;
    // A combo chest rolls these chests in its place.
    std::vector<std::string> ListChestCombo;
    // Rank key ("Lv3", "Rank_2") to a fixed reward list; any entry makes the chest a rank-list chest.
    tsl::ordered_map<std::string, std::vector<std::optional<RewardData>>> RankRewardListConfigs;
    tsl::ordered_map<std::string, ChestTierWeights> RankRateRarityConfigs;
    RECORD(ChestNameConfig, DescribleConfig, BuyByAdsMax, KeyResourceCode, KeysRequiredToOpen, UnlockDurationSeconds,
           ItemCountConfig, RateRarityConfigs, RateItemConfigs, GuaranteedConfigs, RarityMapping, ListChestCombo,
           RankRewardListConfigs, RankRateRarityConfigs)
};

} // namespace marlow
