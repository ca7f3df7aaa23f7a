/*
 * Keeps the run's recycle total and turns it into crafted offers. Recycling values an item and
 * adds that to the total, except in side-mode runs. A craft is rolled for a room first and paid
 * for with the roll in hand, from the total or by an ad; payment raises the craft counter, which
 * picks the next price. Total and counter are static, so callers share them until they are set or
 * cleared.
 */
#include "battlebag/battle_bag_craft.h"

#include <algorithm>

#include "battlebag/bag_rounding.h"
#include "battlebag/battle_bag_item_so.h"
#include "campaign/model/map_info.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "foundation/config/config_manager.h"
#include "foundation/core/seeded_random.h"
#include "items/reward_data.h"
#include "layoutgen/rewards/room_reward_generator.h"
#include "map/room_map.h"
#include "run/game_play_manager.h"
#include "sidemodes/run/side_mode_run_state.h"
#include <limits>

namespace marlow {
namespace {

// Side-mode runs neither earn nor value recycling.
bool SideModeRunActive() { return SideModeRunState::IsActive(); }

} // namespace

void BuildingRecycleRunState::AddResource(int32_t amount) {
    if (amount <= 0 || SideModeRunActive()) return;
    // The sum is taken in 64 bits, so a total near the top stops at INT32_MAX instead of wrapping
    // to a negative number.
    total_ = int32_t(std::min<int64_t>(int64_t(total_) + amount, INT32_MAX));
}

// A cost of 0 or less succeeds before the total is looked at, even if a raw total is negative. A
// failed spend takes nothing.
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
    // AddResource makes the same checks, but without them here a grant that adds nothing would
    // still be logged.
    if (amount < 1 || SideModeRunActive()) return;
    AddResource(amount);
    engine::Log::Info("[BattleBagRecycle] source={}{} (+{}) runTotal={}", source,
                      itemId.empty() ? std::string() : " item=" + std::string(itemId), amount, total_);
}

int32_t BuildingRecycleRunState::AddFromItem(const BattleBagItemData* item, std::string_view source) {
    const int32_t amount = GetValueFromItem(item);
    // A null item was valued at 0 and has returned by now, so itemId can be read below. Returning
    // 0 also keeps the result equal to what was granted in a side-mode run.
    if (amount < 1) return 0;
    GrantResource(amount, source, item->itemId);
    return amount;
}

std::shared_ptr<const BattleBagCraftConfig> BattleBagCraftConfig::Resolve() {
    const auto& loaded = ConfigManager::BattleBagCraftConfig();
    // A loaded document with an empty list is passed over as a whole, since GetCostForCraftCount
    // would make its crafts free.
    if (loaded && !loaded->RecycleCosts.empty()) return loaded;
    return CreateDefault();
}

int32_t BattleBagCraftConfig::GetCostForCraftCount(int32_t craftCount) const {
    if (RecycleCosts.empty()) return 0;
    // With costs 5, 7, 10, a count of 0 costs 5, 2 costs 10 and 9 still costs 10; a negative count
    // costs 5. The empty check above must stay first, or the upper bound would be -1, below the
    // lower one.
    const int32_t index = std::clamp(craftCount, 0, int32_t(RecycleCosts.size()) - 1);
    return RecycleCosts[size_t(index)];
}

int32_t BattleBagCraftConfig::GetNextCraftCost() const {
    return GetCostForCraftCount(BattleBagCraftRunState::CraftCount());
}

std::vector<BattleBagItemRef> BattleBagCraftOffers::RollForRoom(const RoomMap* room) {
    if (!room) return {};
    GamePlayManager* run = GamePlayManager::Instance();
    const MapInfo* map = run ? run->CurrMapInfor().get() : nullptr;
    if (!map) return {};
    // This shared pointer is held until the roll is done, because the generator gets only the raw
    // pointer.
    const std::shared_ptr<RoomRewardMergedConfig> settings =
        map->GetResolvedRoomRewardConfig(run->CurrentZoneId().value_or(std::string()));
    if (!settings) return {};
    // Every craft is a fresh roll, unrelated to the run's layout seed.
    SeededRandom rng(engine::Random::Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    const float countMultiplier = room->IsRescueRoom ? map->RescueRewardCountMultiplier() : 1.0f;
    const std::vector<RewardData> rewards = RoomRewardGenerator::RollRewardsForRoomDepth(
        room->Depth(), room->IsExitRoom(), settings.get(), &rng, countMultiplier);
    return ConvertPickableRewards(&rewards);
}

bool BattleBagCraftOffers::TryPayForCraft(const std::vector<BattleBagItemRef>& rolled, bool paidByAd) {
    if (rolled.empty()) return false;
    // An ad-paid craft skips TrySpend altogether. The price is read before the counter goes up, so
    // the first craft pays the price for count 0.
    if (!paidByAd && !BuildingRecycleRunState::TrySpend(BattleBagCraftConfig::Resolve()->GetNextCraftCost()))
        return false;
    BattleBagCraftRunState::RegisterSuccessfulCraft();
    return true;
}

std::vector<BattleBagItemRef> BattleBagCraftOffers::ConvertPickableRewards(const std::vector<RewardData>* rewards) {
    std::vector<BattleBagItemRef> offers;
    if (!rewards) return offers;
    for (const RewardData& reward : *rewards) {
        if (reward.RewardType != RewardType::Pickable || reward.CodeReward.empty()) continue;
        // A value of 2.5 gives 2 offers, 3.5 gives 4, and 0.4 rounds to 0 but still gives 1.
        const int32_t count = std::max(1, RoundHalfEvenToInt(reward.RewardValue));
        // Each offer comes from its own conversion call. A conversion that yields nothing is
        // dropped, so the list can be shorter than the count, or empty.
        for (int32_t i = 0; i < count; ++i)
            if (auto offer = BattleBagItemData::ConvertBattleBagItem(&reward)) offers.push_back(std::move(offer));
    }
    return offers;
}

} // namespace marlow
