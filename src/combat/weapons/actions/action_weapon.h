// The turn of a weapon unit in a shown battle: plays the attack animation that its asset names and serves it as its
// host (sound, effect, recoil, the overhead swing trail, the return to the idle hover and, at the animation's hit
// moment, the weapon's skill attack). The damage is applied inside the action, so the battle loop does not apply it.
#pragma once

#include <memory>

#include "combat/anim/weapon_attack_animation_config.h"
#include "combat/units/unit_turn_base_action.h"

namespace engine {
class TrailRenderer;
}

namespace marlow {

class Action_Weapon : public UnitTurnBase_Action, public IWeaponAttackAnimationHost, public IBattleBagAttackSound {
public:
    static constexpr const char* WeaponRecoilTweenId = "Action_Weapon_Recoil";

    // Without an asset the action does nothing.
    std::shared_ptr<const WeaponActionAnimationSO> animationConfig;
    engine::Ref<engine::Node> firePoint;
    // The part that recoils; the action's own node when unset.
    engine::Ref<engine::Node> recoilTransform;
    // Holds the trail renderers (inactive children too); active only while an overhead strike sweeps down.
    engine::Ref<engine::Node> overheadSwingTrail;

    bool HandlesDamageInternally() const override { return true; }
    void SetAttackSoundFromBattleBagItem(SoundFXID sound) override;
    engine::Routine PerformAction() override;

    // ---- host services
    engine::Node& HostTransform() override { return GetNode(); }
    TurnCancellationToken GetRunToken() override { return ActionToken(); }
    void PlayAttackSound() override;
    void PlayAttackFx(glm::vec3 position, glm::vec3 direction) override { PlayAttackFX(position, direction); }
    void ExecuteTurnDamage() override;
    void PlayWeaponRecoil() override;
    void KillWeaponRecoilTween() override;
    void RestartWeaponIdleHover() override { TryRestartWeaponHover(); }
    void SetOverheadSwingTrailActive(bool active) override;

    // The last turn's record (the recoil of a later shot reads it); null before the first turn.
    const std::shared_ptr<WeaponAttackAnimationConfig>& RuntimeConfig() const { return _runtimeConfig; }
    bool UsesBattleBagAttackSound() const { return _useBattleBagAttackSound; }

    // An alpha of 0.001 or less shows opaque; the trail fades from the colour to clear.
    static void ApplyColorToTrail(engine::TrailRenderer* trail, glm::vec4 color);

private:
    void TryRestartWeaponHover();
    void ApplyOverheadSwingTrailColor();
    void ClearTrailRenderers();

    bool _useBattleBagAttackSound = false;
    SoundFXID _battleBagAttackSound = SoundFXID::NONE;
    std::shared_ptr<WeaponAttackAnimationConfig> _runtimeConfig;
};

} // namespace marlow
