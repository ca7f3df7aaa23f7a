/*
 * Holds a unit's bleeds and stuns in one list and applies their timing. ApplyBlood and ApplyStun
 * add an entry or refresh the first of its type; turn start ticks the bleeds and then counts down
 * everything but stuns, which ConsumeStunTurn shortens instead. Given the bearer, the controller
 * also tells BattleStunMechanics when a stun is granted and when none is left, so that the
 * resistance there follows this list.
 */
#include "combat/effects/status_effect_controller.h"

#include <algorithm>

#include "combat/effects/battle_stun_mechanics.h"
#include "combat/perks/weapon_perk_pipeline.h"
#include "combat/units/unit_base.h"
#include "combat/weapons/weapon.h"
#include "foundation/sound/sound_manager.h"

namespace marlow {

namespace {
void PlaySound(SoundFXID id) {
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(id);
}
bool IsAlive(UnitBase* unit) { return unit && unit->Stats && !unit->Stats->isDead; }
} // namespace

StatusEffectInstance* StatusEffectController::FindMutable(StatusEffectType type) {
    for (auto& effect : _effects)
        if (effect.Type == type) return &effect;
    return nullptr;
}

const StatusEffectInstance* StatusEffectController::Find(StatusEffectType type) const {
    for (const auto& effect : _effects)
        if (effect.Type == type) return &effect;
    return nullptr;
}

void StatusEffectController::ApplyBlood(float damagePerTurn, int durationTurns, bool stack, Weapon* sourceWeapon) {
    // Written as a negation so that a NaN damage is refused too.
    if (!(damagePerTurn > 0) || durationTurns < 1) return;
    // With stack set no running entry is looked up, so a new one is added beside the others.
    StatusEffectInstance* running = stack ? nullptr : FindMutable(StatusEffectType::Blood);
    if (!running) {
        StatusEffectInstance blood;
        blood.Type = StatusEffectType::Blood;
        blood.Potency = damagePerTurn;
        blood.RemainingTurns = durationTurns;
        if (sourceWeapon) blood.SourceWeapon = engine::Ref<Weapon>(*sourceWeapon);
        _effects.push_back(blood);
    } else {
        // A refresh replaces the potency rather than adding to it.
        running->Potency = damagePerTurn;
        // A refresh never shortens the bleed: with 3 turns left, a new one of 2 turns leaves it at
        // 3.
        running->RemainingTurns = std::max(running->RemainingTurns, durationTurns);
        if (sourceWeapon) running->SourceWeapon = engine::Ref<Weapon>(*sourceWeapon);
    }
    OnEffectsChanged.Raise();
}

void StatusEffectController::ApplyStun(int turns, bool stack, UnitBase* self, Weapon* sourceWeapon) {
    if (turns < 1) return;
    if (self && !self->SkipVisualBattle) PlaySound(SoundFXID::SOUND_FX_Battle_Stun);
    const float bonus = WeaponPerkPipeline::ResolveStunPunishOnApply(sourceWeapon);
    StatusEffectInstance* running = stack ? nullptr : FindMutable(StatusEffectType::Stun);
    if (!running) {
        StatusEffectInstance stun;
        stun.Type = StatusEffectType::Stun;
        stun.RemainingTurns = turns;
        stun.StunPunishBonus = bonus;
        if (sourceWeapon) stun.SourceWeapon = engine::Ref<Weapon>(*sourceWeapon);
        _effects.push_back(stun);
    } else {
        running->RemainingTurns = std::max(running->RemainingTurns, turns);
        if (sourceWeapon) running->SourceWeapon = engine::Ref<Weapon>(*sourceWeapon);
        // A weapon without a bonus leaves the earlier one in place.
        if (bonus > 0) running->StunPunishBonus = std::max(running->StunPunishBonus, bonus);
    }
    OnEffectsChanged.Raise();
    // Refreshes are reported as well, so each one adds to a boss's stun count and renews its
    // immunity.
    if (self) BattleStunMechanics::OnStunGranted(self);
}

void StatusEffectController::ProcessTurnStart(UnitBase* self) {
    // Ticking before the countdown gives a bleed its full number of ticks: with 1 turn left it
    // deals its damage once and is then removed.
    TickBloodEffects(self);
    DecayNonStunDurations();
    OnEffectsChanged.Raise();
}

engine::Routine StatusEffectController::CoProcessTurnStart(engine::Ref<UnitBase> self, float afterTickDelay) {
    if (!IsAlive(self.Get())) co_return;
    StatusEffectController* controller = self->Stats->StatusEffects.get();
    if (!controller) co_return;
    const int ticks = controller->TickBloodEffects(self.Get());
    controller->DecayNonStunDurations();
    controller->OnEffectsChanged.Raise();
    // Life is checked again because a tick may have killed the unit, and then there is no pause.
    if (ticks > 0 && self && !self->SkipVisualBattle && IsAlive(self.Get()))
        co_await engine::GameSeconds(afterTickDelay);
}

int StatusEffectController::TickBloodEffects(UnitBase* self) {
    if (!IsAlive(self) || CountActiveBloodStacks() == 0) return 0;
    if (!self->SkipVisualBattle) PlaySound(SoundFXID::SOUND_FX_Battle_BleedTick);
    int ticks = 0;
    // By index: a tick may add or drop nothing here, but the list must not be held by reference across the damage.
    for (size_t i = 0; i < _effects.size(); ++i) {
        if (!_effects[i].IsActiveBlood()) continue;
        bool crit = false;
        const float damage =
            WeaponPerkPipeline::ModifyBleedTickDamage(_effects[i].Potency, _effects[i].SourceWeapon.Get(), self, crit);
        const glm::vec3 at = self->Stats->GetBloodDamageSpawnPosition(self->PosCenter());
        self->Stats->TakeDamage(damage, crit, true, at, _effects[i].SourceWeapon.Get());
        ++ticks;
        // The killing tick is counted, and the remaining bleeds do not hit a dead unit.
        if (!IsAlive(self)) break;
    }
    return ticks;
}

void StatusEffectController::DecayNonStunDurations() {
    const size_t before = _effects.size();
    // Runs backwards so that erasing an entry does not make the loop skip its neighbour.
    for (size_t i = _effects.size(); i-- > 0;) {
        if (_effects[i].Type == StatusEffectType::Stun) continue;
        _effects[i].RemainingTurns -= 1;
        if (_effects[i].RemainingTurns < 1) _effects.erase(_effects.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // A caller that uses this method alone gets its notice here; at turn start a removal therefore
    // raises the event twice.
    if (_effects.size() != before) OnEffectsChanged.Raise();
}

bool StatusEffectController::IsStunned() const {
    return std::any_of(_effects.begin(), _effects.end(),
                       [](const auto& e) { return e.Type == StatusEffectType::Stun && e.RemainingTurns >= 1; });
}

void StatusEffectController::ConsumeStunTurn(UnitBase* self) {
    for (size_t i = _effects.size(); i-- > 0;) {
        if (_effects[i].Type != StatusEffectType::Stun) continue;
        _effects[i].RemainingTurns -= 1;
        if (_effects[i].RemainingTurns < 1) _effects.erase(_effects.begin() + static_cast<std::ptrdiff_t>(i));
        // One stun pays for each lost turn, so stacked stuns add up: entries of 1 and 2 turns cost
        // three turns in all.
        break;
    }
    OnEffectsChanged.Raise();
    // The resistance lasts until no stun is left, not until the first one runs out.
    if (self && !IsStunned()) BattleStunMechanics::OnStunEnded(self);
}

void StatusEffectController::Reset(UnitBase* self) {
    // Read before the list is cleared, or the end of the stun would go unreported and the
    // resistance would remain.
    const bool wasStunned = IsStunned();
    _effects.clear();
    if (wasStunned) BattleStunMechanics::OnStunEnded(self);
    OnEffectsChanged.Raise();
}

int StatusEffectController::CountActiveBloodStacks() const {
    return static_cast<int>(
        std::count_if(_effects.begin(), _effects.end(), [](const auto& e) { return e.IsActiveBlood(); }));
}

} // namespace marlow
