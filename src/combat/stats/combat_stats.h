// The stats a unit carries into battle, with the battle-time state on top of them (dead and immortal flags, the
// battle shield, status effects, the low-health damage buff), the roll of the unit's own attacks and the resolution
// of every hit it takes: execute, miss, dodge, stun bookkeeping, the attacker's perks, shield, armour, health, death.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <optional>
#include <string>

#include "combat/stats/stat.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace marlow {

class UnitBase;
class StatusEffectController;
struct TextDamageConfig;

// One attack as the attacker rolled it.
struct StatAttack {
    float Damage = 0;
    bool isCrit = false;
    bool isMiss = false;
    glm::vec3 Direction{0};
    engine::Ref<UnitBase> Source;
    // The hit takes all remaining health.
    bool isExecute = false;
};

struct RuntimeCombatData {
    // Cleared by Reset and otherwise unused: the battle gauge is the ActionGauge stat.
    float TurnGauge = 0;
    // >= 0; absorbs damage before armour.
    float BattleShield = 0;
    void Reset() {
        TurnGauge = 0;
        BattleShield = 0;
    }
};

// A stat buff with its paired debuff, as a room offers it.
struct LootItemData {
    StatType BuffStatType = StatType::NONE;
    float BuffValue = 0;
    StatType DebuffStatType = StatType::NONE;
    float DebuffValue = 0;
    RECORD(BuffStatType, BuffValue, DebuffStatType, DebuffValue)
};

class CombatStats : public BaseStats, public engine::Object {
public:
    // Seconds the health number waits behind a shield number of the same hit.
    static constexpr float HpDamageTextAfterShieldDelaySeconds = 0.3f;

    CombatStats();
    ~CombatStats() override;

    bool isDead = false;
    // The side identifier given at Init (units pass ""; battles compare the unit's own TeamID).
    std::string TeamID;
    marlow::RuntimeCombatData RuntimeCombatData;
    // Ticks bleeds and counts stuns at the start of the bearer's turn; never null.
    std::shared_ptr<StatusEffectController> StatusEffects;

    engine::Event<> OnDie;
    // Every health loss, before it is applied.
    engine::Event<float> OnTriggerDamage;
    engine::Event<> OnBattleShieldChanged;
    // Shared by every unit: an immortal unit's damage (the stats, the amount, whether it was a crit, where).
    inline static engine::Event<CombatStats*, float, bool, glm::vec3> OnImmortalDamaged;

    bool isBuffDMGBelow30HP = false;
    // The fraction that the low-health buff added to the percentage child of Damage.
    float appliedBelow30HPDamageBuff = 0;
    // Health never falls; damage is reported through OnImmortalDamaged.
    bool IsImmortal = false;

    UnitBase* Unit() const { return unit_.Get(); }

    void Init(UnitBase* unit, std::string teamID);
    // Health to its maximum; not dead.
    void ResetMaxHealth();

    StatAttack GetStatAttack(bool suppressCrit, bool supressMiss);
    float GetAttackMissChance();

    // The damage dealt to health: 0 for a miss, a dodge, or a hit the shield took whole.
    float TakeDamage(const StatAttack& attack);
    // Damage from a status effect tick.
    void TakeDamage(float amount, bool isCrit, bool isBloodDamage, std::optional<glm::vec3> spawnWorldPosition,
                    UnitBase* source);
    float TakeExecuteHit(const StatAttack& attack);
    // At least 1 and at most the largest float.
    float CheckArmor(float damage);
    float ApplyBattleShield(float damage, float& absorbed);
    void AddBattleShield(float amount, bool showGainText);
    void ClearBattleShield();
    void DecreaseHP(float damage, bool crit, bool isBloodDamage, std::optional<glm::vec3> spawnWorldPosition,
                    float spawnDelaySeconds);

    void AddModifier(StatType type, float value);
    void RemoveModifier(StatType type, float value);
    float GetCurStat(StatType type);
    float GetMaxStat(StatType type);

    void Die();
    void RefreshDamageBelow30HPBuff();
    void ChangeHP();

    // ---- floating texts
    void ShowMissText(const std::string& text);
    void SpawnHpDamageText(float damage, bool crit, bool isBloodDamage, std::optional<glm::vec3> spawnWorldPosition);
    void SpawnHpDamageTextDelayed(float damage, bool crit, bool isBloodDamage,
                                  std::optional<glm::vec3> spawnWorldPosition, float delaySeconds);
    void ShowBattleShieldDamageText(float absorbed, std::optional<glm::vec3> spawnWorldPosition = std::nullopt);
    void SpawnShieldText(const std::string& text, std::optional<glm::vec3> spawnWorldPosition = std::nullopt);
    glm::vec3 GetBloodDamageSpawnPosition(glm::vec3 center);
    // Null while the game's tuning document is not loaded.
    const TextDamageConfig* GetTextDamageConfig() const;
    glm::vec4 GetTextDamageColor(const std::string& colorHex, glm::vec4 fallback) const;

    static void ReportDealtDamage(UnitBase* source, float damage);
    void NotifyOwnerDamagedForWeaponPerks(float dealtDamage);

private:
    void SpawnText(const std::string& text, glm::vec4 color, float fontSize, std::optional<glm::vec3> position);
    bool ShowsBattleVisuals() const;

    engine::Ref<UnitBase> unit_;
};

} // namespace marlow
