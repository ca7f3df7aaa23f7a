// The run's recycle resource (earned by recycling bag items, spent on expansion tiers and crafts; never coins),
// the craft settings (the tuning document "BattleBagCraftConfig"), the run's craft counter and the roll of craft
// offers. Both run stores are cleared at every run reset and saved in the run checkpoint.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battlebag/battle_bag_item_data.h"
#include "engine/json/record.h"

namespace marlow {

struct RewardData;
class RoomMap;

class BuildingRecycleRunState {
public:
    static int32_t TotalResource() { return total_; }
    // The total as given, below 0 too; SetTotalResource keeps it at 0 or more.
    static void SetRawTotalResource(int32_t value) { total_ = value; }
    static void Clear() { total_ = 0; }
    static void SetTotalResource(int32_t value) { total_ = std::max(0, value); }
    // Adds a positive amount outside side-mode runs (where the total never grows); no log.
    static void AddResource(int32_t amount);
    // Costs below 1 are free.
    static bool CanAfford(int32_t cost) { return cost < 1 || total_ >= cost; }
    static bool TrySpend(int32_t cost);
    // 0 for a missing item or definition, a room key, or in a side-mode run; else the configured value or
    // 2^(tier-1).
    static int32_t GetValueFromItem(const BattleBagItemData* item);
    // Adds and logs who granted it; nothing below 1 or in a side-mode run.
    static void GrantResource(int32_t amount, std::string_view source, std::string_view itemId);
    // Grants the item's value; the amount granted.
    static int32_t AddFromItem(const BattleBagItemData* item, std::string_view source);

private:
    inline static int32_t total_ = 0;
};

struct BattleBagCraftConfig {
    // The first, second, third... craft of a run; past the end the last repeats. A document's list replaces this
    // one whole, so a shipped list sets the first costs too.
    std::vector<int32_t> RecycleCosts{5, 7, 10};
    // Whether a craft paid by an ad asks for confirmation first.
    bool RequireConfirmCraftWithAd = true;
    RECORD(RecycleCosts, RequireConfirmCraftWithAd)

    static std::shared_ptr<BattleBagCraftConfig> CreateDefault() { return std::make_shared<BattleBagCraftConfig>(); }
    // The loaded document when its list has an entry, else a new default.
    static std::shared_ptr<const BattleBagCraftConfig> Resolve();
    // 0 for an empty list.
    int32_t GetCostForCraftCount(int32_t craftCount) const;
    // The cost of the run's next craft.
    int32_t GetNextCraftCost() const;
};

class BattleBagCraftRunState {
public:
    static int32_t CraftCount() { return count_; }
    static void Clear() {
        count_ = 0;
        paidFor_ = false;
    }
    static void SetCraftCount(int32_t value) { count_ = std::max(0, value); }
    // The count as given, below 0 too.
    static void SetRawCraftCount(int32_t value) { count_ = value; }
    static void RegisterSuccessfulCraft() { ++count_; }
    // A craft that an ad or a skip-ads ticket has paid for and that is not made yet: it waits for the player's next
    // tap on craft, in this pick or a later one of the run, and costs nothing more then.
    static bool CraftPaidFor() { return paidFor_; }
    static void SetCraftPaidFor(bool paid) { paidFor_ = paid; }

private:
    inline static int32_t count_ = 0;
    inline static bool paidFor_ = false;
};

class BattleBagCraftOffers {
public:
    // A fresh set of offers rolled for the room from the run's room reward settings, on a seed of its own.
    static std::vector<BattleBagItemRef> RollForRoom(const RoomMap* room);
    // Pays for one craft of the offers rolled for it: nothing is paid or counted for an empty roll or when the run's
    // recycle resource is short of the next cost; an ad pays instead of the resource. Every craft counts, ad-paid
    // ones too, raising the next price.
    static bool TryPayForCraft(const std::vector<BattleBagItemRef>& rolled, bool paidByAd);
    // Each pickable reward with a code gives round-half-even(RewardValue) offers, at least one.
    static std::vector<BattleBagItemRef> ConvertPickableRewards(const std::vector<RewardData>* rewards);
};

} // namespace marlow
