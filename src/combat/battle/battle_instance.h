// One battle between two squads, side A and side B, fought on the action gauge without player input: gauges fill at
// each participant's attack speed, whoever reaches the threshold acts and pays it back, and the battle ends when one
// side has no living member. The battle manager creates it and runs its loop.
#pragma once

#include <glm/vec3.hpp>

#include <functional>
#include <optional>
#include <vector>

#include "combat/units/unit_types.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/json/record.h"

namespace marlow {

class UnitBase;
class GroupUnit;
class BattleTurnBaseManager;

enum class BattleState : int32_t { None = 0, StartBattle = 1, ProcessTickSystem = 2, Action = 3, Visual = 4 };
ENUM_NAMES(BattleState, None, StartBattle, ProcessTickSystem, Action, Visual)

// One row of a round's gauge table.
struct ActionGaugeParticipantSnapshot {
    engine::Ref<UnitBase> Unit;
    float GaugeBefore = 0;
    float GaugeAfterFill = 0;
    float GaugeGain = 0;
    float SpeedAttack = 0;
    bool IsReady = false;
    float TimeToReady = 0;
};
using GaugeSnapshots = std::vector<ActionGaugeParticipantSnapshot>;

// What beginning a round found.
struct ActionGaugeTurnPick {
    engine::Ref<UnitBase> Actor;
    float SimulatedFillTime = 0;
    bool RequiredGaugeFill = false;
    GaugeSnapshots Phase1BeforeFill;
    GaugeSnapshots Phase2AfterFill;
};

class BattleInstance {
public:
    int BattleID = 0;
    BattleState CurrentState = BattleState::None;
    // Everyone who can act: each member of A followed by its weapons, then the same for B. The end check drops dead
    // or vanished members as the battle goes; weapons stay.
    std::vector<engine::Ref<UnitBase>> Participants;
    // The squad members (no weapons) of each side at the start.
    std::vector<engine::Ref<UnitBase>> TeamA, TeamB;
    engine::Ref<GroupUnit> GroupUnitA, GroupUnitB;
    engine::Ref<UnitBase> CurrentActor;
    // Raised once when the battle ends, then cleared.
    std::function<void(BattleInstance&)> OnBattleEnd;
    engine::RoutineHandle LoopCoroutine;
    // No presentation: no turn actions, no waits.
    bool SkipAnimation = false;
    std::optional<glm::vec3> LayoutDirAToBOnXZ;
    // No crits, misses, double hits or crit chains: the balanced tutorial fight.
    bool SuppressCritAndDoubleHit = false;
    int TurnCount = 0;
    // Simulated fill time so far over the threshold.
    float ElapsedTurns = 0;
    int MainPlayerAttackTurnCount = 0;
    int MainHeroAttackTurnCount = 0;
    // Speed-up state: unscaled seconds watched, the scale reached (0: not sped up), seconds since the last step.
    float SpeedUpElapsed = 0, SpeedUpTimeScale = 0, SpeedUpStepTimer = 0;
    float StartHpA = 0, StartMaxHpA = 0, StartHpB = 0, StartMaxHpB = 0;
    // The distance between the two squads' centres on the battle line.
    float battleFormationSpacing = 1;

    bool IsRunning() const { return CurrentState != BattleState::None; }

    // ---- the action gauge
    void LoadAllParticipants();
    ActionGaugeTurnPick BeginRound(float threshold);
    UnitBase* PickReadyActor(float threshold);
    UnitBase* TryPickReadyActor(float threshold, float& maxGauge);
    bool TryGetMinTimeToNextReady(float threshold, float& minTime);
    void ApplyGaugeFill(float time);
    GaugeSnapshots CaptureGaugeSnapshots(float threshold, const GaugeSnapshots* previous);
    static float FindGaugeBefore(const GaugeSnapshots* previous, const UnitBase* unit, float fallback);
    static float ResolveActionSpeed(UnitBase* unit);
    static float ComputeTimeToReady(float gauge, float threshold, UnitBase* unit);
    // A round's result: its actor (or none), the simulated fill time and the gauge tables before and after the fill.
    static ActionGaugeTurnPick BuildTurnPick(UnitBase* actor, float simulatedFillTime, bool requiredGaugeFill,
                                             GaugeSnapshots phase1, GaugeSnapshots phase2);
    static bool IsLivingParticipant(UnitBase* unit);

    // ---- targets
    UnitBase* ResolveAttackTarget(UnitBase* actor);
    UnitBase* FindTargetNearest(UnitBase* actor);
    UnitBase* FindNearestEnemyForGroup(GroupUnit* group, UnitBase* actor);
    UnitBase* FindNearestEnemyFromPosition(UnitBase* actor, glm::vec3 position);
    static bool IsValidEnemyTarget(UnitBase* actor, UnitBase* candidate);
    static glm::vec3 ResolveGroupTargetingAnchor(GroupUnit* group);
    void InitMainPlayerFocusTargeting();
    void SetMainPlayerFocusGroup(GroupUnit* group);
    bool ActorBelongsToMainPlayerFocusGroup(UnitBase* actor) const;
    static bool UnitBelongsToGroup(const GroupUnit* group, const UnitBase* unit);

    // ---- the end
    bool CheckBattleEnd();
    GroupUnit* GetWinningGroupUnit() const;
    GroupUnit* GetLosingGroupUnit() const;
    void CaptureStartHp();
    static void SumSquadHp(GroupUnit* group, float& current, float& max);
    // 0..100: how much of its starting health the squad lost.
    float GetHpLossPercent(GroupUnit* group) const;

    void RefreshParticipantGaugeVisuals();
    void ChangeState(BattleState state) { CurrentState = state; }
    // Asks the manager to stop this battle.
    void StopBattle();
    // Units told the battle ended, state None, the end callback raised once.
    void NotifyBattleEnded();
    void RestoreBattleTeamAssignments();
    static void NotifyAgentWeaponsBattleEnded(UnitBase* unit);
    void ApplyBattleTeamPositionsAndFacing();

private:
    engine::Ref<GroupUnit> _mainPlayerFocusGroup;
    engine::Ref<UnitBase> _mainPlayerFocusTarget;
};

} // namespace marlow
