/*
 * Keeps one squad's run state and turns its bag and its rewards into weapons, modifiers and
 * currency. Bag changes arrive through an event, and a sync then strips the leader and rebuilds
 * its weapons and bag modifiers from the bag's data, so repeated syncs do not pile up. Reward
 * lists go entry by entry into the wallet, the leader's stats or a list of offers, which is then
 * shown to the main player or collected straight into a bot's bag. The leader is looked up afresh
 * by the methods that buff or arm it, and they do nothing while there is none. Init must run
 * before a new run, because it drops the book-keeping of the previous one.
 */
#include "run/player_instance.h"

#include <algorithm>
#include <cmath>

#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/battle_bag_skill_cell_buff.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "campaign/model/weapon_pool_system.h"
#include "combat/log/player_stat_talent_log.h"
#include "combat/stats/stat.h"
#include "combat/units/agent.h"
#include "combat/units/unit_loader_so.h"
#include "combat/units/unit_manager.h"
#include "combat/units/unit_turn_base_action.h"
#include "combat/weapons/weapon.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "foundation/core/spawn.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/game_resource.h"
#include "foundation/player/player_model.h"
#include "items/profile_access.h"
#include "items/reward_data.h"
#include "items/rewards/blueprint_random_reward.h"
#include "map/ai/realtime_map_interrupt_cache.h"
#include "map/map_walker_loot_marker.h"
#include "map/room_map.h"
#include "progression/collection/collection_manager.h"
#include "rooms/lockkey/lock_key_room_controller.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/game_play_manager.h"
#include "run/view/hud_battle.h"
#include "ui/effects/ui_popup_text.h"

namespace marlow {

namespace {

constexpr const char* PopupTextTemplate = "Prefab/Pool/UI_PopupText";
// The yellow of the texts of rewards a run player cannot hold.
constexpr glm::vec4 UnheldRewardTextColor{1, 0.92156863f, 0.015686275f, 1};

int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

} // namespace

// The fields are copied one by one, so a field added to RewardData is not carried over until it is
// listed here as well.
std::shared_ptr<RewardData> PlayerRunRewardBag::CloneReward(const std::shared_ptr<RewardData>& source) {
    if (!source) return nullptr;
    auto copy = std::make_shared<RewardData>();
    copy->RewardType = source->RewardType;
    copy->CodeReward = source->CodeReward;
    copy->Rarity = source->Rarity;
    copy->RewardValue = source->RewardValue;
    copy->Level = source->Level;
    return copy;
}

// The wallet exists from construction on, which lets Init, OnDisable and GiveReward use the three
// resources without a null check.
PlayerInstance::PlayerInstance()
    : TotalGold(std::make_shared<GameResource>(GameResourceType::Gold)),
      TotalGem(std::make_shared<GameResource>(GameResourceType::Gem)),
      TotalShard(std::make_shared<GameResource>(GameResourceType::Shard)) {}
PlayerInstance::~PlayerInstance() = default;

// Compares identity with the run manager's main player; with no run manager, nobody is the main
// player.
bool PlayerInstance::IsMainPlayer() const {
    const GamePlayManager* run = GamePlayManager::Instance();
    return run && run->MainPlayer() == this;
}

void PlayerInstance::Init() {
    GroupUnit::Init();
    DisplayName_.clear();
    // A new object replaces the old one, so a pointer taken from Roguelike() must not be kept
    // across Init, while a holder of RoguelikeRef() keeps the previous run's object alive. Its own
    // Init waits until the counters, rooms and wallet are reset.
    roguelike_ = std::make_shared<RoguelikeSystem>(this);
    CurrentTurnCount = 0;
    RescueMilestoneIndex = 0;
    visitedNodeMaps.clear();
    for (GameResource* resource : {TotalGold.get(), TotalGem.get(), TotalShard.get()}) {
        resource->Value = 0;
        resource->SetChanged();
    }
    roguelike_->Init();
    // The units are gone, so no modifier is taken off: the book-keeping only forgets them.
    _battleBagBuffByStat.clear();
    // While this is false, bag syncs are not traced; the next deferred sync of the main player
    // logs the run-start line and sets it.
    _runStartWeaponLogSent = false;
    merchantBoosts_.Clear();
    weaponStoreDamage_.Clear();
}

// ---- activation and the bag link

void PlayerInstance::OnEnable() {
    if (BattleBagManager* bag = BattleBagManager::ExistingInstance()) {
        bag->GetOrCreateGrid(this);
        // The reference doubles as the "already listening" flag, so enabling twice does not
        // register the handler twice.
        if (!_battleBagSubscribed) {
            bag->OnBagChangedForPlayer.Add(*this, &PlayerInstance::OnBattleBagChanged);
            _battleBagSubscribed = engine::Ref<BattleBagManager>(*bag);
        }
    }
    StartRoutine(CoSyncWeaponsNextFrame());
}

// The sync waits one frame after enabling. It runs with the run-start flag still false, so the
// first fill of the bag gives one RunStart snapshot and no BagSync lines beside it.
engine::Routine PlayerInstance::CoSyncWeaponsNextFrame() {
    co_await engine::NextFrame();
    SyncWeaponsFromBattleBagData();
    if (IsMainPlayer() && !_runStartWeaponLogSent) {
        _runStartWeaponLogSent = true;
        PlayerStatTalentLog::LogWeaponBagSnapshot(this, "RunStart");
    }
}

void PlayerInstance::OnDisable() {
    for (GameResource* resource : {TotalGold.get(), TotalGem.get(), TotalShard.get()})
        resource->Clear();
    // Unsubscribes from the very manager that was subscribed to, not from whichever one exists
    // now. Emptying the reference afterwards lets the next OnEnable subscribe again.
    if (BattleBagManager* bag = _battleBagSubscribed.Get())
        bag->OnBagChangedForPlayer.Remove(*this, &PlayerInstance::OnBattleBagChanged);
    _battleBagSubscribed = {};
}

void PlayerInstance::OnDestroy() {
    // Raised ahead of the base class's teardown, so listeners run before GroupUnit::OnDestroy does
    // its work.
    OnPlayerDestroyed.Raise(this);
    GroupUnit::OnDestroy();
}

void PlayerInstance::OnBattleBagChanged(engine::Component* owner) {
    // The manager raises one event for all owners, so changes to other players' bags are filtered
    // out here.
    if (owner != this) return;
    SyncWeaponsFromBattleBagData();
    if (!IsMainPlayer()) return;
    if (BattleBagManager* bag = BattleBagManager::ExistingInstance())
        CollectionManager::RecordBag(bag->GetBagDataForPlayer(this).get());
}

// ---- weapons from the bag

void PlayerInstance::SyncWeaponsFromBattleBagData() {
    auto* leader = dynamic_cast<Agent*>(Leader());
    if (!leader) return;
    const bool isMain = IsMainPlayer();
    // Only the main player's re-syncs after the run-start line are traced, and only what changed.
    const bool snapshot = isMain && _runStartWeaponLogSent;
    std::string statsBefore, bagBefore;
    if (snapshot) {
        // The texts are taken before anything is stripped; comparing them with the texts after the
        // rebuild tells whether the sync changed anything.
        statsBefore = PlayerStatTalentLog::FormatAllStats(leader);
        bagBefore = PlayerStatTalentLog::FormatWeaponBag(this);
    }
    bool rebuilt = false;
    // Stripping and re-adding would otherwise be logged as a series of stat and weapon changes.
    // The flags are global to the log, so they must be lowered on every way out; the catch block
    // does that for exceptions and passes them on.
    PlayerStatTalentLog::SuppressPlayerStatLogging = true;
    PlayerStatTalentLog::SuppressWeaponBagLogging = true;
    try {
        BattleBagManager* bag = BattleBagManager::ExistingInstance();
        const std::shared_ptr<BattleBagData> data = bag ? bag->GetBagDataForPlayer(this) : nullptr;
        // Without bag data the leader keeps its present weapons and buffs; with data that holds no
        // items it loses them.
        if (data) {
            // Both removals must come before the loop. Otherwise each sync would add the same
            // weapons and resistances on top of the last ones.
            leader->ClearWeapons();
            ClearBattleBagBuffsOnLeader();
            const BattleBagGridRef grid = bag->GetOrCreateGrid(this);
            for (const BattleBagItemRef& entry : data->items) {
                if (!entry || entry->itemId.empty()) continue;
                const BattleBagItemSO* definition = entry->Config();
                // Room keys lie in the bag like other items but give neither resistance nor a
                // weapon.
                if (!definition || definition->IsRoomKey()) continue;
                // Added before the weapon attempt, so an item that is no weapon still contributes
                // its resistance.
                AddBattleBagBuff(StatType::DamageResistance, definition->DamageResistance());
                TrySpawnWeaponOnAgent(leader, entry.get(), grid.get());
            }
            // Runs after the loop, when the leader already carries its rebuilt weapons.
            if (GameManager* game = GameManager::Instance(); game && game->PlayerModel())
                game->PlayerModel()->StatTalents.ApplyWeaponBuffsToAgent(leader);
            rebuilt = true;
        }
    } catch (...) {
        PlayerStatTalentLog::SuppressPlayerStatLogging = false;
        PlayerStatTalentLog::SuppressWeaponBagLogging = false;
        throw;
    }
    PlayerStatTalentLog::SuppressPlayerStatLogging = false;
    PlayerStatTalentLog::SuppressWeaponBagLogging = false;
    if (snapshot) {
        if (Leader() && PlayerStatTalentLog::FormatAllStats(leader) != statsBefore)
            PlayerStatTalentLog::LogPlayerStatsSnapshot(leader, "BagSync", StatType::NONE, 0);
        if (PlayerStatTalentLog::FormatWeaponBag(this) != bagBefore)
            PlayerStatTalentLog::LogWeaponBagSnapshot(this, "BagSync");
    }
    if (rebuilt && isMain) {
        if (auto* pick = PopupBattleBagPick::Loaded(); pick && pick->IsShowing()) pick->RefreshDps();
        if (HUDBattle* hud = HUDBattle::Instance()) hud->RefreshStatPlayerDps();
    }
}

void PlayerInstance::TrySpawnWeaponOnAgent(Agent* agent, const BattleBagItemData* entry, BattleBagGrid* grid) {
    if (!agent || !entry) return;
    UnitBase* unit = nullptr;
    // The loaded unit's type is checked before spawning, so an entry that is not a weapon leaves
    // no stray object under the agent.
    if (!UnitLoaderSO::Instance().TryGetUnit(entry->itemId, unit) || !dynamic_cast<Weapon*>(unit)) return;
    auto* weapon = UnitManager::SpawnAgent<Weapon>(entry->itemId, agent->GetNode().WorldPosition(), &agent->GetNode());
    if (!weapon) return;
    const BattleBagItemSO* definition = entry->Config();
    const float bagAttack = BattleBagSkillCellBuff::GetBagAttackWithSkillCell(grid, entry);
    const float configAttack = definition ? definition->Attack() : 0;
    const float damage = WeaponOwnerDamageScaling::ScaleBagAttack(bagAttack, configAttack, agent);
    // The bag's attack relative to the configured one: 15 against 10 gives 1.5. A configured
    // attack of 0 gives 1, which avoids a division by zero.
    const float skillCellMultiplier = configAttack > 0 ? bagAttack / configAttack : 1;
    weapon->Init(damage, definition ? definition->AttackSpeed() : 0, entry->level, agent, configAttack,
                 skillCellMultiplier);
    weapon->ApplyCombatProfile(WeaponInventoryIdHelper::ResolveInventoryId(entry->itemId));
    weapon->SetVisual(entry->level);
    // The weapon joins the agent only after its damage, profile and visual are set.
    agent->AddWeapon(*weapon);
    if (auto* sound = dynamic_cast<IBattleBagAttackSound*>(weapon->TurnBase_Action.Get()); sound && definition)
        sound->SetAttackSoundFromBattleBagItem(definition->AttackSound());
}

// ---- bag buffs

void PlayerInstance::AddBattleBagBuff(StatType statType, float value) {
    UnitBase* leader = Leader();
    if (!leader) return;
    // Keeps the sum per stat, in step with the modifiers given to the leader: items of 5 and 3
    // leave 8 here, and RemoveBattleBagBuff later takes off 8 in one call.
    _battleBagBuffByStat[statType] += value;
    leader->AddModifier(statType, value);
}

void PlayerInstance::RemoveBattleBagBuff(StatType statType) {
    UnitBase* leader = Leader();
    if (!leader) return;
    const auto found = _battleBagBuffByStat.find(statType);
    if (found == _battleBagBuffByStat.end()) return;
    leader->RemoveModifier(statType, found->second);
    _battleBagBuffByStat.erase(found);
}

void PlayerInstance::ClearBattleBagBuffsOnLeader() {
    if (_battleBagBuffByStat.empty()) return;
    // With no leader there is nothing to take modifiers from, so only the record is dropped.
    if (!Leader()) {
        _battleBagBuffByStat.clear();
        return;
    }
    // The keys are copied first because RemoveBattleBagBuff erases from the map, which would
    // invalidate the iterators of a loop running over it.
    std::vector<StatType> stats;
    for (const auto& [stat, value] : _battleBagBuffByStat)
        stats.push_back(stat);
    for (StatType stat : stats)
        RemoveBattleBagBuff(stat);
}

void PlayerInstance::BuffStat(StatType statType, float value) {
    // Not entered in the bag's record, so a bag sync does not take this modifier off again.
    if (UnitBase* leader = Leader()) leader->AddModifier(statType, value);
}

void PlayerInstance::BuffAllWeapon(StatType statType, float value) {
    if (auto* agent = dynamic_cast<Agent*>(Leader())) agent->BuffAllWeapons(statType, value);
}

void PlayerInstance::BuffWeapon(const std::string& weaponInventoryId, StatType statType, float value) {
    if (auto* agent = dynamic_cast<Agent*>(Leader()))
        agent->BuffWeaponByInventoryId(weaponInventoryId, statType, value);
}

void PlayerInstance::BuffPlayerAndWeapon(StatType statType, float value, const std::string& weaponInventoryId) {
    BuffStat(statType, value);
    if (weaponInventoryId.empty())
        BuffAllWeapon(statType, value);
    else
        BuffWeapon(weaponInventoryId, statType, value);
}

// ---- rewards

std::string PlayerInstance::GetRewardRecipientRoleTagColored() const {
    if (!GamePlayManager::Instance()) return "<color=#9E9E9E>[?]</color>";
    return IsMainPlayer() ? "<color=#4FC3F7>[Main]</color>" : "<color=#FF8A65>[Bot]</color>";
}

void PlayerInstance::GiveReward(const std::vector<std::shared_ptr<RewardData>>& rewards) {
    // Only the list overload empties the offers and hands them on; the single-reward overload just
    // appends to them.
    pickableItems.clear();
    const std::string tag = GetRewardRecipientRoleTagColored() + " <color=#7CFC00>" + GetNode().Name() + "</color>";
    if (rewards.empty()) {
        engine::Log::Info("<color=#B0BEC5>[Rewards]</color> {} — <color=#78909C>null or empty list</color>", tag);
        return;
    }
    engine::Log::Info("<b><color=#FFD700>★ Rewards received</color></b> {} <color=#90A4AE>[{} item(s)]</color>", tag,
                      rewards.size());
    for (const auto& reward : rewards)
        GiveReward(reward);
    BattleBagManager* bag = BattleBagManager::ExistingInstance();
    // Without a bag manager the offers simply stay readable through PickableItems().
    if (!bag) return;
    // Cached offers and a pending key can fill the list even when the rewards held nothing
    // pickable, so the emptiness test has to come after this step. An empty reward list has
    // already returned and does not get here.
    if (IsMainPlayer()) {
        RealtimeMapInterruptCache::MergeCachedBagOffersInto(pickableItems);
        LockKeyRoomController::TryAppendPendingKeyOffer(this, &pickableItems);
    }
    if (pickableItems.empty()) return;
    if (IsMainPlayer())
        bag->ShowPickPopup(pickableItems, this);
    else
        bag->TryCollectPickableOffersIntoBag(this, pickableItems);
}

void PlayerInstance::GiveReward(const std::shared_ptr<RewardData>& reward) {
    if (!reward) return;
    switch (reward->RewardType) {
    case RewardType::Resource: {
        GameResource* changed = nullptr;
        if (reward->CodeReward == "Coin") {
            changed = TotalGold.get();
        } else if (reward->CodeReward == "Gem") {
            changed = TotalGem.get();
        } else if (reward->CodeReward == "Shard") {
            // Returns before the shared update below, so the main player's TotalShard stays as it
            // is.
            if (IsMainPlayer()) {
                if (PlayerModel* model = CurrentPlayerModel())
                    model->ChangeResource(GameResourceType::Shard, reward->RewardValue);
                return;
            }
            changed = TotalShard.get();
        }
        // An unknown resource code changes nothing.
        if (!changed) return;
        changed->Value += reward->RewardValue;
        changed->SetChanged();
        return;
    }
    case RewardType::BuffStat: {
        // A code that names no stat becomes NONE and is ignored.
        const StatType stat = engine::ParseEnum<StatType>(reward->CodeReward).value_or(StatType::NONE);
        if (stat != StatType::NONE) BuffStat(stat, reward->RewardValue);
        return;
    }
    case RewardType::Pickable: {
        if (reward->CodeReward.empty()) return;
        // At least one item is offered: 0 and 0.4 give 1, 2.5 gives 2 and 3.5 gives 4.
        const int count = std::max(RoundHalfEven(reward->RewardValue), 1);
        for (int i = 0; i < count; ++i) {
            // The conversion is repeated for each copy, and a failed one is logged and skipped
            // without ending the loop.
            if (BattleBagItemRef item = BattleBagItemData::ConvertBattleBagItem(reward.get()))
                pickableItems.push_back(std::move(item));
            else
                engine::Log::Warning("[BattleBag] Pickable reward: no item for code '{}'.", reward->CodeReward);
        }
        return;
    }
    case RewardType::BlueprintRandom:
        if (IsMainPlayer()) BlueprintRandomReward::Grant(CurrentPlayerModel(), reward->RewardValue);
        return;
    case RewardType::None:
    case RewardType::SkipAdsTicket:
    case RewardType::Item:
    case RewardType::ShopDaily:
    case RewardType::Chest:
        break;
    }
    // A run player cannot hold these: they only float up over the squad.
    if (engine::Node* copy = SpawnUI(PopupTextTemplate, GetNode().WorldPosition(), true))
        if (auto* text = copy->Get<UI_PopupText>())
            text->Setup(engine::Format("+{0} {1}", reward->RewardValue, engine::EnumName(reward->RewardType)),
                        UnheldRewardTextColor, true);
}

// ---- power

int PlayerInstance::GetCombatPower() const {
    const auto& units = ListUnits();
    if (units.empty()) return 0;
    float total = 0;
    for (const auto& unit : units)
        if (unit) total += unit->GetCombatPower();
    // Rounded once, after summing: two units of 10.4 give 21, where rounding each first would give
    // 20.
    return RoundHalfEven(total);
}

int PlayerInstance::CompareComPower(const PlayerInstance& target) const {
    const int own = GetCombatPower();
    const int powerTarget = target.GetCombatPower();
    // A powerless squad faces any target with power as a stronger one; two powerless squads give 1.
    engine::Log::Info("MyPower: {}, powerTarget: {}", own, powerTarget);
    // Must precede the ratio, since an own power of 0 makes that infinite and would give -1 even
    // against a powerless target.
    if (own == 0 && powerTarget == 0) return 1;
    const float ratio = own != 0 ? float(powerTarget) / float(own) : INFINITY;
    engine::Log::Info("powerDiff: {}", ratio);
    // With an own power of 100, a target of 126 gives -1, targets of 125 and 76 give 0, and 75
    // gives 1 because the lower bound is exclusive.
    if (ratio > 1.25f) return -1;
    if (ratio > 0.75f) return 0; // 1.25 exactly counts as even
    return 1;
}

// ---- presentation

void PlayerInstance::ShowNotifyLoot(std::function<void()> onComplete) {
    UI_NotifyLoot::ShowOver(notifyLootPrefab, GetNode(), std::move(onComplete));
}

// ---- rooms and turns

void PlayerInstance::AssignVisitedRoomMap(RoomMap* room) {
    if (room && !IsVisitedNodeMap(room)) visitedNodeMaps.emplace_back(room);
}

void PlayerInstance::AddListVisitedNodeMaps(std::span<RoomMap* const> rooms) {
    for (RoomMap* room : rooms)
        AssignVisitedRoomMap(room);
}

bool PlayerInstance::IsVisitedNodeMap(const RoomMap* room) const {
    // The null test comes first, so a null argument cannot match a stored reference that yields
    // null.
    return room && std::any_of(visitedNodeMaps.begin(), visitedNodeMaps.end(),
                               [room](const engine::Ref<RoomMap>& ref) { return ref.Get() == room; });
}

void PlayerInstance::RestoreRunProgress(int turnCount, int rescueMilestoneIndex) {
    // Restores the two counters only; visited rooms and the wallet are left alone.
    CurrentTurnCount = std::max(turnCount, 0);
    RescueMilestoneIndex = std::max(rescueMilestoneIndex, 0);
}

} // namespace marlow
