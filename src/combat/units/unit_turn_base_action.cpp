/*
 * Runs one unit's turn as a coroutine and holds what concrete actions share: cancellation, effects
 * and sound, damage and smooth turning. RunTurnAction cancels the previous turn, stores the attack
 * and target in members and awaits PerformAction, which is empty here and overridden by actions
 * such as Action_Weapon. The member _runCts is both the running flag and the identity of the
 * current turn, so an older turn that resumes can tell it was replaced. Damage goes either through
 * the weapon executor or as a direct hit that the buff pipelines hear of afterwards.
 */
#include "combat/units/unit_turn_base_action.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>

#include "combat/battle/battle_turn_base_manager.h"
#include "combat/skills/weapon_attack_executor.h"
#include "combat/units/agent.h"
#include "combat/units/unit_base.h"
#include "combat/weapons/weapon.h"
#include "engine/core/clock.h"
#include "engine/scene/node.h"
#include "foundation/core/spawn.h"
#include "foundation/sound/sound_manager.h"
#include "items/gear/gear_skill_buff_pipeline.h"
#include "rooms/roguelike/player_roguelike_buff.h"

namespace marlow {

namespace {
// Both limits are squared lengths: 1e-8 stands for a length of 0.0001 and 1e-4 for a length of
// 0.01.
constexpr float MinAimLengthSquared = 1e-8f;
constexpr float MinEffectDirectionSquared = 1e-4f;

bool IsDead(const UnitBase* unit) { return !unit || unit->IsRemove(); }
} // namespace

// ---- cancellation

void TurnCancellation::Register(engine::tween::Tween tween) {
    if (cancelled_) {
        tween.Kill();
        return;
    }
    // Finished tweens are dropped at each registration, so a long turn does not pile them up.
    std::erase_if(tweens_, [](const engine::tween::Tween& t) { return t.Done(); });
    tweens_.push_back(std::move(tween));
}

void TurnCancellation::Cancel() {
    if (cancelled_) return;
    cancelled_ = true;
    // The flag is set and the list moved out before the kills, so a callback that registers or
    // cancels again cannot change the list being walked.
    auto tweens = std::move(tweens_);
    for (auto& tween : tweens)
        tween.Kill();
}

// ---- the turn

void UnitTurnBase_Action::Init(UnitBase* owner) {
    if (owner) unit = engine::Ref<UnitBase>(*owner);
    CancelRunningAction();
}

void UnitTurnBase_Action::CancelRunningAction() {
    if (!_runCts) return;
    auto running = std::move(_runCts);
    // Cleared before Cancel, so code run by a killed tween already sees IsRunning as false.
    _runCts = nullptr;
    running->Cancel();
}

TurnCancellationToken UnitTurnBase_Action::ActionToken() const {
    return _runCts ? _runCts : std::make_shared<TurnCancellation>();
}

engine::Routine UnitTurnBase_Action::RunTurnAction(engine::Ref<UnitBase> actionTarget, StatAttack attack) {
    CancelRunningAction();
    statAttack = std::move(attack);
    // The local copy keeps this turn's source alive across the await and is what _runCts is
    // compared with afterwards.
    auto run = std::make_shared<TurnCancellation>();
    _runCts = run;
    currentTarget = actionTarget;
    if (!IsDead(actionTarget.Get())) co_await PerformAction();
    // Only this turn's own source counts: a newer turn or a cancel has replaced or dropped it.
    if (_runCts == run && !run->IsCancellationRequested()) DoneAction();
    // If turn B began while turn A was waiting, _runCts holds B's source and A must leave it
    // alone.
    if (_runCts == run) _runCts = nullptr;
}

engine::Routine UnitTurnBase_Action::PerformAction() { co_return; }

void UnitTurnBase_Action::DoneAction() {
    if (auto* agent = dynamic_cast<Agent*>(unit.Get())) agent->NotifyTurnActionVisualFinished();
}

void UnitTurnBase_Action::PlayAttackFX(glm::vec3 position, glm::vec3 direction) {
    if (attackFX.empty()) return;
    engine::Node* effect = Spawn(attackFX, position);
    if (!effect) return;
    // Normalizing a near-zero direction would give a meaningless rotation, so the effect then
    // keeps the one it spawned with.
    if (glm::dot(direction, direction) > MinEffectDirectionSquared)
        effect->SetWorldRotation(glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0, 1, 0)));
}

void UnitTurnBase_Action::PlaySoundFxIfConfigured(SoundFXID id) {
    if (id == SoundFXID::NONE) return;
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(id);
}

// ---- damage

BattleInstance* UnitTurnBase_Action::FindUnitBattle() const {
    auto* manager = BattleTurnBaseManager::Instance();
    return manager && unit ? manager->FindBattleOfUnit(unit.Get()) : nullptr;
}

bool UnitTurnBase_Action::TryExecuteWeaponTurnDamage() {
    auto* weapon = dynamic_cast<Weapon*>(unit.Get());
    if (!weapon) return false;
    if (BattleInstance* battle = FindUnitBattle()) {
        const bool suppress = battle->SuppressCritAndDoubleHit;
        WeaponAttackExecutor::Execute(weapon, battle, suppress, suppress, WeaponAttackExecutor::CreateRng());
    }
    return true;
}

void UnitTurnBase_Action::ExecuteDirectHit() {
    UnitBase* target = currentTarget.Get();
    if (IsDead(target)) return;
    // The damage comes first because both pipelines are told the amount TakeDamage returned. The
    // battle they get may be null.
    const float damage = target->Stats->TakeDamage(statAttack);
    BattleInstance* battle = FindUnitBattle();
    PlayerRoguelikeBuffPipeline::OnDirectAttackHit(unit.Get(), battle, target, damage);
    GearSkillBuffPipeline::OnDirectAttackHit(unit.Get(), battle, target, statAttack, damage);
}

// ---- turning

engine::Routine UnitTurnBase_Action::CoTurnRightAxisTowards(engine::Ref<engine::Node> node, glm::vec3 direction,
                                                            float duration) {
    if (!node || glm::dot(direction, direction) < MinAimLengthSquared) co_return;
    const glm::quat start = node->WorldRotation();
    // The shortest arc from the current right axis to the direction, multiplied in front of start
    // so that it acts in world space. With right (1,0,0) and direction (0,3,0) it is 90 degrees
    // about z.
    const glm::quat end = glm::rotation(node->Right(), glm::normalize(direction)) * start;
    co_await CoRotateTo(node, end, duration);
}

engine::Routine UnitTurnBase_Action::CoRotateTo(engine::Ref<engine::Node> node, glm::quat targetWorldRotation,
                                                float duration) {
    if (!node) co_return;
    if (duration <= 0) {
        node->SetWorldRotation(targetWorldRotation);
        co_return;
    }
    const glm::quat start = node->WorldRotation();
    float elapsed = 0;
    // Each frame steps first and then waits, so the turn starts in the frame that asks for it.
    while (elapsed < duration) {
        elapsed += engine::Clock::Main().DeltaTime();
        // Interpolates from the fixed start, so the pose depends on elapsed alone: 0.05 s into a
        // 0.2 s turn is a quarter of the way. The clamp keeps a long frame from overshooting.
        node->SetWorldRotation(glm::slerp(start, targetWorldRotation, std::clamp(elapsed / duration, 0.0f, 1.0f)));
        co_await engine::NextFrame{};
        // The node may have gone during the wait, so it is tested again before the next use.
        if (!node) co_return;
    }
    node->SetWorldRotation(targetWorldRotation);
}

} // namespace marlow
