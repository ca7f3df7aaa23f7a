/*
 * Forwards loading and cache reset to the shared resource asset holder, so this type keeps no
 * cache itself.
 */
#include "rooms/lockkey/lock_key_room_visual_config.h"

#include "foundation/config/resource_asset.h"

namespace marlow {

std::shared_ptr<const LockKeyRoomVisualConfig> LockKeyRoomVisualConfig::Load() {
    return ResourceAsset<LockKeyRoomVisualConfig>::Load();
}

void LockKeyRoomVisualConfig::ResetCache() { ResourceAsset<LockKeyRoomVisualConfig>::Reset(); }

} // namespace marlow
