// The run-time side of the gear skills: combat, the battle bag and the run controller call these hooks, and the
// pipeline turns them into stacks, heals, dodges and shield gains for the main player's squad only (every hook but
// GetState and RestoreStacks ignores other squads). A player's stacks live from first use until its squad is
// destroyed; the amounts each weapon carries for the stacks live on the weapon itself (see Weapon), so a pooled or
// re-initialised weapon never inherits another's record.
#pragma once

#include "items/gear/gear_skill_buff.h"

namespace marlow {

class Agent;
class BattleInstance;
class PlayerInstance;
class UnitBase;
class Weapon;
struct SkillExecutionContext;
struct StatAttack;

class GearSkillBuffPipeline {
public:
    static constexpr const char* DmgStackLogReason = "GearDmgStack";
    static constexpr const char* CritDmgStackLogReason = "GearCritDmgStack";

    // ---- the run
    // A new run: every stack modifier comes off the agent and its weapons, and the counts go back to 0.
    static void ResetForPlayer(PlayerInstance* player);
    // Created on first use; null for no player. The checkpoint stores both counts.
    static GearSkillBuffState* GetState(PlayerInstance* player);
    // A resumed run: the counts (negative ones read as 0), then both stack modifiers refreshed.
    static void RestoreStacks(PlayerInstance* player, int dmgStackCount, int critDmgStackCount);
    // One damage stack more per room entered, up to the cap.
    static void OnRoomEntered(PlayerInstance* player);
    // A weapon joined the agent: it receives the stacks the others carry.
    static void OnWeaponsChanged(PlayerInstance* player);

    // ---- battle
    static void OnCritDealt(const SkillExecutionContext& context);
    static void OnWeaponHitDealt(const SkillExecutionContext& context, const StatAttack& attack, float damageDealt);
    static void OnWeaponTargetKilled(const SkillExecutionContext& context, UnitBase* target);
    // A hit struck without a weapon skill (the hero's own blow, a melee or shooting action).
    static void OnDirectAttackHit(UnitBase* attacker, BattleInstance* battle, UnitBase* target,
                                  const StatAttack& attack, float damageDealt);
    static void OnBattleStarted(BattleInstance* battle);

    // ---- damage intake and shields
    // 0..1 for an agent of the main player, else 0.
    static float GetDodgeChance(UnitBase* unit);
    static bool TryDodge(UnitBase* defender);
    // 1 + the shield gain bonus (never below 1) for the main player's agents, 1 for anyone else.
    static float GetShieldGainMultiplier(const UnitBase* owner);

    // ---- inner steps, public for tests
    static void RefreshDmgStacks(PlayerInstance* player, Agent* agent);
    static void RefreshCritDmgStacks(PlayerInstance* player, Agent* agent);
    // The squad leader when it is an agent, else the first agent of the squad that the player owns.
    static Agent* ResolveAgent(PlayerInstance* player);
    // Whether a state is kept for the player.
    static bool HasState(const PlayerInstance* player);
    // Forgets a player (called when it is destroyed).
    static void DropPlayer(const PlayerInstance* player);
    // Forgets every player (tests).
    static void ClearAll();

private:
    static bool IsMainPlayer(const PlayerInstance* player);
    static void AddCritStack(PlayerInstance* player, Agent* agent);
    static void TryHealOnHit(Agent* agent, const StatAttack& attack, float damageDealt);
    static void HealOnKill(Agent* agent);
};

} // namespace marlow
