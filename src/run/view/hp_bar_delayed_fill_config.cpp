/*
 * Forwards loading and resetting of the trailing fill's settings to the resource asset holder,
 * keeping no state here.
 */
#include "run/view/hp_bar_delayed_fill_config.h"

#include "foundation/config/resource_asset.h"

namespace marlow {

std::shared_ptr<const HpBarDelayedFillConfig> HpBarDelayedFillConfig::Load() {
    return ResourceAsset<HpBarDelayedFillConfig>::Load();
}

void HpBarDelayedFillConfig::ResetCache() { ResourceAsset<HpBarDelayedFillConfig>::Reset(); }

} // namespace marlow
