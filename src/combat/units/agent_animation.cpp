// The agent's figure: idle, run, attack and hit on the rig player's one track, in battle and while walking on the
// map, and the skins it wears.
#include "combat/units/agent.h"
#include "combat/units/hero_skin_helper.h"
#include "combat/weapons/equipment_weapon.h"
#include "engine/anim/rig_player.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "map/enemy_theme_skin_helper.h"

namespace marlow {

namespace {
// A move target nearer than this on X leaves the facing as it is.
constexpr float FacingChangeDistance = 0.01f;
} // namespace

// Looks for the player first, so a true answer means skeletonAnimation is set and has a rig; other
// methods here use it straight after this check.
bool Agent::HasValidSpine() {
    EnsureSpineAnimationResolved();
    return skeletonAnimation && skeletonAnimation->Rig();
}

bool Agent::SpineAnimationNameExists(const std::string& name) {
    return HasValidSpine() && !name.empty() && skeletonAnimation->HasAnimation(name);
}

// Once found, the player is kept and not searched for again; while there is none, the next call
// walks the children once more.
void Agent::EnsureSpineAnimationResolved() {
    if (skeletonAnimation) return;
    if (auto* player = GetNode().GetInChildren<engine::RigPlayer>(true))
        skeletonAnimation = engine::Ref<engine::RigPlayer>(*player);
}

const engine::RigDefinition* Agent::SpineSkeletonData() { return HasValidSpine() ? skeletonAnimation->Rig() : nullptr; }

void Agent::TryPlaySpineLoop(const std::string& name) {
    if (SpineAnimationNameExists(name)) skeletonAnimation->SetAnimation(name, true);
}

void Agent::TryPlaySpineOnce(const std::string& name) {
    if (SpineAnimationNameExists(name)) {
        skeletonAnimation->SetAnimation(name, false);
        return;
    }
    engine::Log::Error("{} Spine animation {} not found", GetNode().Name(), name);
}

void Agent::RefreshExploreLocomotion() {
    // In battle the idle, attack and hit animations own the track, so a walk notification may
    // change the depth but not what plays.
    if (_inBattlePresentation) return;
    TryPlaySpineLoop(_mapMoveDepth >= 1 ? animRun : animIdle);
}

// Begin and end calls nest: two begins raise the depth to 2, the first end leaves 1 and the run
// goes on, the second leaves 0 and idle returns. The depth rises before the refresh, which reads
// it to choose the run.
void Agent::NotifyExploreMoveBegin(glm::vec3 targetPos) {
    _mapMoveDepth += 1;
    const float dx = targetPos.x - GetNode().WorldPosition().x;
    if (std::fabs(dx) > FacingChangeDistance) SetFacing(dx < 0 ? -1 : 1);
    RefreshExploreLocomotion();
}

void Agent::NotifyExploreMoveEnd() {
    // Stops at 0, because a reset may fall between a begin and its end; at -1 the next begin would
    // only reach 0 and the agent would walk in its idle animation.
    _mapMoveDepth = std::max(_mapMoveDepth - 1, 0);
    RefreshExploreLocomotion();
}

void Agent::ForceMapLocomotionIdle() {
    _mapMoveDepth = 0;
    RefreshExploreLocomotion();
}

void Agent::OnBattlePresentationChanged(bool inBattle) {
    // Drops moves still open when battle starts or ends, so leaving battle shows idle until the
    // next begin. The battle flag must be set before the refresh, which does nothing while it is
    // true.
    _mapMoveDepth = 0;
    _inBattlePresentation = inBattle;
    _attackTurnVisualActive = false;
    if (inBattle)
        TryPlaySpineLoop(animIdle);
    else
        RefreshExploreLocomotion();
}

void Agent::StartAnimAttack() {
    if (!_inBattlePresentation || !IsAlive()) return;
    _attackTurnVisualActive = true;
    TryPlaySpineOnce(animAttack);
}

float Agent::GetAttackAnimRemainingTime() {
    if (!HasValidSpine() || animAttack.empty()) return 0;
    const engine::RigTrackEntry* entry = skeletonAnimation->Current();
    if (!entry || entry->Name() != animAttack) return 0;
    // The three scales multiplied turn animation time into real seconds: 1.2 s long, 0.3 s in and
    // at a combined speed of 1.5, (1.2 - 0.3) / 1.5 leaves 0.6 s. A stopped track gives 0, which
    // also avoids dividing by zero.
    const float speed = entry->TimeScale * skeletonAnimation->TimeScale() * engine::RigPlayer::GlobalTimeScale();
    if (speed <= 0) return 0;
    const float remaining = (entry->Duration() - entry->Time) / speed;
    return remaining > 0 ? remaining : 0;
}

void Agent::NotifyTurnActionVisualFinished() {
    _attackTurnVisualActive = false;
    if (_inBattlePresentation && IsAlive()) TryPlaySpineLoop(animIdle);
}

void Agent::HandleDamageVisual(float damageAmount) {
    if (_inBattlePresentation && damageAmount > 0 && IsAlive()) PlayHitThenIdle();
}

void Agent::PlayHitThenIdle() {
    // The attack mark is cleared even when there is no hit animation. Otherwise the hit replaces
    // what plays, and idle is queued to loop after it.
    _attackTurnVisualActive = false;
    if (!SpineAnimationNameExists(animHit)) return;
    skeletonAnimation->SetAnimation(animHit, false);
    if (SpineAnimationNameExists(animIdle)) skeletonAnimation->QueueAnimation(animIdle, true, 0);
}

void Agent::ConfigureSpineAnimSet(const std::string& idle, const std::string& run, const std::string& hit,
                                  const std::string& attack) {
    animIdle = idle;
    animRun = run;
    animHit = hit;
    animAttack = attack;
    // During an attack only the names change; the new idle shows once
    // NotifyTurnActionVisualFinished plays it. A dead agent keeps the animation it is showing.
    if (_attackTurnVisualActive || !IsAlive()) return;
    if (_inBattlePresentation)
        TryPlaySpineLoop(animIdle);
    else
        RefreshExploreLocomotion();
}

void Agent::ApplyHeroSkin(const std::string& skinName, const std::string& weaponSkin) {
    if (HasValidSpine()) HeroSkinHelper::ApplySkin(skeletonAnimation.Get(), skinName, weaponSkin);
}

void Agent::TryApplyEnvironmentThemeSpineSkin() {
    EnsureSpineAnimationResolved();
    std::string skinName;
    if (EnemyThemeSkinHelper::TryGetActiveEnemySpineSkinName(skinName))
        EnemyThemeSkinHelper::TryApplySkinByName(skeletonAnimation.Get(), skinName);
}

// ---- battle hooks

void Agent::OnBeginBattle(marlow::TeamID battleSide) {
    // The gear weapon begins after the base and ends before it, so its battle lies inside the
    // unit's own.
    UnitBase::OnBeginBattle(battleSide);
    if (_equipmentWeapon) _equipmentWeapon->OnBeginBattle(battleSide);
}

void Agent::OnEndBattle() {
    if (_equipmentWeapon) _equipmentWeapon->OnEndBattle();
    UnitBase::OnEndBattle();
}

} // namespace marlow
