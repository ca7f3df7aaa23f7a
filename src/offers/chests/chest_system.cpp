/*
 * Rolls what a chest grants and keeps the counters behind its guaranteed tiers. A roll looks up
 * the chest's table entry, expands a combo into its parts, and then either copies a fixed rank
 * list or draws weighted tiers and one record from each drawn tier. Both ways resolve the rank key
 * through the same candidate search, which falls back to default tables when the rank has none.
 * The only state a roll changes is countOpen in the profile, so rolling a chest with guaranteed
 * tiers counts as opening it and must not be done for a preview. Configuration errors are logged
 * and yield fewer or no rewards.
 */
#include "offers/chests/chest_system.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "engine/core/log.h"
#include "foundation/core/random_helper.h"
#include "foundation/player/player_data.h"
#include "foundation/player/profile_documents.h"
#include "items/profile_access.h"

namespace marlow {

namespace {

// Lv keys above this fall back to this level's entries when they have none of their own.
constexpr int HighestRankLevel = 12;

std::string RankText(const std::string& rankId) { return rankId.empty() ? "none" : rankId; }

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Accepts only text that is a number to its last character: "12" gives 12, while "", "12a" and a
// value too large for int give nothing.
std::optional<int> ParseWhole(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The weighted index over positive weights; -1 when none is positive.
template <class Range, class WeightOf>
int WeightedIndex(const Range& entries, WeightOf weightOf) {
    // Entries without a positive weight are passed on too, so that the returned index is also the
    // position in the entries.
    std::vector<float> weights;
    for (const auto& entry : entries)
        weights.push_back(weightOf(entry));
    return RandomHelper::GetRandomIndexInList(weights);
}

// A copy of a table record, showing the tier's rarity when the record has none of its own.
RewardData CopyWithTierRarity(const RewardData& record, const ChestConfig& config, const std::string& tier) {
    RewardData copy = record;
    if (copy.Rarity == Rarity::None) copy.Rarity = ChestSystem::ResolveTierRarity(&config, tier);
    return copy;
}

} // namespace

ChestSystem& ChestSystem::Instance() {
    static ChestSystem instance;
    return instance;
}

// Runs on the first call of Instance(), since the instance is a function-local static.
ChestSystem::ChestSystem() { TrySubscribeShopDailyReset(); }

// ---- the table and the rolls

const ChestConfig* ChestSystem::GetChestConfig(std::string_view chestID) {
    if (const ChestConfigTable* table = ProfileDocuments::Chests()) {
        const auto found = table->find(std::string(chestID));
        if (found != table->end()) return &found->second;
    }
    engine::Log::Error("Chest config for {} not found.", chestID);
    return nullptr;
}

// A combo of A and B with mult 2 rolls A, B, A, B. Each part is rolled under its own id, so the
// guaranteed-tier counters of the parts advance and not the combo's. Parts go straight to
// RollChestRewards, so a part's own combo list is not expanded, and a combo cannot recurse into
// itself.
std::vector<RewardData> ChestSystem::RollRewardChestIncludingCombo(const ChestConfig& chestConfig,
                                                                   const std::string& chestID, int mult,
                                                                   const std::string& rankId) {
    if (!HasListChestCombo(&chestConfig)) return RollChestRewards(chestID, mult, rankId);
    std::vector<RewardData> result;
    for (int i = 0; i < mult; ++i)
        for (const std::string& part : chestConfig.ListChestCombo) {
            std::vector<RewardData> rolled = RollChestRewards(part, 1, rankId);
            result.insert(result.end(), rolled.begin(), rolled.end());
        }
    return result;
}

// Nothing means an unknown chest; an empty list means a known chest that rolled no rewards.
std::optional<std::vector<RewardData>> ChestSystem::RollRewardChestIncludingCombo(const std::string& chestID, int mult,
                                                                                  const std::string& rankId) {
    const ChestConfig* config = GetChestConfig(chestID);
    if (!config) return std::nullopt;
    return RollRewardChestIncludingCombo(*config, chestID, mult, rankId);
}

std::vector<RewardData> ChestSystem::RollChestRewards(const std::string& chestID, int multi,
                                                      const std::string& rankId) {
    const ChestConfig* config = GetChestConfig(chestID);
    if (!config) return {};
    // A single rank-list entry is enough to make the tier tables of the chest unused.
    return UsesRankRewardList(config) ? RollRankRewardListChest(*config, chestID, multi, rankId)
                                      : RollGearRewardChest(*config, chestID, multi, rankId);
}

// Nothing is random here and no opening is counted: each opening grants the whole list, so 3
// records with multi 2 give 6 rewards. Null records are logged and skipped.
std::vector<RewardData> ChestSystem::RollRankRewardListChest(const ChestConfig& config, const std::string& chestID,
                                                             int multi, const std::string& rankId) {
    const auto* list = ResolveRankRewardList(&config, rankId);
    if (!list || list->empty()) {
        engine::Log::Error("No RankRewardListConfigs for chest ID {} (rank: {})", chestID, RankText(rankId));
        return {};
    }
    std::vector<RewardData> result;
    for (int i = 0; i < multi; ++i)
        for (const auto& record : *list) {
            if (!record) {
                engine::Log::Error("RewardData is null in RankRewardListConfigs for chest ID {}", chestID);
                continue;
            }
            result.push_back(*record);
        }
    return result;
}

// Tiers are settled for the whole batch first, then one record is drawn per tier. With multi 10, 3
// items each and one tier guaranteed on every 10th opening, a counter starting at 0 gives one
// guaranteed pick and 29 picks from the weights.
std::vector<RewardData> ChestSystem::RollGearRewardChest(const ChestConfig& config, const std::string& chestID,
                                                         int multi, const std::string& rankId) {
    std::vector<RewardData> result;
    const ChestTierWeights* weights = ResolveRateTierConfigs(&config, rankId);
    if (!weights || weights->empty()) {
        engine::Log::Error("No rarity config for chest ID {} (rank: {})", chestID, RankText(rankId));
        return result;
    }
    const ChestTierWeights randomWeights = ExcludePityExclusiveTiersFromWeights(weights, config);
    if (config.RateItemConfigs.empty()) {
        engine::Log::Error("No RateItemConfigs for chest ID {}", chestID);
        return result;
    }
    // All checks up to here return before CheckGetGuaranteed, so a chest that cannot roll does not
    // use up a step towards its guarantee.
    if (multi < 1 || config.ItemCountConfig < 1) return result;

    std::vector<std::optional<std::string>> pity;
    int picks = multi * config.ItemCountConfig;
    for (int i = 0; i < multi; ++i) {
        // Called exactly once per opening, as each call advances the saved counter. A guaranteed
        // tier replaces one of the opening's picks and is not an extra one.
        pity.push_back(CheckGetGuaranteed(chestID, config));
        if (pity.back()) --picks;
    }
    // One sequence serves all openings, so the tier proportions hold over the batch and not within
    // each opening.
    const std::vector<std::string> queue = BuildStratifiedTierSequence(&randomWeights, picks);
    size_t next = 0;
    for (int i = 0; i < multi; ++i)
        for (int k = 0; k < config.ItemCountConfig; ++k) {
            std::string tier;
            if (k == 0 && pity[i]) {
                tier = *pity[i];
            } else if (next < queue.size()) {
                tier = queue[next++];
            } else {
                // The sequence is empty when no remaining weight is positive; the guaranteed picks
                // of later openings must still be reached, so the loop goes on.
                continue;
            }
            const auto entries = config.RateItemConfigs.find(tier);
            if (entries == config.RateItemConfigs.end() || entries->second.empty()) {
                engine::Log::Error("No RateItemConfigs for tier {} in chest ID {}", tier, chestID);
                // A pick that fails here or below is lost, not rolled again: its tier has left the
                // sequence and the result is one reward shorter.
                continue;
            }
            const int index = WeightedIndex(entries->second, [](const RateItem& item) { return item.Rate; });
            if (index < 0) {
                engine::Log::Error("No positive rate in tier {} of chest ID {}", tier, chestID);
                continue;
            }
            const RateItem& drawn = entries->second[static_cast<size_t>(index)];
            if (!drawn.RewardData) {
                engine::Log::Error("RewardData is null for tier {} in chest ID {}", tier, chestID);
                continue;
            }
            result.push_back(CopyWithTierRarity(*drawn.RewardData, config, tier));
        }
    if (result.empty()) engine::Log::Error("No rewards generated for chest ID {}", chestID);
    return result;
}

bool ChestSystem::UsesRankRewardList(const ChestConfig* config) {
    return config && !config->RankRewardListConfigs.empty();
}

bool ChestSystem::HasListChestCombo(const ChestConfig* config) { return config && !config->ListChestCombo.empty(); }

// ---- rank keys

std::string ChestSystem::ResolveRankId(const std::string& rankId) {
    // A given key is only translated. Without one the key comes from the current campaign
    // position, and without a profile it stays empty, which sends the table lookups to their
    // defaults.
    if (!rankId.empty()) return NormalizeLegacyZoneToRank(rankId);
    if (!CurrentPlayerData()) return {};
    CampaignSystem& campaign = CampaignSystem::Instance();
    if (const CampaignConfig* config = CampaignSystem::Config())
        return config->ToChestProgressKey(campaign.GetCurrentChapterId(), campaign.GetCurrentLevelInChapter());
    return "Lv" + std::to_string(campaign.GetGlobalLevelIndex());
}

std::string ChestSystem::NormalizeLegacyZoneToRank(const std::string& value) {
    if (value.empty()) return {};
    // Current keys pass unchanged, and so does any unknown text at the end; only an exact zone
    // name is translated.
    if (StartsWith(value, "Lv") || StartsWith(value, "Rank_")) return value;
    static const std::pair<const char*, const char*> Zones[] = {{"Zone_Apartment", "Lv1"},
                                                                {"Zone_Hospital", "Lv2"},
                                                                {"Zone_Office", "Lv3"},
                                                                {"Zone_PoliceStation", "Lv4"},
                                                                {"Zone_School", "Lv5"}};
    for (const auto& [zone, rank] : Zones)
        if (value == zone) return rank;
    return value;
}

// Keys to try in order, the exact one first. Lv counts from 1 and Rank_ from 0, so "Lv3" gives
// Lv3, Rank_2 and "Rank_2" gives Rank_2, Lv3. Above the highest level the fallback is the top
// entry: "Lv15" gives Lv15, Lv12, Rank_11. A key whose number cannot be read stands alone.
std::vector<std::string> ChestSystem::EnumerateProgressKeyCandidates(const std::string& key) {
    std::vector<std::string> keys;
    if (key.empty()) return keys;
    keys.push_back(key);
    if (StartsWith(key, "Lv")) {
        const std::optional<int> n = ParseWhole(std::string_view(key).substr(2));
        if (!n || *n < 1) return keys;
        if (*n <= HighestRankLevel) {
            keys.push_back("Rank_" + std::to_string(*n - 1));
        } else {
            keys.push_back("Lv" + std::to_string(HighestRankLevel));
            keys.push_back("Rank_" + std::to_string(HighestRankLevel - 1));
        }
    } else if (StartsWith(key, "Rank_")) {
        if (const std::optional<int> k = ParseWhole(std::string_view(key).substr(5)))
            keys.push_back("Lv" + std::to_string(*k + 1));
    }
    return keys;
}

// Order of choice: the rank's own weights, the chest's general weights, then the first rank table
// that is not empty. Empty tables count as absent. The result points into the config.
const ChestTierWeights* ChestSystem::ResolveRateTierConfigs(const ChestConfig* config, const std::string& rankId) {
    if (!config) return nullptr;
    const std::string rank = ResolveRankId(rankId);
    if (!config->RankRateRarityConfigs.empty())
        for (const std::string& candidate : EnumerateProgressKeyCandidates(rank)) {
            const auto found = config->RankRateRarityConfigs.find(candidate);
            if (found != config->RankRateRarityConfigs.end() && !found->second.empty()) return &found->second;
        }
    if (!config->RateRarityConfigs.empty()) return &config->RateRarityConfigs;
    for (const auto& [key, weights] : config->RankRateRarityConfigs)
        if (!weights.empty()) return &weights;
    return nullptr;
}

const std::vector<std::optional<RewardData>>* ChestSystem::ResolveRankRewardList(const ChestConfig* config,
                                                                                 const std::string& rankId) {
    if (!config || config->RankRewardListConfigs.empty()) return nullptr;
    for (const std::string& candidate : EnumerateProgressKeyCandidates(ResolveRankId(rankId))) {
        const auto found = config->RankRewardListConfigs.find(candidate);
        if (found != config->RankRewardListConfigs.end() && !found->second.empty()) return &found->second;
    }
    // No candidate matched: the first list with entries, in table order, stands in, so an unlisted
    // rank still gets rewards.
    for (const auto& [key, list] : config->RankRewardListConfigs)
        if (!list.empty()) return &list;
    return nullptr;
}

// ---- tiers and guaranteed tiers

Rarity ChestSystem::ResolveTierRarity(const ChestConfig* config, std::string_view tierKey) {
    if (tierKey.empty()) return Rarity::None;
    std::string key(tierKey);
    if (config) {
        const auto mapped = config->RarityMapping.find(key);
        if (mapped != config->RarityMapping.end() && !mapped->second.empty()) key = mapped->second;
    }
    return engine::ParseEnum<Rarity>(key).value_or(Rarity::None);
}

// Counts the opening, then returns the tier due on it, if any. With Epic every 10 and S_Epic every
// 50, opening 10 gives Epic and opening 50 gives S_Epic; the Epic due at 50 is not carried over.
// Chests without guaranteed tiers are not counted.
std::optional<std::string> ChestSystem::CheckGetGuaranteed(const std::string& chestID, const ChestConfig& config) {
    if (config.GuaranteedConfigs.empty()) return std::nullopt;
    ChestData* data = GetOrCreateChestData(chestID);
    if (!data) return std::nullopt;
    ++data->countOpen;
    std::vector<std::pair<std::string, int>> entries(config.GuaranteedConfigs.begin(), config.GuaranteedConfigs.end());
    // Longest period first, so the rarer guarantee wins when several fall on one opening; equal
    // periods keep their table order.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [tier, period] : entries) {
        if (period < 1 || data->countOpen % period != 0) continue;
        if (IsValidGuaranteedTierKey(config, tier)) return tier;
        // A tier with nothing to draw is passed over, and a shorter period due on the same opening
        // may still apply.
        engine::Log::Warning("GuaranteedConfigs tier '{}' is missing from RateItemConfigs on chest {}", tier, chestID);
    }
    return std::nullopt;
}

bool ChestSystem::IsValidGuaranteedTierKey(const ChestConfig& config, const std::string& tierKey) {
    if (tierKey.empty()) return false;
    const auto found = config.RateItemConfigs.find(tierKey);
    return found != config.RateItemConfigs.end() && !found->second.empty();
}

// True for a guaranteed tier whose period is longer than the shortest one: with Epic 10 and S_Epic
// 50, only S_Epic. Such a tier is left out of the random weights and comes from its guarantee
// alone. A sole guaranteed tier stays in the random roll.
bool ChestSystem::IsPityExclusiveTier(const ChestConfig* config, const std::string& tierKey) {
    if (!config || tierKey.empty()) return false;
    const auto found = config->GuaranteedConfigs.find(tierKey);
    if (found == config->GuaranteedConfigs.end() || found->second < 1) return false;
    int shortest = found->second;
    for (const auto& [tier, period] : config->GuaranteedConfigs)
        if (period >= 1) shortest = std::min(shortest, period);
    return found->second > shortest;
}

bool ChestSystem::IsPityExclusiveTier(std::string_view chestID, const std::string& tierKey) {
    return IsPityExclusiveTier(GetChestConfig(chestID), tierKey);
}

ChestTierWeights ChestSystem::ExcludePityExclusiveTiersFromWeights(const ChestTierWeights* weights,
                                                                   const ChestConfig& config) {
    ChestTierWeights result;
    if (!weights) return result;
    // The remaining weights are not rescaled; BuildStratifiedTierSequence divides by their own
    // total.
    for (const auto& [tier, weight] : *weights)
        if (!IsPityExclusiveTier(&config, tier)) result[tier] = weight;
    return result;
}

// Gives each tier the whole part of its expected share and draws only the rest at random. Weights
// 70, 25, 5 with count 10 have shares 7, 2.5 and 0.5: 7 and 2 are fixed, and the last place is
// drawn evenly between the second and third tier.
std::vector<std::string> ChestSystem::BuildStratifiedTierSequence(const ChestTierWeights* weights, int count) {
    std::vector<std::string> sequence;
    if (!weights || weights->empty() || count <= 0) return sequence;
    double total = 0;
    for (const auto& [tier, weight] : *weights)
        if (weight > 0) total += weight;
    if (total <= 0) return sequence;
    ChestTierWeights remainders;
    for (const auto& [tier, weight] : *weights) {
        if (weight <= 0) continue;
        const double share = weight / total * count;
        const double whole = std::floor(share);
        sequence.insert(sequence.end(), static_cast<size_t>(whole), tier);
        remainders[tier] = static_cast<float>(share - whole);
    }
    double remainderSum = 0;
    for (const auto& [tier, rest] : remainders)
        remainderSum += rest;
    while (static_cast<int>(sequence.size()) < count) {
        // The remainders are not reduced after a draw, so one tier may take several of the open
        // places. The original weights serve if rounding leaves a place open with no remainder.
        std::optional<std::string> drawn = RollTierFromWeights(remainderSum > 0 ? &remainders : weights);
        if (!drawn) break;
        sequence.push_back(std::move(*drawn));
    }
    // Shuffles from the back. Unshuffled, the fixed shares would lie grouped by tier and the first
    // openings of a batch would all get the first tiers of the table.
    for (size_t i = sequence.size(); i-- > 1;) {
        const size_t j = static_cast<size_t>(RandomHelper::Next(static_cast<int32_t>(i + 1)));
        std::swap(sequence[i], sequence[j]);
    }
    return sequence;
}

std::optional<std::string> ChestSystem::RollTierFromWeights(const ChestTierWeights* weights) {
    if (!weights || weights->empty()) return std::nullopt;
    const int index = WeightedIndex(*weights, [](const auto& entry) { return entry.second; });
    if (index < 0) {
        engine::Log::Error("[ChestSystem] No tier weight is positive");
        return std::nullopt;
    }
    // The map keeps insertion order, the same order the weights were collected in, so the index
    // finds its tier.
    return (weights->begin() + index)->first;
}

// Openings left until each guarantee, from the period down to 1, where 1 means the next opening.
// With period 10, 7 openings give 3 and 10 openings give 10 again. It counts no opening, though
// reading may add a zeroed counter record to the profile.
std::optional<tsl::ordered_map<std::string, int>> ChestSystem::GuaranteedCountdown(const std::string& chestID) {
    const ChestConfig* config = GetChestConfig(chestID);
    if (!config) return std::nullopt;
    tsl::ordered_map<std::string, int> countdown;
    const ChestData* data = GetOrCreateChestData(chestID);
    const int opened = data ? data->countOpen : 0;
    for (const auto& [tier, period] : config->GuaranteedConfigs)
        if (period >= 1 && IsValidGuaranteedTierKey(*config, tier)) countdown[tier] = period - opened % period;
    return countdown;
}

// ---- per-chest counters

tsl::ordered_map<std::string, ChestData>* ChestSystem::chestDatas() {
    PlayerData* data = CurrentPlayerData();
    return data ? &data->ChestDatas : nullptr;
}

// Null without a profile; otherwise an id seen for the first time gets a record with zero
// counters.
ChestData* ChestSystem::GetOrCreateChestData(const std::string& chestID) {
    auto* datas = chestDatas();
    return datas ? &(*datas)[chestID] : nullptr;
}

} // namespace marlow
