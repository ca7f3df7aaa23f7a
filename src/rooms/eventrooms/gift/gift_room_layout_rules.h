// Which items a gift room may offer and how their levels are rolled: the layout's entry for the room, else the
// level's gift settings, else the default (uniform from level 2 up).
#pragma once

#include <optional>
#include <vector>

#include "layoutgen/gameplay/building_layout_room_gameplay_config.h"

namespace marlow {

struct GiftRoomMechanicConfig;

enum class GiftRoomItemLevelRollMode : int32_t {
    DefaultUniformLevel2ToMax = 0,
    ManualUniformLevel1ToMax = 1,
    ManualUniformLevel1ToTierCount = 2,
    Weighted = 3,
};
ENUM_NAMES(GiftRoomItemLevelRollMode, DefaultUniformLevel2ToMax, ManualUniformLevel1ToMax,
           ManualUniformLevel1ToTierCount, Weighted)

struct GiftRoomItemLevelRollSettings {
    GiftRoomItemLevelRollMode Mode = GiftRoomItemLevelRollMode::DefaultUniformLevel2ToMax;
    // Entry i is the weight of level i + 1.
    std::optional<std::vector<float>> Weights;
    int ManualTierCount = 0;

    static GiftRoomItemLevelRollSettings DefaultUniformLevel2ToMax() { return {}; }
};

class GiftRoomLayoutRules {
public:
    static GiftRoomOfferPoolFilter ResolvePoolFilter(const BuildingLayoutRoomGameplayConfig* layoutGameplay,
                                                     int layoutRoomId);
    static GiftRoomItemLevelRollSettings
    ResolveLevelRollSettings(const BuildingLayoutRoomGameplayConfig* layoutGameplay, int layoutRoomId,
                             const GiftRoomMechanicConfig* zoneGiftRoom);
    // The layout's own weights: none rolls 1 to max, weights that sum above 0 roll by weight, others roll 1 to their
    // count.
    static GiftRoomItemLevelRollSettings ResolveManualLayoutLevelRoll(const std::optional<std::vector<float>>& weights);
    // The positive entries sum above 0.
    static bool HasPositiveWeightSum(const std::vector<float>& weights);
};

} // namespace marlow
