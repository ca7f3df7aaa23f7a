// Battle difficulty of rooms: eligible rooms roll a tier and a target HP loss from the zone's difficulty table, and
// when such a room's enemies spawn their stats are scaled so that a simple model of the battle predicts that loss.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "combat/stats/stat.h"
#include "layoutgen/enemies/pool_gen_enemy_config.h"

namespace marlow {

struct BuildingLayoutRoomGameplayConfig;
class PlayerInstance;
struct RoomDef;

class RoomBattleDifficultyScaler {
public:
    struct RoomRoll {
        RoomBattleDifficulty Difficulty = RoomBattleDifficulty::None;
        float TargetHpLossPercent = 0;
    };

    // An enemy unit's stats as its agent configuration gives them; a stat it lacks counts 0.
    using EnemyStatTable = tsl::ordered_map<StatType, float>;
    // Null for a unit without a configuration. An empty lookup reads the shipped agent configurations.
    using EnemyStatLookup = std::function<const EnemyStatTable*(std::string_view nameID)>;
    static const EnemyStatTable* AgentConfigStats(std::string_view nameID);

    struct EnemyModel {
        float Health = 0;
        float Damage = 0;
        // Hits per action: double hits, attack speed and misses folded in.
        float ActionRate = 0;
        float CritChance = 0;
        float CritMultiplier = 1.5f;
        float DamageResistance = 0;

        // attackMissChance is the game's extra miss chance for every enemy (0 without a game configuration).
        static EnemyModel From(const EnemyStatTable& stats, float attackMissChance);
    };

    struct ShieldSource {
        float ShieldPerTrigger = 0;
        // Triggers per second of battle.
        float Speed = 0;
    };

    // One unit of the player's squad, by its maximum stats.
    struct SquadUnit {
        float MaxHealth = 0;
        float MaxArmor = 0;
        float MaxDamageResistance = 0;
        bool IsLeader = false;
    };

    // What the model needs of the player's side of a battle.
    struct PlayerSide {
        // The squad's expected damage per second of battle.
        float ExpectedDamageRate = 0;
        std::vector<SquadUnit> Units;
        std::vector<ShieldSource> ShieldSources;
    };

    struct BattleModel {
        std::vector<EnemyModel> Enemies; // in slot order
        float TotalEnemyHealth = 0;
        float SquadMaxHp = 0;
        float Armor = 0;
        float DamageResistance = 0;
        float EffectivePlayerRate = 0;
        std::vector<ShieldSource> ShieldSources;
        float LeaderDamageShare = 0;

        // The HP the squad is expected to lose against the enemies with their stats scaled by s.
        float ExpectedLoss(float s) const;
        // What one hit costs the squad after its armour and resistance: at least 1.
        float AfterArmor(float rawDamage) const;
    };

    // Rooms that hold named enemies and no authored role get their own generator (seed, room id) and one roll each.
    static std::map<int32_t, RoomRoll>
    RollRoomDifficulties(const std::vector<RoomDef>* rooms, const BuildingLayoutRoomGameplayConfig* gameplay,
                         const std::map<int32_t, std::vector<EnemyInfo>>* enemiesByRoomId,
                         const std::vector<int>* eventRoomIds, int playerSpawnRoomId,
                         const PoolGenEnemyConfig* enemyConfig, int32_t seed);
    static bool IsEligibleRoom(int roomId, const BuildingLayoutRoomGameplayConfig* gameplay,
                               const std::map<int32_t, std::vector<EnemyInfo>>* enemiesByRoomId,
                               const std::vector<int>* eventRoomIds, int playerSpawnRoomId);
    // The generator seed of one room's roll.
    static int32_t RoomSeed(int32_t mapSeed, int32_t roomId);
    // Two draws for a successful roll of an enabled table.
    static bool TryRoll(const RoomBattleDifficultyConfig* config, SeededRandom* rng, RoomRoll& roll);

    // The enemy stat scale, in [0.05, 200], at which the model loses targetHpLossPercent of the squad's HP; 0 when
    // it cannot be computed.
    static float ComputeEnemyStatScale(const PlayerSide* player, const std::vector<EnemyInfo>* enemySlots,
                                       float targetHpLossPercent, const EnemyStatLookup& enemyStats);
    static float ComputeEnemyStatScale(const BattleModel& model, float targetHpLossPercent);
    // The share of the squad's HP the model expects to lose, in percent; -1 when it cannot be computed.
    static float EstimateHpLossPercent(const PlayerSide* player, const std::vector<EnemyInfo>* enemySlots,
                                       float statScale, const EnemyStatLookup& enemyStats);
    static float EstimateHpLossPercent(const BattleModel& model, float statScale);
    static bool TryBuildBattleModel(const PlayerSide* player, const std::vector<EnemyInfo>* enemySlots,
                                    const EnemyStatLookup& enemyStats, BattleModel& model);
    static bool TryGetSquadDefense(const std::vector<SquadUnit>* squad, float& maxHp, float& armor,
                                   float& damageResistance);

    // ---- the same for a run player, read through SideOf with the shipped agent configurations
    // Its squad's maximum Health, Armor and DamageResistance per unit, its expected damage rate and its bag's shield
    // sources; empty without a player.
    static std::optional<PlayerSide> SideOf(PlayerInstance* player);
    static float ComputeEnemyStatScale(PlayerInstance* player, const std::vector<EnemyInfo>* enemySlots,
                                       float targetHpLossPercent);
    static float EstimateHpLossPercent(PlayerInstance* player, const std::vector<EnemyInfo>* enemySlots,
                                       float statScale);
    static bool TryBuildBattleModel(PlayerInstance* player, const std::vector<EnemyInfo>* enemySlots,
                                    BattleModel& model);

    static constexpr float MinScale = 0.05f;
    static constexpr float MaxScale = 200;
};

} // namespace marlow
