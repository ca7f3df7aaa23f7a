// The blueprints the player owns, counted per equipment type (weapon blueprints upgrade the weapon slot, and so on).
// Kept in the profile as PlayerData.GearBlueprints; observers hear of every change.
#pragma once

#include <map>

#include "engine/json/record.h"
#include "foundation/core/observable.h"
#include "items/equipment_type.h"

namespace marlow {

class GearBlueprintWallet : public Observable {
public:
    GearBlueprintWallet() = default;
    GearBlueprintWallet(const GearBlueprintWallet&) = default;
    GearBlueprintWallet& operator=(const GearBlueprintWallet&) = default;

    // A missing type means 0.
    std::map<EquipmentType, float> Amounts;
    RECORD(Amounts)

    float GetAmount(EquipmentType type) const;
    // Adds the signed delta; an amount never goes below 0. Notifies the observers.
    void ChangeAmount(EquipmentType type, float delta);
};

} // namespace marlow
