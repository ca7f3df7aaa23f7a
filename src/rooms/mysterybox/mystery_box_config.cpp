/*
 * Repairs loaded mystery box settings and rolls gaps and item counts from them with the caller's
 * generator.
 */
#include "rooms/mysterybox/mystery_box_config.h"

#include <algorithm>

#include "foundation/config/config_manager.h"
#include "foundation/core/seeded_random.h"

namespace marlow {

void MysteryBoxConfig::NormalizeAfterLoad() {
    AppearChance = std::clamp(AppearChance, 0.0f, 1.0f);
    GapMin = std::max(GapMin, 0);
    // Each minimum is settled before its maximum: GapMin -1 and GapMax -5 become 0 and 0.
    GapMax = std::max(GapMax, GapMin);
    ItemCountMin = std::max(ItemCountMin, 0);
    ItemCountMax = std::max(ItemCountMax, ItemCountMin);
    WeaponTurnThreshold = std::max(WeaponTurnThreshold, 0);
}

// Accepts swapped or negative bounds: 4 and 2 roll from 2 to 4, while -3 and -1 give 0. The added
// 1 makes the upper end reachable.
int MysteryBoxConfig::RollInclusive(SeededRandom& rng, int min, int max) {
    const int lo = std::max(std::min(min, max), 0);
    const int hi = std::max({max, min, lo});
    return rng.Next(lo, hi + 1);
}

int MysteryBoxConfig::RollGap(SeededRandom& rng) const { return RollInclusive(rng, GapMin, GapMax); }

int MysteryBoxConfig::RollItemCount(SeededRandom& rng) const { return RollInclusive(rng, ItemCountMin, ItemCountMax); }

const MysteryBoxConfig& MysteryBoxConfig::Current() {
    if (const auto& loaded = ConfigManager::MysteryBoxConfig()) return *loaded;
    static const MysteryBoxConfig defaults;
    return defaults;
}

} // namespace marlow
