#include "items/rarity_set_up.h"

namespace marlow {

std::string RaritySetUp::GetGearLocalizedName(Rarity rarity) {
    // TODO(foundation): look RarityLocKey(GetVisualRarity(rarity)) up with Loc::TryGet and, for the plus tiers,
    // answer "{0} +{1}" filled with that text and GetPlusTier(rarity).
    return GetGearDisplayName(rarity);
}

} // namespace marlow
