// The premium card tuning document "Configs/PremiumCardConfig": for each card, how many days a take adds, its art,
// what a take and each daily claim grant, and the benefits it gives while active.
#pragma once

#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/json/record.h"
#include "items/reward_data.h"
#include "progression/premium/premium_benefit_type.h"
#include "progression/premium/premium_card_type.h"

namespace marlow {

struct PremiumBenefit {
    PremiumBenefitType Type = PremiumBenefitType::None;
    // A count, or hours for AfkMaxHours.
    float Value = 0;
    // Restricts the benefit to one target (a side-mode ticket's resource code); empty: none.
    std::string Target;
    // The line on the card screen; empty: derived from the type and target.
    std::string TextKey;
    RECORD(Type, Value, Target, TextKey)

    // TextKey, else "premiumcard_benefit_" + the type's name lower-cased (+ "_" + the target lower-cased).
    std::string ResolveTextKey() const;
};

struct PremiumCardDefinition {
    // Days added by each take; at least 1 once normalised.
    int32_t DurationDays = 7;
    std::string CardArtSpriteId;
    std::vector<RewardData> PurchaseRewards;
    std::vector<RewardData> DailyRewards;
    std::vector<PremiumBenefit> Benefits;
    RECORD(DurationDays, CardArtSpriteId, PurchaseRewards, DailyRewards, Benefits)

    // The largest AfkMaxHours benefit in seconds; 0 without one.
    double GetAfkMaxSeconds() const;
};

struct PremiumCardConfig {
    tsl::ordered_map<PremiumCardType, PremiumCardDefinition> Cards;
    RECORD(Cards)

    const PremiumCardDefinition* Get(PremiumCardType type) const;
    void NormalizeAfterLoad();
};

} // namespace marlow
