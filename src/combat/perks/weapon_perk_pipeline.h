// The battle effects of the weapon perks a player picked during a run. The resolver finds a perk's value for a
// player, a weapon or an attacker; the pipeline is consulted by the battle, the skills, the status effects and
// damage intake, and tracks every per-battle change it makes to a weapon's stats so that it can be replaced or
// removed exactly; the carry-over moves two effects from one attack to the next.
//
// A player here is the squad of a player of the run (the hero's squad, a rival's, the boss's): the squad an agent
// names as its owner.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "combat/stats/stat.h"
#include "engine/core/object.h"

namespace marlow {

class GroupUnit;
class UnitBase;
class Agent;
class Weapon;
class BattleInstance;
struct SkillExecutionContext;
struct StatAttack;
struct PowerUpConfig;

// One player's counters during a battle.
struct WeaponPerkBattleState {
    float AbsorbDamageStacks = 0;
    float BatSpeedPumpStacks = 0;
    bool BatCritThisTurn = false;
    float BatDualCritStacks = 0;
    int HitsThisAttack = 0;
    void Reset() { *this = WeaponPerkBattleState(); }
};

// Weapons to the amount a perk currently adds to them. Weapons are held by handle: one destroyed while tracked is
// dropped, never followed.
class WeaponModifierTracker {
public:
    // 0 when none is tracked.
    float Get(Weapon* weapon) const;
    void Set(Weapon& weapon, float amount);
    // The tracked amount, forgotten; 0 when none.
    float Take(Weapon* weapon);
    // Forgets and returns the living weapons the test picks, with their amounts, in key order.
    std::vector<std::pair<Weapon*, float>> TakeWhere(const std::function<bool(Weapon&)>& pick);
    void Clear() { entries_.clear(); }

private:
    std::map<const Weapon*, std::pair<engine::Ref<Weapon>, float>> entries_;
};

class WeaponPerkResolver {
public:
    // The sum of the values of every applied level of the player's power-ups that carry this perk. The roguelike
    // picks answer it through this lookup; without one every value is 0.
    using PlayerPerkLookup = std::function<float(GroupUnit& player, std::string_view codeName)>;
    static void SetPlayerPerkLookup(PlayerPerkLookup lookup) { _playerPerkLookup = std::move(lookup); }

    static float GetPerkValue(GroupUnit* player, std::string_view codeName);
    static float GetPerkValue(const SkillExecutionContext* context, std::string_view codeName);
    static bool HasPerk(GroupUnit* player, std::string_view codeName) { return GetPerkValue(player, codeName) > 0; }
    static bool HasPerk(const SkillExecutionContext* context, std::string_view codeName) {
        return GetPerkValue(context, codeName) > 0;
    }
    // 0 unless the weapon benefits from the perk.
    static float GetPerkValueForWeapon(Weapon* weapon, std::string_view codeName);
    static float GetPerkValueForWeapon(const SkillExecutionContext* context, std::string_view codeName);
    static bool HasPerkForWeapon(Weapon* weapon, std::string_view codeName) {
        return GetPerkValueForWeapon(weapon, codeName) > 0;
    }
    // All-scope perks for any attacker of the player; the others for weapons that benefit.
    static float GetPerkValueForAttacker(UnitBase* source, std::string_view codeName);
    static bool PerkBeneficiaryMatchesWeapon(Weapon* weapon, std::string_view codeName);
    static bool PerkTargetMatchesWeapon(Weapon* weapon, std::string_view codeName) {
        return PerkBeneficiaryMatchesWeapon(weapon, codeName);
    }
    // The first power-up with a weapon perk of this code, from a cache built once from the power-up document.
    static const PowerUpConfig* GetPerkConfig(std::string_view codeName);
    static void EnsurePerkConfigCache();
    // "all" when the perk's power-up benefits every weapon, else its beneficiaries joined with ","; empty without one.
    static std::string GetPerkBeneficiariesScope(std::string_view codeName);
    // The first named beneficiary of the perk's power-up; empty for "all" or no power-up.
    static std::string GetPerkTargetWeaponId(std::string_view codeName);

    static GroupUnit* TryGetPlayerInstance(Weapon* weapon);
    static GroupUnit* ResolvePlayerFromAttacker(UnitBase* source);
    // Whether an item of the player's bag is this weapon (by its weapon inventory id).
    static bool PlayerHasWeaponInBag(GroupUnit* player, std::string_view weaponInventoryId);

private:
    inline static PlayerPerkLookup _playerPerkLookup;
    // Perk code name to its power-up; built for one power-up document.
    inline static std::map<std::string, const PowerUpConfig*, std::less<>> PerkConfigCache;
    inline static const void* _perkConfigCacheSource = nullptr;
    inline static bool _perkConfigCacheBuilt = false;
};

class WeaponPerkPipeline {
public:
    static constexpr float HitBleedShare = 0.25f;
    static constexpr int HitBleedTurns = 3;

    // ---- the battle
    static void OnBattleStarted(BattleInstance& battle);
    static void OnTurnStarted(BattleInstance& battle, UnitBase* actor);
    static void OnTurnEnded(BattleInstance& battle, UnitBase* actor);
    static int GetMaxCritChainShots(Weapon* weapon);
    static void OnBattleEnded(BattleInstance& battle);
    static void RefreshEnvEnemyScalingForBattle(BattleInstance& battle);
    // For every running battle of the manager (a weapon perk was just picked).
    static void RefreshEnvEnemyScalingForActiveBattle(GroupUnit* player);
    static void ResetForPlayer(GroupUnit* player);

    // ---- attacks and skills
    static void PrepareWeaponAttack(Weapon* weapon);
    static int GetBurstShotBonus(const SkillExecutionContext& context);
    static float GetBurstRampMultiplier(const SkillExecutionContext& context);
    static float GetSplashSecondaryMultiplier(const SkillExecutionContext& context, float baseSecondary);
    static void OnCritDealt(SkillExecutionContext& context);
    static void RegisterHit(SkillExecutionContext& context, UnitBase* target, const StatAttack& attack,
                            float dealtDamage);
    static void FinalizeAttack(SkillExecutionContext& context);

    // ---- status effects
    static void OnCritStunCombo(SkillExecutionContext& context);
    static float GetBleedPotencyMultiplier(Weapon* weapon);
    static float ResolveStunPunishOnApply(Weapon* sourceWeapon);
    static float ModifyBleedTickDamage(float baseDamage, Weapon* sourceWeapon, UnitBase* target, bool& isCrit);
    static bool CanBleedTickCrit(Weapon* weapon);
    static float GetBleedCritChanceBonus(Weapon* weapon);

    // ---- damage intake
    static float ApplyTargetDamageModifiers(UnitBase* source, UnitBase* target, float damage, bool isCrit);
    static void OnOwnerDamaged(Agent* agent, float dealtDamage);

    // ---- weapons
    static void ApplyStatModifiersToWeapon(Weapon* weapon, GroupUnit* player);
    static void ResetBattleModifiersOnWeapon(Weapon* weapon);

    // ---- players and weapons
    static WeaponPerkBattleState* GetBattleState(GroupUnit* player);
    static WeaponPerkBattleState* GetBattleState(const SkillExecutionContext& context);
    static GroupUnit* GetPlayerFromUnit(UnitBase* unit);
    static GroupUnit* ResolvePlayerFromSource(UnitBase* source);
    static std::vector<GroupUnit*> CollectPlayers(BattleInstance& battle);
    static std::vector<Weapon*> GetPlayerWeaponsForPerk(GroupUnit* player, BattleInstance& battle,
                                                        std::string_view codeName);
    static int CountLivingEnemies(BattleInstance& battle, GroupUnit* player);
    static int CountActiveBleeds(UnitBase* target);
    static bool TargetHasActiveBleed(UnitBase* target);
    // 1 + "BLEED_VULNERABILITY" x the target's active bleeds.
    static float GetBleedVulnerabilityMultiplier(UnitBase* source, UnitBase* target);
    static float GetPreCalculateMultiplier(const SkillExecutionContext& context, UnitBase* target);
    // The largest punish bonus of the target's running stuns.
    static float GetTaggedStunPunishBonus(UnitBase* target);
    static bool RollChance(const SkillExecutionContext* context, float chance);
    // Forgets every player's state and every tracked amount (tests).
    static void ClearAll();

private:
    static void ApplyEnemyScalingToPlayerShotguns(GroupUnit* player, BattleInstance& battle, float bonus);
    static void ApplyWeaponModifier(Weapon* weapon, WeaponModifierTracker& tracker, StatType statType, float newValue,
                                    const std::string& logReason, float previousTotal);
    static void ApplyWeaponSpeedPercentModifier(Weapon* weapon, WeaponModifierTracker& tracker, float newValue,
                                                const std::string& logReason);
    static void ClearWeaponSpeedPercentModifier(Weapon* weapon, WeaponModifierTracker& tracker,
                                                const std::string& logReason);
    static void ClearEnvEnemyScalingOnWeapon(Weapon* weapon, float tracked, const std::string& logReason);
    static void ClearWeaponModifiersForPlayer(GroupUnit* player, WeaponModifierTracker& tracker, StatType statType,
                                              bool usePercentageStat, const std::string& logReason,
                                              bool removeDamagePercentAdditive);
    static void ApplyCritSpeedOnCrit(SkillExecutionContext& context);
    static void ApplySmgBleedOnHit(SkillExecutionContext& context, UnitBase* target, float dealtDamage);
    static void ApplySmgRicochet(SkillExecutionContext& context, UnitBase* target, const StatAttack& attack,
                                 float dealtDamage);
    static float SumBleedPerkForAttacker(UnitBase* source, UnitBase* target, std::string_view codeName);
    static float GetBleedCritExecuteMultiplier(Weapon* sourceWeapon, UnitBase* target);
    static float GetStunPunishMultiplier(UnitBase* target);
    static GroupUnit* ResolveBleedCritPlayer(Weapon* weapon);

    friend class WeaponAttackCarryOver;
    inline static std::map<GroupUnit*, WeaponPerkBattleState> BattleStates;
    inline static WeaponModifierTracker EnvEnemyScalingApplied;
    inline static WeaponModifierTracker BatSpeedPumpApplied;
    inline static WeaponModifierTracker BatDualCritApplied;
};

// Two effects that pass from one attack to the next: absorbed-damage stacks become a damage bonus for one attack,
// and an attack's hit count becomes an attack-speed bonus until the weapon's next attack starts.
class WeaponAttackCarryOver {
public:
    static void PrepareAttack(Weapon* weapon);
    static void RegisterHit(SkillExecutionContext& context, WeaponPerkBattleState* state);
    static void FinalizeAttack(SkillExecutionContext& context, WeaponPerkBattleState* state);
    static void OnOwnerDamaged(Agent* agent, float dealtDamage);
    static void ClearForPlayer(GroupUnit* player);
    static void ClearOnWeapon(Weapon* weapon);

    // The steps of the above.
    static void ApplyPendingAbsorbForAttack(Weapon* weapon);
    static void ClearOrphanAbsorbModifier(Weapon* weapon);
    static void ClearHitSpeedCarryOver(Weapon* weapon);
    static void ApplyHitSpeedForNextAttack(SkillExecutionContext& context, WeaponPerkBattleState* state);
    static void ClearAbsorbAfterAttack(Weapon* weapon);
    static void ApplyHitSpeedModifier(Weapon* weapon, float amount, const std::string& logReason);
    static void ClearAbsorbModifier(Weapon* weapon, float amount, const std::string& logReason);
    static void ClearHitSpeedModifier(Weapon* weapon, float amount, const std::string& logReason);
    using ClearAction = std::function<void(Weapon*, float)>;
    static void ClearTrackedModifiersForPlayer(GroupUnit* player, WeaponModifierTracker& tracker,
                                               const ClearAction& clear);

private:
    friend class WeaponPerkPipeline;
    inline static WeaponModifierTracker AbsorbDamageApplied;
    inline static WeaponModifierTracker HitSpeedApplied;
};

} // namespace marlow
