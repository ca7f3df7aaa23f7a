/*
 * Reads and changes the blueprint amounts, notifying the observers after each change, even one
 * that leaves the amount the same.
 */
#include "items/blueprints/gear_blueprint_wallet.h"

namespace marlow {

float GearBlueprintWallet::GetAmount(EquipmentType type) const {
    auto found = Amounts.find(type);
    return found == Amounts.end() ? 0.0f : found->second;
}

void GearBlueprintWallet::ChangeAmount(EquipmentType type, float delta) {
    float amount = GetAmount(type) + delta;
    // Taking more than is owned is not reported: 3 with a delta of -5 becomes 0.
    Amounts[type] = amount <= 0 ? 0.0f : amount;
    SetChanged();
}

} // namespace marlow
