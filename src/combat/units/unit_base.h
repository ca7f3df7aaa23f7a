// The base of every combat unit: the agents that stand in rooms and fight and the weapons they carry. A unit owns
// its stats, its target, its battle turn action, its HP bar and status display, its facing and its visibility on
// the map. Units are pooled and never ticked: battles drive them through the battle loop and turn actions, the run
// and the map through the agent operations.
#pragma once

#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

#include "combat/stats/combat_stats.h"
#include "combat/units/unit_types.h"
#include "foundation/core/object_on_tick.h"

namespace marlow {

class UnitTurnBase_Action;
class LookAtCamera;
class UI_HPBar;
class UI_UnitStatusEffects;

class UnitBase : public OwnerComponent {
public:
    UnitBase();
    ~UnitBase() override;

    // ---- set per template
    // Key of the unit definition and of the template registry: the template's object name.
    std::string UnitID;
    marlow::TeamID TeamID = marlow::TeamID::None;
    marlow::UnitType UnitType = marlow::UnitType::Enemy;
    float Height = 1.0f;
    // Body radius, for near positions and melee spacing.
    float Radius = 0.5f;
    bool isShowHPBar = true;
    // Owned by the unit, bound to it when the object is created.
    std::unique_ptr<CombatStats> Stats;
    // The effect template spawned where the unit is hit (a registered template path; empty: none).
    std::string hitFX;
    bool useLookAtCamera = true;
    engine::Ref<LookAtCamera> lookAtCamera;
    glm::vec3 OffsetCenter{0, 0.5f, 0};
    engine::Ref<UnitBase> target;
    // Cleared while a melee motion moves the unit.
    bool CanMove = true;
    // Facing: +1 right, -1 left.
    int currentDirection = 1;
    engine::Ref<UnitTurnBase_Action> TurnBase_Action;
    // A battle without presentation: no HP bar in battle, no hit effects, no numbers.
    bool SkipVisualBattle = false;
    int ExpCombat = 0;
    engine::Ref<UI_HPBar> hpBarCurrent;
    engine::Ref<UI_UnitStatusEffects> statusEffectDisplay;
    bool ShowDebugGizmos = false;

    // ---- geometry and targets
    glm::vec3 PosCenter() const;
    bool ValidTarget() const;
    glm::vec3 PosTarget() const;
    // The largest float without a valid target.
    float DistanceToTarget() const;
    // Zero without a valid target or when it stands on the centre.
    glm::vec3 DirectionToTarget() const;
    virtual glm::vec3 GetNearPosition(glm::vec3 point) const;
    virtual void SetFacing(int direction);
    static int FacingFromLocalEulerY(float y);
    int ReadFacingFromTransform() const;
    virtual void OnLookAtCameraHierarchyReady() {}

    // ---- life
    // Right after the unit leaves its pool: the attached parts' Init, presentation on.
    using OwnerComponent::Init;
    virtual void Init(float multipleStat);
    virtual UnitBase* FindTarget() { return target.Get(); }

    // ---- stats
    virtual Stat* GetStat(StatType statType);
    float GetMaxStat(StatType statType);
    float GetCurStat(StatType statType);
    void SetBaseStat(StatType statType, float value);
    StatAttack GetStatAttack(bool suppressCrit, bool suppressMiss);
    virtual float GetCombatPower();
    virtual void AddModifier(StatType statType, float modifier);
    virtual void RemoveModifier(StatType statType, float modifier);
    void ResetModifier();
    // The gauge over the threshold, in [0, 1]; 0 for a threshold <= 0.
    float GetActionGaugeReadiness01(float turnThreshold);

    // ---- battle
    virtual void OnBeginBattle(marlow::TeamID battleSide);
    virtual void OnEndBattle();
    virtual void OnBattlePresentationChanged(bool /*inBattle*/) {}
    void RefreshBattleGaugeVisual();
    void PlayHitFX(glm::vec3 position);

    // ---- HP bar and status display
    void SetUpHpbar();
    void SetUpStatusEffectDisplay();
    void RemoveHpBar();
    void RemoveStatusEffectDisplay();
    void SetVisualHPBar(bool value);
    void RefreshHpBarVisibility();
    bool ShouldShowHpBarAtCurrentHealth();

    // ---- map visibility
    virtual void SetMapGameplayVisualVisible(bool visible);
    bool IsMapGameplayVisualVisible() const { return isVisible; }
    void InvalidateMapGameplayVisualCache() { _mapGameplayVisualCacheDirty = true; }

    // ---- pooled object
    void OnCreated() override;
    // Replaces the base hook, which would enter the unit in the tick registry.
    void OnSpawn() override;
    void OnDespawn() override;
    // A unit is finished when it is dead.
    bool IsRemove() const override;
    void OnDelayTick(float /*delayTime*/) override {}
    // The removal of a dead unit from a battle: the unit leaves the board and the kill is counted.
    void OnRemove() override;

    // Sets OffsetCenter from Height.
    virtual void SetUpData();

    // A dead unit leaves the board at once but goes back to its pool only when its squad drops it, so that no room
    // revives the object while a squad or a battle still counts it.
    bool AwaitsSquadRelease() const { return awaitsSquadRelease_; }
    // Called by a squad that drops the unit from its list: a unit that left its battle dead returns to its pool now.
    void ReleaseFromSquad();

protected:
    void Awake() override;

    bool _hpBarAllowedInBattle = false;
    // Every drawing component under the unit, inactive ones included.
    std::vector<engine::Ref<engine::Component>> _mapGameplayRenderers;
    bool _mapGameplayVisualCacheDirty = true;
    bool isVisible = true;

    void OnHealthChangedRefreshHpBar();
    void EnsureLookAtCameraHierarchy();
    void RebuildMapGameplayRendererCache();
    // Back to the pool, then every attached part told (the owner-component removal).
    void ReturnToPool();

private:
    bool awaitsSquadRelease_ = false;
};

// Every drawing component under the node, inactive ones included: what a figure on the map shows and hides together.
std::vector<engine::Ref<engine::Component>> CollectMapGameplayRenderers(engine::Node& root);

} // namespace marlow
