// Building grantable rewards from configured ones: the reward kind a code implies, the resource, item and random
// blueprint records, the legacy shorthand of older documents, and the record's JSON form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "items/reward_data.h"

namespace engine::json {
class View;
}

namespace marlow {

class RewardDataFactory {
public:
    static constexpr std::string_view ChestKeyResourceCode = "ChestKey";
    static constexpr std::string_view BlueprintRandomCode = "BlueprintRandom";
    // The item an item reward without a code grants.
    static constexpr std::string_view DefaultItemId = "Weapon_2_Shotgun";

    // Resource, Item and BlueprintRandom only.
    static bool IsExplicitGrantType(RewardType type);
    static bool IsBlueprintRandomCode(std::string_view code);
    // The kind a non-empty code implies: random blueprints, a resource (blueprint, chest key, resource name, side-mode
    // ticket), or else an item.
    static RewardType InferRewardTypeFromCode(std::string_view code);

    static std::optional<RewardData> CreateGrantReward(RewardType rewardType, std::string_view codeReward,
                                                       float rewardValue, Rarity rarity,
                                                       std::string_view defaultItemIdWhenEmpty);
    static RewardData CreateBlueprintRandomReward(float rewardValue, Rarity rarity);
    static std::optional<RewardData> CreateResourceReward(std::string_view codeReward, float rewardValue);
    // A new record of the kind the source resolves to; the source is never changed.
    static std::optional<RewardData> ResolveForGrant(const RewardData* source, RewardType fallbackType);
    // ResolveForGrant, then CreateGrantReward; the result has Level 1.
    static std::optional<RewardData> ToGrantReward(const RewardData* configReward, RewardType fallbackType,
                                                   std::string_view defaultItemIdWhenEmpty);
    static std::optional<RewardData> FromLegacyShorthandType(std::string_view legacyType, int quantity);
    static bool IsValidGrantConfig(const RewardData* reward);

    // The JSON form of a record (members at their defaults are left out).
    static void ParseStandardReward(const engine::json::Reader& in, RewardData& out);
    static void WriteRewardData(engine::json::Writer out, const RewardData& record);
};

// A rarity token of a document: a name (ignoring case) or a number as text, an integer taken as it is, and None for
// anything else (blank, fractional, boolean, absent).
struct ConfigRarityJson {
    static Rarity Parse(const engine::json::View& token);
};

} // namespace marlow
