/*
 * Reads accumulated talent sums from the current player model on every call and keeps no copy, so
 * a result reflects the model at that moment. The typed getters all go through GetSum.
 */
#include "progression/talents/talent_meta_stat_reader.h"

#include "foundation/player/player_model.h"
#include "items/profile_access.h"
#include "items/rewards/blueprint_random_reward.h"
#include "progression/talents/talents_stat.h"

namespace marlow {

float TalentMetaStatReader::GetSum(StatType type) {
    const PlayerModel* model = CurrentPlayerModel();
    if (!model) return 0;
    const auto& sums = model->StatTalents.GetPlayerStatModifiers();
    auto found = sums.find(type);
    // A stat without any talent sum counts as 0, and looking it up with find adds no entry.
    return found == sums.end() ? 0 : found->second;
}

int TalentMetaStatReader::GetEnergyMaxCapBonus() { return RoundHalfEven(GetSum(StatType::EnergyMaxCap)); }

float TalentMetaStatReader::GetMaxAfkAccumulateSecondsBonus() { return GetSum(StatType::MaxAfkAccumulateSeconds); }

int TalentMetaStatReader::GetQuickAfkDailyUseLimitBonus() {
    return RoundHalfEven(GetSum(StatType::QuickAfkDailyUseLimit));
}

} // namespace marlow
