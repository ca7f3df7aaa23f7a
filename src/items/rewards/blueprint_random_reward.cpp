/*
 * Rolls random blueprints and builds merged reward lists. ExpandToConcreteRewards walks the input
 * once: a random-blueprint record goes through CommitUnitsToList, which rolls it unit by unit,
 * while other records go straight to MergeIntoList. Both routes add to one output list, so a
 * rolled blueprint can join a blueprint resource already there.
 */
#include "items/rewards/blueprint_random_reward.h"

#include <cmath>
#include <limits>

#include "engine/core/random.h"
#include "items/blueprints/gear_blueprint_catalog.h"

namespace marlow {

int RoundHalfEven(double value) {
    double rounded = std::nearbyint(value); // the default rounding mode sends ties to the even neighbour
    // The negated comparison also catches NaN, which becomes 0; anything too low becomes the
    // smallest int. Both bounds are tested before the cast, because converting an out-of-range
    // double to int is undefined. Ties: 2.5 gives 2 and 3.5 gives 4.
    if (!(rounded >= std::numeric_limits<int>::min())) return std::isnan(rounded) ? 0 : std::numeric_limits<int>::min();
    if (rounded > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

EquipmentType BlueprintRandomReward::RollEquipmentType() {
    constexpr auto types = engine::EnumEntries<EquipmentType>();
    return types[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(types.size())))].Value;
}

RewardData BlueprintRandomReward::RollSingleConcreteReward(Rarity rarity, int level) {
    RewardData reward;
    reward.RewardType = RewardType::Resource;
    reward.CodeReward = GearBlueprintCatalog::GetBlueprintCode(RollEquipmentType());
    reward.Rarity = rarity;
    reward.RewardValue = 1;
    reward.Level = level;
    return reward;
}

void BlueprintRandomReward::CommitUnitsToList(std::vector<RewardData>* storage, int unitCount, Rarity rarity,
                                              int level) {
    if (!storage) return;
    // Each unit is rolled separately, so three units rolling types A, B, A leave two entries, with
    // values 2 and 1. A count of zero or less adds nothing.
    for (int i = 0; i < unitCount; ++i) {
        RewardData unit = RollSingleConcreteReward(rarity, level);
        MergeIntoList(storage, &unit);
    }
}

void BlueprintRandomReward::MergeIntoList(std::vector<RewardData>* storage, const RewardData* reward) {
    if (!storage || !reward || !reward->HasRewardIdentity()) return;
    if (reward->RewardType != RewardType::Resource && reward->RewardType != RewardType::Item) return;
    for (auto& entry : *storage) {
        if (entry.RewardType != reward->RewardType || entry.CodeReward != reward->CodeReward) continue;
        if (reward->RewardType == RewardType::Item && entry.Rarity != reward->Rarity) continue;
        // Only the amount changes: the entry keeps its own level, and for resources its own rarity
        // too.
        entry.RewardValue += reward->RewardValue;
        return;
    }
    storage->push_back(CopyReward(*reward));
}

std::vector<RewardData> BlueprintRandomReward::ExpandToConcreteRewards(const std::vector<RewardData>* rewards) {
    if (!rewards) return {};
    if (rewards->empty()) return *rewards;
    std::vector<RewardData> concrete;
    for (const auto& reward : *rewards) {
        if (reward.RewardType == RewardType::BlueprintRandom)
            CommitUnitsToList(&concrete, RoundHalfEven(reward.RewardValue), reward.Rarity, reward.Level);
        else
            MergeIntoList(&concrete, &reward);
    }
    return concrete;
}

} // namespace marlow
