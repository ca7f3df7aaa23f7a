// The boss room's look on the map: the marker template and the boss icon it shows. Without the asset there is no
// marker; the boss room still counts for the win.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/json/record.h"

namespace marlow {

struct BossRoomVisualConfig {
    static constexpr std::string_view ResourcePath = "BossRoomVisualConfig";

    // A template path.
    std::string notifyRoomMarkerPrefab;
    // A picture path.
    std::string bossRoomIconSprite;
    RECORD(notifyRoomMarkerPrefab, bossRoomIconSprite)

    // Cached once found; while the asset is missing every call looks again and answers null.
    static std::shared_ptr<const BossRoomVisualConfig> Load();
    static void ResetCache();
};

} // namespace marlow
