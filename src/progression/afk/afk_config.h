// The idle-reward tuning document "Configs/AfkConfig": the idle cap, the time before a claim, the fixed rate rows
// (coins per hour, random blueprints per hour...), the timed item rolls, and the quick idle payout with its
// channels. A missing document gives these defaults.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/json/record.h"
#include "items/rarity.h"
#include "items/reward_data.h"

namespace engine::json {
class Reader;
class Writer;
} // namespace engine::json

namespace marlow {

// "Item" in any letter case reads as Equipment.
enum class AfkPoolRewardType : int32_t { None = 0, Resource = 1, Equipment = 2, BlueprintRandom = 3 };
ENUM_NAMES(AfkPoolRewardType, None, Resource, Equipment, BlueprintRandom)
void JsonRead(const engine::json::Reader& in, AfkPoolRewardType& out);
void JsonWrite(engine::json::Writer out, const AfkPoolRewardType& value);

enum class AfkQuickClaimType : int32_t { Ads = 0, Energy = 1 };
ENUM_NAMES(AfkQuickClaimType, Ads, Energy)

// One fixed rate row: RewardValue of a code every Duration seconds.
struct AfkFixedResource {
    std::string CodeReward;
    AfkPoolRewardType FixedRewardType = AfkPoolRewardType::Resource;
    float RewardValue = 1;
    float Duration = 3600;
    // A format with "{0}" or a localization key; it also chooses per-hour or per-second display.
    std::string RateDisplay = "{0}/h";
    std::string DisplayIconId;
    Rarity DisplayTier = Rarity::None;
    // Takes over code, amount and kind when given.
    std::optional<RewardData> GrantReward;
    RECORD(CodeReward, (FixedRewardType, "RewardType"), RewardValue, Duration, RateDisplay, DisplayIconId, DisplayTier,
           (GrantReward, "Reward"))

    std::string GetEffectiveCodeReward() const;
    float GetEffectiveRewardValue() const;
    AfkPoolRewardType GetEffectiveFixedRewardType() const;
    static AfkPoolRewardType MapGrantRewardType(RewardType rewardType);
    bool IsConfigured() const;
    // Not rounded: balances keep fractions.
    float CalculateEarnedValue(float accumulatedSeconds) const;
    // Nothing while the amount rounds to less than 1.
    std::optional<RewardData> ToEarnedRewardData(float accumulatedSeconds) const;
    std::optional<RewardData> ToQuickPreviewReward(float accumulatedSeconds) const {
        return ToEarnedRewardData(accumulatedSeconds);
    }
    std::string GetDisplayIconId() const;
    bool IsPerSecondFormat() const;
    float GetDisplayRateValue() const;
    std::string GetFormattedDisplayRate() const;
    // A whole number as an integer, else at most two decimals; "0" for a value that is not finite.
    static std::string FormatRateDisplayValue(float value);
};

struct AfkRollConfig;

struct AfkPoolEntry {
    std::string Item;
    float Weight = 1;
    marlow::Rarity Rarity = marlow::Rarity::None;
    AfkPoolRewardType PoolRewardType = AfkPoolRewardType::None;
    float RewardValue = 1;
    std::optional<RewardData> GrantReward;
    RECORD(Item, Weight, Rarity, (PoolRewardType, "RewardType"), RewardValue, (GrantReward, "Reward"))

    AfkPoolRewardType GetEffectivePoolRewardType(const AfkRollConfig& rollConfig) const;
    static RewardType ToGrantRewardType(AfkPoolRewardType poolRewardType);
    std::optional<RewardData> ToRewardData(const AfkRollConfig& rollConfig) const;
    static std::optional<RewardData> ToRewardDataFromGrant(const RewardData& grant, const AfkRollConfig& rollConfig);
};

// One timed roll: every IntervalSeconds of idle time gives one chance to draw from the pool.
struct AfkRollConfig {
    float IntervalSeconds = 300;
    float ChancePercent = 50;
    std::vector<AfkPoolEntry> Pool;
    AfkPoolRewardType DefaultPoolRewardType = AfkPoolRewardType::None;
    std::string DisplayIconId;
    marlow::Rarity DisplayTier = marlow::Rarity::None;
    RECORD(IntervalSeconds, ChancePercent, Pool, DefaultPoolRewardType, DisplayIconId, DisplayTier)

    bool HasQuickPreview() const { return !DisplayIconId.empty() || !Pool.empty(); }
};

struct AfkQuickChannelConfig {
    AfkQuickClaimType ClaimType = AfkQuickClaimType::Ads;
    // Below 1: no daily limit.
    int32_t DailyUseLimit = 3;
    int32_t EnergyCost = 5;
    RECORD(ClaimType, DailyUseLimit, EnergyCost)
};

struct AfkConfig {
    // The base idle cap.
    float MaxAccumulateSeconds = 28800;
    // Read from the document; nothing uses it.
    float MinSecondsToAutoShow = 60;
    // Idle seconds before a claim is allowed (at least 1 is used).
    float ClaimCooldownSeconds = 300;
    std::vector<AfkFixedResource> Resources;
    // Walked in document order.
    tsl::ordered_map<std::string, AfkRollConfig> Rolls;
    // What one quick use is worth.
    float QuickRewardSeconds = 3600;
    tsl::ordered_map<std::string, AfkQuickChannelConfig> QuickChannels;
    RECORD(MaxAccumulateSeconds, MinSecondsToAutoShow, ClaimCooldownSeconds, Resources, Rolls, QuickRewardSeconds,
           QuickChannels)
};

} // namespace marlow
