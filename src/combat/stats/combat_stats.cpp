/*
 * Rolls a unit's own attacks and settles the hits it takes, down to health loss, death and the
 * floating numbers. GetStatAttack on the attacker produces a StatAttack, which TakeDamage on the
 * target runs through its checks, the battle shield and then armour before DecreaseHP lowers
 * Health. That change raises the Health event, which ChangeHP answers by deciding on death and
 * refreshing the low-health damage buff. Init has to run first, because it makes this subscription
 * and sets the unit the other methods work on.
 */
#include "combat/stats/combat_stats.h"

#include "combat/stats/approximately.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/effects/battle_stun_mechanics.h"
#include "combat/effects/status_effect_controller.h"
#include "combat/perks/weapon_combat_math.h"
#include "combat/perks/weapon_perk_pipeline.h"
#include "combat/stats/text_damage_config.h"
#include "combat/units/agent.h"
#include "combat/units/unit_base.h"
#include "combat/weapons/weapon.h"
#include "engine/core/format.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "foundation/config/config_manager.h"
#include "foundation/core/color_extensions.h"
#include "foundation/core/prefab_manager.h"
#include "foundation/core/spawn.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/sound/sound_manager.h"
#include "items/gear/gear_skill_buff_pipeline.h"
#include "rooms/eventrooms/weaponstore/weapon_store_combat_damage.h"
#include "rooms/roguelike/player_roguelike_buff.h"
#include "run/view/console_battle_ui.h"
#include "run/view/hud_battle.h"
#include "sidemodes/farm_gold/farm_gold_run.h"
#include "ui/effects/text_popup.h"

namespace marlow {

namespace {

constexpr float LowHealthFraction = 0.3f;
constexpr float DefaultBloodFontSize = 0.68f;
constexpr float DefaultBloodSpawnRadius = 0.5f;

// These colours stand in when the tuning document is not loaded or leaves the matching hex string
// empty.
const glm::vec4 NormalFallback{1, 1, 1, 1};
const glm::vec4 CritFallback{1, 0.92156863f, 0.015686275f, 1};
const glm::vec4 BloodFallback{1, 0.13725491f, 0.13725491f, 1};
const glm::vec4 MissFallback{0.75f, 0.75f, 0.75f, 1};
const glm::vec4 ShieldFallback{0.45f, 0.82f, 1, 1};

// A roll in [0, 1], both ends included, that succeeds at or below the chance; a chance <= 0 draws nothing.
bool RollChance(float chance) {
    if (chance <= 0) return false;
    // A chance of 1 or more always succeeds, because the roll never exceeds 1.
    return engine::Random::Value() <= std::min(chance, 1.0f);
}

// Amounts shown to the player: nearest whole number, halves to the even neighbour.
std::string Whole(float amount) {
    // So 2.5 is shown as 2 and 3.5 as 4.
    return std::to_string(static_cast<long long>(std::nearbyint(static_cast<double>(amount))));
}

void PlaySound(SoundFXID id) {
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(id);
}

// The parameters are taken by value because the coroutine outlives the call that started it; the
// unit is held as a Ref so that it can be tested again after the wait.
engine::Routine SpawnTextAfter(engine::Ref<UnitBase> unit, float delaySeconds, float damage, bool crit, bool blood,
                               std::optional<glm::vec3> position) {
    co_await engine::GameSeconds(delaySeconds);
    // Checked again here because the unit may have gone, or the battle may have begun skipping
    // visuals, during the delay.
    if (!unit || unit->SkipVisualBattle || !unit->Stats) co_return;
    unit->Stats->SpawnHpDamageText(damage, crit, blood, position);
}

} // namespace

CombatStats::CombatStats() : StatusEffects(std::make_shared<StatusEffectController>()) {}
CombatStats::~CombatStats() = default;

void CombatStats::Init(UnitBase* unit, std::string teamID) {
    TeamID = std::move(teamID);
    // Removing before adding keeps ChangeHP subscribed once when Init runs again; a second
    // subscription would run it twice for each health change.
    Health.OnChangeValue.Remove(*this, &CombatStats::ChangeHP);
    Health.OnChangeValue.Add(*this, &CombatStats::ChangeHP);
    unit_ = engine::Ref<UnitBase>(unit);
    RuntimeCombatData.Reset();
    StatusEffects->Reset(unit);
    isDead = false;
    IsImmortal = false;
    isBuffDMGBelow30HP = false;
    appliedBelow30HPDamageBuff = 0;
}

void CombatStats::ResetMaxHealth() {
    // Setting the value raises the change event, so after Init ChangeHP runs here while isDead
    // still holds its old value. With a positive maximum, the full health also withdraws the
    // low-health buff.
    Health.SetCurrentValue(Health.GetMaxValue());
    isDead = false;
}

// Adds the configured miss chance to the stat for an Agent only. The sum is clamped, so 0.9 from
// the stat and 0.2 from the config give 1.
float CombatStats::GetAttackMissChance() {
    float chance = MissChance.GetMaxValue();
    if (dynamic_cast<Agent*>(Unit())) {
        const auto& config = ConfigManager::GameConfig();
        chance += config ? config->AttackMissChance : 0.0f;
    }
    return std::clamp(chance, 0.0f, 1.0f);
}

StatAttack CombatStats::GetStatAttack(bool suppressCrit, bool supressMiss) {
    StatAttack attack;
    // Set before the early returns, so that a miss or a gold farm swing also carries its attacker.
    attack.Source = unit_;
    // The gold farm's boss: its attack grows with every swing and never misses or crits.
    if (IsImmortal) {
        float damage = 0;
        bool execute = false;
        // When this returns false, the immortal unit goes on to the ordinary miss and crit rolls
        // below.
        if (FarmGoldRun::TryGetImmortalAttack(Damage.GetMaxValue(), damage, execute)) {
            attack.Damage = damage;
            attack.isExecute = execute;
            return attack;
        }
    }
    // The miss is rolled before the crit, and a missed attack leaves with Damage 0 and no crit
    // draw. A suppressed miss draws no random number either.
    if (!supressMiss && RollChance(GetAttackMissChance())) {
        attack.isMiss = true;
        return attack;
    }
    const bool crit = !suppressCrit && RollChance(CritChance.GetMaxValue());
    float damage = Damage.GetMaxValue();
    // The store multiplier comes before the crit, so the crit works on the already multiplied
    // damage.
    if (const auto* weapon = dynamic_cast<const Weapon*>(Unit()))
        damage *= WeaponStoreCombatDamage::GetDamageMultiplier(weapon);
    if (crit) { damage = WeaponCombatMath::ApplyCritMultiplier(damage, CritPower.GetMaxValue(), true); }
    attack.Damage = damage;
    attack.isCrit = crit;
    return attack;
}

// The order of the steps decides the result. A hit of 50 against a shield of 20, armour 5 and a
// reduction of 0.2, with no perk changes, loses 20 to the shield, and the other 30 become (30 - 5)
// * 0.8 = 20. The return value is not cut to the health that was left: 20 damage on 5 health still
// returns 20.
float CombatStats::TakeDamage(const StatAttack& attack) {
    // Tested ahead of the miss flag, so an execute skips the miss, dodge, perk, shield and armour
    // steps.
    if (attack.isExecute) return TakeExecuteHit(attack);
    if (attack.isMiss) {
        ShowMissText(Loc::Get("combat_missed"));
        return 0;
    }
    if (GearSkillBuffPipeline::TryDodge(Unit())) {
        ShowMissText(Loc::Get("combat_dodged"));
        return 0;
    }
    // Reached only once the miss and dodge checks have passed, so avoided attacks are not reported
    // as landed.
    BattleStunMechanics::OnAttackLanded(attack.Source.Get());
    float damage =
        WeaponPerkPipeline::ApplyTargetDamageModifiers(attack.Source.Get(), Unit(), attack.Damage, attack.isCrit);
    float absorbed = 0;
    damage = ApplyBattleShield(damage, absorbed);
    ShowBattleShieldDamageText(absorbed);
    // Must come before CheckArmor, whose floor of 1 would turn a fully absorbed hit into 1 damage.
    if (damage <= 0) return 0;
    damage = CheckArmor(damage);
    if (UnitBase* unit = Unit()) unit->PlayHitFX(unit->PosCenter());
    DecreaseHP(damage, attack.isCrit, false, std::nullopt, absorbed > 0 ? HpDamageTextAfterShieldDelaySeconds : 0);
    ReportDealtDamage(attack.Source.Get(), damage);
    NotifyOwnerDamagedForWeaponPerks(damage);
    return damage;
}

// Unlike the StatAttack overload, this one has no miss, dodge, stun, target perk or hit effect
// step; shield and armour still apply. The position is passed on to both the shield and the health
// number.
void CombatStats::TakeDamage(float amount, bool isCrit, bool isBloodDamage, std::optional<glm::vec3> position,
                             UnitBase* source) {
    float absorbed = 0;
    float damage = ApplyBattleShield(amount, absorbed);
    ShowBattleShieldDamageText(absorbed, position);
    if (damage <= 0) return;
    damage = CheckArmor(damage);
    DecreaseHP(damage, isCrit, isBloodDamage, position, absorbed > 0 ? HpDamageTextAfterShieldDelaySeconds : 0);
    ReportDealtDamage(source, damage);
    NotifyOwnerDamagedForWeaponPerks(damage);
}

float CombatStats::TakeExecuteHit(const StatAttack& attack) {
    // The floor of 1 keeps the amount positive even at 0.4 health, and the clamp in
    // SetCurrentValue then stops health at 0. The battle shield is left as it was, and the owner's
    // weapon perks are not notified.
    const float damage = std::max(Health.CurrentValue(), 1.0f);
    if (UnitBase* unit = Unit()) unit->PlayHitFX(unit->PosCenter());
    DecreaseHP(damage, attack.isCrit, false, std::nullopt, 0);
    ReportDealtDamage(attack.Source.Get(), damage);
    return damage;
}

// Armour is subtracted first and the rest scaled: 30 damage against armour 5 and a reduction of
// 0.2 gives 20. A hit of 3 against the same values comes to -1.6 and is raised to 1.
float CombatStats::CheckArmor(float damage) {
    const float reduced = (damage - Armor.GetMaxValue()) * (1 - DamageReduction.GetMaxValue());
    // NaN (an infinite armour against an infinite hit) costs the least, as any hit past the shield does.
    if (std::isnan(reduced)) return 1;
    // The upper bound turns an infinite result into a finite number. NaN has to be handled before
    // this line, since std::clamp would pass it through.
    return std::clamp(reduced, 1.0f, std::numeric_limits<float>::max());
}

// Splits a hit into the part the shield takes, given back in absorbed, and the part returned. A
// shield of 20 against 50 takes 20 and returns 30; against 15 it takes 15, keeps 5 and returns 0.
float CombatStats::ApplyBattleShield(float damage, float& absorbed) {
    absorbed = 0;
    float& shield = RuntimeCombatData.BattleShield;
    if (damage <= 0 || shield <= 0) return damage;
    // Taking the smaller of the two keeps the shield from falling below 0.
    absorbed = std::min(shield, damage);
    shield -= absorbed;
    if (absorbed > 0) OnBattleShieldChanged.Raise();
    return damage - absorbed;
}

void CombatStats::AddBattleShield(float amount, bool showGainText) {
    // Written as a negation so that NaN is rejected along with zero and negative amounts.
    if (!(amount > 0)) return;
    RuntimeCombatData.BattleShield += amount;
    OnBattleShieldChanged.Raise();
    if (showGainText) SpawnShieldText("+" + Whole(amount));
}

void CombatStats::ClearBattleShield() {
    // An empty shield returns early, so listeners hear only of a real change.
    if (RuntimeCombatData.BattleShield <= 0) return;
    RuntimeCombatData.BattleShield = 0;
    OnBattleShieldChanged.Raise();
}

void CombatStats::DecreaseHP(float damage, bool crit, bool isBloodDamage, std::optional<glm::vec3> position,
                             float spawnDelaySeconds) {
    // The event and the number come before the health change, so listeners still see the old
    // health, and both precede any death the change brings about.
    OnTriggerDamage.Raise(damage);
    if (UnitBase* unit = Unit(); unit && !unit->SkipVisualBattle) {
        if (spawnDelaySeconds > 0)
            SpawnHpDamageTextDelayed(damage, crit, isBloodDamage, position, spawnDelaySeconds);
        else
            SpawnHpDamageText(damage, crit, isBloodDamage, position);
    }
    if (!IsImmortal) {
        // SetCurrentValue stops at 0 and raises the event that leads to ChangeHP, so a deadly hit
        // runs Die inside this call.
        Health.SetCurrentValue(Health.CurrentValue() - damage);
        return;
    }
    // The reported place is the given position, else the unit's centre, else the origin.
    glm::vec3 where{0};
    if (position)
        where = *position;
    else if (UnitBase* unit = Unit())
        where = unit->PosCenter();
    OnImmortalDamaged.Raise(this, damage, crit, where);
}

void CombatStats::AddModifier(StatType type, float value) {
    // Types without a stat of their own are ignored. A modifier on Health also moves its current
    // value and so reaches ChangeHP.
    if (Stat* stat = GetStat(type)) stat->AddModifier(value);
}

void CombatStats::RemoveModifier(StatType type, float value) {
    if (Stat* stat = GetStat(type)) stat->RemoveModifier(value);
}

float CombatStats::GetCurStat(StatType type) {
    Stat* stat = GetStat(type);
    // A type without a stat reads as 0, which the caller cannot tell from a stat that stands at 0.
    return stat ? stat->CurrentValue() : 0;
}

float CombatStats::GetMaxStat(StatType type) {
    Stat* stat = GetStat(type);
    return stat ? stat->GetMaxValue() : 0;
}

void CombatStats::Die() {
    // Set before the event, so that a listener that changes health does not make ChangeHP call Die
    // again. Die has no such guard itself; a second direct call raises OnDie again.
    isDead = true;
    OnDie.Raise();
}

void CombatStats::ChangeHP() {
    // The once-a-run revive may keep it alive; its own health change has refreshed the buffs by then.
    if (Health.CurrentValue() <= 0 && !isDead && !PlayerRoguelikeBuffPipeline::TryInterceptDeath(Unit())) Die();
    // This alters the percentage child of Damage, not Health, so it does not itself lead back into
    // ChangeHP.
    RefreshDamageBelow30HPBuff();
    PlayerRoguelikeBuffPipeline::OnHealthChanged(Unit());
}

// Keeps at most one low-health modifier on the percentage child of Damage, whose change event
// recomputes the damage maximum. A fraction of 0.25 turns a damage of 10 into 12.5.
void CombatStats::RefreshDamageBelow30HPBuff() {
    const float fraction = DamagePercentBelow30HPPercent.GetMaxValue();
    Stat& percent = Damage.PercentageStat();
    // The limit is inclusive: with a maximum of 100, health of 30 has the buff.
    if (fraction > 0 && Health.CurrentValue() <= LowHealthFraction * Health.GetMaxValue()) {
        if (isBuffDMGBelow30HP) {
            // An unchanged fraction ends here, so repeated health changes do not stack the buff.
            // If the fraction has changed, the old amount is taken off before the new one goes on.
            if (combat::Approximately(appliedBelow30HPDamageBuff, fraction)) return;
            percent.RemoveModifier(appliedBelow30HPDamageBuff);
        }
        isBuffDMGBelow30HP = true;
        appliedBelow30HPDamageBuff = fraction;
        percent.AddModifier(fraction);
        return;
    }
    if (!isBuffDMGBelow30HP) return;
    isBuffDMGBelow30HP = false;
    // Takes off the amount that was recorded when the buff was applied, because the stat may hold
    // another fraction by now.
    percent.RemoveModifier(appliedBelow30HPDamageBuff);
    appliedBelow30HPDamageBuff = 0;
}

// ---- floating texts

bool CombatStats::ShowsBattleVisuals() const {
    UnitBase* unit = Unit();
    return unit && !unit->SkipVisualBattle;
}

const TextDamageConfig* CombatStats::GetTextDamageConfig() const {
    const auto& config = ConfigManager::GameConfig();
    return config ? &config->TextDamage : nullptr;
}

glm::vec4 CombatStats::GetTextDamageColor(const std::string& colorHex, glm::vec4 fallback) const {
    if (colorHex.empty()) return fallback;
    return ColorExtensions::ToColor(colorHex);
}

void CombatStats::SpawnText(const std::string& text, glm::vec4 color, float fontSize,
                            std::optional<glm::vec3> position) {
    // PosCenter is evaluated even when a position is given, so the unit has to be checked first.
    UnitBase* unit = Unit();
    if (!unit) return;
    auto* prefab = PrefabManager::Instance().GetPrefab<TextDamage>(PrefabEnum::TextDamage);
    if (!prefab) return;
    if (auto* popup = Spawn(*prefab, position.value_or(unit->PosCenter()))) popup->Setup(text, color, fontSize, 0);
}

// Does not test SkipVisualBattle; DecreaseHP and SpawnTextAfter do so before calling. A crit
// colour wins over the blood colour, while the blood font size stays.
void CombatStats::SpawnHpDamageText(float damage, bool crit, bool isBloodDamage, std::optional<glm::vec3> position) {
    const TextDamageConfig* config = GetTextDamageConfig();
    const std::string amount = Whole(damage);
    const glm::vec4 critColor = GetTextDamageColor(config ? config->CritColorHex : "", CritFallback);
    // Handled first, so blood damage on an immortal unit gets the ordinary colour and size, and
    // its crits carry a word as well as a colour.
    if (IsImmortal) {
        const glm::vec4 normal = GetTextDamageColor(config ? config->NormalColorHex : "", NormalFallback);
        SpawnText(crit ? "CRIT -" + amount : "-" + amount, crit ? critColor : normal, 0, position);
        return;
    }
    if (isBloodDamage) {
        const float size = config ? config->BloodFontSize : DefaultBloodFontSize;
        const glm::vec4 blood = GetTextDamageColor(config ? config->BloodNormalColorHex : "", BloodFallback);
        SpawnText("-" + amount, crit ? critColor : blood, size, position);
        return;
    }
    const glm::vec4 normal = GetTextDamageColor(config ? config->NormalColorHex : "", NormalFallback);
    SpawnText("-" + amount, crit ? critColor : normal, 0, position);
}

void CombatStats::SpawnHpDamageTextDelayed(float damage, bool crit, bool isBloodDamage,
                                           std::optional<glm::vec3> position, float delaySeconds) {
    UnitBase* unit = Unit();
    if (!unit) return;
    unit->StartRoutine(
        SpawnTextAfter(engine::Ref<UnitBase>(unit), delaySeconds, damage, crit, isBloodDamage, position));
}

void CombatStats::ShowMissText(const std::string& text) {
    // Leaving here silences the sound together with the text.
    if (!ShowsBattleVisuals()) return;
    const TextDamageConfig* config = GetTextDamageConfig();
    SpawnText(text, GetTextDamageColor(config ? config->MissColorHex : "", MissFallback), 0, std::nullopt);
    PlaySound(SoundFXID::SOUND_FX_Battle_Miss);
}

void CombatStats::ShowBattleShieldDamageText(float absorbed, std::optional<glm::vec3> position) {
    // TakeDamage calls this for hits without a shield too, so an absorbed amount of 0 has to show
    // nothing.
    if (!(absorbed > 0) || !ShowsBattleVisuals()) return;
    const TextDamageConfig* config = GetTextDamageConfig();
    SpawnText("-" + Whole(absorbed), GetTextDamageColor(config ? config->ShieldColorHex : "", ShieldFallback), 0,
              position);
    PlaySound(SoundFXID::SOUND_FX_Battle_ShieldAbsorb);
}

void CombatStats::SpawnShieldText(const std::string& text, std::optional<glm::vec3> position) {
    if (!ShowsBattleVisuals()) return;
    const TextDamageConfig* config = GetTextDamageConfig();
    SpawnText(text, GetTextDamageColor(config ? config->ShieldColorHex : "", ShieldFallback), 0, position);
}

glm::vec3 CombatStats::GetBloodDamageSpawnPosition(glm::vec3 center) {
    const TextDamageConfig* config = GetTextDamageConfig();
    const float radius = config ? config->BloodSpawnRadius : DefaultBloodSpawnRadius;
    if (radius <= 0) return center;
    // A uniform point inside the unit circle, drawn one number at a time.
    float x = 0, y = 0;
    // Points in the corners of the square are redrawn: (0.9, 0.9) sums to 1.62 and is rejected,
    // (0.5, 0.5) sums to 0.5 and is kept. This keeps the spread even over the disc.
    do {
        x = engine::Random::Range(-1.0f, 1.0f);
        y = engine::Random::Range(-1.0f, 1.0f);
    } while (x * x + y * y > 1);
    return center + glm::vec3(x * radius, y * radius, 0);
}

void CombatStats::ReportDealtDamage(UnitBase* source, float damage) {
    // Damage without a known source has nobody to be credited to and is left off the meter.
    if (!(damage > 0) || !source) return;
    if (HUDBattle* hud = HUDBattle::Instance())
        if (ConsoleBattleUI* meter = hud->consoleBattle.Get()) meter->RecordDamage(source, damage);
}

void CombatStats::NotifyOwnerDamagedForWeaponPerks(float dealtDamage) {
    // Only an Agent passes this cast, so other units have no perk reaction to being hurt.
    auto* agent = dynamic_cast<Agent*>(Unit());
    if (!(dealtDamage > 0) || !agent) return;
    WeaponPerkPipeline::OnOwnerDamaged(agent, dealtDamage);
}

} // namespace marlow
