// How a weapon attacks in a shown battle: the data asset that picks and tunes one of four attack animations, the
// plain record built from it for each turn, the context an animation reads, and the host services that the
// weapon's turn action offers the animation (sound, effect, recoil, trail, hover and the hit itself).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/ease.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/json/record.h"
#include "foundation/sound/sound_ids.h"
#include "items/rarity.h"
#include "ui/sprites/sprite_color.h"

namespace engine {
class Node;
}
namespace engine::tween {
ENUM_NAMES(Ease, Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InQuart, OutQuart, InOutQuart,
           InQuint, OutQuint, InOutQuint, InSine, OutSine, InOutSine, InExpo, OutExpo, InOutExpo, InCirc, OutCirc,
           InOutCirc, InBack, OutBack, InOutBack, InElastic, OutElastic, InOutElastic, InBounce, OutBounce, InOutBounce)
} // namespace engine::tween

namespace marlow {

class UnitBase;
class Weapon;
class TurnCancellation;
using TurnCancellationToken = std::shared_ptr<TurnCancellation>;
struct StatAttack;

enum class WeaponAttackAnimationType : int32_t {
    Shoot = 0,
    MeleeThrust = 1,
    MeleeOverheadSwing = 2,
    MeleeOverheadSwingExtended = 3,
};
ENUM_NAMES(WeaponAttackAnimationType, Shoot, MeleeThrust, MeleeOverheadSwing, MeleeOverheadSwingExtended)

// A vector in a data asset, written [x, y, z].
struct AssetVector3 {
    glm::vec3 Value{0};
};
void JsonRead(const engine::json::Reader& in, AssetVector3& out);
void JsonWrite(engine::json::Writer out, const AssetVector3& value);

// The overhead swing trail's colour by rarity.
struct OverheadSwingTrailTierColors {
    SpriteColor common{0.7411765f, 0.7411765f, 0.7411765f, 1};
    SpriteColor uncommon{0.29803923f, 0.6862745f, 0.3137255f, 1};
    SpriteColor rare{0.12941177f, 0.5882353f, 0.9529412f, 1};
    SpriteColor epic{0.6117647f, 0.15294118f, 0.6901961f, 1};
    SpriteColor legendary{1, 0.59607846f, 0, 1};
    SpriteColor mythical{0.95686275f, 0.2627451f, 0.21176471f, 1};
    RECORD(common, uncommon, rare, epic, legendary, mythical)

    // Rarities without a colour of their own (None, Common, the plus ranks) show `common`.
    glm::vec4 GetColor(Rarity rarity) const;
};

// The per-turn record an animation reads; times in game seconds, distances in world units, angles in degrees.
struct WeaponAttackAnimationConfig {
    WeaponAttackAnimationType Type = WeaponAttackAnimationType::MeleeThrust;
    float DelayAttack = 0;
    float AimAlignDuration = 0;
    float RestoreRotationDuration = 0;
    bool CanAim = true;
    engine::Ref<engine::Node> FirePoint;
    bool EnableWeaponRecoil = true;
    engine::Ref<engine::Node> RecoilTransform;
    glm::vec3 WeaponRecoilPosition{0};
    glm::vec3 WeaponRecoilRotation{0};
    float WeaponRecoilDuration = 0;
    int WeaponRecoilVibrato = 0;
    float WeaponRecoilElasticity = 0;
    float ExtraSpacing = 0;
    engine::tween::Ease MoveEase = engine::tween::Ease::Linear;
    float OverheadHeight = 0;
    float OverheadHorizontalOffset = 0;
    float StrikeVerticalOffset = 0;
    engine::tween::Ease FlyToOverheadEase = engine::tween::Ease::OutQuad;
    float WindUpDuration = 0;
    engine::tween::Ease WindUpEase = engine::tween::Ease::OutQuad;
    glm::vec3 WindUpEuler{0};
    float SwingDownDuration = 0;
    engine::tween::Ease SwingDownEase = engine::tween::Ease::InQuad;
    glm::vec3 StrikeEuler{0};
    bool RotateAroundSpriteBottom = false;
    // In the host's local space; filled by the melee preparation.
    glm::vec3 SwingPivotLocalOffset{0};
    float StrikeExtendDownOffset = 0;
    float SwingExtendDownDuration = 0;
    engine::tween::Ease SwingExtendDownEase = engine::tween::Ease::InQuad;
    glm::vec3 StrikeExtendEuler{0};
};

// One weapon's attack animation asset, read from "Configs/WeaponActionAnimation/<name>"; the defaults are those of
// a new asset.
class WeaponActionAnimationSO {
public:
    static constexpr const char* Folder = "Configs/WeaponActionAnimation/";
    // The trail's rarity by weapon level 0..6 (level 4 is Common).
    static constexpr std::array<Rarity, 7> TrailTierByLevel{Rarity::Common,  Rarity::Uncommon, Rarity::Rare,
                                                            Rarity::Epic,    Rarity::Common,   Rarity::Legendary,
                                                            Rarity::Mythical};

    WeaponAttackAnimationType animationType = WeaponAttackAnimationType::MeleeThrust;
    SoundFXID fallbackAttackSound = SoundFXID::NONE;
    float aimAlignDuration = 0.12f;
    float restoreRotationDuration = 0.12f;
    bool canAim = true;
    bool enableWeaponRecoil = true;
    AssetVector3 weaponRecoilPosition{{-0.08f, 0, 0}};
    AssetVector3 weaponRecoilRotation{{0, 0, -10}};
    float weaponRecoilDuration = 0.14f;
    int32_t weaponRecoilVibrato = 8;
    float weaponRecoilElasticity = 0.45f;
    float extraSpacing = 0.02f;
    engine::tween::Ease moveEase = engine::tween::Ease::Linear;
    float overheadHeight = 0.45f;
    float overheadHorizontalOffset = 0.12f;
    float strikeVerticalOffset = 0;
    engine::tween::Ease flyToOverheadEase = engine::tween::Ease::OutQuad;
    float windUpDuration = 0.12f;
    engine::tween::Ease windUpEase = engine::tween::Ease::OutQuad;
    AssetVector3 windUpEuler{{0, 0, 100}};
    float swingDownDuration = 0.14f;
    engine::tween::Ease swingDownEase = engine::tween::Ease::InQuad;
    AssetVector3 strikeEuler{{0, 0, -45}};
    bool rotateAroundSpriteBottom = true;
    float strikeExtendDownOffset = 0.12f;
    float swingExtendDownDuration = 0.08f;
    engine::tween::Ease swingExtendDownEase = engine::tween::Ease::InQuad;
    AssetVector3 strikeExtendEuler{{0, 0, -65}};
    OverheadSwingTrailTierColors overheadSwingTrailTierColors;
    RECORD(animationType, fallbackAttackSound, aimAlignDuration, restoreRotationDuration, canAim, enableWeaponRecoil,
           weaponRecoilPosition, weaponRecoilRotation, weaponRecoilDuration, weaponRecoilVibrato,
           weaponRecoilElasticity, extraSpacing, moveEase, overheadHeight, overheadHorizontalOffset,
           strikeVerticalOffset, flyToOverheadEase, windUpDuration, windUpEase, windUpEuler, swingDownDuration,
           swingDownEase, strikeEuler, rotateAroundSpriteBottom, strikeExtendDownOffset, swingExtendDownDuration,
           swingExtendDownEase, strikeExtendEuler, overheadSwingTrailTierColors)

    WeaponAttackAnimationType AnimationType() const { return animationType; }
    SoundFXID FallbackAttackSound() const { return fallbackAttackSound; }
    bool IsShoot() const { return animationType == WeaponAttackAnimationType::Shoot; }
    bool IsMeleeThrust() const { return animationType == WeaponAttackAnimationType::MeleeThrust; }
    bool IsMeleeOverhead() const { return animationType == WeaponAttackAnimationType::MeleeOverheadSwing; }
    bool IsMeleeOverheadExtended() const {
        return animationType == WeaponAttackAnimationType::MeleeOverheadSwingExtended;
    }
    bool IsMeleeOverheadType() const { return IsMeleeOverhead() || IsMeleeOverheadExtended(); }
    bool IsMeleeType() const { return IsMeleeThrust() || IsMeleeOverheadType(); }

    WeaponAttackAnimationConfig BuildRuntimeConfig(float delayAttack, engine::Ref<engine::Node> firePoint,
                                                   engine::Ref<engine::Node> recoilTransform) const;
    // By the weapon's level (1 without a weapon), clamped to 0..6.
    glm::vec4 ResolveOverheadSwingTrailColor(const Weapon* weapon) const;

    // The named asset, loaded once and kept; null (with a warning) when it is missing or unreadable.
    static std::shared_ptr<const WeaponActionAnimationSO> Load(const std::string& name);
};

// The services of the turn action that plays an attack animation.
class IWeaponAttackAnimationHost {
public:
    virtual ~IWeaponAttackAnimationHost() = default;
    virtual engine::Node& HostTransform() = 0;
    virtual TurnCancellationToken GetRunToken() = 0;
    virtual void PlayAttackSound() = 0;
    virtual void PlayAttackFx(glm::vec3 position, glm::vec3 direction) = 0;
    virtual void ExecuteTurnDamage() = 0;
    virtual void PlayWeaponRecoil() = 0;
    virtual void KillWeaponRecoilTween() = 0;
    virtual void RestartWeaponIdleHover() = 0;
    virtual void SetOverheadSwingTrailActive(bool active) = 0;
};

// One animated weapon turn.
class WeaponAttackAnimationContext {
public:
    WeaponAttackAnimationContext(IWeaponAttackAnimationHost& host, std::shared_ptr<WeaponAttackAnimationConfig> config,
                                 engine::Ref<UnitBase> unit, engine::Ref<UnitBase> target,
                                 std::shared_ptr<const StatAttack> statAttack);

    IWeaponAttackAnimationHost& Host() const { return *host_; }
    // Shared with the host, which keeps the last turn's record for the recoil; the melee preparation writes the pivot.
    WeaponAttackAnimationConfig& Config() const { return *config_; }
    const engine::Ref<UnitBase>& Unit() const { return unit_; }
    const engine::Ref<UnitBase>& Target() const { return target_; }
    const StatAttack& GetStatAttack() const { return *statAttack_; }
    engine::Node& Transform() const { return *transform_; }
    const TurnCancellationToken& Token() const { return token_; }

    void PlayAttackSound() const { host_->PlayAttackSound(); }
    void PlayAttackFx(glm::vec3 position, glm::vec3 direction) const { host_->PlayAttackFx(position, direction); }
    void ExecuteTurnDamage() const { host_->ExecuteTurnDamage(); }
    void PlayWeaponRecoil() const { host_->PlayWeaponRecoil(); }
    void KillWeaponRecoilTween() const { host_->KillWeaponRecoilTween(); }
    void RestartWeaponIdleHover() const { host_->RestartWeaponIdleHover(); }
    void SetOverheadSwingTrailActive(bool active) const { host_->SetOverheadSwingTrailActive(active); }

    // Waits DelayAttack game seconds; returns at once (not even a frame) for 0 or less.
    engine::Routine WaitDelayAttack() const;

private:
    IWeaponAttackAnimationHost* host_;
    std::shared_ptr<WeaponAttackAnimationConfig> config_;
    engine::Ref<UnitBase> unit_;
    engine::Ref<UnitBase> target_;
    std::shared_ptr<const StatAttack> statAttack_;
    engine::Node* transform_;
    TurnCancellationToken token_;
};

class IWeaponAttackAnimation {
public:
    virtual ~IWeaponAttackAnimation() = default;
    // Plays one attack to its end. The context is shared so that the routine outlives its caller's frame.
    virtual engine::Routine Play(std::shared_ptr<WeaponAttackAnimationContext> context) const = 0;
};

} // namespace marlow
