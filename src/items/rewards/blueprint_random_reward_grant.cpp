/*
 * Gives the player random blueprints one unit at a time, rolling a type for each; an amount of 2.5
 * gives two.
 */
#include "foundation/player/player_model.h"
#include "items/rewards/blueprint_random_reward.h"

namespace marlow {

void BlueprintRandomReward::Grant(PlayerModel* playerModel, float totalAmount) {
    if (!playerModel || totalAmount <= 0) return;
    int units = RoundHalfEven(totalAmount);
    for (int i = 0; i < units; ++i)
        playerModel->ChangeBlueprint(RollEquipmentType(), 1);
}

} // namespace marlow
