// The squad's damage per second with the bag's weapons as they lie in the grid.
#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_skill_cell_buff.h"
#include "battlebag/battle_bag_weapon_stat_preview.h"
#include "combat/power/player_power_calculator.h"
#include "run/player_instance.h"

namespace marlow {

// Returns 0 for a null item or one that is not a weapon, so a caller can pass whatever the grid
// holds. The preview works out attack and speed for the given anchor and rotation.
float PlayerPowerCalculator::GetBagItemDps(const BattleBagGrid* grid, const BattleBagItemData* item, GroupUnit* player,
                                           std::optional<BagCell> anchor, int rotation) {
    if (!item || !BattleBagSkillCellBuff::IsBagWeapon(item)) return 0;
    float attack = 0, speed = 0;
    BattleBagWeaponStatPreview::ComputeForItem(item, grid, anchor, rotation, dynamic_cast<PlayerInstance*>(player),
                                               attack, speed);
    return attack * speed;
}

// Starts from the squad with a weaponless leader and adds each bag item at its current place and
// rotation. Without a grid the leader's weapons stay uncounted.
float PlayerPowerCalculator::CalculateDpsForBag(GroupUnit* player, const BattleBagGrid* grid) {
    float dps = GetDpsExcludingLeaderWeapons(player);
    if (!grid) return dps;
    for (const BattleBagItemRef& item : grid->Data().items)
        if (item) dps += GetBagItemDps(grid, item.get(), player, item->gridPosition, item->rotation);
    return dps;
}

} // namespace marlow
