/*
 * Turns the power-up tiers a player has collected into live combat effects: low-health bonuses,
 * heals and a single revive. The hooks first work out which player and agent an event belongs to,
 * then the resolver sums the matching tiers by code name, and the mechanics compare the agent's
 * health with the resulting threshold. What a player has used up and which bonuses are applied now
 * is kept in one entry per player, shared by all hooks. Bonuses are moved from the recorded amount
 * to a freshly computed target, so the record must match what the units really carry.
 * ResetForPlayer clears it for a new run.
 */
#include "rooms/roguelike/player_roguelike_buff.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "combat/battle/battle_instance.h"
#include "combat/log/player_stat_talent_log.h"
#include "combat/perks/weapon_perk_pipeline.h"
#include "combat/skills/skill_execution_context.h"
#include "combat/stats/approximately.h"
#include "combat/stats/combat_stats.h"
#include "combat/units/agent.h"
#include "combat/weapons/weapon.h"
#include "engine/scene/node.h"
#include "foundation/core/spawn.h"
#include "foundation/sound/sound_manager.h"
#include "rooms/roguelike/power_up_config.h"
#include "rooms/roguelike/roguelike_effects.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/player_instance.h"

namespace marlow {

namespace {

// These are matched exactly against PlayerRoguelikeBuffCodeName in the power-up configs, so a
// changed spelling on one side silently switches the mechanic off.
constexpr std::string_view LowHpAtkDef = "LOW_HP_ATK_DEF";
constexpr std::string_view LowHpAtkKillHeal = "LOW_HP_ATK_KILL_HEAL";
constexpr std::string_view LowHpAtkPlayerAndWeapon = "LOW_HP_ATK_PLAYER_AND_WEAPON";
constexpr std::string_view LowHpFirstHitLifesteal = "LOW_HP_FIRST_HIT_LIFESTEAL";
constexpr std::string_view FirstDeathRevive = "FIRST_DEATH_REVIVE";
constexpr const char* LowHpBuffReason = "LowHpBuff";
constexpr int DefaultLifestealHits = 3;

// One run player's live state and the low-health bonus each of its weapons carries now. The bonus is kept per
// weapon, so that a weapon added while health is low gets the bonus too and none loses more than it was given.
struct PlayerEntry {
    PlayerRoguelikeBuffState state;
    WeaponModifierTracker weaponBonus;
};

// The mechanics hold references to an entry while they work. A std::map keeps them valid when
// another player's entry is inserted.
std::map<const PlayerInstance*, PlayerEntry>& States() {
    static std::map<const PlayerInstance*, PlayerEntry> states;
    return states;
}

void PlayBattleSound(Agent* agent, SoundFXID sound) {
    if (agent->SkipVisualBattle) return;
    if (auto* sounds = SoundManager::Instance()) sounds->PlaySoundFX(sound);
}

// The fraction is of maximum health, and the result stops at the maximum: 0.1 of 200 at 190 health
// gives 200, not 210.
void Heal(Agent* agent, float fractionOfMax) {
    Stat& health = agent->Stats->Health;
    const float max = health.GetMaxValue();
    health.SetCurrentValue(std::min(health.CurrentValue() + max * fractionOfMax, max));
}

// Moves an applied amount on one of the agent's stats to the target.
void MoveStatModifier(Agent* agent, StatType stat, float& applied, float target) {
    // The old amount is taken off whole and the new one added whole: going from 0.2 to 0.5 removes
    // 0.2, adds 0.5 and logs a change of 0.3. The amount applied is a reference into the player's
    // state, so the change has to be computed before it is overwritten. When the agent lacks the
    // stat, the record stays as it was.
    if (!agent->GetStat(stat) || combat::Approximately(target, applied)) return;
    const float change = target - applied;
    if (applied > 0) agent->RemoveModifier(stat, applied);
    applied = target;
    if (target > 0) agent->AddModifier(stat, target);
    if (!combat::Approximately(change, 0))
        PlayerStatTalentLog::LogPlayerStatsSnapshot(agent, LowHpBuffReason, stat, change);
}

// Every present weapon carries the target bonus; each is moved from what it carries itself.
void MoveWeaponModifier(Agent* agent, PlayerEntry& entry, float target) {
    for (const auto& handle : agent->GetListWeapons()) {
        Weapon* weapon = handle.Get();
        if (!weapon) continue;
        const float carried = entry.weaponBonus.Get(weapon);
        if (combat::Approximately(carried, target)) continue;
        weapon->ReplaceDamagePercentBattleModifier(carried, target, LowHpBuffReason);
        if (target > 0)
            entry.weaponBonus.Set(*weapon, target);
        else
            entry.weaponBonus.Take(weapon);
    }
    // This is the bonus meant for all weapons, recorded even when the agent has none; what a
    // single weapon carries is in the tracker.
    entry.state.AppliedLowHpWeaponDamageBuff = target;
}

// Looks up without creating, so that resetting a player who has no entry does nothing.
PlayerEntry* FindEntry(const PlayerInstance* player) {
    auto found = States().find(player);
    return found == States().end() ? nullptr : &found->second;
}

// A player's entry is made on first use and stays: a new run resets it, nothing removes it.
PlayerEntry& EntryOf(PlayerInstance* player) { return States()[player]; }

} // namespace

// ---- the aggregate

PlayerRoguelikeBuffAggregated PlayerRoguelikeBuffResolver::GetAggregated(PlayerInstance* player,
                                                                         std::string_view codeName) {
    // Sums all applied tiers of the matching power-ups. Tiers with values 0.1 and 0.15 and
    // thresholds 0.5 and 0.3 give a value of 0.25 and a threshold of 0.3. With no match the total
    // stays zero, which callers read as the mechanic being absent.
    PlayerRoguelikeBuffAggregated total;
    RoguelikeSystem* roguelike = player ? player->Roguelike() : nullptr;
    if (codeName.empty() || !roguelike) return total;
    for (const RewardPowerUp& used : roguelike->GetListPowerUpUsed()) {
        const PowerUpConfig* config = RoguelikeSystem::GetPowerUPConfig(used.powerUpID);
        if (!config || config->PlayerRoguelikeBuffCodeName != codeName) continue;
        // A matching code name is not enough: power-ups of other types are passed over.
        if (config->PowerUpType != PowerUpType::Buff_Player && config->PowerUpType != PowerUpType::Buff_PlayerAndWeapon)
            continue;
        for (const PowerUpPerlevel* tier : roguelike->CollectAppliedPerlevels(used.powerUpID)) {
            total.value += tier->value;
            total.value2 = AggregateValue2(total.value2, tier->value2, codeName);
            // The smallest positive threshold wins, so a further tier can make the condition
            // stricter. Tiers without one are ignored, and if none has one the zero makes
            // ResolveThreshold use its default.
            if (tier->lowHpThresholdPercent > 0 &&
                (total.lowHpThresholdPercent <= 0 || tier->lowHpThresholdPercent < total.lowHpThresholdPercent))
                total.lowHpThresholdPercent = tier->lowHpThresholdPercent;
        }
    }
    return total;
}

// For the lifesteal mechanic the second value is a number of hits, so tiers of 3 and 5 grant 5
// hits, not 8. Its first value, the heal per hit, is still summed.
float PlayerRoguelikeBuffResolver::AggregateValue2(float total, float tier, std::string_view codeName) {
    return codeName == LowHpFirstHitLifesteal ? std::max(total, tier) : total + tier;
}

// Tells whether the player has the mechanic at all; current health plays no part.
bool PlayerRoguelikeBuffResolver::HasBuff(PlayerInstance* player, std::string_view codeName) {
    const PlayerRoguelikeBuffAggregated total = GetAggregated(player, codeName);
    return total.value > 0 || total.value2 > 0;
}

// ---- states

PlayerRoguelikeBuffState* PlayerRoguelikeBuffPipeline::GetState(PlayerInstance* player) {
    return player ? &EntryOf(player).state : nullptr;
}

// Call this only when the old units are being replaced. On units that live on, the bonuses would
// stay while the record says zero, and the next refresh would add them again.
void PlayerRoguelikeBuffPipeline::ResetForPlayer(PlayerInstance* player) {
    if (PlayerEntry* entry = FindEntry(player)) {
        entry->state.Reset();
        // The units are rebuilt for the run, so nothing is taken off: the book-keeping only forgets them.
        entry->weaponBonus.Clear();
    }
}

void PlayerRoguelikeBuffPipeline::RestoreFlags(PlayerInstance* player, const PlayerRoguelikeBuffState* saved) {
    if (!player || !saved) return;
    PlayerRoguelikeBuffState& state = EntryOf(player).state;
    // The applied amounts are left out on purpose: they describe what the live units carry. If
    // they were copied, the refresh below would find the target already reached and add nothing.
    state.LowHpFirstLifestealTriggered = saved->LowHpFirstLifestealTriggered;
    state.LifestealHitsRemaining = saved->LifestealHitsRemaining;
    state.LifestealPercentPerHit = saved->LifestealPercentPerHit;
    state.FirstDeathReviveUsed = saved->FirstDeathReviveUsed;
    if (Agent* agent = TryResolvePlayerAgent(player)) RefreshLowHpBuffs(player, agent);
}

// ---- hooks

void PlayerRoguelikeBuffPipeline::OnPowerUpApplied(PlayerInstance* player) {
    Agent* agent = TryResolvePlayerAgent(player);
    if (!agent) return;
    // A new power-up can take effect at the present health, without waiting for the next change.
    RefreshLowHpBuffs(player, agent);
    TryTriggerFirstLowHpLifesteal(player, agent);
}

// If health is unchanged, the agent's own bonuses are already at their targets, so the refresh
// touches just the weapons that do not yet carry the bonus.
void PlayerRoguelikeBuffPipeline::OnWeaponsChanged(PlayerInstance* player) {
    if (Agent* agent = TryResolvePlayerAgent(player)) RefreshLowHpBuffs(player, agent);
}

void PlayerRoguelikeBuffPipeline::OnBattleStarted(BattleInstance* battle) {
    if (!battle) return;
    std::vector<PlayerInstance*> done;
    for (const auto& participant : battle->Participants) {
        auto* agent = dynamic_cast<Agent*>(participant.Get());
        auto* player = agent ? dynamic_cast<PlayerInstance*>(agent->PlayerInstanceOwner()) : nullptr;
        // A player with several agents in the battle is handled once, with the first of them among
        // the participants.
        if (!player || std::find(done.begin(), done.end(), player) != done.end()) continue;
        done.push_back(player);
        RefreshLowHpBuffs(player, agent);
        TryTriggerFirstLowHpLifesteal(player, agent);
    }
}

// Runs for losses and gains alike, so healing above a threshold takes the bonuses off again. The
// health tested is that of the agent resolved for the player, which need not be the unit that
// changed.
void PlayerRoguelikeBuffPipeline::OnHealthChanged(UnitBase* unit) {
    PlayerInstance* player = nullptr;
    Agent* agent = nullptr;
    if (!TryResolveAgentPlayer(dynamic_cast<Agent*>(unit), player, agent)) return;
    RefreshLowHpBuffs(player, agent);
    TryTriggerFirstLowHpLifesteal(player, agent);
}

// Works on the dying agent itself, not on the player's leader, and the one revive is shared by all
// agents of the player until the state is reset.
bool PlayerRoguelikeBuffPipeline::TryInterceptDeath(UnitBase* unit) {
    auto* agent = dynamic_cast<Agent*>(unit);
    auto* player = agent ? dynamic_cast<PlayerInstance*>(agent->PlayerInstanceOwner()) : nullptr;
    if (!player) return false;
    const PlayerRoguelikeBuffAggregated revive = PlayerRoguelikeBuffResolver::GetAggregated(player, FirstDeathRevive);
    PlayerRoguelikeBuffState& state = EntryOf(player).state;
    if (revive.value <= 0 || state.FirstDeathReviveUsed) return false;
    // The revive is marked as spent before health is raised, so a nested call cannot use it twice.
    // The value is a fraction of maximum health: 0.5 of 200 brings the agent back with 100.
    state.FirstDeathReviveUsed = true;
    Stat& health = agent->Stats->Health;
    health.SetCurrentValue(revive.value * health.GetMaxValue());
    if (!agent->SkipVisualBattle) {
        PlayBattleSound(agent, SoundFXID::SOUND_FX_Battle_Revive);
        RoguelikeEffects::RegisterTemplates();
        Spawn(RoguelikeEffects::HeartPuffPath, agent->PosCenter());
    }
    return true;
}

void PlayerRoguelikeBuffPipeline::OnWeaponHitDealt(const SkillExecutionContext& context, float damageDealt) {
    // A hit that deals no damage must not use up one of the granted lifesteal hits.
    if (damageDealt <= 0 || !context.Weapon) return;
    PlayerInstance* player = nullptr;
    Agent* agent = nullptr;
    if (TryResolveAttackerPlayer(context, player, agent)) ApplyLifestealHit(player, agent);
}

void PlayerRoguelikeBuffPipeline::OnHitDealt(const SkillExecutionContext& context, UnitBase* /*target*/,
                                             float damageDealt) {
    OnWeaponHitDealt(context, damageDealt);
}

// Serves attacks that come without a skill context, and covers both the hit and the kill in one
// call. Attackers other than weapons and agents are ignored.
void PlayerRoguelikeBuffPipeline::OnDirectAttackHit(UnitBase* attacker, BattleInstance* battle, UnitBase* target,
                                                    float damageDealt) {
    if (damageDealt <= 0 || !attacker) return;
    PlayerInstance* player = nullptr;
    Agent* agent = nullptr;
    if (auto* weapon = dynamic_cast<Weapon*>(attacker)) {
        // A minimal context is built so that a weapon finds its player by the same route as in a
        // skill.
        SkillExecutionContext context;
        context.Weapon = engine::Ref<Weapon>(*weapon);
        context.Battle = battle;
        if (!TryResolveAttackerPlayer(context, player, agent)) return;
    } else if (auto* source = dynamic_cast<Agent*>(attacker)) {
        player = dynamic_cast<PlayerInstance*>(source->PlayerInstanceOwner());
        if (!player) return;
        agent = TryResolvePlayerAgent(player);
        if (!agent) agent = source;
    } else {
        return;
    }
    // The order matters, because the kill heal tests health after this heal. With 28 of 100
    // health, a lifesteal of 0.05 and a threshold of 0.3, health rises to 33 and the kill heal is
    // no longer given.
    ApplyLifestealHit(player, agent);
    if (target && target->Stats && target->Stats->isDead) ApplyKillHeal(player, agent);
}

void PlayerRoguelikeBuffPipeline::OnWeaponTargetKilled(const SkillExecutionContext& context, UnitBase* target) {
    if (!context.Weapon || !target) return;
    // Kills of other unit types give no heal on this path.
    if (target->UnitType != UnitType::Enemy && target->UnitType != UnitType::Boss) return;
    PlayerInstance* player = nullptr;
    Agent* agent = nullptr;
    if (TryResolveAttackerPlayer(context, player, agent)) ApplyKillHeal(player, agent);
}

void PlayerRoguelikeBuffPipeline::OnTargetKilled(const SkillExecutionContext& context, UnitBase* target) {
    OnWeaponTargetKilled(context, target);
}

// ---- the mechanics

void PlayerRoguelikeBuffPipeline::RefreshLowHpBuffs(PlayerInstance* player, Agent* agent) {
    // Works out the full targets from scratch and then moves the applied bonuses to them, so
    // calling it repeatedly adds nothing twice.
    if (!player || !agent || !agent->Stats) return;
    PlayerEntry& entry = EntryOf(player);
    using Resolver = PlayerRoguelikeBuffResolver;
    const auto atkDef = Resolver::GetAggregated(player, LowHpAtkDef);
    const auto killHeal = Resolver::GetAggregated(player, LowHpAtkKillHeal);
    const auto playerAndWeapon = Resolver::GetAggregated(player, LowHpAtkPlayerAndWeapon);
    // A target left at zero takes the bonus off.
    float damage = 0, defence = 0, weapon = 0;
    if (atkDef.IsActive() && IsBelowThreshold(agent, atkDef.ResolveThreshold())) {
        damage = atkDef.value;
        defence = atkDef.value2;
    }
    // The value alone is tested, since the second value of this mechanic is the heal per kill,
    // which ApplyKillHeal handles. Damage adds up across mechanics: 0.2, 0.1 and 0.15, all below
    // their thresholds, give the agent 0.45, while weapons get just the last 0.15.
    if (killHeal.value > 0 && IsBelowThreshold(agent, killHeal.ResolveThreshold())) damage += killHeal.value;
    if (playerAndWeapon.IsActive() && IsBelowThreshold(agent, playerAndWeapon.ResolveThreshold())) {
        damage += playerAndWeapon.value;
        weapon = playerAndWeapon.value;
    }
    MoveStatModifier(agent, StatType::DamagePercent, entry.state.AppliedLowHpDamageBuff, damage);
    MoveStatModifier(agent, StatType::DamageResistance, entry.state.AppliedLowHpDefenseBuff, defence);
    MoveWeaponModifier(agent, entry, weapon);
}

// Grants a stock of lifesteal hits the first time health is low. The flag stays set until the
// state is reset, so dropping low again grants no more.
void PlayerRoguelikeBuffPipeline::TryTriggerFirstLowHpLifesteal(PlayerInstance* player, Agent* agent) {
    if (!player || !agent || !agent->Stats) return;
    const auto lifesteal = PlayerRoguelikeBuffResolver::GetAggregated(player, LowHpFirstHitLifesteal);
    PlayerRoguelikeBuffState& state = EntryOf(player).state;
    if (lifesteal.value <= 0 || state.LowHpFirstLifestealTriggered ||
        !IsBelowThreshold(agent, lifesteal.ResolveThreshold()))
        return;
    state.LowHpFirstLifestealTriggered = true;
    // The heal per hit is fixed now; tiers gained later do not change hits already granted.
    state.LifestealPercentPerHit = lifesteal.value;
    // No hit count in the tiers means 3 hits. Otherwise it is rounded and kept at 1 or more: 2.6
    // gives 3, and 0.4 rounds to 0 but still gives 1.
    state.LifestealHitsRemaining =
        lifesteal.value2 <= 0 ? DefaultLifestealHits : std::max(static_cast<int>(std::nearbyint(lifesteal.value2)), 1);
    PlayerStatTalentLog::LogPlayerStatsSnapshot(agent, "LowHpLifestealTrigger", StatType::HealthRegenPercent,
                                                lifesteal.value);
}

void PlayerRoguelikeBuffPipeline::ApplyLifestealHit(PlayerInstance* player, Agent* agent) {
    if (!player || !agent || !agent->Stats) return;
    PlayerRoguelikeBuffState& state = EntryOf(player).state;
    // Health is not compared with the threshold here: once granted, the hits heal at any health,
    // and one is spent even when the agent is already full.
    if (state.LifestealHitsRemaining <= 0 || state.LifestealPercentPerHit <= 0) return;
    // The heal depends on maximum health, not on the damage dealt: 0.05 with a maximum of 200
    // restores 10 per hit.
    Heal(agent, state.LifestealPercentPerHit);
    --state.LifestealHitsRemaining;
    PlayBattleSound(agent, SoundFXID::SOUND_FX_Battle_Heal);
    PlayerStatTalentLog::LogPlayerStatsSnapshot(agent, "LowHpLifesteal", StatType::HealthRegenPercent,
                                                state.LifestealPercentPerHit);
}

void PlayerRoguelikeBuffPipeline::ApplyKillHeal(PlayerInstance* player, Agent* agent) {
    if (!player || !agent || !agent->Stats) return;
    const auto killHeal = PlayerRoguelikeBuffResolver::GetAggregated(player, LowHpAtkKillHeal);
    // Unlike the lifesteal hits, this heal has no stock to run out, but health must be low at each
    // kill.
    if (killHeal.value2 <= 0 || !IsBelowThreshold(agent, killHeal.ResolveThreshold())) return;
    Heal(agent, killHeal.value2);
    PlayBattleSound(agent, SoundFXID::SOUND_FX_Battle_Heal);
    PlayerStatTalentLog::LogPlayerStatsSnapshot(agent, "LowHpKillHeal", StatType::HealthRegenPercent, killHeal.value2);
}

// The limit itself counts as low: 60 of 200 passes at 0.3. The check on the maximum keeps an agent
// with a maximum of zero from counting as low, since 0 <= 0 would hold.
bool PlayerRoguelikeBuffPipeline::IsBelowThreshold(const Agent* agent, float thresholdPercent) {
    if (!agent || !agent->Stats) return false;
    Stat& health = agent->Stats->Health;
    const float max = health.GetMaxValue();
    return max > 0 && health.CurrentValue() <= max * thresholdPercent;
}

// ---- resolution

Agent* PlayerRoguelikeBuffPipeline::TryResolvePlayerAgent(PlayerInstance* player) {
    // The leader comes first, so that bonuses and heals keep landing on the same agent. If the
    // leader is missing or no agent, the first listed agent that belongs to this player stands in.
    if (!player) return nullptr;
    if (auto* leader = dynamic_cast<Agent*>(player->Leader())) return leader;
    for (const auto& member : player->ListUnits()) {
        auto* agent = dynamic_cast<Agent*>(member.Get());
        if (agent && agent->PlayerInstanceOwner() == player) return agent;
    }
    return nullptr;
}

// Swaps the agent involved in an event for the one that represents its player, and falls back to
// the source if there is none. On failure the player is null but the agent argument is left
// untouched, so callers should initialise it.
bool PlayerRoguelikeBuffPipeline::TryResolveAgentPlayer(Agent* source, PlayerInstance*& player, Agent*& agent) {
    player = source ? dynamic_cast<PlayerInstance*>(source->PlayerInstanceOwner()) : nullptr;
    if (!player) return false;
    agent = TryResolvePlayerAgent(player);
    if (!agent) agent = source;
    return true;
}

// The last resort when a weapon has no usable agent above it: the battle side it fights on must
// itself be a player. The player can be set even though the result is false, when that player has
// no agent, so check the result and not the pointer.
bool PlayerRoguelikeBuffPipeline::TryResolvePlayerFromBattleTeam(UnitBase* weapon, BattleInstance* battle,
                                                                 PlayerInstance*& player, Agent*& agent) {
    player = nullptr;
    agent = nullptr;
    if (!weapon || !battle) return false;
    // Any team other than TeamB is taken as side A.
    GroupUnit* side = weapon->TeamID == TeamID::TeamB ? battle->GroupUnitB.Get() : battle->GroupUnitA.Get();
    player = dynamic_cast<PlayerInstance*>(side);
    if (!player) return false;
    agent = TryResolvePlayerAgent(player);
    return agent != nullptr;
}

// Tries three routes in turn: the weapon's owner, the agents above it in the scene tree, then its
// team in the battle. The first agent found with an owner settles the answer, even if that owner
// is not a PlayerInstance; later routes are then not tried.
bool PlayerRoguelikeBuffPipeline::TryResolveAttackerPlayer(const SkillExecutionContext& context,
                                                           PlayerInstance*& player, Agent*& agent) {
    player = nullptr;
    agent = nullptr;
    Weapon* weapon = context.Weapon.Get();
    if (!weapon) return false;
    if (auto* owner = dynamic_cast<Agent*>(weapon->Owner()); owner && owner->PlayerInstanceOwner())
        return TryResolveAgentPlayer(owner, player, agent);
    for (engine::Node* node = weapon->GetNode().Parent(); node; node = node->Parent()) {
        auto* parent = node->Get<Agent>();
        if (parent && parent->PlayerInstanceOwner()) return TryResolveAgentPlayer(parent, player, agent);
    }
    return TryResolvePlayerFromBattleTeam(weapon, context.Battle, player, agent);
}

PlayerInstance* PlayerRoguelikeBuffPipeline::TryGetPlayerInstance(UnitBase* unit) {
    if (auto* agent = dynamic_cast<Agent*>(unit)) return dynamic_cast<PlayerInstance*>(agent->PlayerInstanceOwner());
    // A weapon is traced through its owner, and the call repeats until it reaches an agent or
    // something that is neither.
    if (auto* weapon = dynamic_cast<Weapon*>(unit)) return TryGetPlayerInstance(weapon->Owner());
    return nullptr;
}

// Lists distinct players, those of side A first. They are found through the owners of the agents
// and not through the groups, so a side with agents of two players yields both.
std::vector<PlayerInstance*> PlayerRoguelikeBuffPipeline::CollectPlayers(BattleInstance* battle) {
    std::vector<PlayerInstance*> players;
    if (!battle) return players;
    for (GroupUnit* group : {battle->GroupUnitA.Get(), battle->GroupUnitB.Get()}) {
        if (!group) continue;
        for (const auto& member : group->ListUnits()) {
            auto* agent = dynamic_cast<Agent*>(member.Get());
            auto* player = agent ? dynamic_cast<PlayerInstance*>(agent->PlayerInstanceOwner()) : nullptr;
            if (player && std::find(players.begin(), players.end(), player) == players.end()) players.push_back(player);
        }
    }
    return players;
}

} // namespace marlow
