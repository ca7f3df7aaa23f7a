/*
 * Turns the gold-value stats of a run player into fractions and uses them to price bag items.
 * GetPriceItem asks for the main player's extra fraction, which GetStatFraction reads from the
 * squad leader or, without one, from the profile. The fractions are summed before the single
 * multiplication, so bonuses do not compound.
 */
#include "battlebag/battle_bag_item_gold_scaling.h"

#include "battlebag/bag_rounding.h"
#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_item_so.h"
#include "combat/stats/stat.h"
#include "combat/units/unit_base.h"
#include "foundation/player/player_model.h"
#include "items/profile_access.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"

namespace marlow {

float BattleBagItemGoldScaling::GetStatFraction(const BagOwner* player, StatType statType) {
    if (!player) return 0;
    const auto* squad = dynamic_cast<const PlayerInstance*>(player);
    // A leader settles the answer: if it lacks the stat the result is 0, without a look at the
    // profile.
    if (UnitBase* leader = squad ? squad->Leader() : nullptr) {
        Stat* stat = leader->GetStat(statType);
        return stat ? stat->GetMaxValue() : 0;
    }
    const GamePlayManager* run = GamePlayManager::Instance();
    // The null test on squad matters when the run has no main player either, since two null
    // pointers would compare equal.
    if (!run || run->MainPlayer() != squad || !squad) return 0;
    PlayerModel* model = CurrentPlayerModel();
    Stat* stat = model ? model->GetEffectivePlayerStats().GetStat(statType) : nullptr;
    return stat ? stat->GetMaxValue() : 0;
}

float BattleBagItemGoldScaling::GetAllItemsGoldValueFraction(const BagOwner* player) {
    return GetStatFraction(player, StatType::GoldValueItemBag);
}

float BattleBagItemGoldScaling::GetMergedItemsGoldValueFraction(const BagOwner* player) {
    return GetStatFraction(player, StatType::GoldValueMergedItems);
}

float BattleBagItemGoldScaling::GetExtraGoldValueFraction(const BagOwner* player, int itemLevel) {
    float fraction = GetAllItemsGoldValueFraction(player);
    // With 0.25 for all items and 0.5 for merged ones, tier 1 gets 0.25 and tier 2 gets 0.75.
    if (itemLevel >= 2) fraction += GetMergedItemsGoldValueFraction(player);
    return fraction;
}

int32_t BattleBagItemData::GetPriceItem(bool includeMerchantBoost) const {
    const BattleBagItemSO* definition = Config();
    if (!definition) return 0;
    const float coinValue = float(definition->coinValue);
    // Prices always use the run's main player, whichever bag holds the item; outside a run the bare value.
    float fraction = 0;
    const GamePlayManager* run = GamePlayManager::Instance();
    if (const PlayerInstance* main = run ? run->MainPlayer() : nullptr) {
        fraction = BattleBagItemGoldScaling::GetExtraGoldValueFraction(main, level);
        if (includeMerchantBoost) fraction += main->GetMerchantItemBoostFraction(itemId);
    }
    // A coinValue of 10 with a fraction of 0.25 gives 12.5, which rounds to the even 12.
    return RoundHalfEvenToInt((1.0f + fraction) * coinValue);
}

} // namespace marlow
