// The run controller: the one component that owns a run from its start on the home screen to its end. It keeps
// the map settings and campaign context the run started with, the stat multipliers, the squads taking part (the
// main player's, the rival bots' and the boss's), and it drives room entry, battles, loot and squad walks.
#pragma once

#include <glm/vec3.hpp>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "foundation/core/singleton.h"
#include "foundation/sound/sound_ids.h"
#include "run/squad_player_table.h"

namespace engine {
class Camera;
}

namespace marlow {

struct MapInfo;
struct RewardData;
class CampaignRunContext;
class PlayerInstance;
class GroupUnit;
class UnitBase;
class RoomMap;
class BattleInstance;
class CameraPanZoomController;
class Agent;
class AIController;
class BossController;
class MapExploreGateCrossUnit;
class Helicopter;
struct InProgressRunSaveData;
struct RunEndData;

class GamePlayManager : public Singleton<GamePlayManager> {
public:
    // Run result labels of the run-end analytics.
    static constexpr std::string_view RunEndResultWin = "win";
    static constexpr std::string_view RunEndResultLose = "lose";
    static constexpr std::string_view RunEndResultRetreat = "retreat";

    // ---- settings
    bool showBotRoomNotify = true;
    // Distance limit between the main player's and a bot's leader for the bot's notice icon.
    float botRoomNotifyMaxSteps = 1.0f;
    // Room taps allowed in turn-based mode.
    bool CanInteractRoom = true;
    bool hideNonMainUnitsUntilMainNearby = true;
    // World units per second.
    float squadGateMoveSpeed = 4.0f;
    float squadFormationMoveSpeed = 4.0f;
    float squadFormationInsetFromGate = 0.35f;
    float verticalGateStairPeakYOffset = 0.45f;
    float squadGateFollowStaggerSeconds = 0.22f;
    float squadMoveBoostDelaySeconds = 3.0f;
    float squadMoveBoostStepPercent = 0.1f;
    float squadMoveBoostStepInterval = 1.0f;
    float squadMoveBoostMaxMultiplier = 2.5f;
    float mapFootstepStepInterval = 0.35f;
    float mapFootstepInstantPathDuration = 0.45f;
    // Depth at which squads stand on the map.
    float unitStandWorldZ = 0.0f;
    float horizontalGatePathZOffset = -0.5f;
    // Shortest approach before a battle, seconds; and the speed that lengthens it for distant squads.
    float battleApproachSeconds = 0.42f;
    float battleApproachMinSpeed = 4.5f;
    // One footstep of a walking squad; NONE turns footsteps off.
    SoundFXID mapMoveFootstepSound = SoundFXID::SOUND_FX_Map_Footstep_1;

    // Squad templates (pool resource paths), set in the scene. The main player's must carry a PlayerInstance.
    std::string playerPrefab;
    std::string aiPrefab;
    std::string bossPrefab;
    std::string helicopterPrefab;
    // The helicopter of the last won run, until the next win or run reset returns it to the pool.
    engine::Ref<Helicopter> helicopter;
    // The main player's turn after which the rival bot enters.
    int TurnSpawnOrtherPlayer = 0;
    bool hasSpawnedBoss = false;

    // One experience grant waiting for its flying icon; first in, first out.
    struct PendingMainPlayerBattleExpGrant {
        engine::Ref<PlayerInstance> Player;
        // Already resolved for the room.
        int BaseXp = 0;
        // A battle log text key; may be empty.
        std::string LogCauseKey;
        std::function<void()> OnGranted;
    };

    // Raised when a squad crosses a gate into a room: player, from room, to room.
    engine::Event<PlayerInstance*, RoomMap*, RoomMap*> OnRoomEnterGate;

    // ---- queries
    // The map camera rig, set in the scene.
    CameraPanZoomController* GetCameraPanZoomController() const { return cameraPanZoomController.Get(); }
    // The map camera rig's zoom-out, 0 fully in to 1 fully out (0 without a camera).
    float CameraZoomOut01() const;
    engine::Ref<CameraPanZoomController> cameraPanZoomController;
    bool IsPlaying() const { return isPlaying_; }
    void SetIsPlaying(bool value) { isPlaying_ = value; }
    bool RunEnded() const { return _runEnded; }
    bool IsRunStartCameraIntroActive() const { return _runStartCameraIntroActive; }
    PlayerInstance* MainPlayer() const { return mainPlayer.Get(); }
    std::span<const engine::Ref<PlayerInstance>> AllPlayerInstances() const { return playerInstances; }
    bool ShowBotRoomNotify() const { return showBotRoomNotify; }
    float BotRoomNotifyMaxSteps() const { return botRoomNotifyMaxSteps; }
    const std::shared_ptr<MapInfo>& CurrMapInfor() const { return currMapInfor_; }
    void SetCurrMapInfor(std::shared_ptr<MapInfo> value) { currMapInfor_ = std::move(value); }
    const std::shared_ptr<CampaignRunContext>& CurrCampaignRunContext() const { return currCampaignRunContext_; }
    void SetCurrCampaignRunContext(std::shared_ptr<CampaignRunContext> value) {
        currCampaignRunContext_ = std::move(value);
    }
    // The chapter id of the run context; none without a context.
    std::optional<std::string> CurrentZoneId() const;
    bool IsTutorialRun() const { return isTutorialRun_; }
    void SetIsTutorialRun(bool value) { isTutorialRun_ = value; }
    float RunEnemyMultipleStat = 1.0f;
    float RunBossMultipleStat = 3.0f;
    float RunBaseEnemyMultipleStat = 1.0f;
    float RunBaseBossMultipleStat = 3.0f;
    float RunCampaignAlpha = 1.0f;
    bool RescueNpcSucceededThisRun() const { return _rescueNpcSucceededThisRun; }
    int RescuedSurvivorCountThisRun() const { return _rescuedSurvivorCountThisRun; }
    bool MainPlayerDefeatedAIPlayerThisRun() const { return _mainPlayerDefeatedAIInstanceThisRun; }
    PlayerInstance* AIInstance() const { return aiInstance_.Get(); }
    // The map's room with that layout id; none without a map.
    RoomMap* FindRoomByLayoutId(int layoutRoomId) const;
    int MainPlayerLootCollectedUnits() const { return _mainPlayerLootCollectedUnits; }
    int MapLootTotalUnitsAtSpawn() const { return _mapLootTotalUnitsAtSpawn; }

    // ---- run start and end of stay
    void StartBattleFromZone(std::string zoneId);
    void BeginBattlePreloadForZone(std::string zoneId);
    void StartBattleFromPendingZoneAfterMatching();
    void CancelBattlePreload();
    void CommitPendingZoneBattle();
    void PlayZone(std::string zoneId);
    void PlayInternal(std::shared_ptr<CampaignRunContext> zoneContext);
    // Replay: the campaign's current chapter again.
    void Play();
    void StartSideModeRun(std::shared_ptr<CampaignRunContext> context);
    void ReturnToMainMenu();
    void ReturnToMainMenuKeepUnfinishedRun();
    void ResetGamePlay();
    void SpawnMainPlayer();
    UnitBase* SpawnUnitForPlayer(PlayerInstance* playerInstance, std::string unitID, float multipleStat);
    void GetDefaultMapGridSize(int& width, int& height) const;
    void DespawnAllEnemyGroupsInMap();
    void DespawnEnemyGroupsInRoomPublic(RoomMap* room);
    void SanitizeMapInteractionState();
    // A missing routine does nothing.
    void StartManagedCoroutine(engine::Routine routine);
    void TryShowNewWeaponPopupAtRunStart();
    void ShowWeaponHighlightPopup(std::string chapterId, int levelInChapter, std::string weaponId);
    void OnSideModeRunStarted();
    void OnRunStartCameraIntroComplete();
    // Hides the home screens and the bottom tab bar at once.
    void HideMainMenuScreenHUDs();
    void DespawnEnemyGroupsInRoom(RoomMap* room);
    void CleanupStaleBattleApproachFlags(PlayerInstance* player);
    bool IsBattleMapPreloaded() const { return _battleMapPreloaded; }
    bool IsBattlePreloadRunning() const;
    // The map's loot units at spawn, the baseline of the run's loot share; the collected units start again at 0.
    void SetMapLootBaselineFromSpawn(int units);
    // The loot units of every room's run rewards become the baseline (a map built ahead of its run).
    void RefreshMapLootBaselineFromCurrentMap();

    // ---- room entry and encounters
    void RaiseRoomEnterGate(PlayerInstance* player, RoomMap* from, RoomMap* to);
    void RaiseRoomEnterState(PlayerInstance* player, RoomMap* room);
    void EnterNode(PlayerInstance* player, RoomMap* room);
    void OnRoomArrivalMoveDone(PlayerInstance* player, RoomMap* room);
    void ProcessRoomEnterAction(PlayerInstance* player, RoomMap* room);
    // The main player crossing in makes the rival and the boss it meets visible; a rival or the boss crossing into
    // the main player's room shows itself.
    void RevealSquadsMetAtGate(PlayerInstance* mover, RoomMap* to);
    void MarkRoomVisitedUnlessBoss(PlayerInstance* player, RoomMap* room);
    bool ProcessMainEnterNodeEncounter(PlayerInstance* player, RoomMap* room);
    void StartRoomEncounterCombat(PlayerInstance* player, GroupUnit* opponent);
    bool TryResolveBossVsMapBotCombatImmediate(PlayerInstance* mover, GroupUnit* opponent,
                                               bool& enteringPlayerWasRemoved);
    void StartCombat(GroupUnit* groupUnitA, GroupUnit* groupUnitB, bool skipAnimation, bool applyInitialLayout);
    engine::Routine CoBattleApproachThenStart(PlayerInstance* player, GroupUnit* opponent);
    std::optional<glm::vec3> GetBattleLayoutDirForCombat(PlayerInstance* player, RoomMap* combatRoom);
    void TryEnsureRescueEncounterBeforeCombat(RoomMap* room);
    void ApplyRoomProgress(PlayerInstance* playerInstanceTarget, RoomMap* room);
    bool TryGetPlayerEntranceToRoom(PlayerInstance* player, RoomMap* room, RoomMap*& entranceRoom);
    bool AreCombatantsEngaged(PlayerInstance* a, PlayerInstance* b) const;
    bool IsMainPlayer(const GroupUnit* mover) const;
    bool BattleInvolvesMainPlayer(const GroupUnit* a, const GroupUnit* b) const;
    bool AreAllRoomsVisitedByMain() const;
    void TryPlayAllRoomsClearedSfx();
    bool IsMainPlayerRoomCompleted(const RoomMap* room) const;
    bool IsPlayerInCombatFlow(const PlayerInstance* player) const;
    bool IsMainPlayerInCombatFlow() const;
    bool IsMainPlayerBattlePresentationActive() const;
    bool IsMainPlayerBagAndRoguelikeFlowBusy() const;
    bool IsBattleBagHudOpen() const;
    bool IsPopupBattleBagPickOpen() const;
    bool IsMerchantItemBoostPopupOpen() const;
    bool IsPopupSelectGiftItemOpen() const;
    bool IsPopupEventFreeSkillOpen() const;
    bool IsPopupTradeOffDealOpen() const;
    bool IsPopupCustomWeaponOpen() const;
    bool ShouldBlockMapTutorialForMain() const;
    void RevealVisibleCombatParticipantsInRoom(RoomMap* room);
    void RevealBattleParticipantsForVisibleCombat(GroupUnit* groupA, GroupUnit* groupB);
    void RevealBattleParticipantGroup(GroupUnit* group);
    // Adds every member of the group that is an agent and not yet in the list.
    static void CollectAgentsForApproach(const GroupUnit* group, std::vector<engine::Ref<Agent>>& buffer);
    bool IsPlayerApproachingBattle(const GroupUnit* group) const;
    bool ShouldRevealMilestoneRespawnEnemiesInRoom(const RoomMap* room) const;

    // ---- battle end, loot and room completion
    void OnBattleEnd(BattleInstance& battle);
    int ResolveBattleWinExp(BattleInstance& battle, GroupUnit* winner, GroupUnit* loser);
    void TransferDefeatedPlayerLootToRoom(RoomMap* room, GroupUnit* _defeated);
    bool TryHandleRescueNpcBattleEnd(RoomMap* combatRoom, GroupUnit* winner, GroupUnit* loser);
    void CompleteDeferredMainPlayerLootAfterRescueEscape();
    void TryTransferSurvivorsFromDefeatedAi(PlayerInstance* aiLoser);
    void GrantMainPlayerBattleExpWithFly(PlayerInstance* player, int baseXp, std::string logCauseKey,
                                         std::function<void()> onGranted, RoomMap* expContextRoom);
    int ResolveMainPlayerBattleExpForRoom(const RoomMap* room, int baseXp) const;
    engine::Routine ProcessMainPlayerBattleExpGrantQueue();
    void ApplyMainPlayerBattleExpGrant(PlayerInstance* player, int baseXp, std::string logCauseKey,
                                       std::function<void()> onGranted);
    bool IsMainPlayerBattleExpGrantActive() const;
    void RegisterMainPlayerRoomLootPickup(std::span<const std::shared_ptr<RewardData>> roomRewardsSnapshot);
    void MarkMainPlayerRoomCompletedForRunEnd(RoomMap* room);
    void NotifyPlayerRoomCompleted(PlayerInstance* player, RoomMap* room);
    void NotifyMainPlayerHealRoomFlowFinished(RoomMap* room);
    bool ShouldNotifyMainRoomCompletedNow(const RoomMap* room) const;
    void HandleRoomPlayerCompleted(PlayerInstance* player, RoomMap* room);
    void FlushDeferredMainRoomCompletedEventIfAny();
    void RunPostMainRoomCompletedAIMoveTail();
    // The turn-based step after the main player's room: the bots move one after another, then the camera returns to
    // the main player, who may tap a room again.
    void AITryMoveToVisitNodeMap();
    bool CanPresentWinNow() const;
    bool IsMainRoomPickPendingForAnalytics() const;
    void TryEndMainRoomSessionAfterPopupForAnalytics();
    void OnPopupHideCompleteForWinCheck();

    // ---- squad movement on the map
    bool CanMainPlayerTapRoom() const;
    bool TryGetMainPlayerMoveTargetRoom(RoomMap*& target) const;
    // Walks the squad room by room along the path; an instant move applies it without the walk.
    void MovePlayerInPath(PlayerInstance* playerInstanceTarget, std::vector<RoomMap*> paths,
                          RoomMap* interactionDestination, bool moveInstance);
    void SubscribeElevatorRideResetIfNeeded();
    void OnElevatorRideStateResetForPendingPath();
    void ClearPendingMoveAfterElevator();
    bool HasPendingMoveAfterElevator(const PlayerInstance* p) const;
    bool IsPlayerInMapMovement(const PlayerInstance* player) const;
    bool IsMainPlayerInMapMovement() const;
    bool IsPlayerSquadActuallyMoving(const PlayerInstance* player) const;
    bool IsPlayerSquadGatePathActive(const PlayerInstance* p) const;
    bool IsInstantSquadPathApplying(const PlayerInstance* player) const;
    void CleanupStaleSquadPathState(PlayerInstance* player);
    bool ShouldBlockAIMapMove(const PlayerInstance* ai) const;
    bool IsAnyPlayerApproachingCombatInRoom(const RoomMap* room) const;
    bool IsPlayerApproachingCombatInRoom(const PlayerInstance* player, const RoomMap* room) const;
    bool TryGetLastGateFromRoom(const PlayerInstance* player, RoomMap*& fromRoom) const;
    bool TryGetLastGateToRoom(const PlayerInstance* player, RoomMap*& toRoom) const;
    bool IsMainPlayerCrossingGateTo(const RoomMap* destination) const;
    bool CanMainPlayerStopAtNextRoom() const;
    void RequestMainPlayerStopAtNextRoom();
    bool ShouldStopAtNextRoom(const PlayerInstance* player) const;
    void ApplyMainPlayerPathArrival(RoomMap* arrived, RoomMap* interactionDestination);
    void FinalizePathMovement(PlayerInstance* player, RoomMap* room);
    void StopSquadPathMovement(PlayerInstance* playerInstanceTarget);
    void TryRestoreMainPlayerRoomInteraction(RoomMap* room);
    void SetCanInteractRoom(bool value) { CanInteractRoom = value; }
    // A double tap on the map centres the room.
    void FocusCameraFitRoom(RoomMap* room);
    void SlideContainerTimeForMainPlayerBattle(PlayerInstance* player, GroupUnit* opponent);
    void StopSquadMoveSpeedBoost();
    bool ShouldDeferMoveForBusyElevator(const PlayerInstance* player, const std::vector<RoomMap*>& paths) const;
    void CleanupStalePendingElevatorMove(const PlayerInstance* player) const;
    bool IsPlayerWaitingOnActiveElevator(const PlayerInstance* player) const;
    void TryResumeElevatorPendingMove(PlayerInstance* p, std::vector<RoomMap*> stalePaths, RoomMap* interaction);
    void RevealDestinationRoomOnPathStart(const std::vector<RoomMap*>& paths);
    void ClearMainPathDestinationPreview() { _mainPathDestinationRoom.Reset(); }
    void RevertAbortedMainPathDestinationPreview(RoomMap* intendedDestination);

    // ---- the squad walk through gates and elevators
    // The walk of one squad along a path of rooms (element 0 is the room it stands in), segment by segment.
    engine::Routine MoveSquadThroughGatesRoutine(engine::Ref<PlayerInstance> playerInstanceTarget,
                                                 std::vector<engine::Ref<RoomMap>> paths,
                                                 engine::Ref<RoomMap> interactionDestination);
    // Applies a whole path at once, for squads nobody watches walking.
    void ApplySquadPathInstanly(PlayerInstance* playerInstanceTarget, const std::vector<RoomMap*>& paths,
                                RoomMap* interactionDestination);
    // Seconds a walk spends on a segment whose doorways cannot be found.
    float GetInstantPathSegmentDuration() const { return 0.4f * mapFootstepInstantPathDuration; }
    // Whether the middle room's shaft lines up with both neighbours' so one ride passes through it.
    bool IsAlignedElevatorShaft(RoomMap* middleRoom, RoomMap* lowerOrPrev, RoomMap* upperOrNext) const;
    engine::Routine CoFinishSquadRoomSegmentWithOptionalBuildingTimeMilestone(
        engine::Ref<PlayerInstance> player, engine::Ref<RoomMap> room, glm::vec3 gateWorldHint,
        bool formationTweenAlreadyRan, std::function<void(bool)> onStoppedForMilestone);
    engine::Routine CoSettleSquadInRoomAfterBuildingTimeMilestone(engine::Ref<PlayerInstance> player,
                                                                  engine::Ref<RoomMap> room, glm::vec3 gateWorldHint,
                                                                  bool formationTweenAlreadyRan);
    engine::Routine CoTryStopSquadPathForBuildingTimeMilestone(engine::Ref<PlayerInstance> player,
                                                               engine::Ref<RoomMap> arrivedRoom,
                                                               std::function<void(bool)> onStopped);

    // ---- gate crossings of single units
    engine::Routine CoGateCrossAfterStagger(engine::Ref<Agent> u, float delaySeconds, glm::vec3 destA, glm::vec3 destB,
                                            bool verticalStair, float speed, std::function<void()> onSegmentDone,
                                            std::function<void()> onArrivedAtGateA, engine::Ref<RoomMap> fromRoom,
                                            engine::Ref<RoomMap> toRoom, engine::Ref<RoomMap> sourceElevatorLinkedRoom,
                                            engine::Ref<RoomMap> destinationElevatorLinkedRoom, int elevatorFloorSteps);
    void StartUnitCrossSegment(const MapExploreGateCrossUnit& u, glm::vec3 destA, glm::vec3 destB, bool verticalStair,
                               float speed, std::function<void()> onComplete, std::function<void()> onArrivedAtGateA,
                               RoomMap* fromRoom, RoomMap* toRoom, RoomMap* sourceElevatorLinkedRoom,
                               RoomMap* destinationElevatorLinkedRoom, int elevatorFloorSteps,
                               bool tweenAcrossHorizontalGate);
    void StartUnitCrossSegmentForAgent(Agent* u, glm::vec3 destA, glm::vec3 destB, bool verticalStair, float speed,
                                       std::function<void()> onComplete, std::function<void()> onArrivedAtGateA,
                                       RoomMap* fromRoom, RoomMap* toRoom, RoomMap* sourceElevatorLinkedRoom,
                                       RoomMap* destinationElevatorLinkedRoom, int elevatorFloorSteps);
    // A rescued survivor escaping through a gate: it walks on from A to B.
    void StartNpcEscapeCrossSegment(const MapExploreGateCrossUnit& u, glm::vec3 destA, glm::vec3 destB,
                                    bool verticalStair, float speed, std::function<void()> onComplete,
                                    RoomMap* fromRoom, RoomMap* toRoom);

    // ---- stand points, formation and single-unit moves
    glm::vec3 UnitStandPosition(glm::vec3 world) const { return {world.x, world.y, unitStandWorldZ}; }
    glm::vec3 GetUnitStandPosition(glm::vec3 world) const { return UnitStandPosition(world); }
    glm::vec3 HorizontalGateStandPosition(glm::vec3 world) const {
        return {world.x, world.y, unitStandWorldZ + horizontalGatePathZOffset};
    }
    glm::vec3 GetHorizontalGateStandPosition(glm::vec3 world) const { return HorizontalGateStandPosition(world); }
    float SquadGateMoveSpeed() const;
    float SquadFormationMoveSpeed() const;
    // Odd entries are gate points: those of same-floor crossings (or without a room pair) take the doorway depth.
    void ApplyUnitStandZToGatePathWaypoints(std::vector<glm::vec3>& waypointList,
                                            const std::vector<RoomMap*>& paths) const;
    engine::Routine CoTweenSquadToFormationInCurrRoom(engine::Ref<PlayerInstance> playerInstanceTarget,
                                                      engine::Ref<RoomMap> roomEntered, glm::vec3 entryGateSharedWorld,
                                                      float speed, bool clusterAtRoomCenter);
    engine::Routine CoTweenSquadToFormationAtAnchor(engine::Ref<PlayerInstance> playerInstanceTarget,
                                                    engine::Ref<RoomMap> roomEntered, glm::vec3 anchor,
                                                    glm::vec3 intoRoom, float speed);
    engine::Routine CoTweenSquadToAnchorInRoom(engine::Ref<PlayerInstance> playerInstanceTarget,
                                               engine::Ref<RoomMap> roomEntered, glm::vec3 anchor, glm::vec3 intoRoom);
    engine::Routine CoTweenUnitToWorld(engine::Ref<UnitBase> unit, glm::vec3 target, float speed);

    // ---- walk effects: speed boost, passed-through fog and footsteps
    // A main-player walk takes a new boost token (making it the current one) and starts its boost; returns it.
    int BeginSquadMoveSpeedBoost();
    engine::Routine CoSquadMoveSpeedBoost(int token);
    void EndSquadMoveSpeedBoost(int token);
    // The game speed the boost wants after `elapsed` unscaled seconds of walking; none before its delay.
    std::optional<float> SquadMoveBoostMultiplierAt(float elapsed) const;
    int SquadMoveBoostToken() const { return _squadMoveBoostToken; }
    void ApplyMainPlayerPassedThroughFogOnRoomSegment(PlayerInstance* player, RoomMap* leftRoom, RoomMap* enteredRoom);
    void RefreshMainPlayerPassedThroughFogOverlay();
    void StartMapFootstepLoopForPlayer(PlayerInstance* p);
    void StopMapFootstepLoopForPlayer(PlayerInstance* p);
    void StartMapFootstepTimedBurstForPlayer(PlayerInstance* p, float totalDuration);
    // Forgets the player's footstep routine only while it is still the one with that id.
    void ClearMapFootstepIfCurrent(const PlayerInstance* p, int routineId);
    bool HasMapFootstepRoutine(const PlayerInstance* p) const { return _mapFootstepLoopByPlayer.Contains(p); }

    // ---- building clock hooks and loot baseline
    bool ShouldTrackBuildingTimeForPlayer(const PlayerInstance* player) const;
    // Before the main squad walks a room segment: the clock's step at its end may reach a milestone, whose notice is
    // readied meanwhile.
    void ReadyBuildingTimeMilestoneForRoomSegment(const PlayerInstance* player);
    void AdvanceBuildingTimeOnMainPlayerRoomSegment(PlayerInstance* player, RoomMap* from, RoomMap* to);
    bool TryStopSquadPathForBuildingTimeMilestone(PlayerInstance* player, RoomMap* arrivedRoom);
    // An instant path stopped by a milestone: the squad stands in formation in its room, idle.
    void SettleSquadInRoomAfterBuildingTimeMilestoneInstant(PlayerInstance* player, RoomMap* room);
    // Loot units of one reward list, as the run's loot share counts them.
    int CountLootUnits(std::span<const std::shared_ptr<RewardData>> rewards) const;
    void ClearTemporaryRewardsForAllPlayers();
    void NotifyZoneBossKilled();

    // ---- run end: win, extraction, defeat and the side-mode end
    void MarkLayoutBossRoomClearedForRun();
    void TryMarkLayoutBossRoomClearedFromMainPveWin(PlayerInstance* main, RoomMap* room);
    void ScheduleBossWinPresentationWhenReady();
    // Once the main player's grants are done: the room completion that waited is handled and the win checked; the
    // wait is scheduled when the win cannot be shown yet.
    void TryResumeBossWinPresentationAfterMainPlayerFlow();
    void StopBossWinPresentationRetry();
    engine::Routine CoPresentBossWinWhenReady();
    // A run over, home or replayed: the heap's pages that it and the next screen leave empty go back to the system
    // once that screen stands.
    void ReturnFreePagesSoon();
    engine::Routine CoReturnFreePagesSoon();
    // The pools keep what the last run needed and let go of the rest, once its building is parked and before the
    // next run's preparation spawns or prewarms anything; nothing when that run's trim has been done.
    void TrimPoolsForTheLastRun();
    // The same as a run starts, its building parked: then this run's copies count from nothing, for its own trim.
    void TrimPoolsAsARunStarts();
    // True when the run was won.
    bool TryCheckWinAfterBossRoomCleared();
    void CheckWinGamePlay();
    // Wins the run at once: the escape presentation and the result.
    void TriggerWinGamePlayer();
    bool CanWinGamePlay() const;
    bool BossRoomClearedThisRun() const { return _bossRoomClearedThisRun; }
    // The milestone chest the win awards, or none.
    std::optional<std::string> TryGetChestReward();
    bool QualifiesForChestReward() const;
    bool QualifiesForLoot100PercentMission() const;
    void AnimLogicWinAndEscape(std::optional<std::string> chestRewardChestId);
    glm::vec3 ResolveWinEscapeSpawnWorld() const;
    // Only outside battle, with a main player in a room and no run-end flow running.
    bool CanPlayerExtract() const;
    void TriggerPlayerExtract();
    void TryNotifyLoseFromBattle(BattleInstance& battle, GroupUnit* winner);
    bool TryHandleSideModeMainBattleWon(RoomMap* combatRoom);
    bool TryHandleSideModeRoomCompleted(RoomMap* room);
    void EndSideModeRun(bool won);
    // granted: the blueprints or the coins that the run's end settled.
    engine::Routine CoPresentSideModeRunEnd(bool won, int32_t granted);
    void StopAllAIMapActivity();
    void RecordRescuedSurvivorsAtRunEnd();
    void EmitRunEndAnalytics(bool runResult, int lootedGold, std::string runResultLabel);
    // "boss", "fixed_battle", "battle_random" or "other".
    std::string GetRunEndRoomTypeForAnalytics(const RoomMap* room) const;
    int GetRunEndLootedRoomsExcludingSpawn(const PlayerInstance* main, bool excludeUnfinishedDeathRoom) const;
    bool ShouldExcludeDeathRoomFromRunEndVisitCount(const PlayerInstance* main) const;
    BattleInstance* FindRunningBattleOf(const GroupUnit* player) const;
    void InheritMapAiPlayerRoomCompletionForRunEnd(PlayerInstance* mapAiLoser);
    void NotifyZoneRunEnd(bool won, int lootedGold);
    // The chapter whose missions count this run's end; empty for a tutorial run or chapter and without one.
    std::string ZoneRunEndChapterId() const;
    void TryRecordPowerEnemyDynamicBattle(BattleInstance& battle, GroupUnit* winner);
    void TryApplyPowerEnemyDynamicAfterRun(PlayerInstance* main, bool runWon);
    // The mean attack turns of the battles recorded this run; false, with average 0, when none was recorded.
    bool TryGetPowerEnemyDynamicRunAverage(float& averageTurnsPerBattle, int& battleCount) const;
    void StartGameplayStuckMonitor();
    void StopGameplayStuckMonitor();
    engine::Routine CoGameplayStuckMonitor();
    // The run-end analytics record of the main player's run (its result is the caller's to set).
    RunEndData BuildRunEndData(PlayerInstance* main, int lootedGold, int lootedBlueprint, bool excludeUnfinishedRoom,
                               RoomMap* lastRoom, int remainingPlayerHp, int remainingEnemyHp) const;
    // The same record for a run left in the background while it plays; none without a main player.
    std::optional<RunEndData> BuildRunExitData() const;

    // ---- rival and boss entry
    // The rival enters once per run; a defeat clears AIInstance but never this.
    bool RivalEnteredThisRun() const { return _rivalEnteredThisRun; }
    void SetRivalEnteredThisRun(bool value) { _rivalEnteredThisRun = value; }
    // The first boss among the map's bots; none once it has left the map.
    PlayerInstance* BossInstance() const;
    bool TrySpawnBotPlayer();
    bool TrySpawnBossFromMainTurnIfConfigured();
    // The boss in a random room exactly that many rooms from the target; none without such a room.
    BossController* TrySpawnBossAtDistance(PlayerInstance* playerTarget, int distanceToPlayer);
    void UpdateVisualAINotify();
    void DisableAllAINotify();
    void RefreshNonMainAndStrayEnemyVisuals();
    // Every rescue room's survivor, then every one on the rooftop, shows or hides as its state says.
    void ApplyAllRescueNpcVisibility();
    void RemovePlayerInstanceRef(PlayerInstance* playerInstance);
    bool RoomContainsMainPlayer(const RoomMap* room) const;
    // The realtime map AI's switch; off (the bots take turns) without its manager.
    bool UseRealtimeMapAI() const;
    // The rivals and the boss, in spawn order.
    std::span<const engine::Ref<AIController>> AIControllers() const { return aIControllers; }
    // The main player's room and every other bot's and the boss's: a bot does not step there.
    std::vector<RoomMap*> GetForbiddenNeighborRoomsForBotStep(const AIController* requester) const;
    bool SpawnBotPlayer(int TurnCountAI);
    void ApplyMatchedOpponentProfile(AIController* aiBot);
    void LogBotEnteredBuilding(int turnCountAi, AIController* aiBot);
    // A line for the battle screen's event log; one posted before the screen shows for the run waits for the show.
    void PostBattleLogLine(std::string line);
    void FlushBattleLogLinesAfterHudShow();
    void RunBotPostSpawnIntro(AIController* aiBot);
    bool ShouldRevealNonMainVisualsForRoom(const RoomMap* room, const RoomMap* mainRoom) const;
    bool ShouldRevealNonMainPlayerVisualsForRoom(const RoomMap* room, const RoomMap* mainRoom,
                                                 const PlayerInstance* aiPlayer) const;

    // ---- checkpoint and resume
    void ScheduleStableRunCheckpointCapture();
    bool CanPersistStableRunCheckpoint() const;
    // A new filled checkpoint, or none.
    std::shared_ptr<InProgressRunSaveData> CaptureInProgressRun();
    // The event rooms the main player used; an older checkpoint without the list names its one merchant.
    void RestoreEventRoomsFromSave(const InProgressRunSaveData& save);
    void RestoreRescueFromSave(const InProgressRunSaveData& save);
    // Rebuilds a saved run without spending energy or rewriting the record.
    void ResumeInProgressRun(const InProgressRunSaveData& save);
    // The boss's spawn tells the clock-milestone multiplier it applied, so that a resumed boss comes back as strong.
    void SetBossSpawnEnemyStatMultiplier(PlayerInstance* boss, float milestoneMultiplier);
    // The multiplier the living boss was spawned with; none when the boss did not tell it.
    std::optional<float> BossSpawnEnemyStatMultiplier() const;
    // The stat multiplier of a resumed boss: the run's boss multiplier times the milestone multiplier it was spawned
    // with (older checkpoints: the cumulative milestone multiplier they saved).
    static float ResolveResumedBossStatMultiplier(const InProgressRunSaveData& save);

    // ---- clock milestones, boss room and background routines

private:
    // ---- run end
    bool IsLayoutBossRoomForRunEnd(const RoomMap* room) const;
    // The run has ended and no longer plays.
    void EndRunNow();
    void RemoveBahaviorGamePlay();
    // Every enemy group despawned and every room hidden.
    void ClearMapForRunEnd();
    void ReturnHelicopterToPool();
    engine::RoutineHandle _bossWinPresentationCoroutine;
    engine::RoutineHandle _freePagesRoutine;
    // A run has started whose needs the pools have not been trimmed to yet.
    bool _poolTrimDue = false;
    engine::RoutineHandle _gameplayStuckMonitorCoroutine;
    // The group that beat the main player, and whether that loss skips the enemy-power increase: decided at the
    // loss, since the map's enemy groups are gone by the time the result reports the run.
    engine::Ref<GroupUnit> _raidLossOpponent;
    bool _raidLossSkipsPowerIncrease = false;

    // ---- rival and boss entry
    bool _rivalEnteredThisRun = false;
    std::vector<std::string> _battleLogLinesBeforeHudShow;
    std::vector<engine::Ref<AIController>> aIControllers;
    // A bot that entered while the run-start camera intro played; its intro runs when the intro ends.
    engine::Ref<AIController> _deferredBotPostSpawnIntro;
    BossController* SpawnBossInRoom(RoomMap* roomMap, const std::string& bossUnitId, float powerMultiplier,
                                    bool followMainPlayer);
    bool ShouldRunBossSpawnCameraHighlight() const;

    // ---- checkpoint and resume
    engine::Routine CoTryCaptureStableRunCheckpointNextFrame();
    // False (logged) when the resume stopped; the record then stays for another attempt.
    bool RebuildRunContextFromSave(const InProgressRunSaveData& save);
    void OverlayRoomsFromSave(const InProgressRunSaveData& save);
    // Enemies that were out on the map when the checkpoint was taken stand in their rooms again.
    void RestoreSpawnedEnemyGroupsFromSave(const InProgressRunSaveData& save);
    void RestoreMapLootProgress(int total, int collected);
    void SpawnMainPlayerFromSave(const InProgressRunSaveData& save);
    void SpawnBotPlayerFromSave(const InProgressRunSaveData& save);
    void SpawnBossFromSave(const InProgressRunSaveData& save);
    void RestoreCompletedRoomsFromSave(const InProgressRunSaveData& save);
    // The key goes back to its carrier, else to the room it lay in.
    void RestoreLockKeyFromSave(const InProgressRunSaveData& save);
    void RestoreHealRoomsFromSave(const InProgressRunSaveData& save);
    void RestoreRunStoresFromSave(const InProgressRunSaveData& save);
    void ShowBattleHudAfterResume();
    void TryResumeBossWinFlowAfterLoad();
    engine::Ref<PlayerInstance> _bossSpawnMultiplierOwner;
    float _bossSpawnEnemyStatMultiplier = 1;

    // ---- clock milestones, boss room and background routines

    bool isPlaying_ = false;
    bool isTutorialRun_ = false;
    bool _runEnded = false;
    bool _runStartCameraIntroActive = false;
    std::vector<engine::Ref<PlayerInstance>> playerInstances;
    engine::Ref<PlayerInstance> mainPlayer;
    engine::Ref<PlayerInstance> aiInstance_;
    std::shared_ptr<MapInfo> currMapInfor_;
    std::shared_ptr<CampaignRunContext> currCampaignRunContext_;
    bool _rescueNpcSucceededThisRun = false;
    int _rescuedSurvivorCountThisRun = 0;
    bool _mainPlayerDefeatedAIInstanceThisRun = false;
    // Attack turns of each battle the run recorded for the dynamic enemy power.
    std::vector<int> _powerEnemyDynamicBattleTurns;
    int _mapLootTotalUnitsAtSpawn = 0;
    int _mainPlayerLootCollectedUnits = 0;
    bool _battleMapPreloaded = false;
    bool _mainPlayerStopAtNextRoomRequested = false;
    bool _mainPlayerOnFinalPathSegment = false;

    // ---- run start, room entry and battle end
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    engine::Routine CoBattlePreloadForZone(std::string zoneId);
    engine::Routine CoStartPendingZoneWhenPreloadDone();
    // The chapter's rolled layout and the campaign's run context for it (a substitute level when the chapter is
    // not the campaign's current one); null when either is missing.
    std::shared_ptr<CampaignRunContext> ResolveZoneRunContext(const std::string& zoneId);
    // A start that was refused after the home screens were hidden goes back to them, keeping any checkpoint.
    void ReturnHomeAfterRefusedStart();
    // A start that failed after its energy was spent gives the energy back and goes home.
    void AbandonStartAfterSpending(int energySpent);
    void ClearPreloadFields();
    // The main player's win loot of one battle end, run now or later by the interrupt cache.
    void RunMainPlayerWinLoot(engine::Ref<RoomMap> room, int battleExp, bool rivalLost);
    void RemoveBattleApproach(const GroupUnit* group);
    engine::Ref<engine::Camera> gamePlayCamera;
    engine::RoutineHandle _battlePreloadCoroutine;
    std::shared_ptr<MapInfo> _preloadedMapInfo;
    std::shared_ptr<CampaignRunContext> _preloadedZoneContext;
    bool _zoneBossKilledThisRun = false;
    bool _bossRoomClearedThisRun = false;
    bool _allRoomsClearedSfxPlayedThisRun = false;
    std::deque<PendingMainPlayerBattleExpGrant> _pendingMainPlayerBattleExpGrants;
    engine::RoutineHandle _mainPlayerBattleExpGrantCoroutine;
    bool _mainPlayerBattleExpGrantRunning = false;
    std::vector<engine::Ref<RoomMap>> _mainRoomsRoomLootCompleted;
    engine::Ref<RoomMap> _deferredMainRoomForOnCompleted;
    // ---- squad walks
    struct PendingMoveAfterElevator {
        std::vector<engine::Ref<RoomMap>> Path;
        engine::Ref<RoomMap> InteractionDestination;
    };
    static std::vector<RoomMap*> LiveRooms(const std::vector<engine::Ref<RoomMap>>& rooms);
    static std::vector<engine::Ref<RoomMap>> RoomRefs(const std::vector<RoomMap*>& rooms);
    // The gate-cross routines a walk started; stopped with the walk.
    void StopGateCrossRoutines(const PlayerInstance* player);
    // A walk entry may hold no routine while an instant path is applied.
    mutable SquadPlayerTable<std::optional<engine::RoutineHandle>> _squadPathByPlayer;
    mutable SquadPlayerTable<PendingMoveAfterElevator> _pendingMoveAfterElevatorByPlayer;
    SquadPlayerTable<std::vector<engine::RoutineHandle>> _gateCrossRoutinesByPlayer;
    bool _subscribedElevatorRideReset = false;
    // The rooms of each player's last gate crossing (the gate-entry handler writes them).
    SquadPlayerTable<engine::Ref<RoomMap>> _lastGateFromByPlayer;
    SquadPlayerTable<engine::Ref<RoomMap>> _lastGateToByPlayer;
    SquadPlayerTable<bool> _battleApproachActivePlayers;
    // The running approach of each squad in it: a squad walking up stands Idle, so this tells a live flag from a
    // stale one.
    SquadPlayerTable<engine::RoutineHandle> _battleApproachRoutines;
    engine::Ref<RoomMap> _mainPathDestinationRoom;
    SquadPlayerTable<bool> _instantSquadPathPlayers;
    struct FootstepRoutine {
        engine::RoutineHandle Handle;
        // Tells a burst's own entry from a later one.
        int Id = 0;
    };
    SquadPlayerTable<FootstepRoutine> _mapFootstepLoopByPlayer;
    int _footstepRoutineIdCounter = 0;
    // 0: no boost runs.
    int _squadMoveBoostToken = 0;
    int _squadMoveBoostTokenCounter = 0;
};

} // namespace marlow
