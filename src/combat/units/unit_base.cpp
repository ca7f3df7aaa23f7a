/*
 * Gives a combat unit its targeting geometry, stat access, battle display and life in the object
 * pool. OnCreated sets up stats, turn action and visual hierarchy, while OnSpawn and OnDespawn
 * reset what belongs to a single use. The bar's visibility is decided in RefreshHpBarVisibility,
 * and whoever changes one of its flags calls it afterwards. Removal takes two steps: OnRemove
 * hides the unit and marks it as waiting, and ReleaseFromSquad later sends it back to the pool.
 */
#include "combat/units/unit_base.h"

#include "combat/stats/approximately.h"
#include "combat/units/look_at_camera.h"
#include "combat/units/unit_turn_base_action.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/effects/status_effect_controller.h"
#include "combat/log/player_stat_talent_log.h"
#include "combat/perks/weapon_combat_math.h"
#include "engine/render/drawable.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "foundation/core/prefab_manager.h"
#include "foundation/core/spawn.h"
#include "progression/stats/player_statistics.h"
#include "run/game_play_manager.h"
#include "run/view/hp_bar.h"
#include "run/view/hud_battle.h"
#include "run/view/ui_unit_status_effects.h"

namespace marlow {

namespace {
constexpr float NearZeroDistance = 1e-5f;

} // namespace

UnitBase::UnitBase() : Stats(std::make_unique<CombatStats>()) {}
UnitBase::~UnitBase() = default;

// ---- geometry and targets

glm::vec3 UnitBase::PosCenter() const { return GetNode().WorldPosition() + OffsetCenter; }

bool UnitBase::ValidTarget() const {
    UnitBase* unit = target.Get();
    return unit && unit->Stats && !unit->Stats->isDead && unit->GetNode().ActiveInHierarchy();
}

// Aims at the edge of the target that faces this unit, not at its centre. The origin returned
// without a valid target is only a filler, so check ValidTarget before using it as a place.
glm::vec3 UnitBase::PosTarget() const { return ValidTarget() ? target->GetNearPosition(PosCenter()) : glm::vec3(0); }

float UnitBase::DistanceToTarget() const {
    // The largest float keeps a missing target out of any range check, where the distance to the
    // origin could look like a real one.
    if (!ValidTarget()) return std::numeric_limits<float>::max();
    return glm::length(PosTarget() - PosCenter());
}

glm::vec3 UnitBase::DirectionToTarget() const {
    if (!ValidTarget()) return glm::vec3(0);
    const glm::vec3 delta = PosTarget() - PosCenter();
    const float distance = glm::length(delta);
    // A target point that coincides with the centre has no direction, and dividing by its length
    // would give unusable values.
    return distance <= NearZeroDistance ? glm::vec3(0) : delta / distance;
}

// Gives the point of the sphere around the centre that is closest to the given point: with Radius
// 0.5 and a point 2 away along x, the result lies 0.5 along x. A point already inside is returned
// with its z set to 0.
glm::vec3 UnitBase::GetNearPosition(glm::vec3 point) const {
    const glm::vec3 center = PosCenter();
    const glm::vec3 delta = point - center;
    const float distance = glm::length(delta);
    if (distance <= Radius) return {point.x, point.y, 0};
    // Reached only with a Radius below NearZeroDistance, where it guards the division that
    // follows.
    if (distance <= NearZeroDistance) return center;
    return center + Radius * (delta / distance);
}

// Zero counts as direction 1. Only the y angle is replaced, so a tilt about x or z is kept.
void UnitBase::SetFacing(int direction) {
    currentDirection = direction < 0 ? -1 : 1;
    glm::vec3 euler = GetNode().LocalEuler();
    euler.y = currentDirection < 0 ? 180.0f : 0.0f;
    GetNode().SetLocalEuler(euler);
}

// Wraps the angle into -180 to 180 and then looks at which half it lies in: 200 becomes -160 and
// reads as -1, while 270 becomes -90 and still reads as 1. A rotation aimed by an attack therefore
// also yields a side.
int UnitBase::FacingFromLocalEulerY(float y) {
    float angle = std::fmod(y, 360.0f);
    if (angle < 0) angle += 360.0f;
    if (angle > 180.0f) angle -= 360.0f;
    return std::fabs(angle) > 90.0f ? -1 : 1;
}

int UnitBase::ReadFacingFromTransform() const { return FacingFromLocalEulerY(GetNode().LocalEuler().y); }

// ---- life

void UnitBase::Init(float /*multipleStat*/) {
    OwnerComponent::Init();
    // Cleared here so that a reused unit does not keep the setting from an earlier battle.
    SkipVisualBattle = false;
}

// ---- stats

Stat* UnitBase::GetStat(StatType statType) { return Stats ? Stats->GetStat(statType) : nullptr; }

float UnitBase::GetMaxStat(StatType statType) {
    Stat* stat = GetStat(statType);
    return stat ? stat->GetMaxValue() : 0;
}

float UnitBase::GetCurStat(StatType statType) {
    Stat* stat = GetStat(statType);
    return stat ? stat->CurrentValue() : 0;
}

void UnitBase::SetBaseStat(StatType statType, float value) {
    if (Stat* stat = GetStat(statType)) stat->SetBaseValue(value);
}

StatAttack UnitBase::GetStatAttack(bool suppressCrit, bool suppressMiss) {
    return Stats->GetStatAttack(suppressCrit, suppressMiss);
}

// Adds up expected damage over time, armour and health scaled by resistance. Damage 10, attack
// speed 1.5, crit chance 0.2 and a crit multiplier of 2 give 10 * 1.5 * 1.2 = 18; armour 5 and
// health 100 with resistance 0.1 add 5 and 110, for 133 in all.
float UnitBase::GetCombatPower() {
    const float critDamage = GetMaxStat(StatType::CritDamage);
    const float critMultiplier = WeaponCombatMath::ToCritDamageMultiplier(critDamage);
    const float resistFactor = GetStat(StatType::DamageResistance) ? 1 + GetMaxStat(StatType::DamageResistance) : 1.0f;
    return GetMaxStat(StatType::Damage) * GetMaxStat(StatType::SpeedAttack) *
               (GetMaxStat(StatType::CritChance) * (critMultiplier - 1) + 1) +
           GetMaxStat(StatType::Armor) + GetMaxStat(StatType::Health) * resistFactor;
}

void UnitBase::AddModifier(StatType statType, float modifier) {
    float rememberedMaxHealth = 0;
    Stat* health = GetStat(StatType::Health);
    if (statType == StatType::HealthPercent) {
        // Read before the modifier goes in, because the gain in maximum health is worked out from
        // it at the end.
        rememberedMaxHealth = health ? health->GetMaxValue() : 0;
    } else if (statType == StatType::HealthRegen) {
        // Both regen types change current health at once, besides being stored as modifiers below.
        // The percent form takes a fraction of the maximum: 0.1 of 200 adds 20.
        if (health) health->SetCurrentValue(health->CurrentValue() + modifier);
    } else if (statType == StatType::HealthRegenPercent) {
        if (health) health->SetCurrentValue(health->CurrentValue() + health->GetMaxValue() * modifier);
    }
    if (Stat* stat = GetStat(statType)) stat->AddModifier(modifier);
    if (!combat::Approximately(modifier, 0))
        PlayerStatTalentLog::LogPlayerStatsSnapshot(this, "StatChanged", statType, modifier);
    if (statType == StatType::DamagePercentBelow30HPPercent) Stats->RefreshDamageBelow30HPBuff();
    // Current health rises by as much as the maximum did. If the maximum goes from 100 to 120 with
    // 60 left, the new value is 120 - 100 + 60 = 80, so the missing health stays at 40.
    if (statType == StatType::HealthPercent && rememberedMaxHealth > 0 && health)
        health->SetCurrentValue(health->GetMaxValue() - rememberedMaxHealth + health->CurrentValue());
}

void UnitBase::RemoveModifier(StatType statType, float modifier) {
    if (Stat* stat = GetStat(statType)) stat->RemoveModifier(modifier);
    if (statType == StatType::DamagePercentBelow30HPPercent) Stats->RefreshDamageBelow30HPBuff();
}

void UnitBase::ResetModifier() {
    for (const auto& entry : engine::EnumEntries<StatType>())
        if (Stat* stat = GetStat(entry.Value)) stat->ResetModifier();
}

float UnitBase::GetActionGaugeReadiness01(float turnThreshold) {
    // Also avoids dividing by zero. Otherwise a gauge of 50 against a threshold of 200 gives 0.25,
    // and a gauge past the threshold stays at 1.
    if (turnThreshold <= 0) return 0;
    return std::clamp(GetCurStat(StatType::ActionGauge) / turnThreshold, 0.0f, 1.0f);
}

// ---- battle

void UnitBase::OnBeginBattle(marlow::TeamID battleSide) {
    TeamID = battleSide;
    Stats->StatusEffects->Reset(this);
    // Set before the refresh, which reads it.
    _hpBarAllowedInBattle = !SkipVisualBattle;
    RefreshHpBarVisibility();
    OnBattlePresentationChanged(true);
}

void UnitBase::OnEndBattle() {
    _hpBarAllowedInBattle = false;
    RefreshHpBarVisibility();
    OnBattlePresentationChanged(false);
}

void UnitBase::RefreshBattleGaugeVisual() {
    if (auto* bar = hpBarCurrent.Get()) bar->RefreshGaugeVisual();
}

void UnitBase::PlayHitFX(glm::vec3 position) {
    if (SkipVisualBattle || hitFX.empty()) return;
    const glm::quat turn = glm::angleAxis(glm::radians(currentDirection * -90.0f), glm::vec3(0, 1, 0));
    Spawn(hitFX, position, turn);
}

// ---- HP bar and status display

void UnitBase::SetUpHpbar() {
    if (!isShowHPBar) return;
    // A unit that already has a bar only gets its gauge redrawn, so the health handler below is
    // not added twice.
    if (auto* bar = hpBarCurrent.Get()) {
        bar->RefreshGaugeVisual();
        return;
    }
    // Scenes without the run's screens (tools, most tests) have no bar template: their units show no bar.
    if (!engine::World::HasTemplate(std::string(PrefabManager::Folder) + "UI_HPBar")) return;
    auto* prefab = PrefabManager::Instance().GetPrefab<UI_HPBar>(PrefabEnum::UI_HPBar);
    if (!prefab) return;
    // The battle screen keeps the bars under its panels; without it they land on the screens' canvas.
    HUDBattle* hud = HUDBattle::Instance();
    engine::Node* layer = hud ? hud->hpBarLayer.Get() : nullptr;
    // Placed at the layer's centre: the bar puts itself over the unit from its first frame on.
    auto* bar = SpawnUI(*prefab, glm::vec3(0), false, layer);
    if (!bar) return;
    hpBarCurrent = engine::Ref<UI_HPBar>(*bar);
    bar->Setup(this, glm::vec3(0));
    Stats->Health.OnChangeValue.Add(*this, &UnitBase::OnHealthChangedRefreshHpBar);
    SetUpStatusEffectDisplay();
    _mapGameplayVisualCacheDirty = true;
    RefreshHpBarVisibility();
}

void UnitBase::SetUpStatusEffectDisplay() {
    if (!isShowHPBar || statusEffectDisplay) return;
    // Scenes without the run's screens have no such template: their units show no icons.
    const std::string path = std::string(PrefabManager::Folder) + UI_UnitStatusEffects::TemplateName;
    if (!engine::World::HasTemplate(path)) return;
    HUDBattle* hud = HUDBattle::Instance();
    engine::Node* node = SpawnUI(path, glm::vec3(0), false, hud ? hud->hpBarLayer.Get() : nullptr);
    auto* display = node ? node->Get<UI_UnitStatusEffects>() : nullptr;
    if (!display) return;
    statusEffectDisplay = engine::Ref<UI_UnitStatusEffects>(*display);
    display->Setup(this);
}

void UnitBase::RemoveHpBar() {
    if (!hpBarCurrent) return;
    // The handler was added together with the bar and must go with it, or the next SetUpHpbar on a
    // reused unit would add a second one.
    Stats->Health.OnChangeValue.Remove(*this, &UnitBase::OnHealthChangedRefreshHpBar);
    hpBarCurrent->RemoveHpBar();
    hpBarCurrent.Reset();
}

void UnitBase::RemoveStatusEffectDisplay() {
    if (!statusEffectDisplay) return;
    statusEffectDisplay->RemoveDisplay();
    statusEffectDisplay.Reset();
}

void UnitBase::SetVisualHPBar(bool value) {
    _hpBarAllowedInBattle = value;
    RefreshHpBarVisibility();
}

void UnitBase::OnHealthChangedRefreshHpBar() { RefreshHpBarVisibility(); }

void UnitBase::RefreshHpBarVisibility() {
    // Without a bar the status icons are not updated here either.
    if (!hpBarCurrent) return;
    const bool shown = _hpBarAllowedInBattle && isVisible && !SkipVisualBattle;
    // The health rule applies to the bar alone, so an enemy at full health can show status icons
    // without a bar.
    const bool barShown = shown && ShouldShowHpBarAtCurrentHealth();
    hpBarCurrent->SetVisible(barShown);
    if (auto* display = statusEffectDisplay.Get()) display->SetBattleVisible(shown);
}

// Hides the bar of enemies and bosses until they are hurt: 100 of 100 is hidden, 99 of 100 is
// shown. Other unit types skip the health check.
bool UnitBase::ShouldShowHpBarAtCurrentHealth() {
    if (UnitType != marlow::UnitType::Enemy && UnitType != marlow::UnitType::Boss) return true;
    Stat* health = GetStat(StatType::Health);
    if (!health || health->GetMaxValue() <= 0) return false;
    return health->CurrentValue() < health->GetMaxValue();
}

// ---- map visibility

std::vector<engine::Ref<engine::Component>> CollectMapGameplayRenderers(engine::Node& root) {
    std::vector<engine::Ref<engine::Component>> renderers;
    std::vector<engine::Component*> components;
    root.GetAllInChildren<engine::Component>(components, true);
    for (engine::Component* component : components)
        if (dynamic_cast<engine::render::Drawable*>(component)) renderers.emplace_back(*component);
    return renderers;
}

void UnitBase::RebuildMapGameplayRendererCache() {
    _mapGameplayRenderers = CollectMapGameplayRenderers(GetNode());
    _mapGameplayVisualCacheDirty = false;
}

// Collects the renderers on first use after the cache was marked dirty, then switches them all
// alike, without remembering which were disabled before. Code that adds drawables under the unit
// must mark the cache dirty for them to be included.
void UnitBase::SetMapGameplayVisualVisible(bool visible) {
    if (_mapGameplayVisualCacheDirty) RebuildMapGameplayRendererCache();
    for (auto& renderer : _mapGameplayRenderers)
        if (renderer) renderer->SetEnabled(visible);
    isVisible = visible;
    RefreshHpBarVisibility();
}

// ---- pooled object

void UnitBase::Awake() { OwnerComponent::Awake(); }

void UnitBase::OnCreated() {
    Stats->Init(this, "");
    if (!TurnBase_Action)
        if (auto* action = GetNode().Get<UnitTurnBase_Action>())
            TurnBase_Action = engine::Ref<UnitTurnBase_Action>(*action);
    if (TurnBase_Action) TurnBase_Action->Init(this);
    SetUpData();
    EnsureLookAtCameraHierarchy();
}

void UnitBase::EnsureLookAtCameraHierarchy() {
    if (!useLookAtCamera) return;
    lookAtCamera = engine::Ref<LookAtCamera>(LookAtCamera::EnsureVisualHierarchy(&GetNode()));
    // Called after lookAtCamera is stored, since Player's override looks it up to move the weapon
    // container under that node.
    OnLookAtCameraHierarchyReady();
}

void UnitBase::OnSpawn() {
    // No base step: units are driven by battles and the map, never by the tick registry.
    SetIsRemove(false);
    awaitsSquadRelease_ = false;
    // Dropped on each spawn, so that the next visibility change collects the drawables the unit
    // has then.
    _mapGameplayRenderers.clear();
    _mapGameplayVisualCacheDirty = true;
    EnsureLookAtCameraHierarchy();
}

void UnitBase::OnDespawn() {
    // Cancels a pending release, so that a later ReleaseFromSquad cannot return a unit that has
    // already despawned.
    awaitsSquadRelease_ = false;
    RemoveHpBar();
    RemoveStatusEffectDisplay();
    _mapGameplayRenderers.clear();
    _mapGameplayVisualCacheDirty = true;
}

bool UnitBase::IsRemove() const { return Stats && Stats->isDead; }

// Puts the centre halfway up from the root: a Height of 2 gives an offset of (0, 1, 0).
void UnitBase::SetUpData() { OffsetCenter = glm::vec3(0, Height * 0.5f, 0); }

void UnitBase::OnRemove() {
    target.Reset();
    // Hidden now; back to the pool once the squad lets go of it (ReleaseFromSquad).
    SetMapGameplayVisualVisible(false);
    awaitsSquadRelease_ = true;
    // Counts the kill by unit type; types not listed count nothing.
    switch (UnitType) {
    case marlow::UnitType::Enemy:
        PlayerStatistics::AddStatistic(PlayerStatistics::KillEnemy, 1);
        break;
    case marlow::UnitType::Boss:
        PlayerStatistics::AddStatistic(PlayerStatistics::KillBoss, 1);
        if (GamePlayManager* run = GamePlayManager::Instance()) run->NotifyZoneBossKilled();
        break;
    case marlow::UnitType::PlayerOther:
        PlayerStatistics::AddStatistic(PlayerStatistics::KillOtherPlayer, 1);
        break;
    default:
        break;
    }
}

void UnitBase::ReleaseFromSquad() {
    // Makes the call do nothing for units that were not removed, and for a second call after the
    // first.
    if (!awaitsSquadRelease_) return;
    awaitsSquadRelease_ = false;
    ReturnToPool();
}

void UnitBase::ReturnToPool() {
    // The map visuals come back for the next use of the object.
    SetMapGameplayVisualVisible(true);
    // The qualified call bypasses the OnRemove override above, which would hide the unit again,
    // count the kill twice and wait for another release.
    OwnerComponent::OnRemove();
}

} // namespace marlow
