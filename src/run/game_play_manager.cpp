/*
 * Covers the run controller's lifecycle, its popup and player queries, the despawning of enemy
 * groups, the repair of stale interaction flags and the loot baseline. Waking wires the controller
 * to its camera rig, the map AI, the room-gate event and the battle bag, and destruction takes the
 * event subscriptions back. Most of the rest reads or corrects state that other parts of the
 * controller set, such as the main player, the battle approach tables and the recorded battle
 * turns. The map, HUD and popup singletons are tested before use, so a missing one yields false,
 * null or no work.
 */
#include "run/game_play_manager.h"
#include "run/view/hud_battle.h"

#include <algorithm>

#include "battlebag/battle_bag_manager.h"
#include "campaign/model/map_info.h"
#include "campaign/run/campaign_run_context.h"
#include "combat/battle/battle_turn_base_manager.h"
#include "combat/battle/main_player_squad.h"
#include "combat/units/unit_base.h"
#include "foundation/core/pool_manager.h"
#include "items/reward_data.h"
#include "items/rewards/blueprint_random_reward.h"
#include "map/ai/realtime_map_ai_manager.h"
#include "map/ai/realtime_map_ai_room_combat.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "run/player_instance.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {

namespace {

// Without a popup manager nothing counts as open, so a flow waiting for a popup to close is not
// held up.
bool IsPopupShowing(const char* name) {
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    return popups && popups->IsHUDShowing(name);
}

} // namespace

// ---- creation and destruction

void GamePlayManager::Awake() {
    Singleton<GamePlayManager>::Awake();
    // A rig set in the scene wins; the lookup on this node only fills an empty reference.
    if (!cameraPanZoomController)
        cameraPanZoomController = engine::Ref<CameraPanZoomController>(GetNode().Get<CameraPanZoomController>());
    if (!GetNode().Get<RealtimeMapAIManager>()) GetNode().Add<RealtimeMapAIManager>();
    OnRoomEnterGate.Add(*this, &GamePlayManager::RaiseRoomEnterGate);
    // The bag learns the run's bag size and main player from here.
    engine::Ref<GamePlayManager> self(this);
    // The bag calls these later, outside Awake, so each one tests self first and reads the map
    // settings or main player as they are at that moment.
    BattleBagManager::SetRunLink({
        .CurrentMapBagSize = [self]() -> std::optional<BattleBagRunLink::MapBagSize> {
            // The run's map settings last until the next reset, so the bag still opens for the run-end payout.
            if (!self || !self->CurrMapInfor()) return std::nullopt;
            return BattleBagRunLink::MapBagSize{self->CurrMapInfor()->SizeBagWidth,
                                                self->CurrMapInfor()->SizeBagHeight};
        },
        .MainPlayer = [self]() -> BagOwner* { return self ? self->MainPlayer() : nullptr; },
    });
}

void GamePlayManager::Start() { SubscribeElevatorRideResetIfNeeded(); }

void GamePlayManager::OnDestroy() {
    OnRoomEnterGate.Remove(*this, &GamePlayManager::RaiseRoomEnterGate);
    if (MapManager* map = MapManager::Instance())
        map->OnElevatorRideStateReset.Remove(*this, &GamePlayManager::OnElevatorRideStateResetForPendingPath);
    // The shared squad entry is cleared only while it still names this controller's player; one
    // registered by somebody else stays.
    if (MainPlayerSquad::Is(mainPlayer.Get())) MainPlayerSquad::Set(nullptr);
    Singleton<GamePlayManager>::OnDestroy();
}

// ---- queries

std::optional<std::string> GamePlayManager::CurrentZoneId() const {
    // No context gives nullopt, which callers can tell apart from a context whose chapter id is
    // empty.
    if (!currCampaignRunContext_) return std::nullopt;
    return std::string(currCampaignRunContext_->ChapterId);
}

RoomMap* GamePlayManager::FindRoomByLayoutId(int layoutRoomId) const {
    MapManager* map = MapManager::Instance();
    return map ? map->FindRoomByLayoutId(layoutRoomId) : nullptr;
}

bool GamePlayManager::IsMainPlayer(const GroupUnit* mover) const {
    // The null test on mover matters: with no main player, a null mover would otherwise compare
    // equal and pass as the main player.
    return mover && mover == static_cast<const GroupUnit*>(mainPlayer.Get());
}

bool GamePlayManager::BattleInvolvesMainPlayer(const GroupUnit* a, const GroupUnit* b) const {
    return mainPlayer && (IsMainPlayer(a) || IsMainPlayer(b));
}

bool GamePlayManager::IsBattlePreloadRunning() const { return !_battlePreloadCoroutine.Done(); }

void GamePlayManager::StartManagedCoroutine(engine::Routine routine) {
    if (!routine.Valid()) return;
    StartRoutine(std::move(routine));
}

// Both outputs are written even when the result is false, so callers never read leftovers. Battles
// of 3, 4 and 6 turns give a count of 3 and an average of 13 / 3, about 4.33.
bool GamePlayManager::TryGetPowerEnemyDynamicRunAverage(float& averageTurnsPerBattle, int& battleCount) const {
    battleCount = static_cast<int>(_powerEnemyDynamicBattleTurns.size());
    averageTurnsPerBattle = 0;
    if (battleCount == 0) return false;
    double sum = 0;
    for (int turns : _powerEnemyDynamicBattleTurns)
        sum += turns;
    averageTurnsPerBattle = static_cast<float>(sum / battleCount);
    return true;
}

// ---- popups the run's flows wait for

bool GamePlayManager::IsPopupBattleBagPickOpen() const { return IsPopupShowing("PopupBattleBagPick"); }
bool GamePlayManager::IsMerchantItemBoostPopupOpen() const { return IsPopupShowing("PopupMerchantItemBoost"); }
bool GamePlayManager::IsPopupSelectGiftItemOpen() const { return IsPopupShowing("PopupSelectGiftItem"); }
bool GamePlayManager::IsPopupEventFreeSkillOpen() const { return IsPopupShowing("PopupEventFreeSkill"); }
bool GamePlayManager::IsPopupTradeOffDealOpen() const { return IsPopupShowing("PopupTradeOffDeal"); }
bool GamePlayManager::IsPopupCustomWeaponOpen() const { return IsPopupShowing("PopupCustomWeapon"); }

// True when at least one listed popup shows. PopupCustomWeapon is not in the list and has to be
// asked for through its own query.
bool GamePlayManager::IsBattleBagHudOpen() const {
    static constexpr const char* BagFlowPopups[] = {"PopupBattleBagPick",  "PopupBattleBag", "PopupMerchantItemBoost",
                                                    "PopupSelectGiftItem", "PopupRoguelike", "PopupEventFreeSkill",
                                                    "PopupTradeOffDeal",   "PopupNewWeapon"};
    if (!PopupManagerHUD::Instance()) return false;
    return std::any_of(std::begin(BagFlowPopups), std::end(BagFlowPopups), IsPopupShowing);
}

// ---- enemy groups

void GamePlayManager::DespawnEnemyGroupsInRoom(RoomMap* room) {
    if (!room) return;
    // Works on a copy, because unassigning a group changes the room's own list, which would upset
    // a loop running over it.
    std::vector<engine::Ref<GroupUnit>> occupants(room->GroupsInNode().begin(), room->GroupsInNode().end());
    for (auto it = occupants.rbegin(); it != occupants.rend(); ++it) {
        GroupUnit* group = it->Get();
        // Squads of type PlayerInstance stay in the room; only the other groups are despawned.
        if (!group || dynamic_cast<PlayerInstance*>(group)) continue;
        // Returns the members to their pools and empties the list.
        group->ClearUnits();
        // A group can be listed here while its current room is another one. It is taken out of
        // both before its node goes back to the pool, so neither room keeps an entry for a
        // despawned group.
        RoomMap* current = group->CurrRoom();
        if (current && current != room) current->UnAssignPlayerInstance(group);
        room->UnAssignPlayerInstance(group);
        PoolManager::Instance().Kill(&group->GetNode());
    }
}

void GamePlayManager::DespawnAllEnemyGroupsInMap() {
    MapManager* map = MapManager::Instance();
    if (!map) return;
    std::vector<engine::Ref<RoomMap>> rooms(map->AllRoomMaps().begin(), map->AllRoomMaps().end());
    for (const auto& room : rooms)
        DespawnEnemyGroupsInRoom(room.Get());
}

void GamePlayManager::DespawnEnemyGroupsInRoomPublic(RoomMap* room) { DespawnEnemyGroupsInRoom(room); }

// ---- stale interaction state

void GamePlayManager::SanitizeMapInteractionState() {
    // The three squad cleanups need a main player; releasing the room waiters and sanitizing the
    // agents below run without one too.
    if (PlayerInstance* main = mainPlayer.Get()) {
        CleanupStaleSquadPathState(main);
        CleanupStalePendingElevatorMove(main);
        CleanupStaleBattleApproachFlags(main);
    }
    RealtimeMapAIRoomCombat::TryReleaseStaleWaiters();
    if (RealtimeMapAIManager* ai = RealtimeMapAIManager::Instance()) ai->SanitizeAgents();
}

// Drops the approach flag only when every sign of a live approach is missing: the squad is Idle,
// its approach routine is absent or done, and no running battle has it on either side. Dropping it
// earlier would make a squad still on its way to a fight look free.
void GamePlayManager::CleanupStaleBattleApproachFlags(PlayerInstance* player) {
    if (!player || !IsPlayerApproachingBattle(player)) return;
    if (player->CurrentStateCharacter != StateGroupUnit::Idle) return;
    // A squad walking up to its fight stands Idle too: its flag is stale only once its approach no longer runs.
    if (const engine::RoutineHandle* approach = _battleApproachRoutines.Find(player); approach && !approach->Done())
        return;
    if (BattleTurnBaseManager* battles = BattleTurnBaseManager::Instance())
        for (const auto& battle : battles->ActiveBattles())
            if (battle && battle->IsRunning() &&
                (battle->GroupUnitA.Get() == player || battle->GroupUnitB.Get() == player))
                return;
    RemoveBattleApproach(player);
}

bool GamePlayManager::IsPlayerApproachingBattle(const GroupUnit* group) const {
    return _battleApproachActivePlayers.Contains(dynamic_cast<const PlayerInstance*>(group));
}

void GamePlayManager::RemoveBattleApproach(const GroupUnit* group) {
    _battleApproachActivePlayers.Remove(dynamic_cast<const PlayerInstance*>(group));
}

// ---- the loot baseline

int GamePlayManager::CountLootUnits(std::span<const std::shared_ptr<RewardData>> rewards) const {
    int total = 0;
    for (const auto& reward : rewards)
        if (reward) total += std::max(0, RoundHalfEven(reward->RewardValue));
    return total;
}

// A player holds no reward that lasts only until the next map (run rewards live in the rooms and the bag), so a
// new map has nothing of theirs to clear.
void GamePlayManager::ClearTemporaryRewardsForAllPlayers() {}

void GamePlayManager::SetMapLootBaselineFromSpawn(int units) {
    // Both counters are set before the HUD refresh, so the loot text is not drawn from a new total
    // and an old collected count.
    _mapLootTotalUnitsAtSpawn = std::max(0, units);
    _mainPlayerLootCollectedUnits = 0;
    if (HUDBattle* hud = HUDBattle::Instance()) hud->UpdateLootPercentText();
}

// Goes through SetMapLootBaselineFromSpawn, so the collected count returns to 0 as well; calling
// it in mid-run would lose the loot progress. Without a map the baseline becomes 0.
void GamePlayManager::RefreshMapLootBaselineFromCurrentMap() {
    int total = 0;
    if (MapManager* map = MapManager::Instance())
        for (const auto& room : map->AllRoomMaps())
            if (room) total += CountLootUnits(room->RoomRunRewards());
    SetMapLootBaselineFromSpawn(total);
}

} // namespace marlow
