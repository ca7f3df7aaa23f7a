/*
 * Turns the shield items of a bag into battle shield through one gauge per item. At battle start
 * the bag is read once into a snapshot of scaled shield amounts and speeds, kept in a static map
 * keyed by player; each time step adds speed times seconds to those gauges and pays their fills to
 * the leader; the end of battle erases the entry and the shield. Item and health changes during a
 * fight therefore leave running gauges as they were. A time step for a player without a start does
 * nothing, because the map has no entry for it.
 */
#include "battlebag/battle_bag_battle_entry_buff.h"

#include <unordered_set>

#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/battle_bag_participants.h"
#include "combat/battle/battle_instance.h"
#include "combat/battle/battle_turn_base_manager.h"
#include "combat/stats/combat_stats.h"
#include "combat/units/agent.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "items/gear/gear_skill_buff_pipeline.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"

namespace marlow {
namespace {

// The const_cast serves only the GetStat call; nothing is written to the unit. A missing unit stat
// gives 0, which GetMultiplier turns into a factor of 1.
float HealthBase(const UnitBase* unit) {
    Stat* health = const_cast<UnitBase*>(unit)->GetStat(StatType::Health);
    return health ? health->BaseValue() : 0;
}

// A null player, a leader that is no Agent, one without Stats and a dead one all come back as
// null, so the caller needs a single check before using Stats.
Agent* LivingAgentLeader(PlayerInstance* player) {
    auto* agent = dynamic_cast<Agent*>(player ? player->Leader() : nullptr);
    if (!agent || !agent->Stats || agent->Stats->isDead) return nullptr;
    return agent;
}

} // namespace

// The first unit found decides, even when its health is 0: the profile is reached only when there
// is no owner, and no run, main player or leader. Units give their base value, while the profile
// gives its modified value.
float BattleBagShieldScaling::GetOwnerBaseHp(const UnitBase* owner) {
    if (owner) return HealthBase(owner);
    GamePlayManager* run = GamePlayManager::Instance();
    if (PlayerInstance* main = run ? run->MainPlayer() : nullptr)
        if (UnitBase* leader = main->Leader()) return HealthBase(leader);
    GameManager* game = GameManager::Instance();
    if (PlayerModel* model = game ? game->PlayerModel() : nullptr)
        if (Stat* health = model->PlayerStats().GetStat(StatType::Health)) return health->GetModifiedValue();
    return 0;
}

float BattleBagShieldScaling::GetMultiplier(const UnitBase* owner) {
    const float hp = GetOwnerBaseHp(owner);
    // A base health of 3600 gives 3600 / 1800 = 2. The lower branch keeps weak leaders from taking
    // less than the configured shield.
    return hp <= ReferenceBaseHp ? 1.0f : hp / ReferenceBaseHp;
}

float BattleBagShieldScaling::ScaleShield(float configShield, const UnitBase* owner) {
    if (configShield <= 0) return configShield;
    // A configured 100 at 2700 base health becomes 1.5 * 100 = 150 before the gear multiplier.
    // Zero and negative amounts have already returned unscaled.
    return GetMultiplier(owner) * configShield * GearSkillBuffPipeline::GetShieldGainMultiplier(owner);
}

std::unordered_map<const PlayerInstance*, BattleBagBattleEntryBuff::PlayerGaugeState>&
BattleBagBattleEntryBuff::GaugeByPlayer() {
    // The keys are plain pointers that own nothing, and the map outlives a battle, so an entry
    // stays until ClearForPlayer erases it.
    static std::unordered_map<const PlayerInstance*, PlayerGaugeState> gauges;
    return gauges;
}

const BattleBagBattleEntryBuff::PlayerGaugeState*
BattleBagBattleEntryBuff::GaugeStateFor(const PlayerInstance* player) {
    auto found = GaugeByPlayer().find(player);
    return found == GaugeByPlayer().end() ? nullptr : &found->second;
}

bool BattleBagBattleEntryBuff::CollectShieldSources(PlayerInstance* player, std::vector<ShieldSource>& into) {
    into.clear();
    BattleBagManager* bags = BattleBagManager::ExistingInstance();
    if (!player || !bags) return false;
    BattleBagGridRef grid;
    if (!bags->TryGetGrid(player, grid) || !grid) return false;
    for (const BattleBagItemRef& item : grid->Data().items) {
        const BattleBagItemSO* definition = item ? item->Config() : nullptr;
        // A room key is left out even if it also counts as a shield source.
        if (!definition || definition->IsRoomKey() || !definition->IsShieldSource()) continue;
        into.push_back(
            {BattleBagShieldScaling::ScaleShield(definition->Defence(), player->Leader()), definition->AttackSpeed()});
    }
    return !into.empty();
}

bool BattleBagBattleEntryBuff::TryGetShieldMechanicTotals(PlayerInstance* player, float& shieldPerProc,
                                                          float& attackSpeed) {
    shieldPerProc = 0;
    attackSpeed = 0;
    std::vector<ShieldSource> sources;
    if (!CollectShieldSources(player, sources)) return false;
    // The sums describe the bag as a whole, not its rate of shield. Items of 10 shield at speed 20
    // and 30 at speed 5 give 40 and 25, yet they fill separate gauges: 10 * 20 + 30 * 5 = 350, not
    // 40 * 25.
    for (const ShieldSource& source : sources) {
        shieldPerProc += source.ShieldPerTrigger;
        attackSpeed += source.Speed;
    }
    return true;
}

float BattleBagBattleEntryBuff::ResolveActionGaugeThreshold() {
    BattleTurnBaseManager* battles = BattleTurnBaseManager::Instance();
    return battles && battles->actionGaugeThreshold > 0 ? battles->actionGaugeThreshold : DefaultActionGaugeThreshold;
}

void BattleBagBattleEntryBuff::ClearForPlayer(PlayerInstance* player) {
    if (!player) return;
    GaugeByPlayer().erase(player);
    // The leader is not required to be alive here, so a dead one loses its battle shield too.
    auto* agent = dynamic_cast<Agent*>(player->Leader());
    if (agent && agent->Stats) agent->Stats->ClearBattleShield();
}

void BattleBagBattleEntryBuff::StartGaugesForPlayer(PlayerInstance* player) {
    // Clearing comes before the bag is read, so gauges and shield left from an earlier fight go
    // away even when the bag no longer has a shield source.
    ClearForPlayer(player);
    std::vector<ShieldSource> sources;
    if (!CollectShieldSources(player, sources)) return;
    PlayerGaugeState state;
    for (const ShieldSource& source : sources)
        state.Items.push_back({source.ShieldPerTrigger, source.Speed, 0});
    GaugeByPlayer()[player] = std::move(state);
}

void BattleBagBattleEntryBuff::OnBattleStarted(BattleInstance* battle) {
    for (PlayerInstance* player : BattleBagParticipants::DistinctPlayers(battle))
        StartGaugesForPlayer(player);
}

void BattleBagBattleEntryBuff::OnBattleTimeAdvanced(BattleInstance* battle, float simulatedSeconds,
                                                    float actionGaugeThreshold) {
    // The threshold must be above 0: AdvanceGauges subtracts it until the gauge is below it, and
    // with 0 that loop would never end.
    if (!battle || simulatedSeconds <= 0 || actionGaugeThreshold <= 0) return;
    for (PlayerInstance* player : BattleBagParticipants::DistinctPlayers(battle))
        AdvanceGauges(player, simulatedSeconds, actionGaugeThreshold);
}

void BattleBagBattleEntryBuff::AdvanceGauges(PlayerInstance* player, float simulatedSeconds,
                                             float actionGaugeThreshold) {
    auto found = GaugeByPlayer().find(player);
    if (found == GaugeByPlayer().end() || found->second.Items.empty()) return;
    // Without a living leader the gauges stand still rather than fill unseen, so no stored shield
    // arrives in one burst later.
    Agent* leader = LivingAgentLeader(player);
    if (!leader) return;
    float amount = 0;
    for (ItemGaugeState& gauge : found->second.Items) {
        gauge.ActionGauge += gauge.SpeedAttack * simulatedSeconds;
        // One round can fill a gauge several times; the remainder carries over.
        while (gauge.ActionGauge >= actionGaugeThreshold) {
            // At speed 130, 2 seconds and a threshold of 100 the gauge reaches 260, pays out twice
            // and keeps 60 for the next round.
            gauge.ActionGauge -= actionGaugeThreshold;
            amount += gauge.ShieldPerProc;
        }
    }
    if (amount > 0) leader->Stats->AddBattleShield(amount, true);
}

void BattleBagBattleEntryBuff::OnBattleEnded(BattleInstance* battle) {
    for (PlayerInstance* player : BattleBagParticipants::DistinctPlayers(battle))
        ClearForPlayer(player);
}

} // namespace marlow
