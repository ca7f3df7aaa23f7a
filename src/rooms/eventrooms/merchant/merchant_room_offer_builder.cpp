/*
 * Offers come from two sources in turn: valuables in the player's bag, then the map's pickable
 * loot for the slots still free. The result list and the list of taken ids pass through both,
 * which keeps an item kind from being offered twice. Each source is shuffled on its own, so bag
 * items stay ahead of loot.
 */
#include "rooms/eventrooms/merchant/merchant_room_offer_builder.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "campaign/model/map_info.h"
#include "engine/core/random.h"
#include "layoutgen/rewards/room_reward_config.h"
#include "run/player_instance.h"

namespace marlow {

namespace {

constexpr std::string_view PickableType = "Pickable";

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // std::tolower is undefined for negative values other than EOF, hence the casts to unsigned
    // char. The size test comes first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool Contains(const std::vector<std::string>& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Appends candidates in order until the offers are full. An id is marked as taken only when it is
// offered, and repeats within the candidates are dropped here as well. Without a level list each
// offer gets level 1.
void TakeWhileRoom(const std::vector<std::string>& candidates, const std::vector<std::pair<std::string, int>>* levels,
                   std::vector<MerchantItemBoostOffer>& result, std::vector<std::string>& taken) {
    for (const std::string& id : candidates) {
        if (static_cast<int>(result.size()) >= MerchantRoomOfferBuilder::OfferCount) break;
        if (Contains(taken, id)) continue;
        taken.push_back(id);
        int level = 1;
        if (levels)
            for (const auto& [seen, highest] : *levels)
                if (seen == id) level = highest;
        result.push_back({id, level});
    }
}

} // namespace

// For id "x" and level 3 this tries "x_3" and then plain "x", so an item without a definition per
// level is still found.
const BattleBagItemSO* MerchantRoomOfferBuilder::FindDefinition(std::string_view itemId, int level) {
    if (itemId.empty()) return nullptr;
    if (const BattleBagItemSO* exact = BattleBagItemSO::GetFromID(std::string(itemId) + "_" + std::to_string(level)))
        return exact;
    return BattleBagItemSO::GetFromID(itemId);
}

// Keys, chests and items that themselves boost coin value do not count, even when they are worth
// coins.
bool MerchantRoomOfferBuilder::IsValuableConfig(const BattleBagItemSO* definition) {
    return definition && definition->CoinValue() >= 1 && !definition->IsRoomKey() && !definition->Chest() &&
           definition->BoostItemType() != BoostItemType::CoinValue;
}

bool MerchantRoomOfferBuilder::IsValuableItemType(const BattleBagItemData* item) {
    return item && IsValuableConfig(FindDefinition(item->itemId, item->level));
}

bool MerchantRoomOfferBuilder::IsPickablePoolEntry(const RoomRewardPoolEntryDto& entry) {
    return entry.rewardType && !entry.rewardType->empty() && EqualsIgnoringCase(*entry.rewardType, PickableType);
}

void MerchantRoomOfferBuilder::Shuffle(std::vector<std::string>& list) {
    for (size_t n = list.size(); n >= 2; --n) {
        // The range excludes n, so i runs from 0 to n - 1. An element may be swapped with itself,
        // which an even shuffle needs. Lists of zero or one id never enter the loop.
        const size_t i = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(n)));
        std::swap(list[i], list[n - 1]);
    }
}

void MerchantRoomOfferBuilder::CollectFromBag(PlayerInstance* main, std::vector<MerchantItemBoostOffer>& result,
                                              std::vector<std::string>& taken) {
    BattleBagManager* bags = BattleBagManager::ExistingInstance();
    if (!main || !bags) return;
    BattleBagGridRef grid = bags->GetGridForPlayer(main);
    if (!grid) return;
    // Ids in order of first appearance, each with the highest level held.
    std::vector<std::pair<std::string, int>> levels;
    // Three items of one kind at levels 1, 3 and 2 become a single entry with level 3. Each item
    // is tested at its own level, so one level of a kind may count as valuable while another does
    // not.
    for (const BattleBagItemRef& item : grid->Data().items) {
        if (!IsValuableItemType(item.get())) continue;
        auto it = std::find_if(levels.begin(), levels.end(), [&](const auto& e) { return e.first == item->itemId; });
        if (it == levels.end())
            levels.emplace_back(item->itemId, item->level);
        else if (item->level > it->second)
            it->second = item->level;
    }
    std::vector<std::string> ids;
    for (const auto& [id, level] : levels)
        ids.push_back(id);
    // Shuffled before the cut, so a bag with more kinds than slots does not always offer those
    // found first.
    Shuffle(ids);
    TakeWhileRoom(ids, &levels, result, taken);
}

void MerchantRoomOfferBuilder::FillFromZonePool(const MapInfo* mapInfo, std::vector<MerchantItemBoostOffer>& result,
                                                std::vector<std::string>& taken) {
    if (!mapInfo) return;
    std::shared_ptr<RoomRewardMergedConfig> rewards = mapInfo->GetRoomRewardConfig();
    if (!rewards) return;
    std::vector<std::string> candidates;
    for (const RoomRewardPoolEntryDto& entry : rewards->pool) {
        if (!IsPickablePoolEntry(entry) || !entry.codeReward) continue;
        std::string baseId;
        int32_t level = 1;
        BattleBagItemData::TrySplitConfigKey(*entry.codeReward, baseId, level);
        // Only ids already offered are skipped, so an id listed twice in the pool is a candidate
        // twice. TakeWhileRoom offers it once, but its chance of an early place is higher: with A
        // twice and B once, A leads in two of three shuffles.
        if (baseId.empty() || Contains(taken, baseId)) continue;
        // The entry's own level decides whether the item is valuable, yet the offer made from it
        // shows level 1.
        if (IsValuableConfig(FindDefinition(baseId, level))) candidates.push_back(baseId);
    }
    Shuffle(candidates);
    TakeWhileRoom(candidates, nullptr, result, taken);
}

std::vector<MerchantItemBoostOffer> MerchantRoomOfferBuilder::BuildOffers(PlayerInstance* main,
                                                                          const MapInfo* mapInfo) {
    std::vector<MerchantItemBoostOffer> result;
    result.reserve(OfferCount);
    if (!main) return result;
    std::vector<std::string> taken;
    CollectFromBag(main, result, taken);
    // The pool only fills up what the bag left open; a full bag selection skips it.
    if (mapInfo && static_cast<int>(result.size()) < OfferCount) FillFromZonePool(mapInfo, result, taken);
    return result;
}

} // namespace marlow
