// One run player's weapon-store swings: for each weapon (by its weapon inventory id), the percent by which its
// damage is raised (positive) or cut (negative) for the rest of the run. Swings on one weapon add up.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace marlow {

class WeaponStoreRoomDamageState {
public:
    // A key with a level suffix ("Rifle_2") stands for its weapon ("Rifle"); a key that names no weapon is kept.
    static std::string NormalizeWeaponKey(std::string_view key);

    // Adds the buff to one weapon and takes the debuff from the other; a magnitude of 0 or less adds nothing.
    void ApplySwing(std::string_view buffWeaponId, std::string_view debuffWeaponId, int buffMagnitudePercent,
                    int debuffMagnitudePercent);
    // Ignored for a delta of 0 or an empty key.
    void AddPercent(std::string_view key, float delta);
    // The percent over 100 stored under the key, else under its weapon's id; 0 when neither is stored.
    float GetDamagePercentFraction(std::string_view weaponInventoryIdOrItemId) const;
    bool TryGetStoredPercent(std::string_view key, float& percent) const;
    std::map<std::string, float> CopyPercents() const { return {percents_.begin(), percents_.end()}; }
    // Empties, then keeps every entry with a key and a percent other than 0.
    void RestorePercents(const std::map<std::string, float>* percents);
    void Clear() { percents_.clear(); }

private:
    std::map<std::string, float, std::less<>> percents_;
};

} // namespace marlow
