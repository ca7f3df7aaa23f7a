// A squad that plays a run: the main player's, a rival bot's or the boss's. On top of the squad it keeps the run's
// coins, gems and shards, the rooms it visited, its turn count, its bag buffs and the feature states of event rooms.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "combat/battle/group_unit.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "rooms/eventrooms/merchant/merchant_room_item_boost_state.h"
#include "rooms/eventrooms/weaponstore/weapon_store_room_damage_state.h"

namespace marlow {

struct RewardData;
class RoomMap;
class GameResource;
class Agent;
class BattleBagGrid;
class BattleBagItemData;
class BattleBagManager;
class RoguelikeSystem;
enum class StatType : int32_t;

// The shared copy of a reward record.
struct PlayerRunRewardBag {
    // Null for null, else a new record with the same type, code, rarity, value and level.
    static std::shared_ptr<RewardData> CloneReward(const std::shared_ptr<RewardData>& source);
};

class PlayerInstance : public GroupUnit {
public:
    PlayerInstance();
    ~PlayerInstance() override;

    // Resets the player for a new run.
    void Init() override;
    // Grants a reward list. Becomes virtual when the rival bots arrive: they override it with a plain forward to
    // this one.
    void GiveReward(const std::vector<std::shared_ptr<RewardData>>& rewards);
    void GiveReward(const std::shared_ptr<RewardData>& reward);
    // Rebuilds the leader's weapons and bag buffs from the bag.
    void SyncWeaponsFromBattleBagData();
    // Spawns one bag weapon on the agent; nothing when the entry's unit is missing or not a weapon. It reads nothing
    // of a squad, so any agent can be armed from bag entries.
    static void TrySpawnWeaponOnAgent(Agent* agent, const BattleBagItemData* entry, BattleBagGrid* grid);
    // The bag-item offers built by the last reward list.
    const std::vector<std::shared_ptr<BattleBagItemData>>& PickableItems() const { return pickableItems; }
    // Raised as a run player goes, so that whatever keeps state per player drops this one's.
    inline static engine::Event<PlayerInstance*> OnPlayerDestroyed;

    // ---- rooms and turns
    void AssignVisitedRoomMap(RoomMap* room);
    void AddListVisitedNodeMaps(std::span<RoomMap* const> rooms);
    bool IsVisitedNodeMap(const RoomMap* room) const;
    // Rooms visited in this run, in first-visit order.
    std::span<const engine::Ref<RoomMap>> VisitedNodeMaps() const { return visitedNodeMaps; }
    std::span<const engine::Ref<UnitBase>> TeamMembers() const { return ListUnits(); }
    // One turn per room entered.
    void IncrementTurnCount() { ++CurrentTurnCount; }
    void AdvanceRescueMilestoneAfterDecline() { ++RescueMilestoneIndex; }
    // Negative counters are raised to 0.
    void RestoreRunProgress(int turnCount, int rescueMilestoneIndex);
    void SetDisplayName(std::string name) { DisplayName_ = std::move(name); }
    const std::string& DisplayName() const { return DisplayName_; }

    // ---- buffs
    void BuffStat(StatType statType, float value);
    void BuffAllWeapon(StatType statType, float value);
    void BuffWeapon(const std::string& weaponInventoryId, StatType statType, float value);
    // An empty id buffs every weapon.
    void BuffPlayerAndWeapon(StatType statType, float value, const std::string& weaponInventoryId);
    void AddBattleBagBuff(StatType statType, float value);
    void RemoveBattleBagBuff(StatType statType);
    void ClearBattleBagBuffsOnLeader();

    // ---- power and presentation
    int GetCombatPower() const;
    // -1, 0 or 1: how this squad's power compares with the target's.
    int CompareComPower(const PlayerInstance& target) const;
    // Shows the loot-progress marker over the squad.
    void ShowNotifyLoot(std::function<void()> onComplete);
    // The role tag of reward trace lines.
    std::string GetRewardRecipientRoleTagColored() const;

    // The run's level, card picks and power-ups; replaced by a new one at every Init.
    RoguelikeSystem* Roguelike() const { return roguelike_.get(); }
    const std::shared_ptr<RoguelikeSystem>& RoguelikeRef() const { return roguelike_; }

    // ---- merchant boosts: extra coin value of item kinds for the rest of the run
    void ApplyMerchantItemBoost(std::string_view itemId, float percent) { merchantBoosts_.ApplyBoost(itemId, percent); }
    float GetMerchantItemBoostFraction(std::string_view itemId) const {
        return merchantBoosts_.GetBoostFraction(itemId);
    }
    std::map<std::string, float> CopyMerchantBoostPercents() const { return merchantBoosts_.CopyPercents(); }
    void ClearMerchantItemBoosts() { merchantBoosts_.Clear(); }

    // ---- weapon-store swings: a weapon's damage raised or cut by a percent for the rest of the run
    void ApplyWeaponStoreSwing(std::string_view buffWeaponId, std::string_view debuffWeaponId, int buffPercent,
                               int debuffPercent) {
        weaponStoreDamage_.ApplySwing(buffWeaponId, debuffWeaponId, buffPercent, debuffPercent);
    }
    float GetWeaponStoreDamagePercentFraction(std::string_view weaponInventoryIdOrItemId) const {
        return weaponStoreDamage_.GetDamagePercentFraction(weaponInventoryIdOrItemId);
    }
    void ClearWeaponStoreDamageModifiers() { weaponStoreDamage_.Clear(); }
    std::map<std::string, float> CopyWeaponStoreDamagePercents() const { return weaponStoreDamage_.CopyPercents(); }
    void RestoreWeaponStoreDamagePercents(const std::map<std::string, float>* percents) {
        weaponStoreDamage_.RestorePercents(percents);
    }

    // ---- run wallet; created with the object
    std::shared_ptr<GameResource> TotalGold;
    std::shared_ptr<GameResource> TotalGem;
    // Only bots collect shards here: the main player's go to the profile at once.
    std::shared_ptr<GameResource> TotalShard;
    int CurrentTurnCount = 0;
    int RescueMilestoneIndex = 0;
    // The loot-progress marker template (a pool resource path).
    std::string notifyLootPrefab;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool IsMainPlayer() const;
    void OnBattleBagChanged(engine::Component* owner);
    engine::Routine CoSyncWeaponsNextFrame();

    std::vector<engine::Ref<RoomMap>> visitedNodeMaps;
    std::vector<std::shared_ptr<BattleBagItemData>> pickableItems;
    // The bag manager whose per-player change event this player listens to.
    engine::Ref<BattleBagManager> _battleBagSubscribed;
    bool _runStartWeaponLogSent = false;
    // The modifier each stat of the leader currently receives from the bag's items.
    tsl::ordered_map<StatType, float> _battleBagBuffByStat;
    std::string DisplayName_;
    std::shared_ptr<RoguelikeSystem> roguelike_;
    MerchantRoomItemBoostState merchantBoosts_;
    WeaponStoreRoomDamageState weaponStoreDamage_;
};

} // namespace marlow
