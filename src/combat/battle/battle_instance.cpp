/*
 * Decides who acts next in a two-squad gauge battle, whom they attack, when the fight is over and
 * how it is wound up. LoadAllParticipants has to run first, because the gauge, target and winner
 * searches walk Participants. BeginRound picks an actor, filling gauges only when nobody is ready,
 * and ResolveAttackTarget finds that actor's enemy. CheckBattleEnd removes fallen units from the
 * same list, and the winner is read from whoever is left. BeginRound leaves the actor's gauge
 * untouched, so unless it is lowered before the next round the same unit can be picked again.
 */
#include "combat/battle/battle_instance.h"

#include "combat/stats/approximately.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/battle/battle_layout.h"
#include "combat/battle/battle_turn_base_manager.h"
#include "combat/battle/group_unit.h"
#include "combat/battle/main_player_squad.h"
#include "combat/units/agent.h"
#include "combat/weapons/weapon.h"
#include "engine/scene/node.h"
#include "run/view/hud_battle.h"

namespace marlow {

namespace {

float Gauge(UnitBase* unit) { return unit ? unit->GetCurStat(StatType::ActionGauge) : 0.0f; }

// A null unit gives false, which CheckBattleEnd relies on when it asks this before its own null
// check.
bool IsWeapon(const UnitBase* unit) { return dynamic_cast<const Weapon*>(unit) != nullptr; }

bool ListHolds(const std::vector<engine::Ref<UnitBase>>& list, const UnitBase* unit) {
    return unit && std::any_of(list.begin(), list.end(), [&](const auto& m) { return m.Get() == unit; });
}

// Each agent's weapons go in right after it, and that order later settles equal gauges. Every load
// also calls OnBeginBattle on the weapons, so a second load begins them again.
void LoadSquad(BattleInstance& battle, GroupUnit* group, TeamID side) {
    if (!group) return;
    for (const auto& member : group->ListUnits()) {
        UnitBase* unit = member.Get();
        if (!unit) continue;
        battle.Participants.emplace_back(*unit);
        auto* agent = dynamic_cast<Agent*>(unit);
        if (!agent) continue;
        for (const auto& weapon : agent->GetListWeapons()) {
            if (!weapon) continue;
            battle.Participants.emplace_back(*weapon.Get());
            weapon->OnBeginBattle(side);
        }
    }
}
} // namespace

// ---- the action gauge

void BattleInstance::LoadAllParticipants() {
    // Side A goes in first, so at equal gauges its units and weapons act before those of side B.
    Participants.clear();
    LoadSquad(*this, GroupUnitA.Get(), TeamID::TeamA);
    LoadSquad(*this, GroupUnitB.Get(), TeamID::TeamB);
}

// Passing this also guarantees that the gauge stat exists, which is why ApplyGaugeFill can use the
// pointer without a check.
bool BattleInstance::IsLivingParticipant(UnitBase* unit) {
    return unit && unit->Stats && !unit->Stats->isDead && unit->GetStat(StatType::ActionGauge);
}

// The result is always above zero, so callers can divide by it. A null unit or a speed of 0 or
// less counts as 1.
float BattleInstance::ResolveActionSpeed(UnitBase* unit) {
    if (!unit) return 1;
    const float speed = unit->GetMaxStat(StatType::SpeedAttack);
    return speed > 0 ? speed : 1.0f;
}

// With threshold 100, gauge 40 and speed 20 this gives (100 - 40) / 20 = 3.
float BattleInstance::ComputeTimeToReady(float gauge, float threshold, UnitBase* unit) {
    if (gauge >= threshold) return 0;
    return (threshold - gauge) / ResolveActionSpeed(unit);
}

// With threshold 100 and gauges 90, 120, 120 the second participant is returned and maxGauge is
// 120. When nobody is ready the result is null and maxGauge stays -1.
UnitBase* BattleInstance::TryPickReadyActor(float threshold, float& maxGauge) {
    maxGauge = -1;
    UnitBase* best = nullptr;
    for (const auto& participant : Participants) {
        UnitBase* unit = participant.Get();
        if (!IsLivingParticipant(unit)) continue;
        const float gauge = Gauge(unit);
        // Strictly higher only: on equal gauges the earlier participant acts first.
        if (gauge >= threshold && gauge > maxGauge) {
            maxGauge = gauge;
            best = unit;
        }
    }
    return best;
}

UnitBase* BattleInstance::PickReadyActor(float threshold) {
    float maxGauge = -1;
    return TryPickReadyActor(threshold, maxGauge);
}

// Finds the shortest wait among living participants still below the threshold. At threshold 100,
// gauge 40 with speed 20 needs 3 and gauge 10 with speed 45 needs 2, so minTime is 2. On false,
// minTime holds the largest float and must not be used as a time.
bool BattleInstance::TryGetMinTimeToNextReady(float threshold, float& minTime) {
    minTime = std::numeric_limits<float>::max();
    bool found = false;
    for (const auto& participant : Participants) {
        UnitBase* unit = participant.Get();
        if (!IsLivingParticipant(unit)) continue;
        const float gauge = Gauge(unit);
        if (gauge >= threshold) continue;
        minTime = std::min(minTime, (threshold - gauge) / ResolveActionSpeed(unit));
        found = true;
    }
    return found;
}

// Everyone living fills for the same time, so faster units gain more: a time of 2 raises gauge 40
// at speed 20 to 80, and gauge 10 at speed 45 to 100.
void BattleInstance::ApplyGaugeFill(float time) {
    for (const auto& participant : Participants) {
        UnitBase* unit = participant.Get();
        if (!IsLivingParticipant(unit)) continue;
        Stat* gauge = unit->GetStat(StatType::ActionGauge);
        gauge->SetCurrentValue(gauge->CurrentValue() + ResolveActionSpeed(unit) * time);
    }
}

float BattleInstance::FindGaugeBefore(const GaugeSnapshots* previous, const UnitBase* unit, float fallback) {
    if (!previous) return fallback;
    for (const auto& row : *previous)
        if (row.Unit.Get() == unit) return row.GaugeBefore;
    return fallback;
}

// Makes one row per participant in list order, dead ones included. Without a previous table
// GaugeBefore equals the current gauge and the gain is 0; with one, the earlier value is looked up
// by unit.
GaugeSnapshots BattleInstance::CaptureGaugeSnapshots(float threshold, const GaugeSnapshots* previous) {
    GaugeSnapshots rows;
    rows.reserve(Participants.size());
    for (const auto& participant : Participants) {
        UnitBase* unit = participant.Get();
        ActionGaugeParticipantSnapshot row;
        row.Unit = participant;
        const float gauge = Gauge(unit);
        row.GaugeBefore = FindGaugeBefore(previous, unit, gauge);
        row.GaugeAfterFill = gauge;
        row.GaugeGain = std::max(gauge - row.GaugeBefore, 0.0f);
        row.SpeedAttack = ResolveActionSpeed(unit);
        row.IsReady = gauge >= threshold;
        row.TimeToReady = row.IsReady ? 0 : (threshold - gauge) / row.SpeedAttack;
        rows.push_back(std::move(row));
    }
    return rows;
}

ActionGaugeTurnPick BattleInstance::BuildTurnPick(UnitBase* actor, float simulatedFillTime, bool requiredGaugeFill,
                                                  GaugeSnapshots phase1, GaugeSnapshots phase2) {
    ActionGaugeTurnPick pick;
    pick.Actor = engine::Ref<UnitBase>(actor);
    pick.SimulatedFillTime = simulatedFillTime;
    pick.RequiredGaugeFill = requiredGaugeFill;
    pick.Phase1BeforeFill = std::move(phase1);
    pick.Phase2AfterFill = std::move(phase2);
    return pick;
}

ActionGaugeTurnPick BattleInstance::BeginRound(float threshold) {
    GaugeSnapshots before = CaptureGaugeSnapshots(threshold, nullptr);
    // No time passes when somebody is already ready, so the same table serves as both before and
    // after.
    if (UnitBase* actor = PickReadyActor(threshold)) return BuildTurnPick(actor, 0, false, before, before);
    float time = 0;
    // Nobody was ready above, so failing here means no living participant is left to fill. The
    // pick then has no actor and a fill time of 0.
    if (!TryGetMinTimeToNextReady(threshold, time)) return BuildTurnPick(nullptr, 0, true, before, before);
    ApplyGaugeFill(time);
    // Time is counted in threshold units: a fill of 2 at threshold 100 adds 0.02. The check keeps
    // a zero threshold from dividing.
    if (threshold > 0) ElapsedTurns += time / threshold;
    // This has to follow the fill and receive the earlier table, or the gains would all read 0.
    GaugeSnapshots after = CaptureGaugeSnapshots(threshold, &before);
    UnitBase* actor = PickReadyActor(threshold);
    return BuildTurnPick(actor, time, true, std::move(before), std::move(after));
}

// ---- targets

bool BattleInstance::UnitBelongsToGroup(const GroupUnit* group, const UnitBase* unit) {
    return group && ListHolds(group->ListUnits(), unit);
}

bool BattleInstance::ActorBelongsToMainPlayerFocusGroup(UnitBase* actor) const {
    GroupUnit* group = _mainPlayerFocusGroup.Get();
    if (!group || !actor) return false;
    if (UnitBelongsToGroup(group, actor)) return true;
    // A weapon that is not itself listed in the group counts through its owner. A weapon without
    // an owner matches nothing, since ListHolds refuses null.
    auto* weapon = dynamic_cast<Weapon*>(actor);
    return weapon && UnitBelongsToGroup(group, weapon->Owner());
}

bool BattleInstance::IsValidEnemyTarget(UnitBase* actor, UnitBase* candidate) {
    return candidate && candidate->Stats && !candidate->Stats->isDead && candidate->GetNode().ActiveInHierarchy() &&
           !IsWeapon(candidate) && actor && candidate->TeamID != actor->TeamID;
}

// Actors of the focus group, weapons included, share one stored target and keep hitting it until
// it stops being valid. Other actors look for the enemy nearest to themselves on each call.
UnitBase* BattleInstance::ResolveAttackTarget(UnitBase* actor) {
    if (!actor) return nullptr;
    if (ActorBelongsToMainPlayerFocusGroup(actor)) {
        // The replacement is searched from the group's anchor, not from this actor, so the shared
        // choice does not depend on which member happens to attack first.
        if (!IsValidEnemyTarget(actor, _mainPlayerFocusTarget.Get()))
            _mainPlayerFocusTarget =
                engine::Ref<UnitBase>(FindNearestEnemyForGroup(_mainPlayerFocusGroup.Get(), actor));
        return _mainPlayerFocusTarget.Get();
    }
    return FindTargetNearest(actor);
}

UnitBase* BattleInstance::FindTargetNearest(UnitBase* actor) {
    return actor ? FindNearestEnemyFromPosition(actor, actor->PosCenter()) : nullptr;
}

UnitBase* BattleInstance::FindNearestEnemyForGroup(GroupUnit* group, UnitBase* actor) {
    return FindNearestEnemyFromPosition(actor, ResolveGroupTargetingAnchor(group));
}

// Prefers a living leader, then the first living member in list order, and last the group's own
// node. Without a group the anchor is the world origin.
glm::vec3 BattleInstance::ResolveGroupTargetingAnchor(GroupUnit* group) {
    if (!group) return glm::vec3(0);
    UnitBase* leader = group->Leader();
    if (leader && leader->Stats && !leader->Stats->isDead) return leader->PosCenter();
    for (const auto& member : group->ListUnits())
        if (UnitBase* unit = member.Get(); unit && unit->Stats && !unit->Stats->isDead) return unit->PosCenter();
    return group->GetNode().WorldPosition();
}

// Weapons, the dead and the actor's own team are passed over. A null actor switches the team
// filter off, so units of both sides can be returned.
UnitBase* BattleInstance::FindNearestEnemyFromPosition(UnitBase* actor, glm::vec3 position) {
    UnitBase* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& participant : Participants) {
        UnitBase* unit = participant.Get();
        if (!unit || unit == actor || !unit->Stats || unit->Stats->isDead || IsWeapon(unit)) continue;
        if (actor && unit->TeamID == actor->TeamID) continue;
        const float distance = glm::length(unit->PosCenter() - position);
        const bool closer = !best || distance < bestDistance;
        // At practically equal distance a later unit replaces the current best if its InstanceId
        // is lower, which gives ties a rule beyond list order.
        const bool tieWon =
            best && combat::Approximately(distance, bestDistance) && unit->InstanceId() < best->InstanceId();
        if (closer || tieWon) {
            best = unit;
            bestDistance = distance;
        }
    }
    return best;
}

void BattleInstance::InitMainPlayerFocusTargeting() {
    // Both references are cleared first, so when neither side is the main player's squad nothing
    // lingers from an earlier setup and every actor uses the plain nearest search.
    _mainPlayerFocusGroup.Reset();
    _mainPlayerFocusTarget.Reset();
    if (MainPlayerSquad::Is(GroupUnitA.Get()))
        _mainPlayerFocusGroup = GroupUnitA;
    else if (MainPlayerSquad::Is(GroupUnitB.Get()))
        _mainPlayerFocusGroup = GroupUnitB;
}

void BattleInstance::SetMainPlayerFocusGroup(GroupUnit* group) {
    _mainPlayerFocusGroup = engine::Ref<GroupUnit>(group);
    // The old target was chosen for the previous group; dropping it makes the new group's next
    // attack search from its own anchor.
    _mainPlayerFocusTarget.Reset();
}

// ---- the end

bool BattleInstance::CheckBattleEnd() {
    bool sideA = false, sideB = false;
    // Walks backwards because erasing shifts later elements down; going forwards, the unit after
    // each erased one would be skipped.
    for (int i = static_cast<int>(Participants.size()) - 1; i >= 0; --i) {
        UnitBase* unit = Participants[static_cast<size_t>(i)].Get();
        // Weapons are passed over before the death check, so they stay listed and never keep a
        // side alive.
        if (IsWeapon(unit)) continue;
        if (!unit || !unit->Stats || unit->Stats->isDead || !unit->GetNode().ActiveInHierarchy()) {
            if (unit) unit->OnRemove();
            Participants.erase(Participants.begin() + i);
            continue;
        }
        if (unit->TeamID == TeamID::TeamA) sideA = true;
        if (unit->TeamID == TeamID::TeamB) sideB = true;
    }
    // This is also true when both sides are gone, in which case GetWinningGroupUnit finds nobody.
    return !(sideA && sideB);
}

// Returns the group of the first living participant that belongs to either squad. While both sides
// still stand that is merely whoever is listed first, so the answer means a winner only after
// CheckBattleEnd has returned true.
GroupUnit* BattleInstance::GetWinningGroupUnit() const {
    GroupUnit* a = GroupUnitA.Get();
    GroupUnit* b = GroupUnitB.Get();
    for (const auto& participant : Participants) {
        UnitBase* unit = participant.Get();
        if (!unit || !unit->Stats || unit->Stats->isDead) continue;
        if (UnitBelongsToGroup(a, unit)) return a;
        if (UnitBelongsToGroup(b, unit)) return b;
    }
    return nullptr;
}

GroupUnit* BattleInstance::GetLosingGroupUnit() const {
    GroupUnit* winner = GetWinningGroupUnit();
    // With no winner there is no loser either; without this check the comparison below would name
    // side A.
    if (!winner) return nullptr;
    return winner == GroupUnitA.Get() ? GroupUnitB.Get() : GroupUnitA.Get();
}

void BattleInstance::SumSquadHp(GroupUnit* group, float& current, float& max) {
    current = max = 0;
    if (!group) return;
    for (const auto& member : group->ListUnits()) {
        UnitBase* unit = member.Get();
        if (!unit) continue;
        // Each member is floored at 0 separately, so one unit's negative health cannot eat into
        // the health of the others. Dead members still count towards max.
        current += std::max(unit->GetCurStat(StatType::Health), 0.0f);
        max += unit->GetMaxStat(StatType::Health);
    }
}

// Has to run before any damage, since GetHpLossPercent measures against these totals.
void BattleInstance::CaptureStartHp() {
    SumSquadHp(GroupUnitA.Get(), StartHpA, StartMaxHpA);
    SumSquadHp(GroupUnitB.Get(), StartHpB, StartMaxHpB);
}

// Loss is measured from the starting health but divided by the starting maximum: from 150 of 200
// down to 90 is 60 / 200, or 30 percent. Healing above the start reads as 0, and so does a group
// that is not in this battle.
float BattleInstance::GetHpLossPercent(GroupUnit* group) const {
    float start = 0, startMax = 0;
    if (group && group == GroupUnitA.Get()) {
        start = StartHpA;
        startMax = StartMaxHpA;
    } else if (group && group == GroupUnitB.Get()) {
        start = StartHpB;
        startMax = StartMaxHpB;
    } else {
        return 0;
    }
    if (startMax <= 0) return 0;
    float current = 0, max = 0;
    SumSquadHp(group, current, max);
    return std::clamp(std::max(start - current, 0.0f) / startMax * 100.0f, 0.0f, 100.0f);
}

void BattleInstance::RefreshParticipantGaugeVisuals() {
    for (const auto& participant : Participants)
        if (UnitBase* unit = participant.Get()) unit->RefreshBattleGaugeVisual();
}

void BattleInstance::StopBattle() {
    if (auto* manager = BattleTurnBaseManager::Instance()) manager->StopBattle(*this);
}

void BattleInstance::NotifyAgentWeaponsBattleEnded(UnitBase* unit) {
    auto* agent = dynamic_cast<Agent*>(unit);
    if (!agent) return;
    for (const auto& weapon : agent->GetListWeapons())
        if (weapon) weapon->OnEndBattle();
}

void BattleInstance::RestoreBattleTeamAssignments() {
    // Goes through the team lists rather than Participants, because CheckBattleEnd has already
    // taken the fallen out of the latter and they must hear of the end too.
    for (auto* team : {&TeamA, &TeamB})
        for (const auto& member : *team)
            if (UnitBase* unit = member.Get()) {
                unit->OnEndBattle();
                NotifyAgentWeaponsBattleEnded(unit);
            }
}

void BattleInstance::NotifyBattleEnded() {
    RestoreBattleTeamAssignments();
    LoopCoroutine = engine::RoutineHandle();
    // Set before the HUD and the callback run, so both see IsRunning() as false.
    CurrentState = BattleState::None;
    if (auto* hud = HUDBattle::Instance()) hud->OnMainPlayerBattleEnded(*this);
    // The callback is moved out and the member cleared before the call. A callback that ends the
    // battle again cannot fire itself twice, and one that installs a new handler does not have it
    // wiped afterwards.
    auto callback = std::move(OnBattleEnd);
    OnBattleEnd = nullptr;
    if (callback) callback(*this);
}

void BattleInstance::ApplyBattleTeamPositionsAndFacing() {
    GroupUnit* a = GroupUnitA.Get();
    GroupUnit* b = GroupUnitB.Get();
    if (!a || !b) return;
    // Side A's room wins when the squads are in different rooms. If neither has one, the layout
    // uses the midpoint between the groups.
    RoomMap* room = a->CurrRoom() ? a->CurrRoom() : b->CurrRoom();
    BattleLayout::PlaceOpposingGroups(a, b, room, battleFormationSpacing, LayoutDirAToBOnXZ);
}

} // namespace marlow
