// The look of the lock and key rooms: a room marker template and the pictures of the key room and the locked room.
// The map draws its key and lock markers as sprites of the room's marker line; the battle screen's key slot shows
// the key room's picture.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/json/record.h"

namespace marlow {

struct LockKeyRoomVisualConfig {
    static constexpr std::string_view ResourcePath = "LockKeyRoomVisualConfig";

    // A template path.
    std::string notifyRoomMarkerPrefab;
    // Picture paths.
    std::string keyRoomIconSprite;
    std::string lockRoomIconSprite;
    RECORD(notifyRoomMarkerPrefab, keyRoomIconSprite, lockRoomIconSprite)

    // Cached once found; while the asset is missing every call looks again and answers null.
    static std::shared_ptr<const LockKeyRoomVisualConfig> Load();
    static void ResetCache();
};

} // namespace marlow
