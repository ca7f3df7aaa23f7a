// Blueprints that bag items may yield at the end of a run: one roll per collected item, for its equipment type.
#pragma once

#include <string>
#include <string_view>

#include "items/equipment_type.h"

namespace marlow {

class BattleBagItemSO;
class BattleBagManager;
class PlayerInstance;

class BattleBagRunEndBlueprintRoll {
public:
    struct Result {
        marlow::EquipmentType EquipmentType = marlow::EquipmentType::Weapon;
        int Amount = 0;
        bool HasGrant() const { return Amount > 0; }
    };

    // Rolls and grants for the item with that uid in the player's bag.
    static bool TryRollGrantFromBagItem(BattleBagManager* bagMgr, PlayerInstance* owner, const std::string& uid,
                                        int presentationCoinValue, Result& result);
    // Rolls chance, then amount, then (when random) the type; grants into the profile and the run-end ledger.
    static bool TryRollGrantFromConfig(const BattleBagItemSO* config, int presentationCoinValue, Result& result);
};

class BattleBagRunEndBlueprintDefaults {
public:
    // The default type of a definition id by its item id; false and Weapon when none.
    static bool TryGetBlueprintTypeForConfigId(std::string_view configId, EquipmentType& blueprintType);
    // The tier after the last underscore; 1 when there is none or it is below 2.
    static int ParseTierFromConfigId(std::string_view configId);
    // min 1, max the tier within 1..5.
    static void GetRollRangeForTier(int tier, int& min, int& max);
};

} // namespace marlow
