// How blueprint fragments in a bag count in the blueprint side mode: which items are fragments, what each is worth,
// and the totals per fragment type.
#pragma once

#include <vector>

#include "battlebag/battle_bag_item_data.h"
#include "sidemodes/farm_bp_settlement_totals.h"

namespace marlow {

class FarmBPFragmentDisplay {
public:
    static bool IsFragment(const BattleBagItemData* item);
    // The fragment's value for its tier; 0 for anything else.
    static int GetValue(const BattleBagItemData* item);
    // Per type, the values of the fragments among the items and the extra one (counted once, also when it lies among
    // the items).
    static FarmBPSettlementTotals ComputeTotals(const std::vector<BattleBagItemRef>& items,
                                                const BattleBagItemRef& extra);
};

} // namespace marlow
