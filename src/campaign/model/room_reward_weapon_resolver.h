// Replaces the placeholder loot codes "Weapon_1", "Weapon_2", ... by the run's weapons: slot n is the n-th weapon of
// the run's weapon pool. Room loot pools, gift rooms, mystery boxes and the gold side mode's item pool go through it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marlow {

struct RewardData;

class RoomRewardWeaponResolver {
public:
    static constexpr int ZoneWeaponSlotCount = 3;

    // The weapon at a 1-based slot; empty when the list has no such slot.
    static std::string GetZoneWeaponAtSlot(const std::vector<std::string>* zoneWeapons, int slot1Based);
    // A code of the form "Weapon_<digits>".
    static bool IsWeaponSlotPlaceholder(std::string_view codeReward);
    // The slot number of a placeholder; none when it does not fit a number.
    static std::optional<int> ParseSlot(std::string_view codeReward);
    // A copy with a placeholder replaced by its weapon; none for a placeholder without a weapon (logged) or with a
    // slot below 1.
    static std::optional<RewardData> ResolveAuthoredReward(const RewardData* source,
                                                           const std::vector<std::string>* zoneWeapons);
    static std::vector<RewardData> ResolveAuthoredRewards(const std::vector<RewardData>* source,
                                                          const std::vector<std::string>* zoneWeapons);
    // TODO(layoutgen): Resolve(RoomRewardMergedConfig, zoneWeapons) and ResolveEntry(RoomRewardPoolEntryDto,
    // zoneWeapons) once the room reward documents are on main: a pool entry at a slot without a weapon is dropped,
    // Weapon_0 and other codes stay, and weightlevel defaults to [1].
};

} // namespace marlow
