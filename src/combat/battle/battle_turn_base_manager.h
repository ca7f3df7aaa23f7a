// Starts, runs, speeds up and ends battles. Each battle's loop is one routine on the manager; several battles run
// side by side (the player's and those between AI squads). While the main player watches a long battle the game's
// time scale rises step by step, and goes back to normal when the battle ends. A battle without presentation runs
// to its end inside StartBattle.
#pragma once

#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "combat/battle/battle_instance.h"
#include "combat/stats/stat.h"
#include "foundation/core/singleton.h"

namespace marlow {

class GroupUnit;
class UnitBase;
class Weapon;

class BattleTurnBaseManager : public Singleton<BattleTurnBaseManager> {
public:
    // The normal time scale, restored by the manager and after a squad walk boost.
    static constexpr float BaseTimeScale = 1;
    // Rounds a battle without presentation may take; one that gets this far (nobody can reach the threshold or
    // land a hit) ends with a warning.
    static constexpr int MaxRoundsWithoutPresentation = 10000;

    // The tutorial balance: the bot's health and the factor on its damage.
    struct BattleSimResult {
        float BotHP = 0;
        float BotDamageMultiplier = 0;
    };

    // ---- settings (set by the scene's template)
    bool enableTurnDebugLog = true;
    float actionGaugeThreshold = 100;
    // Seconds after each turn and after an empty round, presentation only.
    float DelayPerTurn = 0.1f;
    // Seconds after the status-effect ticks at turn start, presentation only.
    float statusEffectTickDelay = 0.25f;
    float battleFormationSpacing = 1;
    // Unscaled seconds before the first speed-up step; against a boss squad the longer one.
    float speedUpStartDelay = 10;
    float speedUpStartDelayBoss = 15;
    float speedUpStepBonus = 0.1f;
    // Seconds between steps (at least 0.01).
    float speedUpStepInterval = 2;
    float speedUpMaxTimeScale = 2;

    // The battle is shared: one without presentation has already ended when this returns.
    std::shared_ptr<BattleInstance> StartBattle(GroupUnit* groupUnitA, GroupUnit* groupUnitB,
                                                std::function<void(BattleInstance&)> onBattleEnd, bool skipAnimation,
                                                bool applyInitialLayout,
                                                std::optional<glm::vec3> layoutDirAToBOnXZ = std::nullopt);
    void StopBattle(BattleInstance& battle);
    void StopBattle(int battleID);
    void StopAllBattles();
    BattleInstance* FindBattle(int battleID) const;
    BattleInstance* FindBattleOfUnit(const UnitBase* unit) const;
    const std::vector<std::shared_ptr<BattleInstance>>& ActiveBattles() const { return _activeBattles; }
    int ActiveBattleCount() const { return static_cast<int>(_activeBattles.size()); }

    // The end step of a battle that finished by itself.
    void NotifyBattleEnded(BattleInstance& battle);
    void EndSpeedUp(BattleInstance* battle);
    BattleInstance* FindSpeedUpCandidateBattle(GroupUnit*& opponent) const;
    void TryRecordMainPlayerAttackTurn(BattleInstance* battle, UnitBase* actor);
    static bool IsActorOnGroupUnitTeam(const BattleInstance* battle, const GroupUnit* group, const UnitBase* actor);

    // ---- the battle loop
    engine::Routine BattleLoopCoroutine(std::shared_ptr<BattleInstance> battle);
    engine::Routine RunActionPhaseCoroutine(std::shared_ptr<BattleInstance> battle);
    engine::Routine RunWeaponCritChainPhases(std::shared_ptr<BattleInstance> battle, engine::Ref<Weapon> weapon);

    // ---- the tutorial balance
    bool TryBalanceTutorialBotPlayerBattle(GroupUnit* a, GroupUnit* b);
    BattleSimResult SimulateTutorialBattle(GroupUnit* a, GroupUnit* b);
    void ApplySimulationResult(GroupUnit* a, GroupUnit* b, const BattleSimResult& result);
    bool IsTutorialBotPlayer(GroupUnit* group) const;
    static void SetBattleStatValue(UnitBase* unit, StatType type, float value);
    static float CalculateSimDamage(GroupUnit* attacker, GroupUnit* defender, bool isPlayer);
    static float GetPlayerMaxSurvivalDamage(GroupUnit* player, GroupUnit* bot, int hitToWin);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<BattleInstance> Find(const BattleInstance& battle) const;
    // The acting weapon of an actor: a weapon itself, an agent's gear weapon proxy, else none.
    static Weapon* ActingWeaponOf(UnitBase* actor);
    void RemoveActive(const BattleInstance& battle);
    // Ends a battle through the normal end step, once.
    void EndBattle(const std::shared_ptr<BattleInstance>& battle);

    std::vector<std::shared_ptr<BattleInstance>> _activeBattles;
    int _nextBattleID = 0;
};

} // namespace marlow
