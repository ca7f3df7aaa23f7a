// The one place where what a shop entry contains reaches the profile. Every shop grant ends here: an entry bought
// with gems or an ad or taken with its button, a free daily slot's claim, and a shop chest opened free or with keys.
// It counts the grant under the entry's analytics earn source, expands each limited pack into its configured
// rewards while counting the buy, and grants everything through the player model. It takes no price (the callers
// charge first), saves nothing and shows nothing.
//
//     ShopRewardProcessor::EnsureExists();
//     if (auto* processor = ShopRewardProcessor::Instance()) processor->CompleteShopPurchase(entry);
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "items/reward_data.h"

namespace marlow {

struct DataShopItem;

class ShopRewardProcessor : public engine::Component {
public:
    static constexpr const char* NodeName = "ShopRewardProcessor";

    // Ensures the processor, then returns it; null only when no world is running.
    static ShopRewardProcessor* Instance();
    // Creates the processor on an object of its own that lives across scene loads, unless one is alive.
    static void EnsureExists();

    // Grants the entry's rewards under its earn source. True when every reward was granted; a reward that cannot be
    // granted is logged and skipped, and the rest are still granted. Nothing for a null entry (true).
    bool CompleteShopPurchase(const DataShopItem* shopItemData);
    bool CompleteShopPurchase(const DataShopItem& shopItemData) { return CompleteShopPurchase(&shopItemData); }
    bool ProcessReward(const DataShopItem* data);
    // Grants a list in order, a limited pack as its configured rewards (its buy counted first).
    bool AddRewardToPlayer(const std::vector<std::optional<RewardData>>& rewards);
    // Whether every reward of the entry can be delivered, so that paying for it can be granted; callers test this
    // before they charge. Both the shop and the chest tables can be patched remotely: an unknown resource, item or
    // chest, a chest that rolls nothing, or a limited pack that is not configured or holds such a reward is refused.
    static bool CanGrant(const DataShopItem* data);
    static bool CanDeliver(const RewardData& reward, bool insidePack = false);
    // "shop_free_gold", "shop_free_gem", else the entry's pack id (its first chest, else its name without blanks and
    // underscores), else empty.
    static std::string GetShopEarnSource(const DataShopItem* data);
    // A trace hook the shop items pass their attempts to; it keeps nothing.
    void Log(const std::string& message) const { (void)message; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool GrantOne(const RewardData& reward);

    inline static engine::Ref<ShopRewardProcessor> _instance;
};

} // namespace marlow
