/*
 * Turns loot codes that name a weapon slot into the weapon id found at that position of the run's
 * list. A code is first tested for the placeholder form, then its number is parsed, then the list
 * is read; codes of another form pass through unchanged. Source rewards are never modified, since
 * the work is done on copies.
 */
#include "campaign/model/room_reward_weapon_resolver.h"

#include <charconv>

#include "engine/core/log.h"
#include "items/reward_data.h"

namespace marlow {
namespace {

constexpr std::string_view SlotPrefix = "Weapon_";

} // namespace

std::string RoomRewardWeaponResolver::GetZoneWeaponAtSlot(const std::vector<std::string>* zoneWeapons, int slot1Based) {
    // With three weapons, slot 3 reads index 2, while slots 0 and 4 give empty text. A blank entry
    // in the list looks the same to callers as a missing slot.
    if (!zoneWeapons || slot1Based < 1 || static_cast<size_t>(slot1Based) > zoneWeapons->size()) return {};
    return (*zoneWeapons)[static_cast<size_t>(slot1Based - 1)];
}

bool RoomRewardWeaponResolver::IsWeaponSlotPlaceholder(std::string_view code) {
    // The bare prefix is refused, so at least one digit must follow it.
    if (!code.starts_with(SlotPrefix) || code.size() == SlotPrefix.size()) return false;
    for (char c : code.substr(SlotPrefix.size()))
        if (c < '0' || c > '9') return false;
    return true;
}

std::optional<int> RoomRewardWeaponResolver::ParseSlot(std::string_view code) {
    if (!IsWeaponSlotPlaceholder(code)) return std::nullopt;
    const std::string_view digits = code.substr(SlotPrefix.size());
    int slot = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), slot);
    // Digits alone do not guarantee a usable number: "Weapon_99999999999" overflows int and gives
    // none, while "Weapon_02" gives 2.
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return slot;
}

std::optional<RewardData> RoomRewardWeaponResolver::ResolveAuthoredReward(const RewardData* source,
                                                                          const std::vector<std::string>* zoneWeapons) {
    if (!source) return std::nullopt;
    RewardData resolved = *source;
    if (IsWeaponSlotPlaceholder(source->CodeReward)) {
        const std::optional<int> slot = ParseSlot(source->CodeReward);
        // Slot 0 and overflowing numbers are dropped without a log entry; only a valid slot number
        // that finds no weapon is logged.
        if (!slot || *slot < 1) return std::nullopt;
        std::string weapon = GetZoneWeaponAtSlot(zoneWeapons, *slot);
        if (weapon.empty()) {
            engine::Log::Warning("[RoomRewardWeaponResolver] Cannot resolve authored loot '{}' — no zone weapon for "
                                 "slot {}.",
                                 source->CodeReward, *slot);
            return std::nullopt;
        }
        resolved.CodeReward = std::move(weapon);
    }
    return resolved;
}

// Unresolvable rewards are left out and the rest keep their order, so the result can be shorter
// than the source and its indices need not match.
std::vector<RewardData> RoomRewardWeaponResolver::ResolveAuthoredRewards(const std::vector<RewardData>* source,
                                                                         const std::vector<std::string>* zoneWeapons) {
    std::vector<RewardData> resolved;
    if (!source) return resolved;
    for (const RewardData& reward : *source)
        if (auto entry = ResolveAuthoredReward(&reward, zoneWeapons)) resolved.push_back(std::move(*entry));
    return resolved;
}

} // namespace marlow
