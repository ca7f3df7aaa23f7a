// The player mechanics that power-ups grant instead of a flat stat: extra damage and defence while the player's
// agent is low on health, a low-health damage bonus on every weapon, a heal per kill while low, lifesteal hits
// granted the first time health drops low, and one revive at the first death. The combat side calls the hooks.
#pragma once

#include <string_view>
#include <vector>

#include "engine/json/record.h"

namespace marlow {

class Agent;
class BattleInstance;
class PlayerInstance;
class UnitBase;
struct SkillExecutionContext;

// One mechanic summed over a player's applied tiers.
struct PlayerRoguelikeBuffAggregated {
    float value = 0;
    float value2 = 0;
    float lowHpThresholdPercent = 0;
    // The default low-health fraction is 0.3.
    float ResolveThreshold() const { return lowHpThresholdPercent > 0 ? lowHpThresholdPercent : 0.3f; }
    bool IsActive() const { return value > 0 || value2 > 0; }
};

// A run player's mechanic flags and the modifiers the low-health mechanics now apply.
struct PlayerRoguelikeBuffState {
    bool LowHpFirstLifestealTriggered = false;
    int LifestealHitsRemaining = 0;
    float LifestealPercentPerHit = 0;
    bool FirstDeathReviveUsed = false;
    float AppliedLowHpDamageBuff = 0;
    float AppliedLowHpDefenseBuff = 0;
    float AppliedLowHpWeaponDamageBuff = 0;
    RECORD(LowHpFirstLifestealTriggered, LifestealHitsRemaining, LifestealPercentPerHit, FirstDeathReviveUsed,
           AppliedLowHpDamageBuff, AppliedLowHpDefenseBuff, AppliedLowHpWeaponDamageBuff)

    void Reset() { *this = PlayerRoguelikeBuffState{}; }
};

class PlayerRoguelikeBuffResolver {
public:
    static PlayerRoguelikeBuffAggregated GetAggregated(PlayerInstance* player, std::string_view codeName);
    // The larger for "LOW_HP_FIRST_HIT_LIFESTEAL", the sum otherwise.
    static float AggregateValue2(float total, float tier, std::string_view codeName);
    static bool HasBuff(PlayerInstance* player, std::string_view codeName);
};

class PlayerRoguelikeBuffPipeline {
public:
    // Created on first use; dropped when its player is destroyed.
    static PlayerRoguelikeBuffState* GetState(PlayerInstance* player);
    static void ResetForPlayer(PlayerInstance* player);
    static void RestoreFlags(PlayerInstance* player, const PlayerRoguelikeBuffState* saved);
    static void OnPowerUpApplied(PlayerInstance* player);
    static void OnWeaponsChanged(PlayerInstance* player);
    static void OnBattleStarted(BattleInstance* battle);
    static void OnHealthChanged(UnitBase* unit);
    // True: the revive keeps the unit alive.
    static bool TryInterceptDeath(UnitBase* unit);
    static void OnWeaponHitDealt(const SkillExecutionContext& context, float damageDealt);
    static void OnHitDealt(const SkillExecutionContext& context, UnitBase* target, float damageDealt);
    static void OnDirectAttackHit(UnitBase* attacker, BattleInstance* battle, UnitBase* target, float damageDealt);
    static void OnWeaponTargetKilled(const SkillExecutionContext& context, UnitBase* target);
    static void OnTargetKilled(const SkillExecutionContext& context, UnitBase* target);
    static void RefreshLowHpBuffs(PlayerInstance* player, Agent* agent);
    static void TryTriggerFirstLowHpLifesteal(PlayerInstance* player, Agent* agent);
    static bool IsBelowThreshold(const Agent* agent, float thresholdPercent);
    static Agent* TryResolvePlayerAgent(PlayerInstance* player);
    static bool TryResolveAgentPlayer(Agent* source, PlayerInstance*& player, Agent*& agent);
    static bool TryResolvePlayerFromBattleTeam(UnitBase* weapon, BattleInstance* battle, PlayerInstance*& player,
                                               Agent*& agent);
    static bool TryResolveAttackerPlayer(const SkillExecutionContext& context, PlayerInstance*& player, Agent*& agent);
    static PlayerInstance* TryGetPlayerInstance(UnitBase* unit);
    static std::vector<PlayerInstance*> CollectPlayers(BattleInstance* battle);

private:
    static void ApplyLifestealHit(PlayerInstance* player, Agent* agent);
    static void ApplyKillHeal(PlayerInstance* player, Agent* agent);
};

} // namespace marlow
