/*
 * Translates between equipment types and blueprint item codes, and builds the rich text that shows
 * costs. Codes are normalized before parsing, so both spellings lead to the same type. The cost
 * texts are put together from small pieces: a sprite tag, then either an owned/required pair or a
 * single amount, coloured by whether the player has enough. Sprite names come from the item
 * registry, which should be filled before these texts are built; otherwise the blueprint code
 * stands in.
 */
#include "items/blueprints/gear_blueprint_catalog.h"

#include "engine/core/format.h"
#include "foundation/core/number_format.h"
#include "items/config/item_config_manager.h"
#include "items/game_resource_type_display.h"

namespace marlow {

std::string GearBlueprintCatalog::GetBlueprintCode(EquipmentType type) {
    return std::string(CodePrefix) + engine::EnumName(type);
}

std::string GearBlueprintCatalog::NormalizeBlueprintCode(std::string_view code) {
    constexpr std::string_view underscored = "Blueprint_";
    // Only the prefix is swapped; what follows is not checked here, so a normalized code may still
    // name no equipment type.
    if (code.starts_with(underscored)) return std::string(CodePrefix) + std::string(code.substr(underscored.size()));
    return std::string(code);
}

std::optional<EquipmentType> GearBlueprintCatalog::EquipmentTypeOf(std::string_view codeReward) {
    if (codeReward.empty()) return std::nullopt;
    std::string code = NormalizeBlueprintCode(codeReward);
    if (!std::string_view(code).starts_with(CodePrefix)) return std::nullopt;
    // This view points into the local string code, which therefore has to outlive the parsing.
    std::string_view rest = std::string_view(code).substr(CodePrefix.size());
    auto parsed = engine::ParseEnum<EquipmentType>(rest);
    if (!parsed) return std::nullopt;
    // The parser takes any number; only the six slots count, since "Blueprint7" would credit a wallet entry that no
    // slot can spend.
    for (const auto& entry : engine::EnumEntries<EquipmentType>())
        if (entry.Value == *parsed) return parsed;
    return std::nullopt;
}

bool GearBlueprintCatalog::TryGetEquipmentType(std::string_view codeReward, EquipmentType& type) {
    // The output is overwritten even on failure, so a caller must go by the return value: Weapon
    // may mean that nothing was found.
    type = EquipmentType::Weapon;
    auto found = EquipmentTypeOf(codeReward);
    if (!found) return false;
    type = *found;
    return true;
}

std::string GearBlueprintCatalog::GetBlueprintTmpSpriteName(EquipmentType type) {
    std::string code = GetBlueprintCode(type);
    const ItemConfig* config = ItemConfigManager::GetConfig(code);
    // The blueprint code doubles as the item code in the registry. A missing definition and an
    // empty IconId both fall back to it.
    if (config && !config->IconId.empty()) return config->IconId;
    return code;
}

std::string GearBlueprintCatalog::SpriteTag(std::string_view spriteName) {
    return "<sprite name=\"" + std::string(spriteName) + "\"> ";
}

std::string GearBlueprintCatalog::FormatOwnedOverRequired(std::string_view owned, bool enough,
                                                          std::string_view required) {
    // Only the owned part is coloured, green when enough and red when short; the slash and the
    // required part keep the surrounding colour.
    return std::string(enough ? "<color=#66FF66>" : "<color=#FF0000>") + std::string(owned) + "</color>/" +
           std::string(required);
}

std::string GearBlueprintCatalog::FormatOwnedOverRequired(int owned, int required) {
    // Owning exactly the required number is enough: 5 of 5 is green, 4 of 5 red.
    return FormatOwnedOverRequired(std::to_string(owned), owned >= required, std::to_string(required));
}

std::string GearBlueprintCatalog::FormatTmpResourceRequirementByName(std::string_view spriteName, int owned,
                                                                     int required) {
    return SpriteTag(spriteName) + FormatOwnedOverRequired(owned, required);
}

std::string GearBlueprintCatalog::FormatGearUpgradeCostText(int coinCost, int blueprintCost, EquipmentType type,
                                                            int coinOwned, int blueprintOwned) {
    // Coins are compared as raw numbers and only displayed through FormatGold, so the colour never
    // depends on how the amounts are written. Blueprints, joined on after two spaces, show plain
    // integers.
    std::string coins = SpriteTag(GameResourceTypeDisplay::GetTmpSpriteName(GameResourceType::Coin)) +
                        FormatOwnedOverRequired(Extensions_Number::FormatGold(coinOwned), coinOwned >= coinCost,
                                                Extensions_Number::FormatGold(coinCost));
    return coins + "  " +
           FormatTmpResourceRequirementByName(GetBlueprintTmpSpriteName(type), blueprintOwned, blueprintCost);
}

std::string GearBlueprintCatalog::FormatTmpCostSpriteByName(std::string_view spriteName, int amount, bool canAfford) {
    return SpriteTag(spriteName) + FormatAmount(amount, canAfford);
}

std::string GearBlueprintCatalog::FormatAmount(int amount, bool canAfford) {
    // An affordable amount carries no colour tag and takes the colour of the text around it,
    // unlike the green of the owned/required pair.
    if (canAfford) return std::to_string(amount);
    return engine::Format("<color=#FF0000>{0}</color>", amount);
}

} // namespace marlow
