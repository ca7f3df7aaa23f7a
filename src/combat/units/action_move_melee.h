// Melee turns: the unit turns towards its target, walks up to it, strikes when its attack animation reaches the
// hit, and walks back. The base holds what every melee action shares (sound, damage, turning, moving).
#pragma once

#include <optional>

#include "combat/units/unit_turn_base_action.h"
#include "engine/anim/ease.h"

namespace marlow {

class Action_MeleeBase : public UnitTurnBase_Action, public BattleBagAttackSound {
public:
    SoundFXID fallbackAttackSound = SoundFXID::NONE;
    // Seconds to turn towards the target and back.
    float aimAlignDuration = 0.12f;
    float restoreRotationDuration = 0.12f;
    engine::tween::Ease moveEase = engine::tween::Ease::Linear;

    bool HandlesDamageInternally() const override { return true; }
    void PlayAttackSoundIfConfigured() const;
    // A weapon's attack through its skill, else the agent's gear weapon, else a plain hit on the target.
    void ExecuteTurnDamage();
    // Movement off and every tween on the unit killed.
    void PrepareMeleeMotion();
    // Towards the target's position, depth dropped.
    engine::Routine CoAimTowardsTarget();
    engine::Routine CoRestoreRotation(glm::quat targetWorldRotation);
    // At the unit's MoveSpeed (4 when it has none), or the given speed; waits until there or cancelled.
    engine::Routine MoveTransformTowards(glm::vec3 worldPos, std::optional<float> speedOverride = std::nullopt);
    engine::Routine RotateTransformTowards(glm::quat worldRotation, float duration, engine::tween::Ease ease);
    glm::quat GetBladeAimRotation(glm::vec3 aimDirection) const;
};

class Action_MoveMelee : public Action_MeleeBase {
public:
    // Gap kept between the two bodies.
    float extraSpacing = 0.02f;
    // Wait for the attack animation to end before turning back.
    bool waitAttackAnimEnd = false;

    engine::Routine PerformAction() override;
    // Just outside the target's body on the attacker's side.
    glm::vec3 GetApproachPosition() const;
};

} // namespace marlow
