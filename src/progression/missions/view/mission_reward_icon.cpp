/*
 * Picks the one reward that stands for a whole list and finds its picture, going through the bag
 * items for chests and the sprite store for the rest.
 */
#include "progression/missions/view/mission_reward_icon.h"

#include "battlebag/battle_bag_item_so.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow::mission_reward_icon {

bool IsGoldReward(const RewardData& reward) {
    return reward.RewardType == RewardType::Resource &&
           (reward.CodeReward == "Gold" || reward.CodeReward == "Coin" || reward.CodeReward == "Shard");
}

// The result points into the caller's list, so that list must outlive it. Each pass keeps list
// order: for Gold, Chest, Chest it returns the first chest, although gold comes earlier.
const RewardData* SelectDisplayReward(const std::vector<RewardData>& rewards) {
    for (const RewardData& reward : rewards)
        if (reward.RewardType == RewardType::Chest) return &reward;
    for (const RewardData& reward : rewards)
        if (IsGoldReward(reward)) return &reward;
    return rewards.empty() ? nullptr : &rewards.front();
}

std::string ResolveChestIcon(std::string_view chestTypeId) {
    if (chestTypeId.empty()) return {};
    const BattleBagItemSO* item = BattleBagItemSO::GetPresentationForChestTypeId(chestTypeId);
    return item ? item->Icon() : std::string();
}

std::string GetRewardIconSprite(const RewardData& reward) {
    switch (reward.RewardType) {
    case RewardType::Resource:
    case RewardType::Item:
        return SpriteStoreConfig::GetItemIcon(reward.CodeReward);
    case RewardType::Chest:
        return ResolveChestIcon(reward.CodeReward);
    // Other reward types may have no picture under their code, so the type's name is tried next;
    // the result can still be empty.
    default: {
        std::string icon = SpriteStoreConfig::TryGetItemIcon(reward.CodeReward);
        return icon.empty() ? SpriteStoreConfig::TryGetItemIcon(engine::EnumName(reward.RewardType)) : icon;
    }
    }
}

} // namespace marlow::mission_reward_icon
