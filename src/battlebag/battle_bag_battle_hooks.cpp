/*
 * Forwards each battle event to the bag's shield gauges, and the start also to the room-move heal
 * code. The gauges go first because starting them clears the leader's old battle shield, which is
 * then done before the heal code runs.
 */
#include "battlebag/battle_bag_battle_hooks.h"

#include "battlebag/battle_bag_battle_entry_buff.h"
#include "battlebag/battle_bag_room_move_heal.h"

namespace marlow {

void BattleBagBattleHooks::OnBattleStarted(BattleInstance* battle) {
    BattleBagBattleEntryBuff::OnBattleStarted(battle);
    BattleBagRoomMoveHeal::OnBattleStarted(battle);
}

void BattleBagBattleHooks::OnBattleTimeAdvanced(BattleInstance* battle, float simulatedSeconds,
                                                float actionGaugeThreshold) {
    BattleBagBattleEntryBuff::OnBattleTimeAdvanced(battle, simulatedSeconds, actionGaugeThreshold);
}

void BattleBagBattleHooks::OnBattleEnded(BattleInstance* battle) { BattleBagBattleEntryBuff::OnBattleEnded(battle); }

} // namespace marlow
