/*
 * Runs one battle as a routine: rounds that fill the action gauges and, within each, the turns of
 * whoever is ready. BattleLoopCoroutine picks an actor and charges its gauge,
 * RunActionPhaseCoroutine resolves a target and lands the blow, and RunWeaponCritChainPhases
 * repeats that phase while the weapon keeps landing crits. The actor passes between them through
 * CurrentActor, and the crit through the weapon's _lastAttackWasCrit. Once the battle is decided,
 * the loop hands it to EndBattle and finishes.
 */
#include "combat/battle/battle_turn_base_manager.h"

#include <algorithm>

#include "battlebag/battle_bag_battle_hooks.h"
#include "combat/battle/battle_turn_debug_log.h"
#include "combat/effects/status_effect_controller.h"
#include "combat/perks/weapon_perk_pipeline.h"
#include "combat/skills/weapon_attack_executor.h"
#include "combat/units/agent.h"
#include "combat/units/unit_turn_base_action.h"
#include "combat/weapons/weapon.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "foundation/sound/sound_manager.h"
#include "items/gear/gear_skill_buff_pipeline.h"
#include "rooms/roguelike/player_roguelike_buff.h"

namespace marlow {

namespace {
// A chance roll in [0, 1], both ends included; a chance <= 0 draws nothing.
bool RollChance(float chance) {
    // The chance is a fraction, not a percentage: 0.25 succeeds on about a quarter of the draws,
    // while 25 would be capped to 1 and succeed each time.
    if (chance <= 0) return false;
    return engine::Random::Value() <= std::min(chance, 1.0f);
}

// A missing unit or one without Stats counts as dead, so code that has passed this test may use
// both without checking again.
bool IsDead(UnitBase* unit) { return !unit || !unit->Stats || unit->Stats->isDead; }
} // namespace

// Takes the shared pointer by value, so the battle lives as long as the routine, across its waits
// and after it leaves the manager's list.
engine::Routine BattleTurnBaseManager::BattleLoopCoroutine(std::shared_ptr<BattleInstance> battle) {
    // Waits only with presentation: a battle without it runs to its end in one go.
    const bool waits = !battle->SkipAnimation && DelayPerTurn > 0;
    // Read once, so a change of the setting reaches only battles started later.
    const float threshold = actionGaugeThreshold;
    battle->ChangeState(BattleState::ProcessTickSystem);
    while (true) {
        // A round.
        if (!battle->IsRunning()) {
            battle->LoopCoroutine = engine::RoutineHandle();
            co_return;
        }
        if (battle->Participants.empty() || battle->CheckBattleEnd()) {
            EndBattle(battle);
            co_return;
        }
        if (battle->SkipAnimation && battle->TurnCount >= MaxRoundsWithoutPresentation) {
            engine::Log::Warning("[BattleTurn] Battle#{} ended after {} rounds without a winner", battle->BattleID,
                                 battle->TurnCount);
            EndBattle(battle);
            co_return;
        }
        ActionGaugeTurnPick pick = battle->BeginRound(threshold);
        // Counts rounds, not turns: a round in which three units act adds 1. The limit for battles
        // without presentation is measured in this count.
        battle->TurnCount += 1;
        BattleBagBattleHooks::OnBattleTimeAdvanced(battle.get(), pick.SimulatedFillTime, threshold);
        battle->RefreshParticipantGaugeVisuals();
        BattleTurnDebugLog::LogRound(battle.get(), pick, threshold);

        // The actors of this round, one after another, until nobody is ready.
        while (true) {
            UnitBase* found = battle->PickReadyActor(threshold);
            if (!found) {
                // Only a round in which nobody was ready waits here; otherwise the turns have
                // already done their own waiting.
                if (!pick.Actor && waits) co_await engine::GameSeconds(DelayPerTurn);
                break;
            }
            engine::Ref<UnitBase> actor(found);
            // The turn is paid for at once and the surplus is kept: with a threshold of 100, a
            // gauge of 130 drops to 30. Paying before the death and stun checks means a lost turn
            // is charged too; otherwise the same unit could be picked again and again.
            if (Stat* gauge = actor->GetStat(StatType::ActionGauge))
                gauge->SetCurrentValue(gauge->CurrentValue() - threshold);
            battle->CurrentActor = actor;
            WeaponPerkPipeline::OnTurnStarted(*battle, actor.Get());
            if (actor->Stats && actor->Stats->StatusEffects) {
                if (!battle->SkipAnimation && statusEffectTickDelay > 0)
                    co_await StatusEffectController::CoProcessTurnStart(actor, statusEffectTickDelay);
                else
                    actor->Stats->StatusEffects->ProcessTurnStart(actor.Get());
            }

            // The effects processed at turn start can kill the actor or decide the battle, so both
            // are checked before it acts. A death that decides nothing costs only this turn.
            const bool over = battle->CheckBattleEnd();
            if (IsDead(actor.Get()) || over) {
                if (over) {
                    EndBattle(battle);
                    co_return;
                }
                if (waits) co_await engine::GameSeconds(DelayPerTurn);
                continue;
            }
            if (actor->Stats->StatusEffects && actor->Stats->StatusEffects->IsStunned()) {
                // A lost turn: no action and no turn-end perks.
                actor->Stats->StatusEffects->ConsumeStunTurn(actor.Get());
                if (waits) co_await engine::GameSeconds(DelayPerTurn);
                continue;
            }

            co_await RunActionPhaseCoroutine(battle);
            TryRecordMainPlayerAttackTurn(battle.get(), actor.Get());

            // Rolled also after the blow that ended the battle: a second strike then finds no target but counts.
            if (!battle->SuppressCritAndDoubleHit && actor) {
                // The double hit is a whole new phase that resolves its own target, so it can
                // strike another unit when the first blow killed the earlier one.
                if (RollChance(actor->GetMaxStat(StatType::ChanceDoubleHit))) {
                    co_await RunActionPhaseCoroutine(battle);
                    TryRecordMainPlayerAttackTurn(battle.get(), actor.Get());
                }
                // The chain follows the latest strike: a phase with a living actor clears the crit
                // flag first, so after a double hit the second blow decides.
                if (Weapon* weapon = ActingWeaponOf(actor.Get()))
                    co_await RunWeaponCritChainPhases(battle, engine::Ref<Weapon>(weapon));
            }

            WeaponPerkPipeline::OnTurnEnded(*battle, actor.Get());
            WeaponPerkPipeline::RefreshEnvEnemyScalingForBattle(*battle);
            if (!battle->IsRunning() || battle->CheckBattleEnd()) {
                // If the battle was already ended elsewhere during the turn, EndBattle no longer
                // finds it in the list and does nothing.
                EndBattle(battle);
                co_return;
            }
            if (waits) co_await engine::GameSeconds(DelayPerTurn);
            battle->CurrentActor.Reset();
        }
    }
}

// One strike by CurrentActor, landed by its turn action, by the weapon executor or as direct
// damage. Each way out leaves the state at ProcessTickSystem, or at None once the battle is
// decided, so the loop can go on from there.
engine::Routine BattleTurnBaseManager::RunActionPhaseCoroutine(std::shared_ptr<BattleInstance> battle) {
    battle->ChangeState(BattleState::Action);
    engine::Ref<UnitBase> actor = battle->CurrentActor;
    if (IsDead(actor.Get())) {
        battle->ChangeState(BattleState::ProcessTickSystem);
        co_return;
    }
    // Cleared before the target is looked up. Otherwise a phase that finds no target would leave
    // an old crit standing, and the chain would take it for a new one.
    if (Weapon* weapon = ActingWeaponOf(actor.Get())) weapon->_lastAttackWasCrit = false;
    engine::Ref<UnitBase> target(battle->ResolveAttackTarget(actor.Get()));
    if (IsDead(target.Get())) {
        battle->ChangeState(BattleState::ProcessTickSystem);
        co_return;
    }
    battle->ChangeState(BattleState::Visual);
    const bool suppress = battle->SuppressCritAndDoubleHit;
    const bool presented = !battle->SkipAnimation && actor->TurnBase_Action;
    if (presented) {
        // The turn action plays the turn and lands its damage itself.
        StatAttack attack = actor->GetStatAttack(suppress, suppress);
        attack.Source = actor;
        engine::Ref<UnitTurnBase_Action> action = actor->TurnBase_Action;
        co_await action->RunTurnAction(target, std::move(attack));
    } else if (dynamic_cast<Weapon*>(actor.Get())) {
        // Reached without presentation, and also in a shown battle when the actor has no turn
        // action.
        WeaponAttackExecutor::Execute(dynamic_cast<Weapon*>(actor.Get()), battle.get(), suppress, suppress,
                                      WeaponAttackExecutor::CreateRng());
    } else {
        auto* agent = dynamic_cast<Agent*>(actor.Get());
        // An agent tries its equipment weapon first. Only when that reports false, or the actor is
        // no agent, does the plain hit below run with its two hit hooks.
        if (!agent || !agent->TryExecuteEquipmentWeaponAttack(*battle)) {
            StatAttack attack = actor->GetStatAttack(suppress, suppress);
            attack.Source = actor;
            // The hooks get what TakeDamage returned, not the attack's own figure.
            const float dealt = target->Stats->TakeDamage(attack);
            PlayerRoguelikeBuffPipeline::OnDirectAttackHit(actor.Get(), battle.get(), target.Get(), dealt);
            GearSkillBuffPipeline::OnDirectAttackHit(actor.Get(), battle.get(), target.Get(), attack, dealt);
        }
    }
    battle->RefreshParticipantGaugeVisuals();
    battle->ChangeState(battle->CheckBattleEnd() ? BattleState::None : BattleState::ProcessTickSystem);
}

engine::Routine BattleTurnBaseManager::RunWeaponCritChainPhases(std::shared_ptr<BattleInstance> battle,
                                                                engine::Ref<Weapon> weapon) {
    if (!weapon || !battle) co_return;
    // The limit includes the strike already made: 3 shots allow at most 2 extra ones, and a limit
    // below 2 leaves none. Each extra shot needs a crit from the one before it.
    const int shots = WeaponPerkPipeline::GetMaxCritChainShots(weapon.Get());
    if (shots < 2) co_return;
    int extra = 0;
    while (weapon && weapon->_lastAttackWasCrit && extra < shots - 1) {
        // Tested before the sound, so no chain sound plays for a shot that has nobody to hit.
        if (!battle->IsRunning() || IsDead(weapon.Get()) || IsDead(battle->ResolveAttackTarget(weapon.Get()))) break;
        extra += 1;
        if (!battle->SkipAnimation && !weapon->SkipVisualBattle)
            if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_Battle_CritChain);
        // The phase acts for CurrentActor, which is this weapon itself or the agent that uses it,
        // and sets the flag the loop condition reads next.
        co_await RunActionPhaseCoroutine(battle);
        TryRecordMainPlayerAttackTurn(battle.get(), weapon.Get());
    }
}

} // namespace marlow
