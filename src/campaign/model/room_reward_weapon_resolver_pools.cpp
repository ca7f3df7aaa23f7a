// The run's weapons laid into a room reward document's pool.
#include "campaign/model/room_reward_weapon_resolver.h"
#include "layoutgen/rewards/room_reward_config.h"

namespace marlow {

std::optional<RoomRewardPoolEntryDto>
RoomRewardWeaponResolver::ResolveEntry(const RoomRewardPoolEntryDto& entry,
                                       const std::vector<std::string>& zoneWeapons) {
    RoomRewardPoolEntryDto resolved = entry;
    // Done before the placeholder test, so entries with ordinary codes get the default weight too.
    if (!resolved.weightlevel) resolved.weightlevel = std::vector<float>{1};
    const std::string code = entry.codeReward.value_or("");
    if (!IsWeaponSlotPlaceholder(code)) return resolved;
    // A number too large for int is also kept as written here, whereas ResolveAuthoredReward drops
    // such a reward.
    std::optional<int> slot = ParseSlot(code);
    // Weapon_0 is no slot: it stays as written.
    if (!slot || *slot < 1) return resolved;
    std::string weapon = GetZoneWeaponAtSlot(&zoneWeapons, *slot);
    if (weapon.empty()) return std::nullopt;
    resolved.codeReward = std::move(weapon);
    return resolved;
}

std::shared_ptr<RoomRewardMergedConfig> RoomRewardWeaponResolver::Resolve(const RoomRewardMergedConfig* source,
                                                                          const std::vector<std::string>& zoneWeapons) {
    if (!source) return nullptr;
    // The copy is filled field by field, so a field added to the document type reaches the run
    // only once it is copied here as well.
    auto copy = std::make_shared<RoomRewardMergedConfig>();
    copy->rewardExpLoot = source->rewardExpLoot;
    copy->loseRunCollectableBrokenChance = source->loseRunCollectableBrokenChance;
    copy->countBands = source->countBands;
    // With the weapons A and B, a pool of Weapon_1, Weapon_3 and an ordinary code becomes A and
    // that code: slot 3 has no weapon, so its entry goes.
    for (const RoomRewardPoolEntryDto& entry : source->pool)
        if (auto resolved = ResolveEntry(entry, zoneWeapons); resolved && !resolved->codeReward.value_or("").empty())
            copy->pool.push_back(std::move(*resolved));
    return copy;
}

} // namespace marlow
