// What follows a battle: the loser's belongings left in the room, the winner's loot and experience (the main player's
// through the loot notice, the pick popup and a queue of flying experience grants; bots' at once), and the room
// completion of the main player with its deferred form while a win cannot be presented.
#include <algorithm>
#include <exception>

#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "campaign/model/map_info.h"
#include "campaign/run/campaign_run_context.h"
#include "combat/battle/battle_instance.h"
#include "combat/battle/battle_turn_base_manager.h"
#include "engine/core/log.h"
#include "foundation/player/game_resource.h"
#include "foundation/sound/sound_manager.h"
#include "items/reward_data.h"
#include "layoutgen/model/building_layout.h"
#include "layoutgen/rewards/room_reward_config.h"
#include "layoutgen/roles/layout_room_assignment_resolver.h"
#include "map/ai/ai_controller.h"
#include "map/ai/boss_controller.h"
#include "map/ai/realtime_map_ai_manager.h"
#include "map/ai/realtime_map_ai_room_combat.h"
#include "map/ai/realtime_map_interrupt_cache.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/map_manager.h"
#include "map/map_walker_loot_marker.h"
#include "map/room_map.h"
#include "rooms/eventrooms/event_room_controller.h"
#include "rooms/heal/heal_room_controller.h"
#include "rooms/heal/heal_room_run_state.h"
#include "rooms/lockkey/lock_key_room_controller.h"
#include "rooms/mysterybox/mystery_box_system.h"
#include "rooms/rescue/rescue_npc_controller.h"
#include "rooms/rescue/rescue_rooftop_layout.h"
#include "rooms/rescue/rescue_run_state.h"
#include "rooms/roguelike/level_in_battle.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/boss_room/boss_room_run_state.h"
#include "run/building_time_milestone_run_state.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/view/console_log_ui.h"
#include "run/view/hud_battle.h"
#include "sidemodes/run/side_mode_run_state.h"
#include "telemetry/trackers/gameplay_event_tracker.h"
#include "telemetry/trackers/run_analytics_tracker.h"
#include "tutorial/tut_manager.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {

namespace {

// Carries a run from the end of a battle to the completion of the room it was fought in.
// OnBattleEnd first settles what holds for any winner, then pays a winning bot on the spot or
// wraps the main player's loot in a callback that may wait for a freed survivor or an interrupted
// card pick. That callback shows the loot notice, gives the room's reward and queues an experience
// grant, whose continuation reports the room as completed. While the grant queue runs,
// CanPresentWinNow answers no, so such a completion is parked in _deferredMainRoomForOnCompleted
// and handled later.
constexpr const char* EnemyDefeatedCauseKey = "log_enemy_defeated";
constexpr const char* SurvivorsWonFromAiLogKey = "log_survivors_won_from_ai";
// Run amounts below this are rounding dust, not loot.
constexpr float LootDust = 0.0001f;

void LeaveResourceInRoom(RoomMap& room, GameResource& amount, const char* code) {
    if (amount.Value <= LootDust) return;
    auto reward = std::make_shared<RewardData>();
    reward->RewardType = RewardType::Resource;
    reward->CodeReward = code;
    reward->RewardValue = static_cast<float>(amount.Value);
    room.AppendReward(std::move(reward));
    amount.Value = 0;
    amount.SetChanged();
}

} // namespace

// ---- the end of a battle

void GamePlayManager::OnBattleEnd(BattleInstance& battle) {
    // Either side may be empty here, so both pointers are tested before each use below.
    GroupUnit* groupA = battle.GroupUnitA.Get();
    GroupUnit* groupB = battle.GroupUnitB.Get();
    const bool withMain = BattleInvolvesMainPlayer(groupA, groupB);
    if (withMain)
        if (CameraPanZoomController* camera = cameraPanZoomController.Get())
            camera->ExitBattleCameraToMainExploreState({});
    const bool bossFight = dynamic_cast<BossController*>(groupA) || dynamic_cast<BossController*>(groupB);
    if (bossFight) UpdateVisualAINotify();
    // Without a winner the loser is null too. Such a battle still goes through the tracking, the
    // room clean-up and the team checks, and leaves at the winning squad test.
    GroupUnit* winner = battle.GetWinningGroupUnit();
    GroupUnit* loser = winner ? battle.GetLosingGroupUnit() : nullptr;
    // Worked out once and carried by value into the loot callback, which may run much later, when
    // the loser can no longer be asked.
    const int battleExp = SideModeRunState::IsFarmBP() ? 0 : ResolveBattleWinExp(battle, winner, loser);
    GameplayEventTracker::TrackCombatEnd(&battle, winner, loser);
    // Compared by pointer with aiInstance_, so any other beaten squad leaves this false. It later
    // decides whether the main player inherits completed rooms and whether the loot bag lesson may
    // open.
    const bool rivalLost = loser && aiInstance_ && loser == static_cast<GroupUnit*>(aiInstance_.Get());
    if (rivalLost) {
        if (IsMainPlayer(winner)) _mainPlayerDefeatedAIInstanceThisRun = true;
        if (!IsMainPlayer(winner))
            if (HUDBattle* hud = HUDBattle::Instance()) hud->AddLogKey("log_player_enemy_defeated");
    }
    // The winner's room comes first; with no winner it is group A's room, then group B's. The
    // result can still be null, so the code below tests it or passes it on as null.
    RoomMap* room = winner
                        ? winner->CurrRoom()
                        : (groupA && groupA->CurrRoom() ? groupA->CurrRoom() : (groupB ? groupB->CurrRoom() : nullptr));
    engine::Ref<RoomMap> roomRef(room);
    // A bot's pause after its fight is measured on the powers as the battle ended.
    RealtimeMapAIManager* realtimeAI = RealtimeMapAIManager::Instance();
    const bool botWon = winner && dynamic_cast<AIController*>(winner) && loser && realtimeAI;
    // The value -1 stands for "not measured"; the boss's instant win over a bot passes the same
    // value to NotifyAICombatEnded.
    const int aiCombatPowerSnapshot = botWon ? realtimeAI->GetGroupCombatPower(winner) : -1;
    const int opponentCombatPowerSnapshot = botWon ? realtimeAI->GetGroupCombatPower(loser) : -1;
    TryRecordPowerEnemyDynamicBattle(battle, winner);
    if (IsMainPlayer(winner)) MysteryBoxSystem::OnMainPlayerWonBattle(&battle, room);
    TryNotifyLoseFromBattle(battle, winner);
    // Has to come before any reward is handed out: the loser's belongings are appended to the
    // room's rewards, and the winner receives them through GiveRewardForPlayerInstance.
    TransferDefeatedPlayerLootToRoom(room, loser);
    // A rival or the boss beaten by the room's enemies leaves the survivors it carried waiting in the room.
    if (auto* beaten = dynamic_cast<PlayerInstance*>(loser);
        beaten && room && winner && !IsMainPlayer(beaten) && !dynamic_cast<PlayerInstance*>(winner))
        if (const int hidden = RescueRunState::TakeHiddenSurvivors(beaten); hidden > 0)
            RescueRunState::AddPendingSurvivorTransfer(room, hidden);
    // True only when the main player won and a survivor is now walking out; the loot callback is
    // then parked instead of run.
    const bool mainLootWaits = TryHandleRescueNpcBattleEnd(room, winner, loser);
    // Beaten squads, bots and the boss included, are PlayerInstance objects and fail this test.
    // Only a win over the room's own enemies clears the enemy roll and may mark the boss room as
    // cleared.
    const bool mainBeatEnemyGroup = IsMainPlayer(winner) && loser && !dynamic_cast<PlayerInstance*>(loser) && room;
    if (mainBeatEnemyGroup) room->ClearLayoutEnemyRollAfterMainDefeat();
    RealtimeMapAIRoomCombat::OnRoomCombatEnded(room);
    if (groupA) groupA->ValidateTeamMembers();
    if (groupB) groupB->ValidateTeamMembers();
    if (mainBeatEnemyGroup) TryMarkLayoutBossRoomClearedFromMainPveWin(mainPlayer.Get(), room);
    auto* winningSquad = dynamic_cast<PlayerInstance*>(winner);
    // When the room's enemies win there is nobody to pay. Whatever the loser left stays in the
    // room as rewards.
    if (!winningSquad) return;
    if (IsMainPlayer(winningSquad)) {
        if (SoundManager* sound = SoundManager::Instance(); sound && !bossFight)
            sound->PlaySoundFX(SoundFXID::SOUND_FX_RoomBattleWon);
        // A side mode that handles the win ends the method here: no survivors, no inherited rooms
        // and no loot callback follow.
        if (TryHandleSideModeMainBattleWon(room)) return;
        if (auto* beatenSquad = dynamic_cast<PlayerInstance*>(loser)) TryTransferSurvivorsFromDefeatedAi(beatenSquad);
        // These survivors were left by a squad that lost to this room's enemies earlier. If a bot
        // carrying 2 fell here, the room holds 2 pending, and the main player's later win sends
        // both to the rooftop. Survivors carried by the squad beaten just now are handled by the
        // line above.
        if (const int waiting = room ? RescueRunState::TakePendingSurvivorsForRoom(room) : 0; waiting > 0) {
            RescueRooftopLayout::SpawnBatchOnRooftop(waiting);
            if (HUDBattle* hud = HUDBattle::Instance()) hud->AddLogKey(SurvivorsWonFromAiLogKey);
        }
        if (auto* beatenSquad = dynamic_cast<PlayerInstance*>(loser)) {
            std::vector<RoomMap*> rooms;
            for (const auto& visited : beatenSquad->VisitedNodeMaps())
                if (visited) rooms.push_back(visited.Get());
            // The merge comes before the progress text, the fog preview and the all-rooms check,
            // so that all three can count the rooms taken over from the loser.
            winningSquad->AddListVisitedNodeMaps(rooms);
            // The rival looted what it saw; the boss takes nothing from the rooms it crossed.
            if (rivalLost) InheritMapAiPlayerRoomCompletionForRunEnd(beatenSquad);
            if (HUDBattle* hud = HUDBattle::Instance()) hud->UpdateProgressRoomText();
            // The rooms the rival had seen are the squad's now: their fog lifts at once, not at the next tap.
            if (MapManager* map = MapManager::Instance()) map->PreviewMapVisitedUnion();
        }
        // Inherited rooms can complete the map: with 10 rooms, 7 seen by the main player and the
        // other 3 by the beaten squad, this win reaches all 10.
        if (AreAllRoomsVisitedByMain()) {
            if (HUDBattle* hud = HUDBattle::Instance()) hud->AddLogKey("log_all_rooms_cleared");
            TryPlayAllRoomsClearedSfx();
        }
        engine::Ref<GamePlayManager> self(this);
        // Holds Refs and plain values instead of raw pointers, because the callback may run long
        // after this method and its battle are over.
        auto winLoot = [self, roomRef, battleExp, rivalLost] {
            if (self) self->RunMainPlayerWinLoot(roomRef, battleExp, rivalLost);
        };
        if (mainLootWaits) {
            // Offered once the freed survivor has walked out of the room.
            RescueRunState::SetPendingMainPlayerLootAfterEscape(std::move(winLoot));
        } else {
            // A card pick that the fight interrupted comes back first; the loot follows when it closes.
            RealtimeMapInterruptCache::OnMainPlayerWonBattle(std::move(winLoot));
        }
        if (RealtimeMapAIManager* ai = RealtimeMapAIManager::Instance()) ai->SanitizeAgents();
        return;
    }
    // A bot needs no notice or animation, so the room reward and the experience are applied within
    // this call, before the AI manager hears that the fight is over.
    if (room) room->GiveRewardForPlayerInstance(winningSquad);
    if (RoguelikeSystem* roguelike = winningSquad->Roguelike(); roguelike && roguelike->levelInBattle())
        roguelike->levelInBattle()->AddExperience(battleExp);
    NotifyPlayerRoomCompleted(winningSquad, room);
    LockKeyRoomController::TryOfferKeyLoot(winningSquad, room);
    if (realtimeAI) {
        // Passes the two powers measured at the top of the method; measuring here would include
        // the reward and experience just given.
        realtimeAI->NotifyAICombatEnded(winningSquad, room, loser, aiCombatPowerSnapshot, opponentCombatPowerSnapshot);
        realtimeAI->SanitizeAgents();
    }
}

void GamePlayManager::RunMainPlayerWinLoot(engine::Ref<RoomMap> room, int battleExp, bool rivalLost) {
    PlayerInstance* main = mainPlayer.Get();
    if (!main) return;
    engine::Ref<GamePlayManager> self(this);
    engine::Ref<PlayerInstance> mainRef(main);
    // Runs as the continuation of a queued grant, while the queue still counts as active.
    // NotifyPlayerRoomCompleted therefore finds that no win can be presented yet and parks the
    // room. The key offer, the interrupted bag pick and the event flow follow in that order.
    auto afterGrant = [self, mainRef, room, rivalLost] {
        if (!self || !mainRef) return;
        self->NotifyPlayerRoomCompleted(mainRef.Get(), room.Get());
        LockKeyRoomController::TryOfferKeyLoot(mainRef.Get(), room.Get());
        RealtimeMapInterruptCache::TryResumeBagPickAfterWin();
        if (room && room->IsEventRoom()) EventRoomController::TryStartMainFlow(mainRef.Get(), room.Get());
        if (TutManager* tutorial = TutManager::Instance();
            rivalLost && tutorial && !tutorial->IsInTut() && !tutorial->IsCompleted(TutorialId::TUT_LootBagAI))
            tutorial->CheckOpenTut(TutorialId::TUT_LootBagAI);
    };
    // Tested before the loot notice, so a respawned encounter leaves through its own shorter
    // continuation and never reaches the reward call below.
    if (room && room->IsMilestoneTimeRespawnEncounter()) {
        // A revisit fight: experience, no room reward, no loot notice and nothing else the room offers.
        auto afterRevisit = [self, mainRef, room] {
            if (!self || !mainRef) return;
            if (RoguelikeSystem* roguelike = mainRef->Roguelike()) roguelike->CheckShowPowerUpPopup();
            self->NotifyPlayerRoomCompleted(mainRef.Get(), room.Get());
            RealtimeMapInterruptCache::TryResumeBagPickAfterWin();
        };
        GrantMainPlayerBattleExpWithFly(main, battleExp, EnemyDefeatedCauseKey, afterRevisit, room.Get());
        return;
    }
    // The reward is given inside the notice's callback and the experience is queued after it, so
    // the player is first told about the loot and then sees the bar move. A missing room skips the
    // reward but not the experience.
    main->ShowNotifyLoot([self, mainRef, room, battleExp, afterGrant] {
        if (!self || !mainRef) return;
        if (room) room->GiveRewardForPlayerInstance(mainRef.Get());
        self->GrantMainPlayerBattleExpWithFly(mainRef.Get(), battleExp, EnemyDefeatedCauseKey, afterGrant, room.Get());
    });
}

// Picks the first source that applies: a fixed value from the layout for this room, then the table
// by the winner's lost health, then the loser's own total. With a total of 40, a table result of
// 55 gives 55, a result of -1 gives 40, and a result of 0 gives 0, since only negative values fall
// back.
int GamePlayManager::ResolveBattleWinExp(BattleInstance& battle, GroupUnit* winner, GroupUnit* loser) {
    const int base = loser ? loser->TotalExpCombat() : 0;
    if (!winner) return base;
    // The loser's room stands in when the winner has none. If both are missing, the fixed layout
    // value is skipped and the table or the total decides.
    RoomMap* room = winner->CurrRoom() ? winner->CurrRoom() : (loser ? loser->CurrRoom() : nullptr);
    const CampaignRunContext* context = CurrCampaignRunContext().get();
    const BuildingLayout* layout = context ? context->RolledLayout.BuildingLayout.get() : nullptr;
    if (layout && layout->RoomGameplay() && room) {
        int fixed = 0;
        if (LayoutRoomAssignmentResolver::TryGetFixedBattleExp(layout->RoomGameplay().get(), room->LayoutRoomId, fixed))
            return fixed;
    }
    if (!CurrMapInfor()) return base;
    std::shared_ptr<RoomRewardMergedConfig> rewards = CurrMapInfor()->GetRoomRewardConfig();
    if (!rewards) return base;
    const int byHpLoss = rewards->GetBattleExpByHpLoss(battle.GetHpLossPercent(winner));
    return byHpLoss < 0 ? base : byHpLoss;
}

void GamePlayManager::TransferDefeatedPlayerLootToRoom(RoomMap* room, GroupUnit* _defeated) {
    auto* squad = dynamic_cast<PlayerInstance*>(_defeated);
    // The main player's belongings never move this way, and enemy groups are not squads, so they
    // leave nothing here.
    if (!room || !squad || IsMainPlayer(squad)) return;
    LeaveResourceInRoom(*room, *squad->TotalGold, "Coin");
    LeaveResourceInRoom(*room, *squad->TotalGem, "Gem");
    LeaveResourceInRoom(*room, *squad->TotalShard, "Shard");
    // The resources have already been moved at this point; without a bag manager only the items
    // and the key are skipped.
    BattleBagManager* bag = BattleBagManager::ExistingInstance();
    if (!bag) return;
    // Asked before the bag is emptied below, because afterwards the key could no longer be found
    // in it.
    const bool carriedKey = bag->HasRoomKeyInBag(squad);
    std::shared_ptr<BattleBagData> data = bag->GetBagDataForPlayer(squad);
    if (data && !data->items.empty()) {
        for (const BattleBagItemRef& item : data->items) {
            const BattleBagItemSO* definition = item ? item->Config() : nullptr;
            // A room key does not become an ordinary pickable reward. It is handed over through
            // OnKeyDroppedToRoom at the end, so it turns up in one place only.
            if (!definition || definition->IsRoomKey()) continue;
            auto reward = std::make_shared<RewardData>();
            reward->RewardType = RewardType::Pickable;
            reward->CodeReward = item->itemId;
            reward->Level = item->level;
            room->AppendReward(std::move(reward));
        }
        // Emptied only after the loop has read the ids and levels, so each item passes from the
        // bag to the room instead of existing in both.
        bag->ClearAllItemsForPlayer(squad);
    }
    if (carriedKey) LockKeyRoomController::OnKeyDroppedToRoom(room);
}

// Returns true when the main player's loot has to wait for the survivor to leave. A bot's win also
// frees the survivor but returns false, since a bot's loot never waits.
bool GamePlayManager::TryHandleRescueNpcBattleEnd(RoomMap* combatRoom, GroupUnit* winner, GroupUnit* loser) {
    // The encounter must be active and won by a squad against something that is not a squad. A
    // null loser passes this test as well.
    if (!combatRoom || !combatRoom->HasActiveRescueEncounter() || !dynamic_cast<PlayerInstance*>(winner) ||
        dynamic_cast<PlayerInstance*>(loser))
        return false;
    RescueNpcController* survivor = RescueRunState::GetNpcForRoom(combatRoom);
    if (!survivor) return false;
    const bool mainWon = IsMainPlayer(winner);
    // Blocked before the survivor reacts, so no room can be picked between the win and the start
    // of the walk. The block is lifted below if no walk began, otherwise by
    // CompleteDeferredMainPlayerLootAfterRescueEscape.
    if (mainWon) RescueRunState::SetMainPlayerRoomSelectionBlocked(true);
    survivor->OnCombatWon(dynamic_cast<PlayerInstance*>(winner), combatRoom);
    if (!mainWon) return false;
    // A survivor that could not even start walking out has already let go: nothing would release the loot later.
    if (!survivor->IsEscapeInProgress()) {
        RescueRunState::SetMainPlayerRoomSelectionBlocked(false);
        return false;
    }
    return true;
}

void GamePlayManager::CompleteDeferredMainPlayerLootAfterRescueEscape() {
    std::function<void()> loot;
    // The callback is taken out of the run state, so a second call finds nothing and returns
    // without touching the room selection block.
    if (!RescueRunState::TryTakePendingMainPlayerLoot(loot)) return;
    RescueRunState::SetMainPlayerRoomSelectionBlocked(false);
    // The released loot goes through the same interrupt cache as an undelayed win, so an
    // interrupted card pick still comes back before it.
    RealtimeMapInterruptCache::OnMainPlayerWonBattle(std::move(loot));
}

void GamePlayManager::TryTransferSurvivorsFromDefeatedAi(PlayerInstance* aiLoser) {
    if (!aiLoser) return;
    // Taking the survivors from the loser means they are counted once. OnBattleEnd passes them to
    // the room instead only when no squad won, so the two routes do not overlap.
    const int count = RescueRunState::TakeHiddenSurvivors(aiLoser);
    if (count <= 0) return;
    RescueRooftopLayout::SpawnBatchOnRooftop(count);
    if (HUDBattle* hud = HUDBattle::Instance()) hud->AddLogKey(SurvivorsWonFromAiLogKey);
}

// ---- experience grants with the flying icon

void GamePlayManager::GrantMainPlayerBattleExpWithFly(PlayerInstance* player, int baseXp, std::string logCauseKey,
                                                      std::function<void()> onGranted, RoomMap* expContextRoom) {
    // The continuation runs even without a player, because the room completion behind it would
    // otherwise never happen.
    if (!player) {
        if (onGranted) onGranted();
        return;
    }
    RoomMap* room = expContextRoom ? expContextRoom : player->CurrRoom();
    // Settled when the grant is queued, not when it is paid, so the player walking into another
    // room in the meantime does not change it. An amount of 0 is queued too, since its
    // continuation must keep its place in the order.
    const int amount = ResolveMainPlayerBattleExpForRoom(room, baseXp);
    _pendingMainPlayerBattleExpGrants.push_back(
        {engine::Ref<PlayerInstance>(player), amount, std::move(logCauseKey), std::move(onGranted)});
    // One routine serves the whole queue. The flag is raised before the routine starts, so grants
    // added from then on only join the queue and do not start a second routine.
    if (!_mainPlayerBattleExpGrantRunning) {
        _mainPlayerBattleExpGrantRunning = true;
        _mainPlayerBattleExpGrantCoroutine = StartRoutine(ProcessMainPlayerBattleExpGrantQueue());
    }
}

int GamePlayManager::ResolveMainPlayerBattleExpForRoom(const RoomMap* room, int baseXp) const {
    // Zero and negative amounts become 0. An amount of 25 stays 25 in an ordinary room and becomes
    // 0 in the layout's boss room.
    if (baseXp < 1) return 0;
    // The boss room's fight ends the run: its experience would only fill a bar nobody sees again.
    return BossRoomRunState::IsLayoutBossRoom(room) ? 0 : baseXp;
}

engine::Routine GamePlayManager::ProcessMainPlayerBattleExpGrantQueue() {
    // Leaves the caller's frame first, which gives a bag pick popup opened in that frame the
    // chance to hold back the queue.
    co_await engine::NextFrame{};
    while (IsPopupBattleBagPickOpen())
        co_await engine::NextFrame{};
    while (!_pendingMainPlayerBattleExpGrants.empty()) {
        // Moved out and popped before the wait, because a continuation may queue another grant
        // while this one is in progress. The new one lands at the back and the same loop reaches
        // it.
        PendingMainPlayerBattleExpGrant grant = std::move(_pendingMainPlayerBattleExpGrants.front());
        _pendingMainPlayerBattleExpGrants.pop_front();
        // Shared ownership is needed because the callback may be called frames later by the HUD.
        // The flag is set before the continuation runs, so an exception there cannot leave the
        // loop waiting.
        auto finished = std::make_shared<bool>(false);
        std::function<void()> callback = std::move(grant.OnGranted);
        ApplyMainPlayerBattleExpGrant(grant.Player.Get(), grant.BaseXp, grant.LogCauseKey, [finished, callback] {
            *finished = true;
            if (!callback) return;
            // One grant's failing continuation must not stall the grants behind it.
            try {
                callback();
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("[GamePlayManager] Battle experience grant callback failed: ") +
                                   e.what());
            }
        });
        // A grant that finished within the call costs no extra frame; one that flies to the bar
        // keeps the queue here until it has landed.
        while (!*finished)
            co_await engine::NextFrame{};
    }
    // Cleared before the resume call, because CanPresentWinNow refuses a win for as long as this
    // flag is set.
    _mainPlayerBattleExpGrantRunning = false;
    TryResumeBossWinPresentationAfterMainPlayerFlow();
}

void GamePlayManager::ApplyMainPlayerBattleExpGrant(PlayerInstance* player, int baseXp, std::string logCauseKey,
                                                    std::function<void()> onGranted) {
    const bool isMain = player && player == mainPlayer.Get();
    // For the main player the experience flies to the bar first; the grant lands with it.
    auto grant = [target = engine::Ref<PlayerInstance>(player), isMain, baseXp, logCauseKey = std::move(logCauseKey),
                  onGranted = std::move(onGranted)] {
        RoguelikeSystem* roguelike = target ? target->Roguelike() : nullptr;
        LevelInBattle* level = roguelike ? roguelike->levelInBattle() : nullptr;
        HUDBattle* hud = HUDBattle::Instance();
        // A grant of 0 writes no log line and adds nothing, but it still goes on to the card check
        // and the continuation below.
        if (baseXp > 0 && level) {
            // The line is written before the gain, so that it can tell the level the gain reaches.
            if (ConsoleLogUI* log = hud ? hud->consoleLog.Get() : nullptr)
                log->AddLogAddExp(logCauseKey, static_cast<float>(baseXp));
            level->AddExperience(baseXp);
        }
        // Each presented grant may bring the main player's level-up cards, once the bar has filled.
        auto finish = [target, isMain, onGranted] {
            if (RoguelikeSystem* live = isMain && target ? target->Roguelike() : nullptr) live->CheckShowPowerUpPopup();
            if (onGranted) onGranted();
        };
        // Only the main player has a bar to wait for. For another squad, or without a HUD, the
        // continuation runs at once.
        if (hud && isMain)
            hud->RunWhenBattleXpBarPresentationComplete(std::move(finish));
        else
            finish();
    };
    HUDBattle* hud = isMain ? HUDBattle::Instance() : nullptr;
    // A true result means the flying icon has taken over the grant and will call it on landing. On
    // false it is called directly, so the experience is added once either way.
    if (hud && hud->TryPlayBattleExpCollectFly(player, baseXp, grant)) return;
    grant();
}

bool GamePlayManager::IsMainPlayerBattleExpGrantActive() const { return _mainPlayerBattleExpGrantRunning; }

// ---- loot units

void GamePlayManager::RegisterMainPlayerRoomLootPickup(
    std::span<const std::shared_ptr<RewardData>> roomRewardsSnapshot) {
    if (!mainPlayer) return;
    // Adds to the run's total and then refreshes the text, so the percentage shown already
    // includes this pickup.
    _mainPlayerLootCollectedUnits += CountLootUnits(roomRewardsSnapshot);
    if (HUDBattle* hud = HUDBattle::Instance()) hud->UpdateLootPercentText();
}

// ---- room completion

void GamePlayManager::MarkMainPlayerRoomCompletedForRunEnd(RoomMap* room) {
    // The list keeps each room once, however often its completion is reported.
    // IsMainPlayerRoomCompleted searches this same list.
    if (room && !IsMainPlayerRoomCompleted(room)) _mainRoomsRoomLootCompleted.emplace_back(*room);
}

// Entry point for each finished room of the main player; bots and ended runs are turned away
// first. It then handles the room at once or, if a battle, notice, open bag or experience grant is
// in the way, stores it for later.
void GamePlayManager::NotifyPlayerRoomCompleted(PlayerInstance* player, RoomMap* room) {
    if (!player || !room || RunEnded() || !IsMainPlayer(player)) return;
    if (TryHandleSideModeRoomCompleted(room)) return;
    // Marked before the choice below, so a cleared boss room is on record even when the rest of
    // the completion is put off.
    if (IsLayoutBossRoomForRunEnd(room)) MarkLayoutBossRoomClearedForRun();
    if (CanPresentWinNow()) {
        _deferredMainRoomForOnCompleted.Reset();
        HandleRoomPlayerCompleted(player, room);
        return;
    }
    // The slot holds a single room, so a later deferral replaces the one before it.
    _deferredMainRoomForOnCompleted = engine::Ref<RoomMap>(room);
    ScheduleBossWinPresentationWhenReady();
}

void GamePlayManager::HandleRoomPlayerCompleted(PlayerInstance* player, RoomMap* room) {
    if (!player || !room || !IsMainPlayer(player)) return;
    BuildingTimeMilestoneRunState::OnMainPlayerCompletedRoom(room);
    // Recorded before the win check and the analytics, because
    // TryEndMainRoomSessionAfterPopupForAnalytics accepts an ordinary room only once it is in this
    // list.
    MarkMainPlayerRoomCompletedForRunEnd(room);
    // The room's session closes here only if nothing is pending. Otherwise it is closed when the
    // last popup hides.
    if (ShouldNotifyMainRoomCompletedNow(room) && !IsMainRoomPickPendingForAnalytics()) {
        RunAnalyticsTracker::OnMainRoomFlowCompleted(room);
    }
    if (IsLayoutBossRoomForRunEnd(room)) MarkLayoutBossRoomClearedForRun();
    // A presented win stops here: no checkpoint is scheduled and no bot is sent on its way.
    if (TryCheckWinAfterBossRoomCleared()) return;
    if (_bossRoomClearedThisRun) ScheduleBossWinPresentationWhenReady();
    ScheduleStableRunCheckpointCapture();
    RunPostMainRoomCompletedAIMoveTail();
}

void GamePlayManager::FlushDeferredMainRoomCompletedEventIfAny() {
    PlayerInstance* main = mainPlayer.Get();
    RoomMap* room = _deferredMainRoomForOnCompleted.Get();
    if (!main || !room) return;
    // Emptied before the room is handled, so a nested call during the handling finds no deferred
    // room and cannot complete it twice.
    _deferredMainRoomForOnCompleted.Reset();
    HandleRoomPlayerCompleted(main, room);
}

void GamePlayManager::RunPostMainRoomCompletedAIMoveTail() {
    if (RunEnded() || !IsPlaying()) return;
    // A bot that has just entered the map uses up this step; nobody else moves and the boss is not
    // considered.
    if (TrySpawnBotPlayer()) return;
    if (UseRealtimeMapAI()) {
        // The bots keep their own clocks; only the boss may enter now.
        TrySpawnBossFromMainTurnIfConfigured();
        return;
    }
    AITryMoveToVisitNodeMap();
}

// Each call sends off the first bot that has not moved and can choose a room, then returns. With
// bots A and B the first call starts A, the next one B, and a third finds nobody left and closes
// the round. The loop walks a copy of the list, so a move that changes the list cannot break it.
void GamePlayManager::AITryMoveToVisitNodeMap() {
    if (!IsPlaying() || RunEnded()) return;
    // One bot steps at a time; the end of its walk asks the next one.
    for (const auto& bot : std::vector(aIControllers))
        if (bot && !bot->HasMoved() && bot->TryChooseNextNodeMap()) return;
    // The camera returns to the main player only if no boss was spawned, so the two do not compete
    // for the view.
    if (!TrySpawnBossFromMainTurnIfConfigured())
        if (CameraPanZoomController* camera = cameraPanZoomController.Get()) camera->MoveCamToMainPlayer(MainPlayer());
    // The map's lessons: the room worth the walk first, the rival next door and the boss once the first is done.
    if (MapManager* map = MapManager::Instance()) {
        map->CheckShowTutHighlightRoom();
        if (TutManager* tutorial = TutManager::Instance();
            tutorial && !tutorial->IsShowingTut(TutorialId::TUT_HighlightRoom)) {
            map->CheckShowTutAttackAI();
            map->CheckShowTutBossAppear();
        }
    }
    for (const auto& bot : aIControllers)
        if (bot) bot->SetHasMoved(false);
    // Every squad has had its turn: the main player may tap a room again.
    CanInteractRoom = true;
}

// Heal and event rooms count as finished only after the main player has used them. All other
// rooms, and a null room, give true.
bool GamePlayManager::ShouldNotifyMainRoomCompletedNow(const RoomMap* room) const {
    if (room && room->IsHealRoom && !HealRoomRunState::IsUsedByMain(room)) return false;
    return !(room && room->IsEventRoom() && !EventRoomController::IsUsedByMain(room));
}

void GamePlayManager::NotifyMainPlayerHealRoomFlowFinished(RoomMap* room) {
    if (!mainPlayer || !room) return;
    // Closes the room session directly, without the checks for used rooms or pending picks,
    // because the caller reports that the heal flow is over.
    RunAnalyticsTracker::OnMainRoomFlowCompleted(room);
    NotifyPlayerRoomCompleted(mainPlayer.Get(), room);
}

bool GamePlayManager::CanPresentWinNow() const {
    BattleTurnBaseManager* battles = BattleTurnBaseManager::Instance();
    // Counts every active battle, those between bots included. The walk up to a battle is not in
    // this count, which is why the approach is tested separately below.
    if (battles && battles->ActiveBattleCount() > 0) return false;
    if (UI_NotifyLoot::IsRunning()) return false;
    return !(mainPlayer && IsPlayerApproachingBattle(mainPlayer.Get())) && !IsBattleBagHudOpen() &&
           !IsMainPlayerBattleExpGrantActive();
}

bool GamePlayManager::IsMainRoomPickPendingForAnalytics() const {
    return IsMainPlayerInCombatFlow() || IsMainPlayerBagAndRoguelikeFlowBusy() || IsBattleBagHudOpen();
}

void GamePlayManager::TryEndMainRoomSessionAfterPopupForAnalytics() {
    RoomMap* room = mainPlayer ? mainPlayer->CurrRoom() : nullptr;
    if (!room || !ShouldNotifyMainRoomCompletedNow(room)) return;
    // An event room passes without a completion mark, since being used has already been checked
    // above. Any other room must be in the completed list first.
    if (!room->IsEventRoom() && !IsMainPlayerRoomCompleted(room)) return;
    if (IsMainRoomPickPendingForAnalytics()) return;
    RunAnalyticsTracker::OnMainRoomFlowCompleted(room);
}

void GamePlayManager::OnPopupHideCompleteForWinCheck() {
    // Put-off flows get their turn before the win check, because one that starts now may open a
    // popup or notice that the win has to wait for.
    EventRoomController::TryResumeDeferredMainFlow();
    HealRoomController::TryResumeDeferredMainFlow();
    TryRestoreMainPlayerRoomInteraction(mainPlayer ? mainPlayer->CurrRoom() : nullptr);
    TryEndMainRoomSessionAfterPopupForAnalytics();
    // If the win cannot be shown yet, a new attempt is scheduled only when a cleared boss room or
    // a deferred room is waiting for one.
    if (CanPresentWinNow())
        TryResumeBossWinPresentationAfterMainPlayerFlow();
    else if (_bossRoomClearedThisRun || _deferredMainRoomForOnCompleted)
        ScheduleBossWinPresentationWhenReady();
    ScheduleStableRunCheckpointCapture();
}

} // namespace marlow
