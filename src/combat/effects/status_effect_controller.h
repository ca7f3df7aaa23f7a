// The status effects one unit carries in battle: bleeds that deal a fixed damage at the start of each of the
// bearer's turns for a number of turns, and stuns that make it lose its turns. Owned by the unit's combat stats;
// the battle loop ticks it at turn start, the skills and perks add to it, the status icons listen to it.
#pragma once

#include <vector>

#include "combat/effects/status_effect_type.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace marlow {

class UnitBase;
class Weapon;

struct StatusEffectInstance {
    StatusEffectType Type = StatusEffectType::None;
    int RemainingTurns = 0;
    // Blood: damage dealt per tick; 0 for a stun.
    float Potency = 0;
    // The weapon that applied or last refreshed the effect.
    engine::Ref<Weapon> SourceWeapon;
    // Stun: the damage bonus that hits on the stunned unit get; 0 for a bleed.
    float StunPunishBonus = 0;

    bool IsActiveBlood() const { return Type == StatusEffectType::Blood && RemainingTurns > 0 && Potency > 0; }
};

class StatusEffectController : public engine::Object {
public:
    // `self` below is the unit that owns the controller; the controller does not hold it.
    void ApplyBlood(float damagePerTurn, int durationTurns, bool stack, Weapon* sourceWeapon);
    void ApplyStun(int turns, bool stack, UnitBase* self, Weapon* sourceWeapon);

    // Bleeds tick, then every other effect counts down.
    void ProcessTurnStart(UnitBase* self);
    // The same, then a pause of afterTickDelay game seconds when a bleed ticked on a shown, living unit.
    static engine::Routine CoProcessTurnStart(engine::Ref<UnitBase> self, float afterTickDelay);
    // The number of ticks dealt.
    int TickBloodEffects(UnitBase* self);
    void DecayNonStunDurations();

    bool IsStunned() const;
    // The last stun in the list loses a turn.
    void ConsumeStunTurn(UnitBase* self);

    void Reset(UnitBase* self);
    int CountActiveBloodStacks() const;
    // The first instance of the type, or null.
    const StatusEffectInstance* Find(StatusEffectType type) const;
    const std::vector<StatusEffectInstance>& Effects() const { return _effects; }
    engine::Event<> OnEffectsChanged;
    void RaiseEffectsChanged() { OnEffectsChanged.Raise(); }

private:
    StatusEffectInstance* FindMutable(StatusEffectType type);
    std::vector<StatusEffectInstance> _effects;
};

} // namespace marlow
