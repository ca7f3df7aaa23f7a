/*
 * Keeps stack counts per player and turns them into stat modifiers on the player's agent and its
 * weapons, and answers hits, kills and battle starts with heals. Skill strengths are read from the
 * worn gear at each call, while the state holds the counts and the amounts now applied to the
 * agent. A refresh computes the full target, takes off the recorded amount and puts on the new
 * one, so the records must match what the agent and weapons really carry. Weapon hits arrive
 * through separate crit, hit and kill hooks; direct attacks handle all three in one.
 */
#include "items/gear/gear_skill_buff_pipeline.h"

#include <algorithm>
#include <map>

#include "combat/battle/battle_instance.h"
#include "combat/skills/skill_execution_context.h"
#include "combat/stats/approximately.h"
#include "combat/stats/combat_stats.h"
#include "combat/units/agent.h"
#include "combat/weapons/weapon.h"
#include "engine/core/random.h"
#include "foundation/sound/sound_manager.h"
#include "rooms/roguelike/player_roguelike_buff.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"

namespace marlow {

namespace {

// Keyed by address and never dereferenced through the key. Map nodes do not move on insertion, so
// a reference from StateOf stays valid while other players are added, but not past DropPlayer or
// ClearAll.
std::map<const PlayerInstance*, GearSkillBuffState>& States() {
    static std::map<const PlayerInstance*, GearSkillBuffState> states;
    return states;
}

// Looks up without creating, so a query or a reset leaves no entry behind.
GearSkillBuffState* FindState(const PlayerInstance* player) {
    auto found = States().find(player);
    return found == States().end() ? nullptr : &found->second;
}

GearSkillBuffState& StateOf(PlayerInstance* player) {
    // The map never keeps a player that is gone, so a new squad at a freed address starts clean.
    static const bool subscribed = [] {
        // StateOf is the only place that inserts, so subscribing on its first call is early
        // enough: before that there is no entry to drop.
        PlayerInstance::OnPlayerDestroyed.Add([](PlayerInstance* gone) { GearSkillBuffPipeline::DropPlayer(gone); });
        return true;
    }();
    (void)subscribed;
    return States()[player];
}

PlayerInstance* OwnerOf(const Agent* agent) {
    return agent ? dynamic_cast<PlayerInstance*>(agent->PlayerInstanceOwner()) : nullptr;
}

// Moves the amount the agent's stat carries for a skill from what it carries now to the target.
void MoveAgentModifier(Agent* agent, StatType stat, float& applied, float target) {
    // Returning here leaves the record untouched, so it still holds the exact amount that was
    // added and must later be removed.
    if (combat::Approximately(target, applied)) return;
    // Going from 2 to 3 stacks of 0.05 removes 0.10 and adds 0.15; without the removal the agent
    // would carry 0.25.
    if (applied > 0) agent->RemoveModifier(stat, applied);
    applied = target;
    if (target > 0) agent->AddModifier(stat, target);
}

void PlayHealSound(const Agent* agent) {
    if (agent->SkipVisualBattle) return;
    if (auto* sounds = SoundManager::Instance()) sounds->PlaySoundFX(SoundFXID::SOUND_FX_Battle_Heal);
}

// A stack count one higher when the skill is worn and below its cap (a cap below 1 is none).
bool TryAddStack(GearSkillBuffType type, int32_t& count) {
    const GearSkillBuffAggregated skill = GearSkillBuffResolver::GetAggregated(type);
    if (!(skill.value > 0)) return false;
    const int cap = skill.ResolveMaxStacks();
    // With a cap of 5, a count of 4 becomes 5 and then stays. A restored count above the cap is
    // not lowered, it just stops growing.
    if (cap >= 1 && count >= cap) return false;
    ++count;
    return true;
}

// Draws from 0 to 1, both ends included.
bool Roll(float chance) { return chance > 0 && engine::Random::Value() <= chance; }

} // namespace

// ---- the run

GearSkillBuffState* GearSkillBuffPipeline::GetState(PlayerInstance* player) {
    return player ? &StateOf(player) : nullptr;
}

bool GearSkillBuffPipeline::HasState(const PlayerInstance* player) { return FindState(player) != nullptr; }

void GearSkillBuffPipeline::DropPlayer(const PlayerInstance* player) { States().erase(player); }

void GearSkillBuffPipeline::ClearAll() { States().clear(); }

void GearSkillBuffPipeline::ResetForPlayer(PlayerInstance* player) {
    GearSkillBuffState* state = FindState(player);
    if (!state) return;
    // The modifiers come off before the state is cleared, because the recorded amounts say how
    // much to remove.
    if (Agent* agent = ResolveAgent(player)) {
        MoveAgentModifier(agent, StatType::DamagePercent, state->AppliedDmgStackBuff, 0);
        MoveAgentModifier(agent, StatType::CritDamage, state->AppliedCritDmgStackBuff, 0);
        for (const auto& handle : agent->GetListWeapons()) {
            Weapon* weapon = handle.Get();
            if (!weapon) continue;
            // The weapon's damage modifier is swapped through a call that takes the old and the
            // new amount, whereas the critical one is a plain modifier removed by its recorded
            // amount.
            weapon->ReplaceDamagePercentBattleModifier(weapon->gearDmgStackApplied, 0, DmgStackLogReason);
            weapon->gearDmgStackApplied = 0;
            if (weapon->gearCritDmgApplied > 0)
                weapon->RemoveModifier(StatType::CritDamage, weapon->gearCritDmgApplied);
            weapon->gearCritDmgApplied = 0;
        }
    }
    state->Reset();
}

void GearSkillBuffPipeline::RestoreStacks(PlayerInstance* player, int dmgStackCount, int critDmgStackCount) {
    if (!player) return;
    GearSkillBuffState& state = StateOf(player);
    // Only negative counts are corrected; the gear's cap is not applied here.
    state.DmgStackCount = std::max(dmgStackCount, 0);
    state.CritDmgStackCount = std::max(critDmgStackCount, 0);
    // Without an agent the counts are still stored, and a later refresh applies them in full.
    if (Agent* agent = ResolveAgent(player)) {
        RefreshDmgStacks(player, agent);
        RefreshCritDmgStacks(player, agent);
    }
}

void GearSkillBuffPipeline::OnRoomEntered(PlayerInstance* player) {
    if (!IsMainPlayer(player)) return;
    GearSkillBuffState& state = StateOf(player);
    // The count rises even when no agent is found. Nothing is lost, since RefreshDmgStacks works
    // from the whole count and not from the last step.
    if (!TryAddStack(GearSkillBuffType::DmgStack, state.DmgStackCount)) return;
    if (Agent* agent = ResolveAgent(player)) RefreshDmgStacks(player, agent);
}

void GearSkillBuffPipeline::OnWeaponsChanged(PlayerInstance* player) {
    if (!IsMainPlayer(player)) return;
    Agent* agent = ResolveAgent(player);
    // A player without a state has no stacks to hand on, so none is created here.
    GearSkillBuffState* state = FindState(player);
    if (!agent || !state) return;
    if (state->DmgStackCount > 0) RefreshDmgStacks(player, agent);
    if (state->CritDmgStackCount > 0) RefreshCritDmgStacks(player, agent);
}

void GearSkillBuffPipeline::RefreshDmgStacks(PlayerInstance* player, Agent* agent) {
    if (!player || !agent) return;
    GearSkillBuffState& state = StateOf(player);
    // A value of 0.05 with 3 stacks gives 0.15. If the gear no longer grants the skill, the target
    // is 0 and the refresh takes the modifiers off while the count stays.
    const float target = GearSkillBuffResolver::GetAggregated(GearSkillBuffType::DmgStack).value *
                         static_cast<float>(state.DmgStackCount);
    MoveAgentModifier(agent, StatType::DamagePercent, state.AppliedDmgStackBuff, target);
    // Each weapon moves from what it carries itself: one gained mid-run carries nothing yet.
    for (const auto& handle : agent->GetListWeapons()) {
        Weapon* weapon = handle.Get();
        if (!weapon || combat::Approximately(weapon->gearDmgStackApplied, target)) continue;
        weapon->ReplaceDamagePercentBattleModifier(weapon->gearDmgStackApplied, target, DmgStackLogReason);
        // Stores 0 rather than a negative target, so the record never asks for a removal below 0.
        weapon->gearDmgStackApplied = target > 0 ? target : 0;
    }
}

void GearSkillBuffPipeline::RefreshCritDmgStacks(PlayerInstance* player, Agent* agent) {
    if (!player || !agent) return;
    GearSkillBuffState& state = StateOf(player);
    const float target = GearSkillBuffResolver::GetAggregated(GearSkillBuffType::CritDmgStack).value *
                         static_cast<float>(state.CritDmgStackCount);
    MoveAgentModifier(agent, StatType::CritDamage, state.AppliedCritDmgStackBuff, target);
    for (const auto& handle : agent->GetListWeapons()) {
        Weapon* weapon = handle.Get();
        if (!weapon) continue;
        // Each weapon is stripped and given the target anew, with no check for an unchanged
        // amount. Going from 0.2 to 0.3 must remove the 0.2 first, or the weapon would carry 0.5.
        if (weapon->gearCritDmgApplied > 0) weapon->RemoveModifier(StatType::CritDamage, weapon->gearCritDmgApplied);
        weapon->gearCritDmgApplied = 0;
        if (target > 0) {
            weapon->AddModifier(StatType::CritDamage, target);
            weapon->gearCritDmgApplied = target;
        }
    }
}

// ---- battle

void GearSkillBuffPipeline::AddCritStack(PlayerInstance* player, Agent* agent) {
    GearSkillBuffState& state = StateOf(player);
    // At the cap, or without the skill on the gear, the modifiers are left alone.
    if (TryAddStack(GearSkillBuffType::CritDmgStack, state.CritDmgStackCount)) RefreshCritDmgStacks(player, agent);
}

void GearSkillBuffPipeline::OnCritDealt(const SkillExecutionContext& context) {
    PlayerInstance* player = nullptr;
    Agent* agent = nullptr;
    // The main player test comes second because player is only set once the attacker has been
    // resolved.
    if (!PlayerRoguelikeBuffPipeline::TryResolveAttackerPlayer(context, player, agent) || !IsMainPlayer(player)) return;
    AddCritStack(player, agent);
}

void GearSkillBuffPipeline::OnWeaponHitDealt(const SkillExecutionContext& context, const StatAttack& attack,
                                             float damageDealt) {
    // Written as a negated comparison so that a NaN damage is refused along with 0 and below.
    if (!(damageDealt > 0) || attack.isMiss) return;
    PlayerInstance* player = nullptr;
    Agent* agent = nullptr;
    if (!PlayerRoguelikeBuffPipeline::TryResolveAttackerPlayer(context, player, agent) || !IsMainPlayer(player)) return;
    TryHealOnHit(agent, attack, damageDealt);
}

void GearSkillBuffPipeline::OnWeaponTargetKilled(const SkillExecutionContext& context, UnitBase* target) {
    // Only the death of an enemy or a boss heals; other unit types end here.
    if (!target || (target->UnitType != UnitType::Enemy && target->UnitType != UnitType::Boss)) return;
    PlayerInstance* player = nullptr;
    Agent* agent = nullptr;
    if (!PlayerRoguelikeBuffPipeline::TryResolveAttackerPlayer(context, player, agent) || !IsMainPlayer(player)) return;
    HealOnKill(agent);
}

void GearSkillBuffPipeline::OnDirectAttackHit(UnitBase* attacker, BattleInstance* /*battle*/, UnitBase* target,
                                              const StatAttack& attack, float damageDealt) {
    // A null attacker or one that is no Agent becomes null here, OwnerOf passes that on as no
    // player, and IsMainPlayer then refuses it.
    auto* agent = dynamic_cast<Agent*>(attacker);
    PlayerInstance* player = OwnerOf(agent);
    if (!IsMainPlayer(player) || !(damageDealt > 0) || attack.isMiss) return;
    if (attack.isCrit) AddCritStack(player, agent);
    // The hit heal comes before the kill heal, and the order changes the result. At 50 of 100
    // health with a hit share of 0.2 and a kill share of 0.1, it goes to 60 and then 70; the other
    // way round it would end at 68.
    TryHealOnHit(agent, attack, damageDealt);
    // Reads the target's death flag, so the damage must have been applied before this hook is
    // called.
    if (target && target->Stats && target->Stats->isDead) HealOnKill(agent);
}

void GearSkillBuffPipeline::OnBattleStarted(BattleInstance* battle) {
    if (!battle) return;
    const float heal = GearSkillBuffResolver::GetAggregated(GearSkillBuffType::HealOnBattleStart).value;
    if (!(heal > 0)) return;
    for (const auto& participant : battle->Participants) {
        PlayerInstance* player = OwnerOf(dynamic_cast<Agent*>(participant.Get()));
        if (!IsMainPlayer(player)) continue;
        // The agent healed is the one ResolveAgent picks for the squad, which need not be the
        // participant that led here.
        Agent* agent = ResolveAgent(player);
        if (agent && agent->Stats && !agent->Stats->isDead) {
            Stat& health = agent->Stats->Health;
            const float max = health.GetMaxValue();
            health.SetCurrentValue(health.CurrentValue() + heal * max);
            PlayHealSound(agent);
        }
        // Ends at the first participant owned by the main player, even when its agent is dead, so
        // a squad with several agents in battle is healed once.
        return;
    }
}

void GearSkillBuffPipeline::TryHealOnHit(Agent* agent, const StatAttack& /*attack*/, float /*damageDealt*/) {
    if (!agent || !agent->Stats) return;
    const GearSkillBuffAggregated skill = GearSkillBuffResolver::GetAggregated(GearSkillBuffType::HealChance);
    if (!(skill.chance > 0) || !(skill.value > 0)) return;
    // The draw comes before the full health test, so a hit at full health still uses up a random
    // number; swapping the two would shift later draws.
    if (!Roll(skill.chance)) return;
    Stat& health = agent->Stats->Health;
    const float max = health.GetMaxValue();
    const float current = health.CurrentValue();
    if (!(current < max)) return;
    // Heals a share of the missing health: at 40 of 100 with a value of 0.25 it adds 15. The kill
    // and battle start heals take their share of the maximum instead.
    health.SetCurrentValue(current + skill.value * (max - current));
    PlayHealSound(agent);
}

void GearSkillBuffPipeline::HealOnKill(Agent* agent) {
    if (!agent || !agent->Stats) return;
    const float heal = GearSkillBuffResolver::GetAggregated(GearSkillBuffType::HealUponKill).value;
    if (!(heal > 0)) return;
    Stat& health = agent->Stats->Health;
    health.SetCurrentValue(health.CurrentValue() + heal * health.GetMaxValue());
    PlayHealSound(agent);
}

// ---- damage intake and shields

float GearSkillBuffPipeline::GetDodgeChance(UnitBase* unit) {
    if (!IsMainPlayer(OwnerOf(dynamic_cast<Agent*>(unit)))) return 0;
    // The skill's strength is in value, which GetAggregated leaves unclamped, so the bound to 0..1
    // is set here.
    return std::clamp(GearSkillBuffResolver::GetAggregated(GearSkillBuffType::DodgeChance).value, 0.0f, 1.0f);
}

// Each call draws again when the chance is above 0, so a second call for the same hit can answer
// differently.
bool GearSkillBuffPipeline::TryDodge(UnitBase* defender) { return Roll(GetDodgeChance(defender)); }

float GearSkillBuffPipeline::GetShieldGainMultiplier(const UnitBase* owner) {
    // Only another squad's agent goes without the bonus; a shield scaled for no unit is the main player's.
    if (const auto* agent = dynamic_cast<const Agent*>(owner); agent && !IsMainPlayer(OwnerOf(agent))) return 1;
    // A sum of 0.15 gives 1.15; a negative sum counts as 0, so gear cannot shrink a shield.
    return 1 + std::max(GearSkillBuffResolver::GetAggregated(GearSkillBuffType::ShieldGainPercent).value, 0.0f);
}

// ---- resolution

bool GearSkillBuffPipeline::IsMainPlayer(const PlayerInstance* player) {
    const GamePlayManager* run = GamePlayManager::Instance();
    // Without a running game no player is the main one, so the hooks that test this do nothing.
    return player && run && run->MainPlayer() == player;
}

Agent* GearSkillBuffPipeline::ResolveAgent(PlayerInstance* player) {
    // Shares the lookup of the roguelike buffs, so both systems act on the same agent.
    return PlayerRoguelikeBuffPipeline::TryResolvePlayerAgent(player);
}

} // namespace marlow
