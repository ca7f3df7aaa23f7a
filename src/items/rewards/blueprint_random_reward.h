// Random blueprints: rolling their equipment types, granting them, and turning reward lists into the concrete,
// merged lists that screens show (equal resources and items added together, random blueprints rolled per unit).
#pragma once

#include <string_view>
#include <vector>

#include "items/equipment_type.h"
#include "items/reward_data.h"

namespace marlow {

class PlayerModel;

class BlueprintRandomReward {
public:
    static constexpr std::string_view DisplayIconId = "BlueprintRandom";

    // One of the six types with equal chance, from the engine's unseeded source.
    static EquipmentType RollEquipmentType();
    // The total made whole (ties to even) in units, each a blueprint of a freshly rolled type.
    static void Grant(PlayerModel* playerModel, float totalAmount);
    // One blueprint of a rolled type as a Resource reward.
    static RewardData RollSingleConcreteReward(Rarity rarity, int level);
    static void CommitUnitsToList(std::vector<RewardData>* storage, int unitCount, Rarity rarity, int level);
    // Adds onto the first equal Resource (same code) or Item (same code and rarity) entry, else appends a copy;
    // other kinds are not added.
    static void MergeIntoList(std::vector<RewardData>* storage, const RewardData* reward);
    static RewardData CopyReward(const RewardData& source) { return source; }
    // Random blueprints rolled into units, resources and items merged, every other kind left out.
    static std::vector<RewardData> ExpandToConcreteRewards(const std::vector<RewardData>* rewards);
};

// Amounts stored as floats become whole counts with ties to the even neighbour.
int RoundHalfEven(double value);

} // namespace marlow
