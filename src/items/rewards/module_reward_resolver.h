// The adapter through which the reward libraries (daily rewards, daily missions, growth fund, seven-day challenge)
// and the pack features validate, build, grant and show rewards: configured records become concrete grant records,
// chests are rolled, everything is granted through the player model and shown in the shared reward popup.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "items/reward_data.h"

namespace marlow {

class RewardFlyTarget;

class ModuleRewardResolver {
public:
    // Whether the granting path can grant the code; `reason` says why not.
    static bool IsSupported(std::string_view codeName, bool isChest, std::string& reason);
    static bool IsSupported(const RewardData* reward, std::string& reason);
    // A resource code that the player model can grant: a blueprint of one of the six slots, "Shard", a resource
    // name, a key of a chest that uses it, or a side-mode ticket.
    static bool CanGrantResourceCode(std::string_view code);

    static bool TryAddGameRewards(std::string_view codeName, double quantity, bool isChest,
                                  std::vector<RewardData>& output);
    static bool TryAddGameReward(const RewardData* configReward, double quantity, std::vector<RewardData>& output);
    // Random blueprints are rolled and merged into the list; anything else is appended as it is.
    static void AddConcrete(std::vector<RewardData>& output, const RewardData* reward);
    // Grants every record in order and saves once; a record the granting path cannot grant is logged and skipped.
    static bool Grant(const std::vector<RewardData>& rewards, std::string_view logKey);
    // The picture the reward libraries show for a configured icon key: a resource's inline sprite, else the bag
    // presentation of the chest type of that name, else the item icon of the key; empty for none.
    static std::string GetIcon(std::string_view iconKey);
    static bool GrantAndShow(const std::vector<RewardData>& rewards, std::string_view logKey,
                             const RewardFlyTarget* flyTarget, std::string_view claimX2AdsPlacement);
};

} // namespace marlow
