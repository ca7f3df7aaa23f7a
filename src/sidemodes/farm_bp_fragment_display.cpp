#include "sidemodes/farm_bp_fragment_display.h"

#include <algorithm>

#include "battlebag/battle_bag_item_so.h"

namespace marlow {

bool FarmBPFragmentDisplay::IsFragment(const BattleBagItemData* item) {
    const BattleBagItemSO* cfg = item ? item->Config() : nullptr;
    return cfg && cfg->IsBlueprintFragment();
}

int FarmBPFragmentDisplay::GetValue(const BattleBagItemData* item) {
    if (!IsFragment(item)) return 0;
    // TODO(sidemodes): the blueprint side mode's tier table (entry min(max(1, tier), size) - 1) once its
    // configuration exists; without a table a fragment is worth its tier.
    return std::max(1, item->level);
}

FarmBPSettlementTotals FarmBPFragmentDisplay::ComputeTotals(const std::vector<BattleBagItemRef>& items,
                                                            const BattleBagItemRef& extra) {
    FarmBPSettlementTotals totals;
    auto add = [&](const BattleBagItemRef& item) {
        const int value = GetValue(item.get());
        if (value < 1) return;
        totals.ByType[item->Config()->BlueprintFragmentType()] += value;
    };
    for (const auto& item : items)
        if (item && item != extra) add(item);
    if (extra) add(extra);
    return totals;
}

} // namespace marlow
