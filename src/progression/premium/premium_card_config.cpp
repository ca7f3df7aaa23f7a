/*
 * Answers lookups on the premium card tuning: a benefit's text key, a card's idle cap in seconds
 * and the card for a type.
 */
#include "progression/premium/premium_card_config.h"

#include <algorithm>
#include <cctype>

namespace marlow {

namespace {

constexpr double SecondsPerHour = 3600;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

// AfkMaxHours without a target gives "premiumcard_benefit_afkmaxhours".
std::string PremiumBenefit::ResolveTextKey() const {
    if (!TextKey.empty()) return TextKey;
    std::string key = "premiumcard_benefit_" + Lower(engine::EnumName(Type));
    if (!Target.empty()) key += "_" + Lower(Target);
    return key;
}

// Several such benefits don't add up: 8 and 12 hours give 12 × 3600 = 43200 seconds. Negative
// values count as 0.
double PremiumCardDefinition::GetAfkMaxSeconds() const {
    double best = 0;
    for (const PremiumBenefit& benefit : Benefits)
        if (benefit.Type == PremiumBenefitType::AfkMaxHours)
            best = std::max(best, static_cast<double>(benefit.Value) * SecondsPerHour);
    return best;
}

const PremiumCardDefinition* PremiumCardConfig::Get(PremiumCardType type) const {
    auto found = Cards.find(type);
    return found == Cards.end() ? nullptr : &found->second;
}

void PremiumCardConfig::NormalizeAfterLoad() {
    // A duration of 0 or less becomes 1, so a take always adds time. Writing goes through value()
    // because the map's iterators expose the entry as const.
    for (auto it = Cards.begin(); it != Cards.end(); ++it)
        it.value().DurationDays = std::max(1, it->second.DurationDays);
}

} // namespace marlow
