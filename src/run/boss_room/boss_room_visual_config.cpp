/*
 * Leaves loading and cache reset to the shared ResourceAsset template, so this type holds no cache
 * of its own.
 */
#include "run/boss_room/boss_room_visual_config.h"

#include "foundation/config/resource_asset.h"

namespace marlow {

std::shared_ptr<const BossRoomVisualConfig> BossRoomVisualConfig::Load() {
    return ResourceAsset<BossRoomVisualConfig>::Load();
}

void BossRoomVisualConfig::ResetCache() { ResourceAsset<BossRoomVisualConfig>::Reset(); }

} // namespace marlow
