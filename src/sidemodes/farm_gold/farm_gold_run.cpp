/*
 * Carries one gold-farm run from preparation to payout, in static state that Clear puts back to
 * its defaults. Prepare fixes the rate and attaches the damage listener, PrepareLootPool keeps the
 * reward pool, and OnMapBuilt turns three rooms of the finished map into two loot rooms and a boss
 * room. During the fight each paying hit goes through HandleImmortalDamaged, which adds to the
 * total and then raises OnGoldHit for the counter. GrantResult closes the run by setting settled_,
 * after which hits no longer count.
 */
#include "sidemodes/farm_gold/farm_gold_run.h"

#include <cmath>

#include "combat/stats/combat_stats.h"
#include "combat/units/unit_base.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "foundation/config/config_manager.h"
#include "foundation/game/game_manager.h"
#include "layoutgen/enemies/pool_gen_enemy_config.h"
#include "layoutgen/rewards/room_reward_config.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "progression/talents/talents_stat_wrapper.h"
#include "rooms/roguelike/power_up_config.h"
#include "run/building_clock.h"
#include "run/end/run_end_granted_rewards.h"
#include "sidemodes/farm_gold/farm_gold_item_pool.h"
#include "sidemodes/farm_gold/view/farm_gold_hud.h"
#include "sidemodes/run/side_mode_run_state.h"
#include "telemetry/economy/economy_tracker.h"

namespace marlow {
namespace {

PlayerModel* CurrentModel() {
    GameManager* manager = GameManager::Instance();
    return manager ? manager->PlayerModel() : nullptr;
}

// An id of 0 or more is matched against LayoutRoomId alone; a negative one means the layout names
// no room, and the first room at the given depth is taken. With id -1 and depth 2 the first room
// of depth 2 is returned. Null when nothing matches.
RoomMap* FindRoom(const std::vector<RoomMap*>& rooms, int id, int depth) {
    for (RoomMap* room : rooms)
        if (id >= 0 ? room->LayoutRoomId == id : room->Depth() == depth) return room;
    return nullptr;
}

// The strict comparison keeps the first of several equally deep rooms; an empty list gives null.
RoomMap* FindDeepestRoom(const std::vector<RoomMap*>& rooms) {
    RoomMap* deepest = nullptr;
    for (RoomMap* room : rooms)
        if (!deepest || room->Depth() > deepest->Depth()) deepest = room;
    return deepest;
}

} // namespace

// Before Prepare and after Clear config_ is empty, so the side mode's own configuration answers
// instead. The result may still be null.
std::shared_ptr<const SideModeFarmGoldConfig> FarmGoldRun::Config() {
    return config_ ? config_ : SideModeRunState::FarmGoldConfig();
}

// Both damage figures stay 0 when there is no player model, and the base one also when the talent
// tree has no Damage entry. That is worth a warning only if the exponent is not 0.
float FarmGoldRun::ResolveGoldPerDamage(const SideModeFarmGoldConfig& config) {
    float playerDamage = 0;
    float baseDamage = 0;
    if (PlayerModel* model = CurrentModel()) {
        playerDamage = model->GetEffectivePlayerStats().Damage.GetMaxValue();
        if (const auto* increases = TalentsStatWrapper::Instance().GetStatIncreases(model->StatTalents.talentTreeId, 0))
            if (auto found = increases->find(StatType::Damage); found != increases->end()) baseDamage = found->second;
    }
    if (config.GoldDamageExponent != 0 && (baseDamage <= 0 || playerDamage <= 0))
        engine::Log::Warning("{} Base DMG {} / player DMG {} not available: gold per damage = n only.", LogKey,
                             baseDamage, playerDamage);
    const float rate =
        FarmGoldFormula::GoldPerDamage(config.GoldScale, config.GoldDamageExponent, baseDamage, playerDamage);
    engine::Log::Info(
        "{}", engine::Format("{0} Gold per damage {1:0.####} (n {2}, a {3}, base DMG {4}, player DMG {5}).", LogKey,
                             rate, config.GoldScale, config.GoldDamageExponent, baseDamage, playerDamage));
    return rate;
}

// config_ is stored first because the rate is resolved through Config(). The rate is worked out
// once here, so stat changes later in the run do not alter what a point of damage pays.
void FarmGoldRun::Prepare(std::shared_ptr<const SideModeFarmGoldConfig> config) {
    config_ = std::move(config);
    totalGold_ = 0;
    settled_ = false;
    immortalAttackCount_ = 0;
    goldPerDamage_ = ResolveGoldPerDamage(*Config());
    // The game's own clock without its milestones: nothing strikes on the clock in this mode.
    auto clock = std::make_shared<BuildingTimeConfig>();
    // Without a global clock configuration the new one keeps its own default times.
    if (const auto& global = ConfigManager::BuildingTimeConfig()) {
        clock->EntryHour = global->EntryHour;
        clock->EntryMinute = global->EntryMinute;
        clock->MinutesPerTimeUnit = global->MinutesPerTimeUnit;
    }
    SideModeRunState::SetBuildingTimeOverride(clock);
    // The listener outlives a second Prepare without Clear; adding it again would pay every hit
    // twice.
    if (!subscribed_) {
        damageToken_ =
            CombatStats::OnImmortalDamaged.Add([](CombatStats* target, float damage, bool crit, glm::vec3 at) {
                HandleImmortalDamaged(target, damage, crit, at);
            });
        subscribed_ = true;
    }
}

// BuildForRun fills the weapon list through its last argument and returns the reward pool, which
// is null when the mode's pool is missing.
std::vector<std::string> FarmGoldRun::PrepareLootPool(const SideModeFarmGoldConfig& config, int32_t seed) {
    std::vector<std::string> weapons;
    runRewardConfig_ = FarmGoldItemPool::BuildForRun(&config, seed, weapons);
    return weapons;
}

// All three rooms are found and checked before anything is changed, so a layout that fails leaves
// the map as it was built. If depths 1 and 2 are all there is and Room3Id is negative, the deepest
// room is room 2 itself and the layout is refused.
void FarmGoldRun::OnMapBuilt(MapManager* map) {
    if (!map || map->AllRoomMaps().empty()) return;
    std::vector<RoomMap*> rooms;
    for (const auto& ref : map->AllRoomMaps())
        if (RoomMap* room = ref.Get()) rooms.push_back(room);
    const auto config = Config();
    RoomMap* room1 = FindRoom(rooms, config->Room1Id, 1);
    RoomMap* room2 = FindRoom(rooms, config->Room2Id, 2);
    RoomMap* room3 = config->Room3Id < 0 ? FindDeepestRoom(rooms) : FindRoom(rooms, config->Room3Id, -1);
    if (!room1 || !room2 || !room3 || room3 == room1 || room3 == room2) {
        engine::Log::Error("{} Layout '{}' must have Room 1, Room 2, Room 3 (by id or depth 1, 2, deepest).", LogKey,
                           config->LayoutId);
        return;
    }
    // Every room is emptied first; the loot experience and the boss are set afterwards, since this
    // loop would wipe them.
    for (RoomMap* room : rooms) {
        room->SetRunEnemies(nullptr);
        room->rewardExpCache = 0;
    }
    const int exp1 = std::max(config->Room1Exp, 0);
    const int exp2 = std::max(config->Room2Exp, 0);
    // The map is keyed by room address, so its entries mean something only while these rooms
    // exist.
    lootRoomExp_[room1] = exp1;
    lootRoomExp_[room2] = exp2;
    room1->rewardExpCache = exp1;
    room2->rewardExpCache = exp2;
    room3->SetRunRewards(nullptr);
    // The boss stands in the middle of three slots.
    std::vector<EnemyInfo> boss{EnemyInfo{"", 1}, EnemyInfo{config->ImmortalEnemyId, 1}, EnemyInfo{"", 1}};
    room3->SetRunEnemies(&boss);
    room3->SetBattleDifficulty(RoomBattleDifficulty::None, 0);
    // A multiplier of 0 or less counts as not set and leaves the boss's stats unscaled.
    room3->SetLayoutEnemyStatScale(config->ImmortalStatMultiplier > 0 ? config->ImmortalStatMultiplier : 1);
    bossRoom_ = engine::Ref<RoomMap>(room3);
}

void FarmGoldRun::OnRunStarted() { FarmGoldHud::Show(Config()->MaxCoinsOnScreen); }

void FarmGoldRun::OnEnemySpawned(UnitBase* unit) {
    if (unit && unit->Stats) unit->Stats->IsImmortal = true;
}

// Each call inside a gold-farm run counts as one attack, so call it once per attack and not to
// preview the damage. The outputs are filled in even when it returns false: the unit's own damage
// and no execution.
bool FarmGoldRun::TryGetImmortalAttack(float unitDamage, float& damage, bool& execute) {
    damage = unitDamage;
    execute = false;
    if (!SideModeRunState::IsFarmGold()) return false;
    // Incremented before use, so the first attack is number 1.
    const int n = ++immortalAttackCount_;
    const auto config = Config();
    execute = FarmGoldFormula::IsExecuteAttack(config->ImmortalMaxAttacks, n);
    const float base = config->ImmortalBaseDamage > 0 ? config->ImmortalBaseDamage : unitDamage;
    damage = FarmGoldFormula::ImmortalAttackDamage(base, config->ImmortalDamageGrowth, n);
    return true;
}

void FarmGoldRun::HandleImmortalDamaged(CombatStats* target, float damage, bool crit, glm::vec3 worldPosition) {
    // The gold is paid as the run ends; a hit landing after that would show gold that was never paid.
    if (!SideModeRunState::IsFarmGold() || settled_ || damage <= 0) return;
    const float gold = DamageToGold(damage);
    // Fractions are kept in the total and cut only in Gold(). At a rate of 0.25 two hits of 3
    // damage add 0.75 each: the total is 1.5 and Gold() gives 1. The sum is updated before the
    // event, so a listener that asks for Gold() already sees this hit.
    totalGold_ += gold;
    OnGoldHit.Raise(target ? target->Unit() : nullptr, gold, crit, worldPosition);
}

int FarmGoldRun::GetLootRoomExp(const RoomMap* room) {
    auto found = lootRoomExp_.find(room);
    return found == lootRoomExp_.end() ? 0 : found->second;
}

// A match in any one list excludes the power-up, and either of its two stat types is enough. An
// empty id skips only the id list.
bool FarmGoldRun::IsPowerUpExcluded(const std::string& powerUpId, const PowerUpConfig* config) {
    const auto document = Config();
    if (!config || !document) return false;
    auto contains = [](const auto& list, const auto& value) {
        return std::find(list.begin(), list.end(), value) != list.end();
    };
    if (!powerUpId.empty() && contains(document->ExcludedPowerUpIds, powerUpId)) return true;
    if (contains(document->ExcludedPowerUpTypes, config->PowerUpType)) return true;
    return contains(document->ExcludedStatTypes, config->statType) ||
           contains(document->ExcludedStatTypes, config->statType2);
}

int FarmGoldRun::Gold() { return static_cast<int>(std::max(0.0, std::floor(totalGold_))); }

RoomMap* FarmGoldRun::BossRoom() { return bossRoom_.Get(); }

// Repeated calls return the same number without paying again, because settled_ is set before the
// payment and also stops the total from growing.
int FarmGoldRun::GrantResult() {
    const int coins = Gold();
    if (settled_) return coins;
    settled_ = true;
    // With no coins or no player model nothing is paid or saved, yet the result record below is
    // still filled in.
    if (PlayerModel* model = CurrentModel(); model && coins > 0) {
        EconomyTracker::RunEarn("farm_gold",
                                [&] { model->ChangeResource(GameResourceType::Coin, static_cast<float>(coins)); });
        RunEndGrantedRewards::RecordCoins(coins);
        GameManager::Instance()->SaveGameNow();
    }
    if (const auto& record = SideModeRunState::Result()) {
        // The run counts as a win whatever the amount, even 0.
        record->IsWin = true;
        record->Coin += coins;
    }
    return coins;
}

// Dropping the flag lets the next Prepare attach the listener again.
void FarmGoldRun::Unsubscribe() {
    if (!subscribed_) return;
    CombatStats::OnImmortalDamaged.Remove(damageToken_);
    subscribed_ = false;
}

void FarmGoldRun::TearDownVisuals() { FarmGoldHud::Hide(); }

// The counter goes first, while the run's state is still in place, then the listener, so no hit
// can reach the values being reset.
void FarmGoldRun::Clear() {
    TearDownVisuals();
    Unsubscribe();
    lootRoomExp_.clear();
    bossRoom_.Reset();
    runRewardConfig_.reset();
    config_.reset();
    totalGold_ = 0;
    settled_ = false;
    goldPerDamage_ = 1;
    immortalAttackCount_ = 0;
}

} // namespace marlow
