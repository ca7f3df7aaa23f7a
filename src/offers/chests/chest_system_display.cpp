// The chest figures that screens and analytics show: drop rates per tier and rarity, the tier order, and the rarity
// label of a chest.
#include <algorithm>

#include "engine/core/log.h"
#include "foundation/player/profile_documents.h"
#include "offers/chests/chest_system.h"

namespace marlow {

namespace {

// Looks the chest up without logging a miss, unlike GetChestConfig, so a label can be asked for an
// id that may not exist. Null means either no table or no such id. The pointer leads into the
// table itself, not to a copy.
const ChestConfig* FindQuietly(std::string_view chestId) {
    const ChestConfigTable* table = ProfileDocuments::Chests();
    if (!table) return nullptr;
    const auto found = table->find(std::string(chestId));
    return found == table->end() ? nullptr : &found->second;
}

// The drop-rate entries of a chest, each with its group key.
template <class Key, class KeyOfTier, class KeyOfRecord>
tsl::ordered_map<Key, std::vector<RateItem>> BuildDropRates(const std::string& chestID, const std::string& rankId,
                                                            KeyOfTier keyOfTier, KeyOfRecord keyOfRecord) {
    tsl::ordered_map<Key, std::vector<RateItem>> figures;
    const ChestConfig* config = ChestSystem::GetChestConfig(chestID);
    if (!config) return figures;
    if (ChestSystem::UsesRankRewardList(config)) {
        const auto* list = ChestSystem::ResolveRankRewardList(config, rankId);
        if (!list || list->empty()) return figures;
        // Each slot of the rank list has the same share, so 8 slots show 12.5 each. An empty slot
        // is skipped below but still counts in the size: with one of the 8 empty, the shown rates
        // add up to 87.5.
        const float rate = 100.0f / static_cast<float>(list->size());
        for (const auto& record : *list) {
            if (!record) continue;
            Rarity rarity = record->Rarity;
            if (rarity == Rarity::None) rarity = ChestSystem::ParseRarityFromChestId(chestID);
            // Grouped under the chest's rarity, the record itself keeps its own (None).
            figures[keyOfRecord(rarity)].push_back(RateItem{.RewardData = *record, .Rate = rate});
        }
        return figures;
    }
    if (config->RateItemConfigs.empty()) return figures;
    const ChestTierWeights* weights = ChestSystem::ResolveRateTierConfigs(config, rankId);
    // Two sets of percentages are prepared: one over all the weights, and one over the weights
    // left once the pity-exclusive tiers are taken out. TryResolveDisplayTierPercent picks between
    // them for each tier.
    const auto all = ChestSystem::ConvertTierRatesToPercentages(weights);
    const ChestTierWeights randomWeights = ChestSystem::ExcludePityExclusiveTiersFromWeights(weights, *config);
    const auto random = ChestSystem::ConvertTierRatesToPercentages(&randomWeights);
    for (const auto& [tier, entries] : config->RateItemConfigs) {
        float tierPercent = 0;
        if (!ChestSystem::TryResolveDisplayTierPercent(*config, tier, all, random, tierPercent)) continue;
        const Rarity rarity = ChestSystem::ResolveTierRarity(config, tier);
        // The group is created before the total is checked, so a tier with a percentage but no
        // positive item rates still appears, with an empty list. Grouped by rarity, tiers that
        // resolve to the same rarity append to one list.
        auto& list = figures[keyOfTier(tier, rarity)];
        float total = 0;
        // The total includes entries whose reward is missing. Their share is therefore left out of
        // the display and not spread over the other items.
        for (const RateItem& entry : entries)
            total += entry.Rate;
        if (total <= 0) continue;
        for (const RateItem& entry : entries) {
            if (!entry.RewardData) {
                // A broken entry shows nothing, but the document needs mending.
                engine::Log::Error("RewardData is null for tier {} in chest ID {}", tier, chestID);
                continue;
            }
            RateItem shown{.RewardData = *entry.RewardData,
                           .Rate = ChestSystem::ComputeDisplayItemRatePercent(entry.Rate, total, tierPercent)};
            // The tier decides the rarity that is shown, whatever the record says. Only the copy
            // is changed.
            shown.RewardData->Rarity = rarity;
            list.push_back(std::move(shown));
        }
    }
    return figures;
}

} // namespace

// Groups by tier key, which keeps a tier such as S_Epic apart from Epic even if both give the same
// rarity. A chest with a rank list has no tiers, so there the rarity's name serves as the key.
tsl::ordered_map<std::string, std::vector<RateItem>> ChestSystem::GetListRewardChestByTier(const std::string& chestID,
                                                                                           const std::string& rankId) {
    return BuildDropRates<std::string>(
        chestID, rankId, [](const std::string& tier, Rarity) { return tier; },
        [](Rarity rarity) { return engine::EnumName(rarity); });
}

tsl::ordered_map<Rarity, std::vector<RateItem>> ChestSystem::GetListRewardChest(const std::string& chestID,
                                                                                const std::string& rankId) {
    return BuildDropRates<Rarity>(
        chestID, rankId, [](const std::string&, Rarity rarity) { return rarity; },
        [](Rarity rarity) { return rarity; });
}

// Both kinds of chest end in the same sort, highest tier first. For a rank list chest the keys are
// the groups of GetListRewardChestByTier, so keys and figures match.
std::vector<std::string> ChestSystem::GetOrderedTierKeysForDisplay(const std::string& chestID,
                                                                   const std::string& rankId) {
    std::vector<std::string> keys;
    const ChestConfig* config = GetChestConfig(chestID);
    if (!config) return keys;
    if (UsesRankRewardList(config)) {
        for (const auto& [key, list] : GetListRewardChestByTier(chestID, rankId))
            keys.push_back(key);
    } else {
        if (config->RateItemConfigs.empty()) return keys;
        // Weighted tiers come first, in the order of the weights, and those without items are
        // dropped. The loop after this adds the tiers that have items but no weight;
        // GetListRewardChestByTier holds no group for these, so a caller must allow for a missing
        // key.
        if (const ChestTierWeights* weights = ResolveRateTierConfigs(config, rankId))
            for (const auto& [tier, weight] : *weights)
                if (config->RateItemConfigs.contains(tier)) keys.push_back(tier);
        for (const auto& [tier, entries] : config->RateItemConfigs)
            if (std::find(keys.begin(), keys.end(), tier) == keys.end()) keys.push_back(tier);
    }
    // The sort is stable so that keys of equal rank, such as several unknown ones at -1, stay in
    // the order they were collected.
    std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        return GetTierKeySortOrder(a) > GetTierKeySortOrder(b);
    });
    return keys;
}

int ChestSystem::GetTierKeySortOrder(std::string_view tierKey) {
    if (tierKey.empty()) return -1;
    // S_Epic is handled before the enum lookup and sorts one step above Epic, which is 3.
    if (tierKey == "S_Epic") return 4;
    if (const std::optional<Rarity> rarity = engine::ParseEnum<Rarity>(tierKey)) return static_cast<int>(*rarity);
    return -1;
}

// Weights need not add up to 100: 3 and 1 become 75 and 25. If the sum is not positive, each tier
// keeps its key with 0, so a lookup still finds it. Null weights give an empty map.
tsl::ordered_map<std::string, float> ChestSystem::ConvertTierRatesToPercentages(const ChestTierWeights* weights) {
    tsl::ordered_map<std::string, float> percents;
    if (!weights) return percents;
    float sum = 0;
    for (const auto& [tier, weight] : *weights)
        sum += weight;
    for (const auto& [tier, weight] : *weights)
        percents[tier] = sum > 0 ? weight / sum * 100 : 0;
    return percents;
}

bool ChestSystem::TryResolveDisplayTierPercent(const ChestConfig& config, const std::string& tierKey,
                                               const tsl::ordered_map<std::string, float>& allTierPercents,
                                               const tsl::ordered_map<std::string, float>& randomTierPercents,
                                               float& tierPercent) {
    // A pity-exclusive tier is missing from the random percentages, so its figure has to come from
    // the full set. With weights of 60, 30 and 10, the last one exclusive, the first two show 66.7
    // and 33.3 and the last shows 10.
    const auto& source = IsPityExclusiveTier(&config, tierKey) ? allTierPercents : randomTierPercents;
    const auto found = source.find(tierKey);
    tierPercent = found == source.end() ? 0 : found->second;
    // The result tells whether the tier has a weight entry, not whether its percentage is above 0.
    // A tier with weight 0 returns true with 0.
    return found != source.end();
}

// Splits the tier's percentage by the item's share of the rates: a rate of 2 out of 8 in a tier of
// 40 percent gives 10. A total of 0 gives 0 and avoids the division.
float ChestSystem::ComputeDisplayItemRatePercent(float itemRate, float totalItemRate, float tierPercent) {
    return totalItemRate <= 0 ? 0 : itemRate / totalItemRate * tierPercent;
}

// Only the part after the last underscore counts, so "Gear_Epic" gives Epic. An id without an
// underscore, or ending in one, gives None.
Rarity ChestSystem::ParseRarityFromChestId(std::string_view chestId) {
    const size_t underscore = chestId.rfind('_');
    if (chestId.empty() || underscore == std::string_view::npos || underscore + 1 >= chestId.size())
        return Rarity::None;
    Rarity parsed = Rarity::None;
    return TryParseRaritySuffix(chestId.substr(underscore + 1), parsed) ? parsed : Rarity::None;
}

bool ChestSystem::TryParseRaritySuffix(std::string_view suffix, Rarity& parsed) {
    // "Great" is a chest name rather than a rarity name, so it is mapped by hand to Uncommon.
    // Letter case does not matter here or below, and parsed stays untouched when nothing matches.
    if (engine::detail::EqualsIgnoringCase(suffix, "Great")) {
        parsed = Rarity::Uncommon;
        return true;
    }
    // Names only: a number after the last "_" ("CHEST_1") is no rarity.
    for (const auto& entry : engine::EnumEntries<Rarity>())
        if (engine::detail::EqualsIgnoringCase(entry.Name, suffix)) {
            parsed = entry.Value;
            return true;
        }
    return false;
}

tsl::ordered_map<Rarity, float> ChestSystem::AggregateTierWeightsByOutputRarity(const ChestConfig* config,
                                                                                const ChestTierWeights* weights) {
    tsl::ordered_map<Rarity, float> sums;
    if (!weights) return sums;
    for (const auto& [tier, weight] : *weights) {
        const Rarity rarity = ResolveTierRarity(config, tier);
        // Tiers that resolve to no rarity are left out. Two tiers that both give Epic, with
        // weights 5 and 1, are summed to 6.
        if (rarity != Rarity::None) sums[rarity] += weight;
    }
    return sums;
}

// Tries the parts of a combo first, and the first part that yields a rarity decides the label.
// Only when none does are the chest's own weights used.
std::string ChestSystem::GetChestTierLabelForAnalytics(const std::string& chestId) {
    const ChestConfig* config = FindQuietly(chestId);
    if (!config) return "None";
    // Reads the first weight without a check, so the map passed in must not be empty.
    const auto singleTier = [](const ChestConfig* part, const ChestTierWeights& weights) {
        return engine::EnumName(ResolveTierRarity(part, weights.begin()->first));
    };
    for (const std::string& entry : config->ListChestCombo) {
        if (entry.empty()) continue;
        Rarity suffix = Rarity::None;
        const size_t underscore = entry.rfind('_');
        // The name of the part is tried before its config, so a part named like "Gear_Epic" gives
        // a label even when the table lacks it.
        if (underscore != std::string::npos && underscore + 1 < entry.size() &&
            TryParseRaritySuffix(std::string_view(entry).substr(underscore + 1), suffix) && suffix != Rarity::None)
            return engine::EnumName(suffix);
        const ChestConfig* part = FindQuietly(entry);
        if (!part) continue;
        // The first rank's weights stand for the whole part. A part with several tiers has no
        // single rarity to report, so the search moves on to the next one.
        if (!part->RankRateRarityConfigs.empty() && part->RankRateRarityConfigs.begin()->second.size() == 1)
            return singleTier(part, part->RankRateRarityConfigs.begin()->second);
        if (part->RateRarityConfigs.size() == 1) return singleTier(part, part->RateRarityConfigs);
    }
    const ChestTierWeights* weights = ResolveRateTierConfigs(config, {});
    if (!weights || weights->empty()) return "None";
    if (weights->size() == 1) return singleTier(config, *weights);
    const auto sums = AggregateTierWeightsByOutputRarity(config, weights);
    Rarity best = Rarity::None;
    float bestWeight = 0;
    // The heaviest rarity wins. The comparison is strict, so on a tie the one met first stays. If
    // no tier resolved to a rarity, the label is that of None.
    for (const auto& [rarity, weight] : sums)
        if (best == Rarity::None || weight > bestWeight) {
            best = rarity;
            bestWeight = weight;
        }
    return engine::EnumName(best);
}

} // namespace marlow
