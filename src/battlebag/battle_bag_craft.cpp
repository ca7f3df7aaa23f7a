#include "battlebag/battle_bag_craft.h"

#include <algorithm>

#include "battlebag/bag_rounding.h"
#include "battlebag/battle_bag_item_so.h"
#include "engine/core/log.h"
#include "foundation/config/config_manager.h"
#include "items/reward_data.h"

namespace marlow {
namespace {

// Side-mode runs neither earn nor value recycling.
bool SideModeRunActive() {
    // TODO(sidemodes): SideModeRunState::IsActive.
    return false;
}

} // namespace

void BuildingRecycleRunState::AddResource(int32_t amount) {
    if (amount <= 0 || SideModeRunActive()) return;
    total_ = int32_t(std::min<int64_t>(int64_t(total_) + amount, INT32_MAX));
}

bool BuildingRecycleRunState::TrySpend(int32_t cost) {
    if (cost <= 0) return true;
    if (total_ < cost) return false;
    total_ -= cost;
    return true;
}

int32_t BuildingRecycleRunState::GetValueFromItem(const BattleBagItemData* item) {
    if (!item) return 0;
    const BattleBagItemSO* definition = item->Config();
    if (!definition || definition->isRoomKey || SideModeRunActive()) return 0;
    return BattleBagItemSO::ResolveRecycleResourceValue(definition->recycleResourceValue, item->level);
}

void BuildingRecycleRunState::GrantResource(int32_t amount, std::string_view source, std::string_view itemId) {
    if (amount < 1 || SideModeRunActive()) return;
    AddResource(amount);
    engine::Log::Info("[BattleBagRecycle] source={}{} (+{}) runTotal={}", source,
                      itemId.empty() ? std::string() : " item=" + std::string(itemId), amount, total_);
}

int32_t BuildingRecycleRunState::AddFromItem(const BattleBagItemData* item, std::string_view source) {
    const int32_t amount = GetValueFromItem(item);
    if (amount < 1) return 0;
    GrantResource(amount, source, item->itemId);
    return amount;
}

std::shared_ptr<const BattleBagCraftConfig> BattleBagCraftConfig::Resolve() {
    const auto& loaded = ConfigManager::BattleBagCraftConfig();
    if (loaded && !loaded->RecycleCosts.empty()) return loaded;
    return CreateDefault();
}

int32_t BattleBagCraftConfig::GetCostForCraftCount(int32_t craftCount) const {
    if (RecycleCosts.empty()) return 0;
    const int32_t index = std::clamp(craftCount, 0, int32_t(RecycleCosts.size()) - 1);
    return RecycleCosts[size_t(index)];
}

int32_t BattleBagCraftConfig::GetNextCraftCost() const {
    return GetCostForCraftCount(BattleBagCraftRunState::CraftCount());
}

std::vector<BattleBagItemRef> BattleBagCraftOffers::RollForRoom(const RoomMap* room) {
    if (!room) return {};
    // TODO(run): without GamePlayManager or its CurrMapInfor, or when CurrMapInfor.GetResolvedRoomRewardConfig
    // (CurrentZoneId) gives none, return nothing. Otherwise draw a seed with engine::Random over [INT32_MIN,
    // INT32_MAX), make a SeededRandom of it, take the count multiplier (CurrMapInfor.RescueRewardCountMultiplier for a
    // rescue room, else 1) and roll the room's rewards for its depth and exit flag with
    // RoomRewardGenerator::RollRewardsForRoomDepth, those settings, that generator and that multiplier; then return
    // ConvertPickableRewards of them.
    return {};
}

bool BattleBagCraftOffers::TryCraft(const RoomMap* sourceRoom, bool paidByAd, std::vector<BattleBagItemRef>& offers) {
    offers.clear();
    const int32_t cost = BattleBagCraftConfig::Resolve()->GetNextCraftCost();
    if (!paidByAd && !BuildingRecycleRunState::CanAfford(cost)) return false;
    std::vector<BattleBagItemRef> rolled = RollForRoom(sourceRoom);
    if (rolled.empty()) {
        engine::Log::Warning("[BattleBagCraft] No offers rolled for current room.");
        return false;
    }
    if (!paidByAd) BuildingRecycleRunState::TrySpend(cost);
    BattleBagCraftRunState::RegisterSuccessfulCraft();
    offers = std::move(rolled);
    return true;
}

std::vector<BattleBagItemRef> BattleBagCraftOffers::ConvertPickableRewards(const std::vector<RewardData>* rewards) {
    std::vector<BattleBagItemRef> offers;
    if (!rewards) return offers;
    for (const RewardData& reward : *rewards) {
        if (reward.RewardType != RewardType::Pickable || reward.CodeReward.empty()) continue;
        const int32_t count = std::max(1, RoundHalfEvenToInt(reward.RewardValue));
        for (int32_t i = 0; i < count; ++i)
            if (auto offer = BattleBagItemData::ConvertBattleBagItem(&reward)) offers.push_back(std::move(offer));
    }
    return offers;
}

} // namespace marlow
