/*
 * Joins the visual rarity's localized text with the plus number, or uses GetGearDisplayName when
 * the text lookup fails.
 */
#include "engine/core/format.h"
#include "foundation/localization/localization_manager.h"
#include "items/rarity_set_up.h"

namespace marlow {

std::string RaritySetUp::GetGearLocalizedName(Rarity rarity) {
    std::string name;
    if (!Loc::TryGet(RarityLocKey(GetVisualRarity(rarity)), name)) return GetGearDisplayName(rarity);
    const int plus = GetPlusTier(rarity);
    return plus > 0 ? engine::Format("{0} +{1}", name, plus) : name;
}

} // namespace marlow
