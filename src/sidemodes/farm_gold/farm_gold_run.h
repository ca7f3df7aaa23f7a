// The state of the one gold-farm run: two loot rooms that give experience, a boss room whose boss cannot die, the
// gold every hit on it pays at the run's rate, its growing attacks, the power-ups the mode never offers, and the
// coins granted when the squad falls.
#pragma once

#include <glm/glm.hpp>

#include <algorithm>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "sidemodes/farm_gold/farm_gold_config.h"

namespace marlow {

class CombatStats;
class MapManager;
class RoomMap;
class UnitBase;
struct PowerUpConfig;
struct RoomRewardMergedConfig;

class FarmGoldRun {
public:
    static constexpr std::string_view LogKey = "[SideMode][FarmGold]";

    // Before the map: the rate, a clock without milestones, the boss's damage listener.
    static void Prepare(std::shared_ptr<const SideModeFarmGoldConfig> config);
    // The run's weapons; the run's reward pool is kept as RunRewardConfig.
    static std::vector<std::string> PrepareLootPool(const SideModeFarmGoldConfig& config, int32_t seed);
    static void OnMapBuilt(MapManager* map);
    // Shows the gold counter.
    static void OnRunStarted();
    static void OnEnemySpawned(UnitBase* unit);
    // The boss's attack number n: its damage and whether it executes. False outside a gold-farm run.
    static bool TryGetImmortalAttack(float unitDamage, float& damage, bool& execute);
    static void HandleImmortalDamaged(CombatStats* target, float damage, bool crit, glm::vec3 worldPosition);
    // 0 for any room but the two loot rooms.
    static int GetLootRoomExp(const RoomMap* room);
    static const std::shared_ptr<RoomRewardMergedConfig>& RunRewardConfig() { return runRewardConfig_; }
    static bool IsPowerUpExcluded(const std::string& powerUpId, const PowerUpConfig* config);

    static int Gold();
    static float GoldPerDamage() { return goldPerDamage_; }
    static float DamageToGold(float damage) { return std::max(damage, 0.0f) * goldPerDamage_; }
    static RoomMap* BossRoom();
    static std::shared_ptr<const SideModeFarmGoldConfig> Config();
    // Grants the gold as coins once, at the run's end, and takes no more hits after it; gives the coins.
    static int GrantResult();
    static void Clear();
    static void Unsubscribe();
    static void TearDownVisuals();

    // (unit hit, gold of the hit, critical, world position of the hit)
    inline static engine::Event<UnitBase*, float, bool, glm::vec3> OnGoldHit;

private:
    static float ResolveGoldPerDamage(const SideModeFarmGoldConfig& config);

    inline static std::shared_ptr<const SideModeFarmGoldConfig> config_;
    inline static double totalGold_ = 0;
    inline static bool settled_ = false;
    inline static float goldPerDamage_ = 1;
    inline static int immortalAttackCount_ = 0;
    inline static engine::ListenerToken damageToken_{};
    inline static bool subscribed_ = false;
    inline static std::unordered_map<const RoomMap*, int> lootRoomExp_;
    inline static std::shared_ptr<RoomRewardMergedConfig> runRewardConfig_;
    inline static engine::Ref<RoomMap> bossRoom_;
};

} // namespace marlow
