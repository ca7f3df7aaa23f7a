// How blueprint fragments in a bag count in the blueprint side mode: which items are fragments, what each is worth,
// and the totals per fragment type.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "battlebag/battle_bag_item_data.h"
#include "sidemodes/farm_bp_settlement_totals.h"

namespace marlow {

class FarmBPFragmentDisplay {
public:
    static constexpr std::array<BlueprintFragmentType, 7> AllTypes{
        BlueprintFragmentType::Weapon, BlueprintFragmentType::Armor,  BlueprintFragmentType::Artifact,
        BlueprintFragmentType::Helmet, BlueprintFragmentType::Gloves, BlueprintFragmentType::Boots,
        BlueprintFragmentType::Random};
    static constexpr std::string_view DefaultDescription = "Merge for more. The higher the tier, the more blueprints.";

    static bool IsFragment(const BattleBagItemData* item);
    // "Weapon Blueprint" and so on.
    static std::string GetDisplayName(BlueprintFragmentType type);
    // The inline sprite of the type's blueprint; "BlueprintRandom" for the random type.
    static std::string GetTmpSpriteName(BlueprintFragmentType type);
    // <sprite name="...">
    static std::string FormatSprite(BlueprintFragmentType type);
    // The blueprints a fragment of the tier is worth, by the blueprint farm's tier table.
    static int GetValue(int tier);
    // The fragment's value for its tier; 0 for anything else.
    static int GetValue(const BattleBagItemData* item);
    // Per type, the values of the fragments among the items and the extra one (counted once, also when it lies among
    // the items).
    static FarmBPSettlementTotals ComputeTotals(const std::vector<BattleBagItemRef>& items,
                                                const BattleBagItemRef& extra);
};

} // namespace marlow
