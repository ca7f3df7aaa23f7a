// The difficulty model's view of a run player: its squad's maximum stats, its expected damage rate and the shields
// its bag grants.
#include "battlebag/battle_bag_battle_entry_buff.h"
#include "combat/power/player_power_calculator.h"
#include "combat/stats/combat_stats.h"
#include "combat/units/unit_base.h"
#include "layoutgen/enemies/room_battle_difficulty_scaler.h"
#include "run/player_instance.h"

namespace marlow {

// Reduces a run player to the plain PlayerSide that the difficulty model works on, and forwards to
// the overloads that take one. Each forwarding method calls SideOf afresh, so its result follows
// the player's state at that moment. A null player becomes a null PlayerSide, which the model
// answers with 0, -1 or false. The empty lookup passed along selects the shipped agent
// configurations.
std::optional<RoomBattleDifficultyScaler::PlayerSide> RoomBattleDifficultyScaler::SideOf(PlayerInstance* player) {
    if (!player) return std::nullopt;
    PlayerSide side;
    side.ExpectedDamageRate = PlayerPowerCalculator::CalculateExpectedBattleDamageRate(player);
    // Every member counts for the squad's defence; members without a maximum health drop out of it later.
    for (const auto& member : player->ListUnits()) {
        UnitBase* unit = member.Get();
        if (!unit || !unit->Stats) continue;
        // Filled by position, so the order must follow the fields of SquadUnit. The leader flag
        // later limits how much damage shields can absorb.
        side.Units.push_back({unit->GetMaxStat(StatType::Health), unit->GetMaxStat(StatType::Armor),
                              unit->GetMaxStat(StatType::DamageResistance), unit == player->Leader()});
    }
    std::vector<BattleBagBattleEntryBuff::ShieldSource> shields;
    // When this reports false the side keeps no shield sources, and the model takes nothing off
    // the loss.
    if (BattleBagBattleEntryBuff::CollectShieldSources(player, shields))
        for (const auto& shield : shields)
            side.ShieldSources.push_back({shield.ShieldPerTrigger, shield.Speed});
    return side;
}

float RoomBattleDifficultyScaler::ComputeEnemyStatScale(PlayerInstance* player,
                                                        const std::vector<EnemyInfo>* enemySlots,
                                                        float targetHpLossPercent) {
    const auto side = SideOf(player);
    // The pointer refers into side, which therefore has to stay a named local until the call
    // returns.
    return ComputeEnemyStatScale(side ? &*side : nullptr, enemySlots, targetHpLossPercent, {});
}

float RoomBattleDifficultyScaler::EstimateHpLossPercent(PlayerInstance* player,
                                                        const std::vector<EnemyInfo>* enemySlots, float statScale) {
    const auto side = SideOf(player);
    return EstimateHpLossPercent(side ? &*side : nullptr, enemySlots, statScale, {});
}

bool RoomBattleDifficultyScaler::TryBuildBattleModel(PlayerInstance* player, const std::vector<EnemyInfo>* enemySlots,
                                                     BattleModel& model) {
    const auto side = SideOf(player);
    return TryBuildBattleModel(side ? &*side : nullptr, enemySlots, {}, model);
}

} // namespace marlow
