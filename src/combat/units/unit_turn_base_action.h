// Plays one unit's turn in a shown battle: aims, moves, plays the attack animation, sound, effect and recoil, and
// lands the damage at the right moment. The battle loop starts it for each turn and waits for it. A turn owns a
// cancellation: the tweens it registers there die when the turn is cancelled (a new turn, Init, disabling).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

#include "combat/stats/combat_stats.h"
#include "engine/anim/tween.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"
#include "foundation/sound/sound_ids.h"

namespace marlow {

class UnitBase;
class BattleInstance;

// The cancellation of one running turn. Tweens registered on it are killed when it is cancelled; one registered
// after that is killed at once.
class TurnCancellation {
public:
    bool IsCancellationRequested() const { return cancelled_; }
    void Register(engine::tween::Tween tween);
    void Cancel();

private:
    std::vector<engine::tween::Tween> tweens_;
    bool cancelled_ = false;
};
using TurnCancellationToken = std::shared_ptr<TurnCancellation>;

// The battle bag hands each weapon's action the item's attack sound when it puts the weapon on its agent.
class IBattleBagAttackSound {
public:
    virtual ~IBattleBagAttackSound() = default;
    // A non-zero sound is used from now on; NONE returns to the action's own.
    virtual void SetAttackSoundFromBattleBagItem(SoundFXID sound) = 0;
};

// The bag item's attack sound as the actions keep it: used instead of the action's own while one is set.
class BattleBagAttackSound : public IBattleBagAttackSound {
public:
    void SetAttackSoundFromBattleBagItem(SoundFXID sound) override {
        _useBattleBagAttackSound = sound != SoundFXID::NONE;
        _battleBagAttackSound = sound;
    }
    SoundFXID AttackSoundOr(SoundFXID fallback) const {
        return _useBattleBagAttackSound ? _battleBagAttackSound : fallback;
    }

protected:
    bool _useBattleBagAttackSound = false;
    SoundFXID _battleBagAttackSound = SoundFXID::NONE;
};

class UnitTurnBase_Action : public engine::Component {
public:
    // Seconds between the start of the attack animation and the hit.
    float delayAttack = 0;
    // The effect spawned where an attack lands or is fired (a template path; empty: none).
    std::string attackFX;
    engine::Ref<UnitBase> unit;
    engine::Ref<UnitBase> currentTarget;
    StatAttack statAttack;

    // The acting unit (when given), then any running turn is cancelled.
    void Init(UnitBase* owner);
    // The turn: a missing or dead target ends it at once; a cancelled turn skips DoneAction.
    engine::Routine RunTurnAction(engine::Ref<UnitBase> actionTarget, StatAttack attack);
    virtual engine::Routine PerformAction();
    // Back to the idle animation.
    virtual void DoneAction();
    // The damage is applied inside the action; the battle loop does not ask.
    virtual bool HandlesDamageInternally() const { return false; }

    void CancelRunningAction();
    bool IsRunning() const { return _runCts != nullptr; }
    // The running turn's cancellation, or one that is never cancelled.
    TurnCancellationToken ActionToken() const;

    void PlayAttackFX(glm::vec3 position, glm::vec3 direction);
    static void PlaySoundFxIfConfigured(SoundFXID id);

protected:
    void OnDisable() override { CancelRunningAction(); }

    // The battle the acting unit fights in, or null.
    BattleInstance* FindUnitBattle() const;
    // A weapon's attack through its skill; true when the acting unit is a weapon (handled or not).
    bool TryExecuteWeaponTurnDamage();
    // A plain hit on the current target with the rolled attack, then the buff pipelines hear of it.
    void ExecuteDirectHit();
    // Turns the node so that its right axis points along the direction, over the seconds (at once for <= 0).
    engine::Routine CoTurnRightAxisTowards(engine::Ref<engine::Node> node, glm::vec3 direction, float duration);
    engine::Routine CoRotateTo(engine::Ref<engine::Node> node, glm::quat targetWorldRotation, float duration);

    TurnCancellationToken _runCts;
};

} // namespace marlow
