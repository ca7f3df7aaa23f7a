// The blueprint-fragment totals of a bag in the blueprint side mode: per fragment type, the summed tier values.
#pragma once

#include <tsl/ordered_map.h>

#include "sidemodes/blueprint_fragment_type.h"

namespace marlow {

struct FarmBPSettlementTotals {
    tsl::ordered_map<BlueprintFragmentType, int> ByType;

    // 0 when the type is absent.
    int Get(BlueprintFragmentType type) const {
        auto it = ByType.find(type);
        return it == ByType.end() ? 0 : it->second;
    }
    int Total() const {
        int sum = 0;
        for (const auto& [type, value] : ByType)
            sum += value;
        return sum;
    }
    friend bool operator==(const FarmBPSettlementTotals&, const FarmBPSettlementTotals&) = default;
};

} // namespace marlow
