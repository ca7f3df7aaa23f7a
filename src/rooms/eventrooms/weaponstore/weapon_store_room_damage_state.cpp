/*
 * Keeps a signed damage percent for each weapon and turns it into a fraction on request.
 * ApplySwing feeds AddPercent, which stores under the normalized weapon id. Reads try the key as
 * given before its resolved id. CopyPercents and RestorePercents carry the map out and back in.
 */
#include "rooms/eventrooms/weaponstore/weapon_store_room_damage_state.h"

#include "campaign/model/weapon_pool_system.h"

namespace marlow {

std::string WeaponStoreRoomDamageState::NormalizeWeaponKey(std::string_view key) {
    std::string resolved = WeaponInventoryIdHelper::ResolveInventoryId(key);
    return resolved.empty() ? std::string(key) : resolved;
}

void WeaponStoreRoomDamageState::ApplySwing(std::string_view buffWeaponId, std::string_view debuffWeaponId,
                                            int buffMagnitudePercent, int debuffMagnitudePercent) {
    if (buffMagnitudePercent > 0) AddPercent(buffWeaponId, static_cast<float>(buffMagnitudePercent));
    // The debuff comes in as a positive loss and is negated here: 20 is stored as -20.
    if (debuffMagnitudePercent > 0) AddPercent(debuffWeaponId, -static_cast<float>(debuffMagnitudePercent));
}

// Percents add rather than multiply: +20 twice gives 40. A +20 followed by a -20 leaves an entry
// of 0, which RestorePercents would drop.
void WeaponStoreRoomDamageState::AddPercent(std::string_view key, float delta) {
    if (delta == 0 || key.empty()) return;
    const std::string weapon = NormalizeWeaponKey(key);
    auto it = percents_.find(weapon);
    if (it == percents_.end())
        percents_.emplace(weapon, delta);
    else
        it->second += delta;
}

float WeaponStoreRoomDamageState::GetDamagePercentFraction(std::string_view weaponInventoryIdOrItemId) const {
    if (weaponInventoryIdOrItemId.empty()) return 0;
    // The exact key goes first, since RestorePercents keeps keys without normalizing them. A
    // stored 20 returns 0.2.
    if (auto it = percents_.find(weaponInventoryIdOrItemId); it != percents_.end()) return it->second / 100.0f;
    const std::string resolved = WeaponInventoryIdHelper::ResolveInventoryId(weaponInventoryIdOrItemId);
    if (!resolved.empty() && resolved != weaponInventoryIdOrItemId)
        if (auto it = percents_.find(resolved); it != percents_.end()) return it->second / 100.0f;
    return 0;
}

// Looks up the exact key only, so a key with a level suffix misses the entry of its weapon.
bool WeaponStoreRoomDamageState::TryGetStoredPercent(std::string_view key, float& percent) const {
    percent = 0;
    if (key.empty()) return false;
    auto it = percents_.find(key);
    if (it == percents_.end()) return false;
    percent = it->second;
    return true;
}

void WeaponStoreRoomDamageState::RestorePercents(const std::map<std::string, float>* percents) {
    percents_.clear();
    // A null map leaves the state empty.
    if (!percents) return;
    for (const auto& [key, value] : *percents)
        if (!key.empty() && value != 0) percents_.emplace(key, value);
}

} // namespace marlow
