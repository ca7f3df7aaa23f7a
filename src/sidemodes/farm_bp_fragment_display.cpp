/*
 * Answers what a bag item is worth as a blueprint fragment and how its type is shown. Values come
 * from FarmBPSettlement with the configured tier table, the same calculation that settlement can
 * use, so display and payout agree when both are given that table.
 */
#include "sidemodes/farm_bp_fragment_display.h"

#include <algorithm>

#include "battlebag/battle_bag_item_so.h"
#include "engine/core/format.h"
#include "engine/json/record.h"
#include "items/blueprints/gear_blueprint_catalog.h"
#include "sidemodes/blueprint_fragment_type_extensions.h"
#include "sidemodes/farm_bp/farm_bp_run.h"
#include "sidemodes/run/side_mode_run_state.h"

namespace marlow {

bool FarmBPFragmentDisplay::IsFragment(const BattleBagItemData* item) {
    const BattleBagItemSO* cfg = item ? item->Config() : nullptr;
    return cfg && cfg->IsBlueprintFragment();
}

std::string FarmBPFragmentDisplay::GetDisplayName(BlueprintFragmentType type) {
    return engine::Format("{0} Blueprint", engine::EnumName(type));
}

std::string FarmBPFragmentDisplay::GetTmpSpriteName(BlueprintFragmentType type) {
    EquipmentType equipment{};
    // The random type has no equipment of its own, so it needs a fixed sprite name.
    if (!BlueprintFragmentTypeExtensions::TryGetEquipmentType(type, equipment)) return "BlueprintRandom";
    return GearBlueprintCatalog::GetBlueprintTmpSpriteName(equipment);
}

std::string FarmBPFragmentDisplay::FormatSprite(BlueprintFragmentType type) {
    return "<sprite name=\"" + GetTmpSpriteName(type) + "\">";
}

int FarmBPFragmentDisplay::GetValue(int tier) {
    return FarmBPSettlement::GetTierValue(&SideModeRunState::FarmBPConfig()->TierValues, tier);
}

int FarmBPFragmentDisplay::GetValue(const BattleBagItemData* item) {
    if (!IsFragment(item)) return 0;
    return GetValue(item->level);
}

FarmBPSettlementTotals FarmBPFragmentDisplay::ComputeTotals(const std::vector<BattleBagItemRef>& items,
                                                            const BattleBagItemRef& extra) {
    FarmBPSettlementTotals totals;
    auto add = [&](const BattleBagItemRef& item) {
        // The value is 0 for null and for non-fragments, so past the next check Config() is known
        // to be non-null.
        const int value = GetValue(item.get());
        if (value < 1) return;
        totals.ByType[item->Config()->BlueprintFragmentType()] += value;
    };
    // The extra item is left out here and added once below, so one that already lies in the bag is
    // not counted twice.
    for (const auto& item : items)
        if (item && item != extra) add(item);
    if (extra) add(extra);
    return totals;
}

} // namespace marlow
