// Decides the icon each room shows on the map before it is visited, and names the emoticon sprite of each category.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "layoutgen/gameplay/building_layout_room_gameplay_config.h"

namespace marlow {

struct RoomDef;
class RoomMap;

class RoomVisualCategoryResolver {
public:
    struct RoomVisualSetup {
        RoomVisualCategory Category = RoomVisualCategory::None;
        bool IsManualCategory = false;
        bool ShowRescuePreview = false;
    };

    // An authored manual category wins; otherwise the category follows the room's contents. A room with enemies
    // shows Threat one time in five and Random otherwise, drawn from the unseeded source, so its icon may differ
    // between two builds of the same seed.
    static std::map<int32_t, RoomVisualSetup>
    BuildSetupByRoomId(const std::vector<RoomDef>* rooms, const BuildingLayoutRoomGameplayConfig* gameplay,
                       const std::map<int32_t, std::vector<RewardData>>* rewardsByRoomId,
                       const std::map<int32_t, std::vector<EnemyInfo>>* enemiesByRoomId,
                       const std::vector<int32_t>* rescueRoomIds, const std::vector<int32_t>* eventRoomIds);
    // Gives the room its category (and whether it was authored) and whether its rescue shows before a visit;
    // nothing for no room.
    static void ApplyToRoomMap(RoomMap* room, const RoomVisualSetup& setup);

    // Nothing for None, Boss and unknown categories.
    static std::optional<std::string> GetEmoticonSpriteName(RoomVisualCategory category);

    // 1 in ThreatOdds rooms with enemies show Threat.
    static constexpr int ThreatOdds = 5;
};

} // namespace marlow
