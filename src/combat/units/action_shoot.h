// A ranged turn from where the unit stands: turn towards the target, fire (effect, sound, recoil), land the hit a
// moment later, turn back. Weapon units fire through their skill, which may shoot a burst with a shot effect each.
#pragma once

#include "combat/units/unit_turn_base_action.h"

namespace engine {
class Node;
}

namespace marlow {

class Action_Shoot : public UnitTurnBase_Action, public BattleBagAttackSound {
public:
    static constexpr const char* WeaponRecoilTweenId = "Action_Shoot_WeaponRecoil";
    // Seconds between the shot effect and the hit of a plain shooter.
    static constexpr float PlainShotHitDelay = 0.15f;

    float aimAlignDuration = 0.12f;
    float restoreRotationDuration = 0.12f;
    bool canAim = true;
    // The muzzle: shot effects start here and fly along its right axis.
    engine::Ref<engine::Node> firePoint;
    bool enableWeaponRecoil = true;
    // The part that recoils; the action's own node when unset.
    engine::Ref<engine::Node> recoilTransform;
    // The kick: x along the recoiling part's right axis; degrees for the rotation.
    glm::vec3 weaponRecoilPosition{-0.08f, 0, 0};
    glm::vec3 weaponRecoilRotation{0, 0, -10};
    float weaponRecoilDuration = 0.14f;
    int weaponRecoilVibrato = 8;
    float weaponRecoilElasticity = 0.45f;
    SoundFXID fallbackAttackSound = SoundFXID::NONE;
    // The shot direction of the running turn.
    glm::vec3 dirShoot{0};

    void PlayAttackSoundIfConfigured() const;
    glm::vec3 GetSpawnPosition() const;
    void PlayWeaponRecoilIfConfigured();
    // The recoil tweens on the target, else on the recoiling part.
    void KillWeaponRecoilTween(engine::Node* target = nullptr);
    // The weapon goes back into its hover at its rest place around its agent.
    void TryRestartWeaponHover();
    // One shot's effect, sound and recoil.
    void PlayBurstShotVisuals();
    void ExecuteTurnDamage();
    engine::Routine CoAimTowardsTarget();
    engine::Routine CoRestoreRotation(glm::quat targetWorldRotation);
    engine::Routine PerformAction() override;

private:
    engine::Node& RecoilPart();
    glm::vec3 ShotEffectDirection() const;
};

} // namespace marlow
