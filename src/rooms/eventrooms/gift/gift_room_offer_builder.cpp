/*
 * BuildOffers drives the steps: it collects eligible base ids, shuffles them, finds the top level
 * of each and rolls a level up to it. Levels are not listed anywhere here; they are found by
 * probing for item definitions under the key "<id>_<level>". The pool filter and the roll settings
 * come from the caller, and no state is kept between calls.
 */
#include "rooms/eventrooms/gift/gift_room_offer_builder.h"

#include <algorithm>

#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_item_so.h"
#include "campaign/model/map_info.h"
#include "campaign/model/room_reward_weapon_resolver.h"
#include "engine/core/random.h"
#include "foundation/core/random_helper.h"
#include "layoutgen/rewards/room_reward_config.h"
#include "rooms/eventrooms/event_room_run_context.h"

namespace marlow {

namespace {

bool Contains(const std::vector<std::string>& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Both ends included.
int UniformInclusive(int min, int max) { return engine::Random::Range(min, max + 1); }

// For WeaponsOnly an attack value or a place in the run's weapon list is enough, so a run weapon
// with no attack still passes. Filters without a case of their own let everything through.
bool PassesFilter(GiftRoomOfferPoolFilter filter, const BattleBagItemSO& definition, const std::string& id,
                  const std::vector<std::string>& runWeapons) {
    switch (filter) {
    case GiftRoomOfferPoolFilter::ValuableOnly:
        return MerchantRoomOfferBuilder::IsValuableConfig(&definition);
    case GiftRoomOfferPoolFilter::WeaponsOnly:
        return definition.Attack() > 0 || Contains(runWeapons, id);
    default:
        return true;
    }
}

void TryAddEligibleBaseId(const std::string& id, GiftRoomOfferPoolFilter filter,
                          const std::vector<std::string>& runWeapons, std::vector<std::string>& ids) {
    if (id.empty() || Contains(ids, id) || RoomRewardWeaponResolver::IsWeaponSlotPlaceholder(id)) return;
    // The filter judges the level 1 definition, and the one under the bare id only if level 1 is
    // missing. An id that has just the bare definition still drops out below, since its top level
    // is 0.
    const BattleBagItemSO* definition = BattleBagItemSO::GetFromID(id + "_1");
    if (!definition) definition = BattleBagItemSO::GetFromID(id);
    if (!definition || !PassesFilter(filter, *definition, id, runWeapons)) return;
    if (GiftRoomOfferBuilder::GetMaxItemLevel(id) < GiftRoomOfferBuilder::MinGiftLevel) return;
    ids.push_back(id);
}

} // namespace

int GiftRoomOfferBuilder::GetMaxItemLevel(std::string_view baseId) {
    if (baseId.empty()) return 0;
    int last = 0;
    // Probing stops at the first gap: with levels 1, 2 and 4 defined the result is 2.
    for (int n = 1; BattleBagItemSO::GetFromID(std::string(baseId) + "_" + std::to_string(n)); ++n)
        last = n;
    return last;
}

std::vector<std::string> GiftRoomOfferBuilder::CollectEligibleBaseIds(const MapInfo* mapInfo,
                                                                      GiftRoomOfferPoolFilter poolFilter) {
    std::vector<std::string> ids;
    if (!mapInfo) return ids;
    const std::vector<std::string> runWeapons = EventRoomRunContext::RunWeaponPool(mapInfo);
    if (auto rewards = mapInfo->GetResolvedRoomRewardConfig(EventRoomRunContext::ZoneId()))
        for (const RoomRewardPoolEntryDto& entry : rewards->pool) {
            if (!MerchantRoomOfferBuilder::IsPickablePoolEntry(entry) || !entry.codeReward) continue;
            // The placeholder test runs on the whole key here and again on the base id in
            // TryAddEligibleBaseId, as splitting can change the text.
            if (RoomRewardWeaponResolver::IsWeaponSlotPlaceholder(*entry.codeReward)) continue;
            std::string baseId;
            int32_t level = 1;
            // Only the base id is used. The entry's level is dropped, so two entries for different
            // levels of one item give one candidate.
            BattleBagItemData::TrySplitConfigKey(*entry.codeReward, baseId, level);
            TryAddEligibleBaseId(baseId, poolFilter, runWeapons, ids);
        }
    // Loot comes first, so a weapon found in both sources keeps its place from the loot. With
    // ValuableOnly a weapon can still enter through the loot, if it counts as valuable.
    if (poolFilter != GiftRoomOfferPoolFilter::ValuableOnly)
        for (const std::string& weapon : runWeapons)
            TryAddEligibleBaseId(weapon, poolFilter, runWeapons, ids);
    return ids;
}

int GiftRoomOfferBuilder::RollWeightedDisplayLevel(int maxLevel, const std::optional<std::vector<float>>& weights) {
    if (!weights || weights->empty()) return UniformInclusive(1, maxLevel);
    std::vector<int> levels;
    std::vector<float> chances;
    // Weights beyond the item's top level are cut off. With maxLevel 3 and weights {0, 2, 1, 5},
    // levels becomes {2, 3} and chances {2, 1}; the 5 for level 4 plays no part.
    const int top = std::min(maxLevel, static_cast<int>(weights->size()));
    for (int level = 1; level <= top; ++level)
        if (const float weight = (*weights)[static_cast<size_t>(level - 1)]; weight > 0) {
            levels.push_back(level);
            chances.push_back(weight);
        }
    // Reached when every positive weight lies above maxLevel: {0, 0, 0, 1} with maxLevel 3 rolls
    // evenly from 2 to 3.
    if (levels.empty()) return maxLevel < MinGiftLevel ? MinGiftLevel : UniformInclusive(MinGiftLevel, maxLevel);
    const int index = RandomHelper::GetRandomIndexInList(chances);
    // The index refers to the filtered lists, so it must go through levels; index 0 in the example
    // above means level 2. A negative index is taken as the first entry.
    return levels[static_cast<size_t>(std::max(index, 0))];
}

int GiftRoomOfferBuilder::RollDisplayLevel(int maxLevel, const GiftRoomItemLevelRollSettings& roll) {
    if (maxLevel <= 0) return 1;
    switch (roll.Mode) {
    case GiftRoomItemLevelRollMode::Weighted:
        return RollWeightedDisplayLevel(maxLevel, roll.Weights);
    case GiftRoomItemLevelRollMode::ManualUniformLevel1ToTierCount: {
        // A tier count below 1 sets no cap. A count of 5 on an item with 3 levels rolls 1 to 3,
        // and a count of 2 rolls 1 to 2.
        const int cap = roll.ManualTierCount < 1 ? maxLevel : roll.ManualTierCount;
        const int top = std::min(maxLevel, cap);
        return top > 0 ? UniformInclusive(1, top) : 1;
    }
    case GiftRoomItemLevelRollMode::ManualUniformLevel1ToMax:
        return UniformInclusive(1, maxLevel);
    default:
        return maxLevel < MinGiftLevel ? MinGiftLevel : UniformInclusive(MinGiftLevel, maxLevel);
    }
}

std::vector<MerchantItemBoostOffer> GiftRoomOfferBuilder::BuildOffers(const MapInfo* mapInfo,
                                                                      GiftRoomOfferPoolFilter poolFilter,
                                                                      const GiftRoomItemLevelRollSettings& levelRoll) {
    std::vector<MerchantItemBoostOffer> offers;
    std::vector<std::string> ids = CollectEligibleBaseIds(mapInfo, poolFilter);
    if (ids.empty()) return offers;
    // The ids arrive in a fixed order and the loop stops at OfferCount, so without the shuffle the
    // later ids would never be offered from a long list.
    MerchantRoomOfferBuilder::Shuffle(ids);
    for (const std::string& id : ids) {
        if (static_cast<int>(offers.size()) >= OfferCount) break;
        const int maxLevel = GetMaxItemLevel(id);
        if (maxLevel <= 1) continue;
        offers.push_back({id, RollDisplayLevel(maxLevel, levelRoll)});
    }
    return offers;
}

} // namespace marlow
