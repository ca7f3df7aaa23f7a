// The four weapon attack animations (a shot from where the weapon hovers, a thrust into the target and back, an
// overhead swing, and the swing with an extra drop) and the factory that picks one by kind. Each decides its hit
// moment: melee kinds strike through the host at the end of the strike; a shot hands the skill a callback that shows
// each shot right before its damage.
#pragma once

#include "combat/anim/weapon_attack_animation_config.h"

namespace marlow {

class WeaponAttackAnimation_Shoot : public IWeaponAttackAnimation {
public:
    engine::Routine Play(std::shared_ptr<WeaponAttackAnimationContext> context) const override;
    // Sound, effect at the muzzle along its right axis, recoil.
    static void PlayShotVisuals(const WeaponAttackAnimationContext& context);
};

class WeaponAttackAnimation_MeleeThrust : public IWeaponAttackAnimation {
public:
    engine::Routine Play(std::shared_ptr<WeaponAttackAnimationContext> context) const override;
};

class WeaponAttackAnimation_MeleeOverheadSwing : public IWeaponAttackAnimation {
public:
    engine::Routine Play(std::shared_ptr<WeaponAttackAnimationContext> context) const override;
    virtual engine::Routine CoStrike(std::shared_ptr<WeaponAttackAnimationContext> context) const;
};

class WeaponAttackAnimation_MeleeOverheadSwingExtended : public WeaponAttackAnimation_MeleeOverheadSwing {
public:
    engine::Routine CoStrike(std::shared_ptr<WeaponAttackAnimationContext> context) const override;
};

class WeaponAttackAnimationFactory {
public:
    // The shared animation of the kind; any unknown kind thrusts.
    static const IWeaponAttackAnimation& Create(WeaponAttackAnimationType type);
};

} // namespace marlow
