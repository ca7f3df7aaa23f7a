// Blueprint codes ("Blueprint" + equipment type, "Blueprint_" accepted too) and the rich texts of blueprint and coin
// costs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "items/equipment_type.h"

namespace marlow {

class GearBlueprintCatalog {
public:
    static constexpr std::string_view CodePrefix = "Blueprint";

    static std::string GetBlueprintCode(EquipmentType type);
    // The equipment type a blueprint code names; only the six slots count ("Blueprint7" names none).
    static bool TryGetEquipmentType(std::string_view codeReward, EquipmentType& type);
    static std::optional<EquipmentType> EquipmentTypeOf(std::string_view codeReward);
    // "Blueprint_Helmet" becomes "BlueprintHelmet"; any other code is returned unchanged.
    static std::string NormalizeBlueprintCode(std::string_view codeReward);

    // The IconId of the blueprint's item definition, or the blueprint code itself.
    static std::string GetBlueprintTmpSpriteName(EquipmentType type);
    static std::string GetBlueprintIconId(EquipmentType type) { return GetBlueprintTmpSpriteName(type); }

    // <sprite name="N"> with a trailing space.
    static std::string SpriteTag(std::string_view spriteName);
    static std::string FormatGearUpgradeCostText(int coinCost, int blueprintCost, EquipmentType type, int coinOwned,
                                                 int blueprintOwned);
    static std::string FormatTmpResourceRequirementByName(std::string_view spriteName, int owned, int required);
    static std::string FormatOwnedOverRequired(int owned, int required);
    static std::string FormatOwnedOverRequired(std::string_view owned, bool enough, std::string_view required);
    static std::string FormatTmpCostSpriteByName(std::string_view spriteName, int amount, bool canAfford);
    static std::string FormatAmount(int amount, bool canAfford);
};

} // namespace marlow
