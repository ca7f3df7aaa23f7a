// Replaces the placeholder loot codes "Weapon_1", "Weapon_2", ... by the run's weapons: slot n is the n-th weapon of
// the run's weapon pool. Room loot pools, gift rooms, mystery boxes and the gold side mode's item pool go through it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marlow {

struct RewardData;
struct RoomRewardMergedConfig;
struct RoomRewardPoolEntryDto;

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
    // A copy of a room reward document with its pool's weapon slots replaced by the run's weapons: an entry at a
    // slot without a weapon is dropped, and so is one without a code. The battle-experience tiers stay behind (they
    // are read from the stored document). Null for no source.
    static std::shared_ptr<RoomRewardMergedConfig> Resolve(const RoomRewardMergedConfig* source,
                                                           const std::vector<std::string>& zoneWeapons);
    // A copy of one pool entry (its level weights [1] when it has none); none when its slot has no weapon.
    static std::optional<RoomRewardPoolEntryDto> ResolveEntry(const RoomRewardPoolEntryDto& entry,
                                                              const std::vector<std::string>& zoneWeapons);
};

} // namespace marlow
