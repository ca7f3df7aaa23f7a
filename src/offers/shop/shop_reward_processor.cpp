#include "offers/shop/shop_reward_processor.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "foundation/player/player_model.h"
#include "items/profile_access.h"
#include "offers/shop/data_shop_item.h"
#include "offers/shop/shop_reset_system.h"
#include "telemetry/economy/economy_tracker.h"
#include "telemetry/trackers/tracking_params.h"

namespace marlow {

ShopRewardProcessor* ShopRewardProcessor::Instance() {
    EnsureExists();
    return _instance.Get();
}

void ShopRewardProcessor::EnsureExists() {
    if (_instance) return;
    engine::World* world = engine::World::Current();
    if (!world || world->IsShutDown()) return;
    engine::Node& node = world->ActiveScene().Root().AddChild(NodeName);
    node.Add<ShopRewardProcessor>();
}

void ShopRewardProcessor::Awake() {
    if (_instance && _instance.Get() != this) {
        GetNode().Destroy();
        return;
    }
    _instance = engine::Ref<ShopRewardProcessor>(this);
    GetWorld().DontDestroyOnLoad(GetNode());
}

void ShopRewardProcessor::OnDestroy() {
    if (_instance.Get() == this) _instance.Reset();
}

std::string ShopRewardProcessor::GetShopEarnSource(const DataShopItem* data) {
    const std::string name = data ? data->ItemName : std::string();
    // The gold test first: both free slots' names start alike up to "shop_free_g".
    if (name.rfind("shop_free_gold", 0) == 0) return "shop_free_gold";
    if (name.rfind("shop_free_gem", 0) == 0) return "shop_free_gem";
    return TrackingParams::GetShopPackId(data);
}

bool ShopRewardProcessor::CompleteShopPurchase(const DataShopItem* shopItemData) {
    if (!shopItemData) return true;
    return ProcessReward(shopItemData);
}

bool ShopRewardProcessor::ProcessReward(const DataShopItem* data) {
    if (!data) return true;
    bool granted = true;
    EconomyTracker::Run(EconomySource::ForEarn(GetShopEarnSource(data)),
                        [&] { granted = AddRewardToPlayer(data->Rewards); });
    return granted;
}

bool ShopRewardProcessor::CanGrant(const DataShopItem* data) {
    if (!data) return false;
    for (const std::optional<RewardData>& reward : data->Rewards)
        if (reward && reward->RewardType == RewardType::ShopDaily && !ShopResetSystem::IsConfigured(reward->CodeReward))
            return false;
    return true;
}

bool ShopRewardProcessor::AddRewardToPlayer(const std::vector<std::optional<RewardData>>& rewards) {
    bool all = true;
    for (const std::optional<RewardData>& reward : rewards)
        if (reward && !GrantOne(*reward)) all = false;
    return all;
}

bool ShopRewardProcessor::GrantOne(const RewardData& reward) {
    PlayerModel* model = CurrentPlayerModel();
    if (!model) {
        engine::Log::Error("[Shop] No profile to grant {} to", reward.GetDisplayCode());
        return false;
    }
    // One reward that cannot be granted must not cost the player the rest of what was paid for.
    try {
        if (reward.RewardType != RewardType::ShopDaily) {
            model->AddRewardItem(reward);
            return true;
        }
        ShopResetSystem* resets = model->ShopDailySystem.get();
        if (!resets) throw UnknownShopPackError("no shop reset system");
        // Counted first, so that the pack's row redraws before its rewards arrive.
        const std::vector<RewardData> contents = resets->GetRewardsById(reward.CodeReward);
        resets->IncreaseCounterBuyID(reward.CodeReward);
        bool all = true;
        for (const RewardData& content : contents) {
            try {
                // A pack inside a pack is not expanded again; the player model grants nothing for it.
                model->AddRewardItem(content);
            } catch (const std::exception& error) {
                engine::Log::Error("[Shop] Pack {}: reward {} not granted: {}", reward.CodeReward,
                                   content.GetDisplayCode(), error.what());
                all = false;
            }
        }
        return all;
    } catch (const std::exception& error) {
        engine::Log::Error("[Shop] Reward {} not granted: {}", reward.GetDisplayCode(), error.what());
        return false;
    }
}

} // namespace marlow
