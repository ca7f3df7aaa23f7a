/*
 * Sums the flat and percentage healing of the bag's items of one heal type and applies it to the
 * squad leader in a single step. Battle start runs this for each player in the battle, while room
 * entry reaches the same method with another heal type. Whatever is missing on the way, from
 * leader to grid to health stat, ends the call without healing.
 */
#include "battlebag/battle_bag_room_move_heal.h"

#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/battle_bag_participants.h"
#include "combat/stats/combat_stats.h"
#include "combat/units/unit_base.h"
#include "run/player_instance.h"

namespace marlow {

bool BattleBagRoomMoveHeal::IsBelowHealThreshold(const BattleBagItemSO* cfg, float hpRatio) {
    if (!cfg) return false;
    const float threshold = cfg->RoomMoveHealHpThresholdPercent();
    // Strictly below, with both as fractions: a threshold of 0.5 heals at 0.49 but not at 0.5.
    return threshold <= 0 || hpRatio < threshold;
}

void BattleBagRoomMoveHeal::Apply(PlayerInstance* player, BoostItemType healType) {
    UnitBase* leader = player ? player->Leader() : nullptr;
    if (!leader || !leader->Stats || leader->Stats->isDead) return;
    BattleBagManager* bags = BattleBagManager::ExistingInstance();
    BattleBagGridRef grid;
    if (!bags || !bags->TryGetGrid(player, grid) || !grid || grid->Data().items.empty()) return;
    Stat* health = leader->GetStat(StatType::Health);
    if (!health) return;
    const float maxHp = health->GetMaxValue();
    if (maxHp <= 0) return;
    // Every item tests the health the leader had before any of them healed.
    const float ratio = health->CurrentValue() / maxHp;
    float flat = 0;
    float percent = 0;
    for (const BattleBagItemRef& item : grid->Data().items) {
        const BattleBagItemSO* definition = item ? item->Config() : nullptr;
        // Room keys are left out whatever their boost type.
        if (!definition || definition->IsRoomKey() || definition->BoostItemType() != healType) continue;
        if (!IsBelowHealThreshold(definition, ratio)) continue;
        flat += definition->RoomMoveHealFlat();
        percent += definition->RoomMoveHealPercent();
    }
    if (flat <= 0 && percent <= 0) return;
    // The percent is a fraction of maximum health: flat 10 and percent 0.1 with a maximum of 200
    // heal 30, so a leader at 190 stops at 200.
    const float heal = flat + maxHp * percent;
    if (heal <= 0) return;
    health->SetCurrentValue(std::min(health->CurrentValue() + heal, maxHp));
}

void BattleBagRoomMoveHeal::OnBattleStarted(BattleInstance* battle) {
    for (PlayerInstance* player : BattleBagParticipants::DistinctPlayers(battle))
        Apply(player, BoostItemType::BattleStartHeal);
}

} // namespace marlow
