/*
 * Turns a target HP loss into an enemy stat scale by predicting how a battle goes. TryRoll picks a
 * room's tier and target; TryBuildBattleModel condenses the squad and the enemy slots into a
 * BattleModel, and ComputeEnemyStatScale searches for the scale at which ExpectedLoss meets the
 * target. EstimateHpLossPercent runs the same model forwards, from a scale to a loss. Nothing is
 * kept between calls, and a model that cannot be built shows as false, 0 or -1.
 */
#include "layoutgen/enemies/room_battle_difficulty_scaler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/units/agent_config.h"
#include "foundation/config/config_manager.h"
#include "foundation/core/seeded_random.h"
#include "layoutgen/gameplay/layout_room_gameplay_rules.h"

namespace marlow {

namespace {

using Scaler = RoomBattleDifficultyScaler;

constexpr uint32_t RoomSeedSalt = 0x6a09e667u;
constexpr uint32_t RoomSeedPrime = 7919u;
constexpr int BisectionSteps = 40;
// ln of the scale bounds and of the starting point, sqrt(10).
constexpr float LogMinScale = -2.9957323f;
// Must change together with MinScale and MaxScale: the range checks use the plain values, while
// the bisection starts from these logarithms.
constexpr float LogMaxScale = 5.2983174f;
constexpr float LogStartScale = 1.1512926f;
constexpr float StartScale = 3.1622777f;
constexpr float DefaultCritMultiplier = 1.5f;

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

float StatOf(const Scaler::EnemyStatTable& stats, StatType type) {
    auto found = stats.find(type);
    return found == stats.end() ? 0.0f : found->second;
}

} // namespace

// ActionRate folds in whatever changes how often a hit lands: double hit chance 0.2, attack speed
// 1.5 and a total miss chance of 0.1 give 1.2 * 1.5 * 0.9 = 1.62. A missing speed, or one of 0 or
// less, counts as 1.
Scaler::EnemyModel Scaler::EnemyModel::From(const EnemyStatTable& stats, float attackMissChance) {
    EnemyModel model;
    model.Health = StatOf(stats, StatType::Health);
    model.Damage = StatOf(stats, StatType::Damage);
    float speed = StatOf(stats, StatType::SpeedAttack);
    model.ActionRate = (1 + Clamp01(StatOf(stats, StatType::ChanceDoubleHit))) * (speed > 0 ? speed : 1.0f) *
                       (1 - Clamp01(StatOf(stats, StatType::MissChance) + attackMissChance));
    model.CritChance = Clamp01(StatOf(stats, StatType::CritChance));
    float critDamage = StatOf(stats, StatType::CritDamage);
    model.CritMultiplier = critDamage > 0 ? critDamage : DefaultCritMultiplier;
    model.DamageResistance = Clamp01(StatOf(stats, StatType::DamageResistance));
    return model;
}

// Armour comes off before resistance: with Armor 5 and DamageResistance 0.2 a hit of 25 costs 16,
// while a hit of 3 would fall below zero and costs 1.
float Scaler::BattleModel::AfterArmor(float rawDamage) const {
    return std::max(1.0f, (rawDamage - Armor) * (1 - DamageResistance));
}

// Assumes the squad wears the enemies down one after another in slot order, each attacking until
// its own health is gone. The scale multiplies health as well as damage, so it both lengthens the
// fight and strengthens each hit. EffectivePlayerRate must be above 0, as it is the divisor.
float Scaler::BattleModel::ExpectedLoss(float s) const {
    float healthSoFar = 0;
    float loss = 0;
    float raw = 0;
    for (const EnemyModel& enemy : Enemies) {
        healthSoFar += enemy.Health;
        // With healths 100 and 50, s = 1 and a rate of 10, the first enemy attacks for 10 seconds
        // and the second for 15.
        float aliveFor = healthSoFar * s / EffectivePlayerRate;
        float hit = enemy.Damage * s;
        float rate = enemy.ActionRate * ((1 - enemy.CritChance) * AfterArmor(hit) +
                                         enemy.CritChance * AfterArmor(hit * enemy.CritMultiplier));
        float rawRate = enemy.ActionRate * hit * (1 - enemy.CritChance + enemy.CritChance * enemy.CritMultiplier);
        loss += aliveFor * rate;
        raw += aliveFor * rawRate;
    }
    float battleTime = TotalEnemyHealth * s / EffectivePlayerRate;
    float shield = 0;
    // Half a trigger is taken off each source, so Speed 0.5 over 10 seconds counts 4.5 triggers.
    for (const ShieldSource& source : ShieldSources)
        shield += source.ShieldPerTrigger * std::max(0.0f, source.Speed * battleTime - 0.5f);
    if (shield <= 0) return loss;
    // Shields absorb at most the leader's share of the raw damage. That amount is raw, so
    // resistance is applied to it before it comes off a loss that already includes resistance.
    return std::max(0.0f, loss - (1 - DamageResistance) * std::min(shield, raw * LeaderDamageShare));
}

// Unsigned arithmetic lets the product wrap, where signed overflow would be undefined. The result
// depends on the two arguments alone, so adding rooms does not move another room's roll.
int32_t Scaler::RoomSeed(int32_t mapSeed, int32_t roomId) {
    uint32_t mixed = static_cast<uint32_t>(mapSeed) ^ (static_cast<uint32_t>(roomId) * RoomSeedPrime) ^ RoomSeedSalt;
    return static_cast<int32_t>(mixed);
}

// The tier is drawn before the loss; swapping the draws would change what a seed gives. roll is
// reset first, so a failed call leaves None and 0.
bool Scaler::TryRoll(const RoomBattleDifficultyConfig* config, SeededRandom* rng, RoomRoll& roll) {
    roll = {};
    if (!config || !rng || config->TotalWeight() <= 0) return false;
    RoomBattleDifficulty tier = config->Roll(rng);
    const BattleDifficultyTier* settings = config->GetTier(tier);
    if (tier == RoomBattleDifficulty::None || !settings) return false;
    roll.Difficulty = tier;
    roll.TargetHpLossPercent = settings->RollHpLossPercent(rng);
    return true;
}

// A list made up of empty slots does not qualify. Without a gameplay configuration the checks on
// authored rooms are skipped and the room can still pass.
bool Scaler::IsEligibleRoom(int roomId, const BuildingLayoutRoomGameplayConfig* gameplay,
                            const std::map<int32_t, std::vector<EnemyInfo>>* enemiesByRoomId,
                            const std::vector<int>* eventRoomIds, int playerSpawnRoomId) {
    if (roomId == playerSpawnRoomId || !enemiesByRoomId) return false;
    if (eventRoomIds && std::find(eventRoomIds->begin(), eventRoomIds->end(), roomId) != eventRoomIds->end())
        return false;
    auto enemies = enemiesByRoomId->find(roomId);
    if (enemies == enemiesByRoomId->end()) return false;
    if (std::none_of(enemies->second.begin(), enemies->second.end(),
                     [](const EnemyInfo& slot) { return !slot.nameID.empty(); }))
        return false;
    if (gameplay) {
        using Rules = LayoutRoomGameplayRules;
        if (Rules::ContainsRoomId(gameplay->NoEncounterRooms, roomId) ||
            Rules::ContainsRoomId(gameplay->PlayerSpawnRooms, roomId) || Rules::ContainsEventRoom(gameplay, roomId) ||
            Rules::ContainsHealRoom(gameplay, roomId) || Rules::FindEnemyConfig(gameplay, roomId))
            return false;
    }
    return true;
}

// Weights armour and resistance by health: 100 HP with armour 10 and 300 HP with armour 2 give
// (1000 + 600) / 400 = 4. The outputs are 0 on failure.
bool Scaler::TryGetSquadDefense(const std::vector<SquadUnit>* squad, float& maxHp, float& armor,
                                float& damageResistance) {
    maxHp = armor = damageResistance = 0;
    if (!squad) return false;
    float health = 0, armorSum = 0, resistanceSum = 0;
    for (const SquadUnit& unit : *squad) {
        if (unit.MaxHealth <= 0) continue;
        health += unit.MaxHealth;
        armorSum += unit.MaxHealth * unit.MaxArmor;
        resistanceSum += unit.MaxHealth * unit.MaxDamageResistance;
    }
    if (health <= 0) return false;
    maxHp = health;
    armor = armorSum / health;
    damageResistance = Clamp01(resistanceSum / health);
    return true;
}

const Scaler::EnemyStatTable* Scaler::AgentConfigStats(std::string_view nameID) {
    // The configurations live as long as the loaded documents.
    std::shared_ptr<const AgentConfig> config = AgentConfigExtension::GetAgentConfig(nameID);
    return config ? &config->Stats : nullptr;
}

bool Scaler::TryBuildBattleModel(const PlayerSide* player, const std::vector<EnemyInfo>* enemySlots,
                                 const EnemyStatLookup& lookup, BattleModel& model) {
    model = {};
    if (!player || !enemySlots) return false;
    const EnemyStatLookup enemyStats = lookup ? lookup : EnemyStatLookup(&AgentConfigStats);
    float playerRate = player->ExpectedDamageRate;
    if (!(playerRate > 0)) return false;
    if (!TryGetSquadDefense(&player->Units, model.SquadMaxHp, model.Armor, model.DamageResistance)) return false;
    const auto& gameConfig = ConfigManager::GameConfig();
    float missChance = gameConfig ? gameConfig->AttackMissChance : 0.0f;
    float resistanceWeighted = 0;
    for (const EnemyInfo& slot : *enemySlots) {
        if (slot.nameID.empty()) continue;
        const EnemyStatTable* stats = enemyStats(slot.nameID);
        if (!stats) continue;
        EnemyModel enemy = EnemyModel::From(*stats, missChance);
        if (enemy.Health <= 0) continue;
        model.TotalEnemyHealth += enemy.Health;
        resistanceWeighted += enemy.Health * enemy.DamageResistance;
        model.Enemies.push_back(enemy);
    }
    if (model.Enemies.empty() || model.TotalEnemyHealth <= 0) return false;
    // One rate serves the whole battle, so the enemies' resistance is averaged by health. An
    // average of 1 makes the rate 0, which has to be tested before ExpectedLoss divides by it.
    model.EffectivePlayerRate = playerRate * (1 - Clamp01(resistanceWeighted / model.TotalEnemyHealth));
    model.ShieldSources = player->ShieldSources;
    for (const SquadUnit& unit : player->Units)
        if (unit.IsLeader) {
            // SquadMaxHp is above 0 here because TryGetSquadDefense succeeded. Without a leader
            // the share stays 0 and shields absorb nothing.
            model.LeaderDamageShare = Clamp01(unit.MaxHealth / model.SquadMaxHp);
            break;
        }
    return true;
}

float Scaler::ComputeEnemyStatScale(const BattleModel& model, float targetHpLossPercent) {
    if (!(targetHpLossPercent > 0)) return 0;
    if (!(model.EffectivePlayerRate > 0)) return MaxScale;
    float targetLoss = model.SquadMaxHp * targetHpLossPercent / 100;
    // A target beyond either bound returns that bound, so the search below starts with the target
    // bracketed.
    if (model.ExpectedLoss(MinScale) >= targetLoss) return MinScale;
    if (targetLoss >= model.ExpectedLoss(MaxScale)) return MaxScale;
    float low = LogMinScale, high = LogMaxScale, mid = LogStartScale, s = StartScale;
    // Halves the range of ln(scale), so steps go by ratio: if the loss at 3.16 is too low, the
    // next try is sqrt(3.16 * 200), about 25.1. s must stay exp(mid), because the test uses s
    // while the bounds store mid.
    for (int step = 0; step < BisectionSteps; ++step) {
        if (model.ExpectedLoss(s) < targetLoss)
            low = mid;
        else
            high = mid;
        mid = (low + high) * 0.5f;
        s = std::exp(mid);
    }
    return s;
}

float Scaler::ComputeEnemyStatScale(const PlayerSide* player, const std::vector<EnemyInfo>* enemySlots,
                                    float targetHpLossPercent, const EnemyStatLookup& enemyStats) {
    if (!(targetHpLossPercent > 0)) return 0;
    BattleModel model;
    if (!TryBuildBattleModel(player, enemySlots, enemyStats, model)) return 0;
    return ComputeEnemyStatScale(model, targetHpLossPercent);
}

float Scaler::EstimateHpLossPercent(const BattleModel& model, float statScale) {
    if (!(statScale > 0)) return -1;
    if (!(model.EffectivePlayerRate > 0)) return std::numeric_limits<float>::infinity();
    return model.ExpectedLoss(statScale) / model.SquadMaxHp * 100;
}

float Scaler::EstimateHpLossPercent(const PlayerSide* player, const std::vector<EnemyInfo>* enemySlots, float statScale,
                                    const EnemyStatLookup& enemyStats) {
    if (!(statScale > 0)) return -1;
    BattleModel model;
    if (!TryBuildBattleModel(player, enemySlots, enemyStats, model)) return -1;
    return EstimateHpLossPercent(model, statScale);
}

} // namespace marlow
