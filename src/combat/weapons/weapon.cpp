/*
 * Sets a weapon up from a bag item or as the hero's hidden proxy, keeps its stats in step with its
 * owner, and works out how far the owner's damage scales a configured attack. Init resets what a
 * pooled weapon may still carry, sets the new values and then listens to the owner's stats; the
 * proxy set-up does the same reset but adds no listeners. From then on changes of the owner's
 * stats drive the weapon: Health switches the low-health bonus, Damage and DamagePercent recompute
 * the base damage. Temporary bonuses are remembered as amounts beside the stat, so that exactly
 * what was added can be taken off again.
 */
#include "combat/weapons/weapon.h"

#include "combat/stats/approximately.h"

#include <algorithm>

#include "campaign/model/weapon_pool_system.h"
#include "combat/log/player_stat_talent_log.h"
#include "combat/perks/weapon_combat_math.h"
#include "combat/perks/weapon_perk_pipeline.h"
#include "combat/skills/weapon_skill_config_registry.h"
#include "engine/anim/rig_renderer.h"
#include "engine/anim/tween.h"
#include "engine/render/atlas.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/node.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "progression/talents/talents_stat.h"
#include "progression/talents/talents_stat_config.h"
#include "progression/talents/talents_stat_wrapper.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"

namespace marlow {

engine::Node& Weapon::IdlePivot() const {
    if (idlePivot) return *idlePivot;
    // A direct child only: once the look-at hierarchy has taken the pivot under its node, the weapon itself hovers.
    if (engine::Node* child = GetNode().Find(IdlePivotName)) return *child;
    return GetNode();
}

// ---- set-up

void Weapon::Init(float damage, float speedAttack, int level, UnitBase* newOwner, float configAttack,
                  float skillCellMultiplier) {
    // The old listeners must go before owner and the stat refs are replaced, or a reused weapon
    // would still react to its former owner.
    UnsubscribeOwnerHealth();
    UnsubscribeOwnerDamageChanges();
    // A pooled weapon starts clean: the low-health bonus's bookkeeping goes with the modifiers it lived in, or a
    // reused weapon would lack the bonus and later take it off as a penalty.
    ForgetLowHealthBonus();
    ResetAllModifiers();
    _weaponInventoryId.clear();
    Stats->ResetMaxHealth();
    if (GameManager* game = GameManager::Instance(); game && game->PlayerModel()) {
        BaseStats& weaponStats = game->PlayerModel()->WeaponStats();
        for (const auto& entry : engine::EnumEntries<StatType>()) {
            Stat* source = weaponStats.GetStat(entry.Value);
            Stat* target = GetStat(entry.Value);
            // The player's weapon stats go on as modifiers, and only after the reset above, which
            // would otherwise wipe them.
            if (source && target) target->AddModifier(source->GetMaxValue());
        }
    }
    SetBaseStat(StatType::Damage, damage);
    SetBaseStat(StatType::SpeedAttack, speedAttack);
    level_ = level;
    owner = engine::Ref<UnitBase>(newOwner);
    _configAttack = configAttack;
    // A multiplier of zero or less counts as 1, so that it cannot turn the scaled damage into zero
    // or a negative value.
    _skillCellMultiplier = skillCellMultiplier > 0 ? skillCellMultiplier : 1;
    if (newOwner) {
        SubscribeOwnerHealth();
        // With a configured attack the refresh replaces the damage set above. For example,
        // configAttack 6, multiplier 1.5, owner damage 20 and scale power 4 give 20 / 4 * 6 * 1.5
        // = 45, whatever damage was passed in. With configAttack 0 the passed damage stays and
        // later changes of the owner's damage are ignored.
        if (configAttack > 0) {
            SubscribeOwnerDamageChanges();
            RefreshOwnerScaledBaseDamage();
        }
    }
    EnsureLookAtCameraHierarchy();
}

// An empty id leaves the stored inventory id as it was. Without a profile the crit and miss stats
// keep their values and only the skill is set; a profile that names no skill sets the stats and
// then falls through to the default skill.
void Weapon::ApplyCombatProfile(const std::string& weaponInventoryId) {
    if (!weaponInventoryId.empty()) _weaponInventoryId = weaponInventoryId;
    if (const WeaponCombatProfile* profile = WeaponSkillConfigRegistry::GetProfile(weaponInventoryId)) {
        SetBaseStat(StatType::CritChance, profile->CritChance);
        SetBaseStat(StatType::CritDamage, WeaponCombatMath::ToCritDamageMultiplier(profile->CritDamage));
        SetBaseStat(StatType::MissChance, profile->MissChance);
        if (!profile->SkillId.empty()) {
            CombatSkill = WeaponSkillConfigRegistry::GetSkill(profile->SkillId);
            return;
        }
    }
    CombatSkill = WeaponSkillConfigRegistry::GetDefaultSkill();
}

void Weapon::SetVisual(int index) {
    if (VisualWeapon.empty()) {
        currentVisual_.clear();
        if (spriteRenderer) spriteRenderer->SetSprite({});
        return;
    }
    // Levels count from 1 and the list from 0. With three pictures, level 1 gives entry 0, level 5
    // gives entry 2, and level 0 is raised to entry 0. The list is not empty here, so the upper
    // bound is never below the lower one, as std::clamp requires.
    const int at = std::clamp(index - 1, 0, static_cast<int>(VisualWeapon.size()) - 1);
    currentVisual_ = VisualWeapon[static_cast<size_t>(at)];
    // The chosen path is already stored at this point, so CurrentVisual is right even for a weapon
    // without a renderer.
    if (!spriteRenderer) return;
    // Each level's picture is rasterised at the size the template gave the first one.
    engine::render::PictureStore& pictures = engine::render::PictureStore::Main();
    const engine::render::Region& shown = spriteRenderer->Sprite();
    // Dividing by the store's scale turns pixels back into design units: 512 pixels at scale 2 are
    // 256 units. Without a picture or a usable scale, VisualDesignSize stands in.
    const glm::vec2 designSize = shown && pictures.Scale() > 0 ? shown.PixelSize / pictures.Scale()
                                                               : glm::vec2(VisualDesignSize, VisualDesignSize);
    spriteRenderer->SetSprite(pictures.Get(currentVisual_, designSize));
}

void Weapon::InitAsEquipmentProxy(UnitBase* newOwner, const std::string& weaponInventoryId,
                                  const SkillBaseConfig* equipmentSkill) {
    isEquipmentProxy_ = true;
    // The proxy gets no new listeners in place of these. Its configured attack is 0 as well, so
    // RefreshOwnerScaledBaseDamage does nothing for it, and the damage does not follow the owner
    // by way of this class.
    UnsubscribeOwnerHealth();
    UnsubscribeOwnerDamageChanges();
    ForgetLowHealthBonus();
    ResetAllModifiers();
    _lastAttackWasCrit = false;
    Stats->ResetMaxHealth();
    level_ = 1;
    owner = engine::Ref<UnitBase>(newOwner);
    SkipVisualBattle = true;
    _configAttack = 0;
    _skillCellMultiplier = 1;
    ApplyCombatProfile(weaponInventoryId);
    // This has to follow ApplyCombatProfile, which sets CombatSkill itself. The equipment's skill
    // wins over the profile's, and a null one gives the default skill even when the profile names
    // another.
    CombatSkill = equipmentSkill ? equipmentSkill : WeaponSkillConfigRegistry::GetDefaultSkill();
}

// The id given by a combat profile comes first, then the one looked up from UnitID, then UnitID
// itself, so the result is empty only when UnitID is.
std::string Weapon::GetWeaponInventoryId() const {
    if (!_weaponInventoryId.empty()) return _weaponInventoryId;
    std::string resolved = WeaponInventoryIdHelper::ResolveInventoryId(UnitID);
    return resolved.empty() ? UnitID : resolved;
}

void Weapon::MatchSorting(int sortingLayer, int sortingOrder) {
    // The null pointers passed in below are never dereferenced; they only tell the lambda which
    // renderer type to collect. The requires check drops the layer call at compile time for a type
    // that has no such method.
    auto apply = [&]<class R>(R*) {
        std::vector<R*> renderers;
        GetNode().GetAllInChildren<R>(renderers, true);
        for (R* renderer : renderers) {
            if constexpr (requires { renderer->SetSortingLayer(sortingLayer); })
                renderer->SetSortingLayer(sortingLayer);
            renderer->SetSortingOrder(sortingOrder);
        }
    };
    apply(static_cast<engine::SpriteRenderer*>(nullptr));
    apply(static_cast<engine::TrailRenderer*>(nullptr));
    apply(static_cast<engine::ParticleSystem*>(nullptr));
    apply(static_cast<engine::RigRenderer*>(nullptr));
}

void Weapon::StopIdleHover() {
    engine::Node& pivot = IdlePivot();
    engine::tween::Kill(&pivot);
    // Killing the tween leaves the pivot wherever the hover had moved it, so a separate pivot is
    // put back to its rest pose. When the weapon's own node is the pivot it is left alone, because
    // zeroing it would move the whole weapon.
    if (&pivot != &GetNode()) {
        pivot.SetLocalPosition(glm::vec3(0));
        pivot.SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
}

// ---- modifiers

void Weapon::LogChange(const std::string& reason, StatType statType, float signedAmount) {
    PlayerStatTalentLog::LogWeaponInventoryChange(this, reason, statType, signedAmount);
}

// The stat is changed in any case, but an amount close to zero is not logged. Removal logs the
// negated amount, so the log entries of a matching pair add up to zero.
void Weapon::AddModifier(StatType statType, float modifier) {
    UnitBase::AddModifier(statType, modifier);
    if (!combat::Approximately(modifier, 0)) LogChange("StatChanged", statType, modifier);
}

void Weapon::RemoveModifier(StatType statType, float modifier) {
    UnitBase::RemoveModifier(statType, modifier);
    if (!combat::Approximately(modifier, 0)) LogChange("StatRemoved", statType, -modifier);
}

void Weapon::ApplyDamagePercentModifier(float modifier, const std::string& logReason) {
    if (combat::Approximately(modifier, 0)) return;
    // The stat is changed directly, because going through the weapon's AddModifier would log the
    // same change a second time as "StatChanged".
    if (Stat* stat = GetStat(StatType::DamagePercent)) stat->AddModifier(modifier);
    LogChange(logReason, StatType::DamagePercent, modifier);
}

void Weapon::RemoveDamagePercentModifier(float modifier, const std::string& logReason) {
    if (combat::Approximately(modifier, 0)) return;
    if (Stat* stat = GetStat(StatType::DamagePercent)) stat->RemoveModifier(modifier);
    LogChange(logReason, StatType::DamagePercent, -modifier);
}

void Weapon::ApplySpeedAttackPercentModifier(float modifier, const std::string& logReason) {
    // Only positive amounts count, and the matching removal has the same guard, so an amount that
    // was ignored here is not taken off later either.
    if (!(modifier > 0)) return;
    if (Stat* stat = GetStat(StatType::SpeedAttackPercent)) stat->AddModifier(modifier);
    LogChange(logReason, StatType::SpeedAttackPercent, modifier);
}

void Weapon::RemoveSpeedAttackPercentModifier(float modifier, const std::string& logReason) {
    if (!(modifier > 0)) return;
    if (Stat* stat = GetStat(StatType::SpeedAttackPercent)) stat->RemoveModifier(modifier);
    LogChange(logReason, StatType::SpeedAttackPercent, -modifier);
}

// Swaps one running total for another instead of stacking them. Going from 20 to 35 removes 20,
// adds 35 and logs a single change of +15. A total of zero or less stands for no modifier, so
// moving to 0 only removes the old one.
void Weapon::ReplaceDamagePercentBattleModifier(float previousTotal, float newTotal, const std::string& logReason) {
    Stat* stat = GetStat(StatType::DamagePercent);
    if (stat && previousTotal > 0) stat->RemoveModifier(previousTotal);
    if (stat && newTotal > 0) stat->AddModifier(newTotal);
    if (!combat::Approximately(newTotal - previousTotal, 0))
        LogChange(logReason, StatType::DamagePercent, newTotal - previousTotal);
}

void Weapon::ReplaceCritChanceBattleModifier(float previousTotal, float newTotal, const std::string& logReason) {
    Stat* stat = GetStat(StatType::CritChance);
    if (stat && previousTotal > 0) stat->RemoveModifier(previousTotal);
    if (stat && newTotal > 0) stat->AddModifier(newTotal);
    if (!combat::Approximately(newTotal - previousTotal, 0))
        LogChange(logReason, StatType::CritChance, newTotal - previousTotal);
}

void Weapon::AddBattleCritSpeedBonus(float speedAttackPercent) {
    if (!(speedAttackPercent > 0)) return;
    ApplySpeedAttackPercentModifier(speedAttackPercent, "CritSpeedOnCrit");
    // The sum is kept so that the reset can take it off in one go: two bonuses of 5 are removed as
    // a single 10.
    _battleCritSpeedBonus += speedAttackPercent;
}

void Weapon::ClearBattleCritSpeedBonus() {
    // A second call finds the sum at zero and does nothing, so both the start and the end of a
    // battle can call this.
    if (!(_battleCritSpeedBonus > 0)) return;
    RemoveSpeedAttackPercentModifier(_battleCritSpeedBonus, "CritSpeedOnCrit_Reset");
    _battleCritSpeedBonus = 0;
}

void Weapon::ResetAllModifiers() {
    // The stat's modifiers go below, this bonus and the gear stack amounts with them.
    _battleCritSpeedBonus = 0;
    gearDmgStackApplied = 0;
    gearCritDmgApplied = 0;
    ResetModifier();
}

// Belongs together with ResetAllModifiers. Called alone, it would leave the bonus on the stat with
// nothing left to remember that it must come off.
void Weapon::ForgetLowHealthBonus() {
    isBuffDMGBelow30HP = false;
    appliedBelow30HPDamageBuff = 0;
}

// ---- the owner

void Weapon::SubscribeOwnerHealth() {
    UnitBase* unit = owner.Get();
    Stat* health = unit ? unit->GetStat(StatType::Health) : nullptr;
    if (!health) return;
    // The ref to the stat itself is kept so that unsubscribing reaches the very stat that was
    // subscribed to, even when owner has changed since.
    _ownerHealthStat = engine::Ref<Stat>(*health);
    health->OnChangeValue.Add(*this, &Weapon::OnHealthOwnerChange);
}

void Weapon::UnsubscribeOwnerHealth() {
    if (_ownerHealthStat) _ownerHealthStat->OnChangeValue.Remove(*this, &Weapon::OnHealthOwnerChange);
    _ownerHealthStat.Reset();
}

void Weapon::SubscribeOwnerDamageChanges() {
    // Dropping earlier listeners first keeps the handler from being registered twice.
    UnsubscribeOwnerDamageChanges();
    UnitBase* unit = owner.Get();
    if (!unit) return;
    if (Stat* damage = unit->GetStat(StatType::Damage)) {
        _ownerDamageStat = engine::Ref<Stat>(*damage);
        damage->OnChangeValue.Add(*this, &Weapon::OnOwnerDamageChanged);
    }
    if (Stat* percent = unit->GetStat(StatType::DamagePercent)) {
        _ownerDamagePercentStat = engine::Ref<Stat>(*percent);
        percent->OnChangeValue.Add(*this, &Weapon::OnOwnerDamageChanged);
    }
}

void Weapon::UnsubscribeOwnerDamageChanges() {
    if (_ownerDamageStat) _ownerDamageStat->OnChangeValue.Remove(*this, &Weapon::OnOwnerDamageChanged);
    if (_ownerDamagePercentStat) _ownerDamagePercentStat->OnChangeValue.Remove(*this, &Weapon::OnOwnerDamageChanged);
    _ownerDamageStat.Reset();
    _ownerDamagePercentStat.Reset();
}

void Weapon::RefreshOwnerScaledBaseDamage() {
    if (!(_configAttack > 0) || !owner) return;
    // Computed afresh from the configured attack and never from the current base, so repeated
    // changes of the owner's damage do not compound.
    SetBaseStat(StatType::Damage,
                WeaponOwnerDamageScaling::ScaleConfigAttack(_configAttack, owner.Get()) * _skillCellMultiplier);
}

// Moves between two states, bonus on and bonus off, and touches the stat only when the state or
// the amount changes. With an owner of 200 maximum health, the bonus is on at 60 health and off
// again at 61.
void Weapon::OnHealthOwnerChange() {
    UnitBase* unit = owner.Get();
    if (!unit || !unit->Stats) return;
    const float bonus = GetMaxStat(StatType::DamagePercentBelow30HPPercent);
    Stat& health = unit->Stats->Health;
    if (bonus > 0 && health.CurrentValue() <= LowHealthFraction * health.GetMaxValue()) {
        if (isBuffDMGBelow30HP) {
            // While the bonus is on, further health changes end here unless its size changed. If
            // it grew from 20 to 30, the 20 is taken off before the 30 goes on.
            if (combat::Approximately(bonus, appliedBelow30HPDamageBuff)) return;
            RemoveDamagePercentModifier(appliedBelow30HPDamageBuff, "OwnerBelow30HP_Update");
        }
        appliedBelow30HPDamageBuff = bonus;
        isBuffDMGBelow30HP = true;
        ApplyDamagePercentModifier(bonus, "OwnerBelow30HP_On");
        return;
    }
    // Reached when the owner is above the threshold and also when the bonus stat has dropped to
    // zero, so either one takes the applied amount off.
    if (!isBuffDMGBelow30HP) return;
    isBuffDMGBelow30HP = false;
    RemoveDamagePercentModifier(appliedBelow30HPDamageBuff, "OwnerBelow30HP_Off");
    appliedBelow30HPDamageBuff = 0;
}

// ---- battle

void Weapon::OnBeginBattle(marlow::TeamID battleSide) {
    UnitBase::OnBeginBattle(battleSide);
    // Starts the battle without crit speed even if the previous one never came through
    // OnEndBattle.
    ClearBattleCritSpeedBonus();
}

void Weapon::OnEndBattle() {
    ClearBattleCritSpeedBonus();
    WeaponPerkPipeline::ResetBattleModifiersOnWeapon(this);
    UnitBase::OnEndBattle();
}

void Weapon::OnDespawn() {
    // A pooled weapon comes back as another: it carries no gear stacks of this one.
    gearDmgStackApplied = 0;
    gearCritDmgApplied = 0;
    // A weapon waiting in the pool must not go on reacting to the owner it had.
    UnsubscribeOwnerHealth();
    UnsubscribeOwnerDamageChanges();
    UnitBase::OnDespawn();
}

// ---- owner damage scaling

namespace {
// The given tree, else the player's own, else "Default".
std::string ResolveTalentTreeId(const std::string& talentTreeId) {
    if (!talentTreeId.empty()) return talentTreeId;
    if (GameManager* game = GameManager::Instance(); game && game->PlayerModel())
        if (const std::string& own = game->PlayerModel()->StatTalents.talentTreeId; !own.empty()) return own;
    return "Default";
}
} // namespace

// The result is always above zero, because a missing config or a power of zero or less gives the
// fallback. ScaleConfigAttack divides by it.
float WeaponOwnerDamageScaling::GetWeaponScalePowerFromTalentConfig(const std::string& talentTreeId) {
    const TalentsStatConfig* config = TalentsStatWrapper::Instance().GetConfig(ResolveTalentTreeId(talentTreeId));
    return config && config->WeaponScalePower > 0 ? config->WeaponScalePower : FallbackWeaponScalePower;
}

float WeaponOwnerDamageScaling::GetPlayerBaseDamageFromTalentConfig(const std::string& talentTreeId) {
    const auto* increases = TalentsStatWrapper::Instance().GetStatIncreases(ResolveTalentTreeId(talentTreeId), 0);
    if (increases)
        if (auto found = increases->find(StatType::Damage); found != increases->end() && found->second > 0)
            return found->second;
    return FallbackPlayerBaseDamage;
}

float WeaponOwnerDamageScaling::GetOwnerCurrentDamage(UnitBase* unit) {
    if (!unit) return ResolveFallbackOwnerDamage();
    // A unit without a Damage stat counts as 0, which scales the attack to 0; only a null unit
    // takes the fallback chain.
    return unit->GetStat(StatType::Damage) ? unit->GetMaxStat(StatType::Damage) : 0;
}

// Tries the running game's leader first, then the player's effective stats, then the talent
// config. The leader's value is final even at 0, whereas the player's is used only when positive.
float WeaponOwnerDamageScaling::ResolveFallbackOwnerDamage() {
    if (const GamePlayManager* run = GamePlayManager::Instance())
        if (PlayerInstance* main = run->MainPlayer(); main && main->Leader()) {
            UnitBase* leader = main->Leader();
            return leader->GetStat(StatType::Damage) ? leader->GetMaxStat(StatType::Damage) : 0;
        }
    if (GameManager* game = GameManager::Instance(); game && game->PlayerModel()) {
        const float damage = game->PlayerModel()->GetEffectivePlayerStats().Damage.GetMaxValue();
        if (damage > 0) return damage;
    }
    return GetPlayerBaseDamageFromTalentConfig("");
}

float WeaponOwnerDamageScaling::ScaleConfigAttack(float configAttack, UnitBase* unit) {
    if (configAttack <= 0) return configAttack;
    const float power = GetWeaponScalePowerFromTalentConfig("");
    if (power <= 0) return configAttack;
    // Owner damage 20 with power 4 turns a configured attack of 6 into 30; an owner whose damage
    // equals the power leaves the attack unchanged.
    return GetOwnerCurrentDamage(unit) / power * configAttack;
}

float WeaponOwnerDamageScaling::ScaleBagAttack(float bagAttack, float configAttack, UnitBase* unit) {
    if (bagAttack <= 0 || configAttack <= 0) return bagAttack;
    // Applies the configured attack's growth factor to the bag's value: if 6 grows to 30, a bag
    // attack of 9 becomes 45. The guard above also prevents a division by zero.
    return ScaleConfigAttack(configAttack, unit) / configAttack * bagAttack;
}

} // namespace marlow
