// The agent's carried weapons: the fan they rest in, their idle hover, the buffs that reach them, their visibility,
// and the gear weapon bound to the agent.
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

#include "combat/perks/weapon_perk_pipeline.h"
#include "combat/units/agent.h"
#include "combat/weapons/equipment_weapon.h"
#include "combat/weapons/weapon.h"
#include "engine/anim/rig_player.h"
#include "engine/anim/rig_renderer.h"
#include "engine/anim/tween.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "foundation/core/spawn.h"
#include "foundation/game/game_manager.h"
#include "items/equipment/equipment.h"
#include "items/gear/gear_skill_buff_pipeline.h"
#include "rooms/roguelike/player_roguelike_buff.h"
#include "rooms/roguelike/power_up_config.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/player_instance.h"

namespace marlow {

namespace {
// Half of one degree: a narrower fan still spreads its weapons a little.
constexpr float NarrowestHalfFanRadians = 0.008726646f;
constexpr float NoHoverAmplitude = 1e-4f;
// Lower bound for the hover's half-cycle, so a zero or negative setting cannot give the endless
// tween loops of no length.
constexpr float ShortestHoverHalfCycle = 0.05f;
constexpr const char* MergedWeaponTalentTag = "Talent_MergedWeapon";

// The node the hover moves.
engine::Node& HoverPivotOf(Weapon& weapon) { return weapon.IdlePivot(); }

// A renderer of neither kind counts as order 0.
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
    // The buffs go on before the weapon is listed. The fan is laid out after, since its angles
    // depend on the new count, and the two pipelines are told last, when the list already holds
    // the weapon.
    ApplyRoguelikeBuffToWeapon(weapon);
    ListWeapons.emplace_back(weapon);
    LayoutWeaponsInFan();
    if (playerInstanceOwner) {
        auto* owner = dynamic_cast<PlayerInstance*>(playerInstanceOwner.Get());
        PlayerRoguelikeBuffPipeline::OnWeaponsChanged(owner);
        GearSkillBuffPipeline::OnWeaponsChanged(owner);
    }
}

void Agent::ClearWeapons() {
    // Hover and tweens end before the node is handed back, so no endless movement started here
    // stays on a pooled weapon.
    for (auto& weapon : ListWeapons) {
        if (!weapon) continue;
        StopWeaponHover(*weapon);
        engine::tween::Kill(&weapon->GetNode());
        Despawn(weapon->GetNode());
    }
    ListWeapons.clear();
    // Keyed by raw pointers, so it must be emptied together with the list; a weapon later living
    // at the same address would otherwise find an old rest place.
    _weaponRestLocal.clear();
    if (WeaponContainer) DespawnChildren(*WeaponContainer);
}

void Agent::StopWeaponHover(Weapon& weapon) { weapon.StopIdleHover(); }

// ---- buffs

void Agent::ApplyRoguelikeBuffToWeapon(Weapon& weapon) {
    // The cast gives null both for no owner and for an owner that is not a PlayerInstance, and
    // either case ends here.
    auto* player = dynamic_cast<PlayerInstance*>(playerInstanceOwner.Get());
    RoguelikeSystem* roguelike = player ? player->Roguelike() : nullptr;
    if (!roguelike) return;
    bool hasPerk = false;
    for (const RewardPowerUp& used : roguelike->GetListPowerUpUsed()) {
        const PowerUpConfig* config = RoguelikeSystem::GetPowerUPConfig(used.powerUpID);
        if (!config ||
            !(PowerUpTypeExtensions::AppliesWeaponStatOnSync(config->PowerUpType) || config->HasWeaponPerk()) ||
            !config->AppliesToWeapon(weapon.UnitID))
            continue;
        if (config->HasWeaponPerk()) {
            // Perk power-ups are only noted in the loop. The perk pipeline then runs once for the
            // weapon, however many of them matched.
            hasPerk = true;
            continue;
        }
        // Applied tiers are added one by one, each with its own value, rather than the highest
        // standing for all.
        for (const PowerUpPerlevel* tier : roguelike->CollectAppliedPerlevels(used.powerUpID))
            RoguelikeSystem::ApplyWeaponRoguelikeModifier(&weapon, config, tier->value);
    }
    if (hasPerk) WeaponPerkPipeline::ApplyStatModifiersToWeapon(&weapon, player);
    if (GameManager* game = GameManager::Instance())
        if (Equipment* equipment = game->EquipmentPlayer()) equipment->ApplyWeaponTargetModifiers(&weapon);
}

void Agent::BuffWeaponByInventoryId(const std::string& weaponInventoryId, StatType statType, float value) {
    if (weaponInventoryId.empty()) return;
    if (_equipmentWeapon) _equipmentWeapon->TryApplyWeaponBuff(weaponInventoryId, statType, value);
    for (auto& weapon : ListWeapons) {
        if (!weapon || weapon->UnitID != weaponInventoryId) continue;
        if (statType == StatType::DamagePercentWhenMerged && weapon->Level() > 1) {
            // At level 3 with a value of 0.1 this passes (3 - 1) * 0.1 = 0.2.
            weapon->ApplyDamagePercentModifier(static_cast<float>(weapon->Level() - 1) * value, MergedWeaponTalentTag);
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
    // Every weapon is placed again, because a changed count moves all the angles. An entry whose
    // weapon is gone still uses up its index and leaves a gap in the fan.
    for (int i = 0; i < count; ++i)
        if (Weapon* weapon = ListWeapons[static_cast<size_t>(i)].Get())
            PlaceWeaponAtRest(*weapon, GetWeaponRestLocalPosition(i, count), i);
}

// Angles are measured from straight up and run from +half to -half. With the default 180 degrees
// and radius 0.35, three weapons get 90, 0 and -90 degrees: (0.35, 0), (0, 0.35) and (-0.35, 0). A
// lone weapon takes t = 0.5, the top of the arc, which also avoids dividing by zero. At 360
// degrees the first and last weapon share the lowest point.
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
    // A tween still running on the node would overwrite the place set below, so it is ended first.
    engine::tween::Kill(&node);
    if (WeaponContainer) node.SetParent(WeaponContainer.Get(), false);
    node.SetLocalPosition(restLocal);
    node.SetLocalRotation(glm::quat(1, 0, 0, 0));
    // Remembered for RestartWeaponHover, which can then restore this place without working out the
    // fan again.
    _weaponRestLocal.insert_or_assign(&weapon, restLocal);
    SyncWeaponSortingToOwner(weapon);
    StopWeaponHover(weapon);

    const float amplitude = std::max(weaponHoverAmplitude, 0.0f);
    if (amplitude <= NoHoverAmplitude) return;
    engine::Node& pivot = HoverPivotOf(weapon);
    // When the pivot is the weapon's own node, the hover must swing from the rest place; a
    // separate pivot swings from its own zero, because the node above it already carries the
    // offset. With rest y 0.35 and amplitude 0.06 the tween's upper end is 0.41 in the first case
    // and 0.06 in the second.
    const glm::vec3 base = &pivot == &node ? restLocal : glm::vec3(0);
    // One loop is a half-cycle, so by default a full rise and fall takes 2 * 0.85 = 1.7 s. The
    // delay puts the weapons out of step: index 2 starts after 2 * 0.12 = 0.24 s.
    engine::tween::MoveLocal(pivot, base + glm::vec3(0, amplitude, 0),
                             std::max(weaponHoverHalfCycleDuration, ShortestHoverHalfCycle))
        .SetEase(engine::tween::Ease::InOutSine)
        .SetLoops(engine::tween::Infinite, engine::tween::LoopType::Yoyo)
        .SetDelay(std::max(weaponHoverStagger, 0.0f) * float(index));
}

void Agent::RestartWeaponHover(Weapon& weapon) {
    const auto listed = std::find_if(ListWeapons.begin(), ListWeapons.end(),
                                     [&](const engine::Ref<Weapon>& w) { return w.Get() == &weapon; });
    // A weapon that is not in the list has no index and so no place in the fan; it is left as it
    // is.
    if (listed == ListWeapons.end()) return;
    const int index = static_cast<int>(listed - ListWeapons.begin());
    const auto remembered = _weaponRestLocal.find(&weapon);
    const glm::vec3 rest = remembered != _weaponRestLocal.end()
                               ? remembered->second
                               : GetWeaponRestLocalPosition(index, static_cast<int>(ListWeapons.size()));
    PlaceWeaponAtRest(weapon, rest, index);
}

// Without a rig or sprite renderer on the agent the weapon keeps the sorting it has.
void Agent::SyncWeaponSortingToOwner(Weapon& weapon) {
    engine::Component* renderer = GetVisualRenderer();
    if (auto* rig = dynamic_cast<engine::RigRenderer*>(renderer))
        weapon.MatchSorting(rig);
    else if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(renderer))
        weapon.MatchSorting(sprite);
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
        // Carried weapons hang below the agent too; without this skip a weapon in front could be
        // chosen and the weapons would be sorted by one of their own.
        if (component->GetNode().GetInParent<Weapon>(true)) continue;
        // Strictly greater, so of several renderers with the same order the first one found stays.
        if (!best || SortingOrderOf(*component) > SortingOrderOf(*best)) best = component;
    }
    return best;
}

// ---- visibility

void Agent::SetMapGameplayVisualVisible(bool visible) {
    UnitBase::SetMapGameplayVisualVisible(visible);
    // Both conditions must hold, so showing the agent again during the ride does not bring its
    // weapons back.
    for (auto& weapon : ListWeapons)
        if (weapon) weapon->SetMapGameplayVisualVisible(visible && !_weaponsHiddenInElevator);
}

void Agent::SetWeaponsHiddenInElevator(bool hidden) {
    if (_weaponsHiddenInElevator == hidden) return;
    _weaponsHiddenInElevator = hidden;
    // Goes by the agent's own visibility, so the end of the ride does not reveal the weapons of a
    // hidden agent.
    for (auto& weapon : ListWeapons)
        if (weapon) weapon->SetMapGameplayVisualVisible(isVisible && !hidden);
}

// ---- the gear weapon

void Agent::BindEquipmentWeapon(std::shared_ptr<EquipmentWeaponBehaviour> behaviour) {
    UnbindEquipmentWeapon();
    _equipmentWeapon = std::move(behaviour);
}

void Agent::BindEquipmentWeapon(const EquipmentWeaponLoadout& loadout) {
    // Compared before unbinding, because unbinding disposes the behaviour and whatever state it
    // holds.
    if (_equipmentWeapon && _equipmentWeapon->Loadout().SameAs(loadout)) return;
    UnbindEquipmentWeapon();
    if (loadout.IsValid()) _equipmentWeapon = EquipmentWeaponBehaviour::Create(this, loadout);
}

void Agent::UnbindEquipmentWeapon() {
    if (!_equipmentWeapon) return;
    // Disposed explicitly, since a stepped attack may still hold a share of the behaviour and
    // dropping this reference alone would not end it.
    _equipmentWeapon->Dispose();
    _equipmentWeapon.reset();
}

Weapon* Agent::EquipmentWeaponProxy() const { return _equipmentWeapon ? _equipmentWeapon->Proxy() : nullptr; }

void Agent::RefreshEquipmentWeaponRoguelike() {
    if (_equipmentWeapon) _equipmentWeapon->RebuildRoguelikeModifiers();
}

bool Agent::TryExecuteEquipmentWeaponAttack(BattleInstance& battle) {
    if (!EquipmentWeaponProxy()) return false;
    // A non-null proxy implies a bound behaviour, so the pointer needs no check of its own.
    _equipmentWeapon->Execute(&battle);
    return true;
}

engine::Routine Agent::CoExecuteEquipmentWeaponAttack(BattleInstance* battle, std::function<void()> onShotFired) {
    // Held: the behaviour may be unbound while the attack waits between shots.
    std::shared_ptr<EquipmentWeaponBehaviour> behaviour = _equipmentWeapon;
    // Ends without ever calling onShotFired, so a caller must not wait for that callback to learn
    // that the attack is over.
    if (!behaviour) co_return;
    co_await behaviour->CoExecute(battle, std::move(onShotFired));
}

} // namespace marlow
