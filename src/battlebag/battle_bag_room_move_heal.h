// The bag's heal items: RoomMoveHeal items heal the squad's leader when its squad enters a room, BattleStartHeal
// items when a battle starts; each below its own health threshold, all tested against the health before healing.
#pragma once

#include "battlebag/battle_bag_enums.h"

namespace marlow {

class BattleBagItemSO;
class BattleInstance;
class PlayerInstance;

class BattleBagRoomMoveHeal {
public:
    // The run controller calls it for every player entering a room.
    static void ApplyForPlayer(PlayerInstance* player) { Apply(player, BoostItemType::RoomMoveHeal); }
    // The battle runner calls it at battle start, once per participating player.
    static void OnBattleStarted(BattleInstance* battle);
    static void Apply(PlayerInstance* player, BoostItemType healType);
    // Below the item's threshold, or the threshold is 0 or less.
    static bool IsBelowHealThreshold(const BattleBagItemSO* cfg, float hpRatio);
};

} // namespace marlow
