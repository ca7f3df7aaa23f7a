#include "battlebag/battle_bag_item_gold_scaling.h"

#include "battlebag/bag_rounding.h"
#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_item_so.h"
#include "combat/stats/stat.h"

namespace marlow {

float BattleBagItemGoldScaling::GetStatFraction(const BagOwner* player, StatType statType) {
    if (!player) return 0;
    // TODO(run): the player's leader unit's stat of this type (its maximum value, 0 when it has none); without a
    // leader, for the run's main player, the profile's effective player stat.
    (void)statType;
    return 0;
}

float BattleBagItemGoldScaling::GetAllItemsGoldValueFraction(const BagOwner* player) {
    return GetStatFraction(player, StatType::GoldValueItemBag);
}

float BattleBagItemGoldScaling::GetMergedItemsGoldValueFraction(const BagOwner* player) {
    return GetStatFraction(player, StatType::GoldValueMergedItems);
}

float BattleBagItemGoldScaling::GetExtraGoldValueFraction(const BagOwner* player, int itemLevel) {
    float fraction = GetAllItemsGoldValueFraction(player);
    if (itemLevel >= 2) fraction += GetMergedItemsGoldValueFraction(player);
    return fraction;
}

int32_t BattleBagItemData::GetPriceItem(bool includeMerchantBoost) const {
    const BattleBagItemSO* definition = Config();
    if (!definition) return 0;
    const float coinValue = float(definition->coinValue);
    // Prices always use the run's main player, whichever bag holds the item; outside a run the bare value.
    // TODO(run): with GamePlayManager's MainPlayer: fraction = GetExtraGoldValueFraction(main player, level), plus
    // the main player's merchant boost fraction for itemId when includeMerchantBoost.
    (void)includeMerchantBoost;
    const float fraction = 0;
    return RoundHalfEvenToInt((1.0f + fraction) * coinValue);
}

} // namespace marlow
