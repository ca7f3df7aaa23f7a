// The agent's carried weapons: the fan they rest in, their idle hover, the buffs that reach them, their visibility,
// and the gear weapon bound to the agent.
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

#include "combat/units/agent.h"
#include "combat/weapons/weapon.h"
#include "engine/anim/rig_player.h"
#include "engine/anim/rig_renderer.h"
#include "engine/anim/tween.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "foundation/core/spawn.h"

namespace marlow {

namespace {
// Half of one degree: a narrower fan still spreads its weapons a little.
constexpr float NarrowestHalfFanRadians = 0.008726646f;
constexpr float NoHoverAmplitude = 1e-4f;
constexpr float ShortestHoverHalfCycle = 0.05f;
constexpr const char* MergedWeaponTalentTag = "Talent_MergedWeapon";

// The node the hover moves: the weapon's idle pivot, else its child "Pivot", else the weapon itself.
// TODO(combat): Weapon::IdlePivot() once the weapon class offers it.
engine::Node& HoverPivotOf(Weapon& weapon) {
    if (weapon.idlePivot) return *weapon.idlePivot;
    engine::Node& node = weapon.GetNode();
    // Searched deep: the look-at hierarchy moves the pivot under the weapon's look-at node.
    if (engine::Node* pivot = node.FindDeep(Weapon::IdlePivotName)) return *pivot;
    return node;
}

int SortingOrderOf(engine::Component& renderer) {
    if (auto* rig = dynamic_cast<engine::RigRenderer*>(&renderer)) return rig->SortingOrder();
    if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(&renderer)) return sprite->SortingOrder();
    return 0;
}
} // namespace

// ---- the list

void Agent::AddWeapon(Weapon& weapon) {
    for (const auto& carried : ListWeapons)
        if (carried.Get() == &weapon) return;
    if (WeaponContainer) weapon.GetNode().SetParent(WeaponContainer.Get(), true);
    ApplyRoguelikeBuffToWeapon(weapon);
    ListWeapons.emplace_back(weapon);
    LayoutWeaponsInFan();
    if (playerInstanceOwner) {
        // TODO(rooms): PlayerRoguelikeBuffPipeline::OnWeaponsChanged(owner).
        // TODO(items): GearSkillBuffPipeline::OnWeaponsChanged(owner).
    }
}

void Agent::ClearWeapons() {
    for (auto& weapon : ListWeapons) {
        if (!weapon) continue;
        StopWeaponHover(*weapon);
        engine::tween::Kill(&weapon->GetNode());
        Despawn(weapon->GetNode());
    }
    ListWeapons.clear();
    _weaponRestLocal.clear();
    if (WeaponContainer) DespawnChildren(*WeaponContainer);
}

void Agent::StopWeaponHover(Weapon& weapon) {
    // TODO(combat): Weapon::StopIdleHover() once the weapon class offers it; the same steps.
    engine::Node& pivot = HoverPivotOf(weapon);
    engine::tween::Kill(&pivot);
    if (&pivot != &weapon.GetNode()) {
        pivot.SetLocalPosition(glm::vec3(0));
        pivot.SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
}

// ---- buffs

void Agent::ApplyRoguelikeBuffToWeapon(Weapon& /*weapon*/) {
    if (!playerInstanceOwner) return;
    // TODO(rooms): for each power-up the owner's RoguelikeSystem lists as used: skip a missing PowerUpConfig, a
    // type that neither applies weapon stats on sync nor carries a weapon perk, or a config that does not apply to
    // the weapon's UnitID; a weapon perk only raises a flag, any other applies each applied per-level entry through
    // RoguelikeSystem::ApplyWeaponRoguelikeModifier(weapon, config, value). Then, with the flag raised,
    // TODO(combat): WeaponPerkPipeline::ApplyStatModifiersToWeapon(weapon, owner).
    // TODO(items): Equipment::ApplyWeaponTargetModifiers(weapon) when the game manager and its equipment exist.
}

void Agent::BuffWeaponByInventoryId(const std::string& weaponInventoryId, StatType statType, float value) {
    if (weaponInventoryId.empty()) return;
    // TODO(combat): the bound gear weapon first: _equipmentWeapon->TryApplyWeaponBuff(id, statType, value).
    for (auto& weapon : ListWeapons) {
        if (!weapon || weapon->UnitID != weaponInventoryId) continue;
        if (statType == StatType::DamagePercentWhenMerged && weapon->Level() > 1) {
            [[maybe_unused]] const float merged = (weapon->Level() - 1) * value;
            // TODO(combat): weapon->ApplyDamagePercentModifier(merged, MergedWeaponTalentTag).
            (void)MergedWeaponTalentTag;
        }
        weapon->AddModifier(statType, value);
    }
}

void Agent::BuffAllWeapons(StatType statType, float value) {
    for (auto& weapon : ListWeapons)
        if (weapon) weapon->AddModifier(statType, value);
}

// ---- the fan and the hover

void Agent::LayoutWeaponsInFan() {
    if (!WeaponContainer || ListWeapons.empty()) return;
    const int count = static_cast<int>(ListWeapons.size());
    for (int i = 0; i < count; ++i)
        if (Weapon* weapon = ListWeapons[static_cast<size_t>(i)].Get())
            PlaceWeaponAtRest(*weapon, GetWeaponRestLocalPosition(i, count), i);
}

glm::vec3 Agent::GetWeaponRestLocalPosition(int index, int totalCount) {
    const float t = totalCount == 1 ? 0.5f : std::clamp(float(index) / float(totalCount - 1), 0.0f, 1.0f);
    const float half =
        weaponFanAngleDegrees < 1 ? NarrowestHalfFanRadians : glm::radians(std::min(weaponFanAngleDegrees, 360.0f)) / 2;
    const float theta = half - 2 * half * t;
    const float r = std::max(weaponFanRadius, 0.0f);
    return {r * std::sin(theta), r * std::cos(theta), 0};
}

void Agent::PlaceWeaponAtRest(Weapon& weapon, glm::vec3 restLocal, int index) {
    engine::Node& node = weapon.GetNode();
    engine::tween::Kill(&node);
    if (WeaponContainer) node.SetParent(WeaponContainer.Get(), false);
    node.SetLocalPosition(restLocal);
    node.SetLocalRotation(glm::quat(1, 0, 0, 0));
    _weaponRestLocal.insert_or_assign(&weapon, restLocal);
    SyncWeaponSortingToOwner(weapon);
    StopWeaponHover(weapon);

    const float amplitude = std::max(weaponHoverAmplitude, 0.0f);
    if (amplitude <= NoHoverAmplitude) return;
    engine::Node& pivot = HoverPivotOf(weapon);
    const glm::vec3 base = &pivot == &node ? restLocal : glm::vec3(0);
    engine::tween::MoveLocal(pivot, base + glm::vec3(0, amplitude, 0),
                             std::max(weaponHoverHalfCycleDuration, ShortestHoverHalfCycle))
        .SetEase(engine::tween::Ease::InOutSine)
        .SetLoops(engine::tween::Infinite, engine::tween::LoopType::Yoyo)
        .SetDelay(std::max(weaponHoverStagger, 0.0f) * float(index));
}

void Agent::RestartWeaponHover(Weapon& weapon) {
    const auto listed = std::find_if(ListWeapons.begin(), ListWeapons.end(),
                                     [&](const engine::Ref<Weapon>& w) { return w.Get() == &weapon; });
    if (listed == ListWeapons.end()) return;
    const int index = static_cast<int>(listed - ListWeapons.begin());
    const auto remembered = _weaponRestLocal.find(&weapon);
    const glm::vec3 rest = remembered != _weaponRestLocal.end()
                               ? remembered->second
                               : GetWeaponRestLocalPosition(index, static_cast<int>(ListWeapons.size()));
    PlaceWeaponAtRest(weapon, rest, index);
}

void Agent::SyncWeaponSortingToOwner(Weapon& /*weapon*/) {
    [[maybe_unused]] engine::Component* renderer = GetVisualRenderer();
    // TODO(combat): weapon.MatchSorting(renderer) once the weapon class offers it.
}

engine::Component* Agent::GetVisualRenderer() {
    EnsureSpineAnimationResolved();
    if (skeletonAnimation)
        if (auto* renderer = skeletonAnimation->GetNode().Get<engine::RigRenderer>()) return renderer;
    std::vector<engine::Component*> components;
    GetNode().GetAllInChildren<engine::Component>(components, true);
    engine::Component* best = nullptr;
    for (engine::Component* component : components) {
        if (!dynamic_cast<engine::RigRenderer*>(component) && !dynamic_cast<engine::SpriteRenderer*>(component))
            continue;
        if (component->GetNode().GetInParent<Weapon>(true)) continue;
        if (!best || SortingOrderOf(*component) > SortingOrderOf(*best)) best = component;
    }
    return best;
}

// ---- visibility

void Agent::SetMapGameplayVisualVisible(bool visible) {
    UnitBase::SetMapGameplayVisualVisible(visible);
    for (auto& weapon : ListWeapons)
        if (weapon) weapon->SetMapGameplayVisualVisible(visible && !_weaponsHiddenInElevator);
}

void Agent::SetWeaponsHiddenInElevator(bool hidden) {
    if (_weaponsHiddenInElevator == hidden) return;
    _weaponsHiddenInElevator = hidden;
    for (auto& weapon : ListWeapons)
        if (weapon) weapon->SetMapGameplayVisualVisible(isVisible && !hidden);
}

// ---- the gear weapon

void Agent::BindEquipmentWeapon(std::shared_ptr<EquipmentWeaponBehaviour> behaviour) {
    UnbindEquipmentWeapon();
    _equipmentWeapon = std::move(behaviour);
}

void Agent::UnbindEquipmentWeapon() {
    if (!_equipmentWeapon) return;
    // TODO(combat): _equipmentWeapon->Dispose() before it is forgotten.
    _equipmentWeapon.reset();
}

Weapon* Agent::EquipmentWeaponProxy() const {
    // TODO(combat): the bound behaviour's proxy weapon (_equipmentWeapon->Proxy()).
    return nullptr;
}

void Agent::RefreshEquipmentWeaponRoguelike() {
    // TODO(combat): _equipmentWeapon->RefreshRoguelikeModifiers() when a behaviour is bound.
}

bool Agent::TryExecuteEquipmentWeaponAttack(BattleInstance& /*battle*/) {
    if (!_equipmentWeapon) return false;
    // TODO(combat): _equipmentWeapon->Execute(battle) at once; until the behaviour can attack, the agent hits
    // with its own attack.
    return false;
}

engine::Routine Agent::CoExecuteEquipmentWeaponAttack(BattleInstance* /*battle*/, std::function<void()> onShotFired) {
    if (!_equipmentWeapon) co_return;
    // TODO(combat): co_await _equipmentWeapon->CoExecute(battle, onShotFired) to its end.
    (void)onShotFired;
    co_return;
}

} // namespace marlow
