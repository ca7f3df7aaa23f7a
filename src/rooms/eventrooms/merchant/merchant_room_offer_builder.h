// The merchant's offers: up to three item kinds worth coins, first from the kinds in the player's bag (shown at the
// highest level held), then from the level's loot pool (at level 1). Shuffled anew at every visit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/json/record.h"

namespace marlow {

class BattleBagItemData;
class BattleBagItemSO;
class PlayerInstance;
struct MapInfo;
struct RoomRewardPoolEntryDto;

// An item kind the merchant (or a gift room) offers: its base id and the level its card shows it at.
struct MerchantItemBoostOffer {
    std::string ItemId;
    int32_t DisplayLevel = 1;
    RECORD(ItemId, DisplayLevel)
    bool operator==(const MerchantItemBoostOffer&) const = default;
};

class MerchantRoomOfferBuilder {
public:
    static constexpr int OfferCount = 3;

    static std::vector<MerchantItemBoostOffer> BuildOffers(PlayerInstance* main, const MapInfo* mapInfo);
    // Worth at least one coin, and neither a room key, a chest nor a coin-value booster.
    static bool IsValuableConfig(const BattleBagItemSO* definition);
    // A bag item whose definition is valuable.
    static bool IsValuableItemType(const BattleBagItemData* item);
    // The definition of "<id>_<level>", else of the id.
    static const BattleBagItemSO* FindDefinition(std::string_view itemId, int level);
    static bool IsPickablePoolEntry(const RoomRewardPoolEntryDto& entry);

    static void CollectFromBag(PlayerInstance* main, std::vector<MerchantItemBoostOffer>& result,
                               std::vector<std::string>& taken);
    static void FillFromZonePool(const MapInfo* mapInfo, std::vector<MerchantItemBoostOffer>& result,
                                 std::vector<std::string>& taken);
    // Backward Fisher-Yates on the engine's unseeded source.
    static void Shuffle(std::vector<std::string>& list);
};

} // namespace marlow
