/*
 * Plays a weapon's attack animation and supplies the services which that animation calls back for.
 * PerformAction builds a per-turn config from the shared asset, puts it in a context with the
 * acting unit, the target and a copy of the attack, and awaits the animation chosen by the asset's
 * type. During the animation, sound, damage, recoil and trail are triggered through the host
 * methods. _runtimeConfig stays set after the turn and ties the recoil methods together: starting
 * and killing a recoil both take the recoiling part from it.
 */
#include "combat/weapons/actions/action_weapon.h"

#include <vector>

#include "combat/anim/weapon_attack_animations.h"
#include "combat/battle/battle_instance.h"
#include "combat/battle/battle_turn_base_manager.h"
#include "combat/skills/weapon_attack_executor.h"
#include "combat/units/agent.h"
#include "combat/weapons/weapon.h"
#include "engine/anim/tween.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/node.h"

namespace marlow {

namespace {
constexpr float NoKickSquared = 1e-8f;
constexpr float InvisibleAlpha = 0.001f;

std::vector<engine::TrailRenderer*> TrailsUnder(engine::Node& node) {
    std::vector<engine::TrailRenderer*> trails;
    node.GetAllInChildren<engine::TrailRenderer>(trails, true);
    return trails;
}
} // namespace

void Action_Weapon::SetAttackSoundFromBattleBagItem(SoundFXID sound) {
    if (sound == SoundFXID::NONE) {
        // Only the flag is dropped; the stored id remains, but PlayAttackSound ignores it while
        // the flag is false.
        _useBattleBagAttackSound = false;
        return;
    }
    _battleBagAttackSound = sound;
    _useBattleBagAttackSound = true;
}

engine::Routine Action_Weapon::PerformAction() {
    if (!unit || !currentTarget || !animationConfig) co_return;
    // The local pointer keeps the asset alive across the await, even if animationConfig is
    // reassigned meanwhile.
    const auto asset = animationConfig;
    _runtimeConfig = std::make_shared<WeaponAttackAnimationConfig>(
        asset->BuildRuntimeConfig(delayAttack, firePoint, recoilTransform));
    // The attack is copied, so the animation keeps this turn's values even if statAttack is
    // replaced later.
    auto context = std::make_shared<WeaponAttackAnimationContext>(*this, _runtimeConfig, unit, currentTarget,
                                                                  std::make_shared<StatAttack>(statAttack));
    co_await WeaponAttackAnimationFactory::Create(asset->AnimationType()).Play(context);
}

void Action_Weapon::PlayAttackSound() {
    SoundFXID id = animationConfig ? animationConfig->FallbackAttackSound() : SoundFXID::NONE;
    // The bag sound wins over the asset's own. With neither, the id stays NONE and nothing plays.
    if (_useBattleBagAttackSound) id = _battleBagAttackSound;
    PlaySoundFxIfConfigured(id);
}

void Action_Weapon::ExecuteTurnDamage() {
    auto* weapon = dynamic_cast<Weapon*>(unit.Get());
    auto* manager = BattleTurnBaseManager::Instance();
    if (!weapon || !manager) return;
    BattleInstance* battle = manager->FindBattleOfUnit(weapon);
    if (!battle) return;
    // One battle flag feeds both arguments, so crits and double hits are suppressed together or
    // not at all.
    const bool suppress = battle->SuppressCritAndDoubleHit;
    WeaponAttackExecutor::Execute(weapon, battle, suppress, suppress, WeaponAttackExecutor::CreateRng());
}

// ---- recoil

void Action_Weapon::PlayWeaponRecoil() {
    const auto config = _runtimeConfig;
    if (!config || !config->EnableWeaponRecoil || config->Type != WeaponAttackAnimationType::Shoot ||
        config->WeaponRecoilDuration <= 0)
        return;
    engine::Node& part = config->RecoilTransform ? *config->RecoilTransform : GetNode();
    const bool own = &part == &GetNode();
    // Ends an earlier recoil first, otherwise quick shots would run two punches on the same part
    // at once.
    KillWeaponRecoilTween();
    // The recoil and the idle hover share the node: the kick stops the hover, its end restarts it.
    if (own) engine::tween::Kill(&part);
    const bool kick = glm::dot(config->WeaponRecoilPosition, config->WeaponRecoilPosition) > NoKickSquared;
    const bool turn = glm::dot(config->WeaponRecoilRotation, config->WeaponRecoilRotation) > NoKickSquared;
    if (!kick && !turn) return;
    auto recoil = engine::tween::Sequence();
    // The id lets KillWeaponRecoilTween end this sequence alone. Kick and turn are joined, so they
    // play at the same time.
    recoil.SetId(WeaponRecoilTweenId).SetTarget(&part);
    // Only x sets the kick, along the part's right axis.
    if (kick)
        recoil.Join(engine::tween::PunchPosition(part, part.Right() * config->WeaponRecoilPosition.x,
                                                 config->WeaponRecoilDuration, config->WeaponRecoilVibrato,
                                                 config->WeaponRecoilElasticity));
    if (turn)
        recoil.Join(engine::tween::PunchRotation(part, config->WeaponRecoilRotation, config->WeaponRecoilDuration,
                                                 config->WeaponRecoilVibrato, config->WeaponRecoilElasticity));
    // The callback holds a Ref and tests it because the action may be gone when the sequence ends.
    // A separate recoil part never stopped the hover, so it needs no restart.
    if (own)
        recoil.OnComplete([self = engine::Ref<Action_Weapon>(*this)] {
            if (self) self->TryRestartWeaponHover();
        });
}

void Action_Weapon::KillWeaponRecoilTween() {
    // Chooses the part by the same rule as PlayWeaponRecoil; before the first turn there is no
    // config and the own node is used.
    engine::Node* part =
        _runtimeConfig && _runtimeConfig->RecoilTransform ? _runtimeConfig->RecoilTransform.Get() : &GetNode();
    engine::tween::Kill(part, WeaponRecoilTweenId);
}

void Action_Weapon::TryRestartWeaponHover() {
    Weapon* weapon = dynamic_cast<Weapon*>(unit.Get());
    // When the acting unit is unset or not a weapon, the Weapon on the action's own node stands
    // in. The hover restarts only if both a weapon and an agent above it are found.
    if (!weapon) weapon = GetNode().Get<Weapon>();
    Agent* agent = weapon ? weapon->GetNode().GetInParent<Agent>(true) : GetNode().GetInParent<Agent>(true);
    if (weapon && agent) agent->RestartWeaponHover(*weapon);
}

// ---- overhead swing trail

void Action_Weapon::SetOverheadSwingTrailActive(bool active) {
    if (!overheadSwingTrail) return;
    if (active) {
        // Activated before colouring and clearing, so both work on trails that are already
        // switched on.
        overheadSwingTrail->SetActive(true);
        ApplyOverheadSwingTrailColor();
        // No segment left from an earlier pose.
        ClearTrailRenderers();
    } else {
        // Cleared before the node goes inactive, so this sweep leaves nothing to show at the next
        // activation.
        ClearTrailRenderers();
        overheadSwingTrail->SetActive(false);
    }
}

void Action_Weapon::ApplyOverheadSwingTrailColor() {
    if (!overheadSwingTrail || !animationConfig) return;
    const glm::vec4 color = animationConfig->ResolveOverheadSwingTrailColor(dynamic_cast<Weapon*>(unit.Get()));
    for (engine::TrailRenderer* trail : TrailsUnder(*overheadSwingTrail))
        ApplyColorToTrail(trail, color);
}

void Action_Weapon::ApplyColorToTrail(engine::TrailRenderer* trail, glm::vec4 color) {
    if (!trail) return;
    // A colour with no alpha set would leave the trail invisible from end to end. {1, 0.5, 0, 0}
    // starts as {1, 0.5, 0, 1} and ends as {1, 0.5, 0, 0}.
    if (color.a <= InvisibleAlpha) color.a = 1;
    // Each trail keeps its own colours, so no other trail changes with it.
    trail->SetStartColor(color);
    trail->SetEndColor({color.r, color.g, color.b, 0});
}

void Action_Weapon::ClearTrailRenderers() {
    if (!overheadSwingTrail) return;
    for (engine::TrailRenderer* trail : TrailsUnder(*overheadSwingTrail))
        trail->Clear();
}

} // namespace marlow
