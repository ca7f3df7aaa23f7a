// The gift room's offers: up to three item kinds from the level's pickable loot and the run's weapons, each with a
// rolled level. Only kinds with at least two levels defined are offered. Drawn anew at every visit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rooms/eventrooms/gift/gift_room_layout_rules.h"
#include "rooms/eventrooms/merchant/merchant_room_offer_builder.h"

namespace marlow {

struct MapInfo;

class GiftRoomOfferBuilder {
public:
    static constexpr int OfferCount = 3;
    static constexpr int MinGiftLevel = 2;

    static std::vector<MerchantItemBoostOffer> BuildOffers(const MapInfo* mapInfo, GiftRoomOfferPoolFilter poolFilter,
                                                           const GiftRoomItemLevelRollSettings& levelRoll);
    // In order, without repeats: the level's pickable loot, then (unless only valuables) the run's weapons.
    static std::vector<std::string> CollectEligibleBaseIds(const MapInfo* mapInfo, GiftRoomOfferPoolFilter poolFilter);
    static bool HasEligiblePool(const MapInfo* mapInfo, GiftRoomOfferPoolFilter poolFilter) {
        return !CollectEligibleBaseIds(mapInfo, poolFilter).empty();
    }
    // The last n of "<id>_1", "<id>_2", ... that exists without a gap; 0 when even level 1 is missing.
    static int GetMaxItemLevel(std::string_view baseId);
    static int RollDisplayLevel(int maxLevel, const GiftRoomItemLevelRollSettings& roll);
    static int RollWeightedDisplayLevel(int maxLevel, const std::optional<std::vector<float>>& weights);
};

} // namespace marlow
