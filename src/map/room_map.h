// One room of the run-time building: where it sits on the grid, what the layout made of it (roles, loot, enemies,
// difficulty), the geometry of its open box, the squads inside it and its small graph queries. The map build takes
// it from a pool and fills it; the run controller and the rival AI read and change it while the run lasts.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "campaign/model/campaign_config.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/batch.h"
#include "engine/scene/component.h"
#include "engine/text/text_layout.h"
#include "layoutgen/enemies/room_battle_difficulty_scaler.h"
#include "layoutgen/gameplay/building_layout_room_gameplay_config.h"
#include "layoutgen/model/room_def.h"
#include "map/interactable.h"
#include "rooms/eventrooms/type_event_room.h"

namespace engine {
class Node;
class SpriteRenderer;
} // namespace engine

namespace marlow {

struct RewardData;
class GroupUnit;
class PlayerInstance;
class GamePlayManager;
class BossController;
class UI_RoomReachableEntryArrow;

class RoomMap : public engine::Component, public IInteractable {
public:
    // Box faces, by index into hollowBoxFaces.
    static constexpr int FaceBack = 0, FaceEast = 1, FaceWest = 2, FaceNorth = 3, FaceSouth = 4;
    static constexpr int FaceCount = 5;

    // ---- set in the room template
    // Template of the enemy squad spawned here (a pool resource path).
    std::string GroupUnitPrefab;
    engine::Ref<engine::Node> modelHolder;
    // [0] back plate, [1] east wall (+X), [2] west wall (-X), [3] north slab (+Y), [4] south slab (floor, -Y).
    std::array<engine::Ref<engine::Node>, FaceCount> hollowBoxFaces;
    engine::Ref<engine::Node> previewSpriteRendererHolder;
    engine::Ref<engine::Node> hidenSpriteRenderer;
    engine::Ref<engine::Node> depthRoomText;
    engine::Ref<engine::Node> spawnRoomNotify;
    engine::Ref<engine::Node> fogSpriteRenderer;
    engine::Ref<engine::Node> selectSpriteRenderer;
    engine::Ref<engine::Node> listenerTouchBox;
    engine::Ref<engine::Node> _roomVisualRoot;
    // Local units.
    float wallThickness = 0.1f;
    // Back plate thickness beyond the wall thickness, local units.
    float floorSlabExtraZ = 0;
    // Outer depth of the box; used when above 0.0001, else the depth comes from wallHeightZ.
    float hollowBoxOuterDepthZ = 0;
    // wallHeightZ is the whole shell depth (walls included) rather than the cavity depth.
    bool wallHeightZIsFixedShellDepthZ = true;
    float wallHeightZ = 1;

    // ---- set-up for a new map, called by the build in this order
    void SetGridData(int row, int minCol, int maxCol);
    void SetLayoutRoomId(int roomDefId) { LayoutRoomId = roomDefId; }
    // Negative indices are stored as 0.
    void SetRoomPaletteIndex(int index);
    void SetExitRoomFlag(bool value) { _layoutIsExitRoom = value; }
    // Keeps copies of the entries; null empties the list.
    void SetRunRewards(const std::vector<RewardData>* rewards);
    // Keeps every entry, empty formation slots included; null empties the list.
    void SetRunEnemies(const std::vector<EnemyInfo>* enemies);
    // Set-up of a room whose box is laid out by code; sizes in local units.
    void Init(bool isOpenDoor, float width, float height, int roomGraphDepth, bool canShowDepthRoom);
    // Set-up of a room whose box was authored in its template; the fallbacks apply when face [0] has no mesh.
    void InitFromAuthoredPrefab(bool isOpenDoor, float fallbackOuterX, float fallbackOuterY, int roomGraphDepth,
                                bool canShowDepthRoom);
    // Stores the depth and shows it on the depth text when allowed.
    void SetRoomGraphDepth(int value, bool canShowDepthRoom);
    // Also hides the spawn-room notice, whatever the value.
    void SetIsOpenDoor(bool value);

    // ---- role flags and run data
    void SetEventRoom(TypeEventRoom type) { EventRoomType = type; }
    void SetLockKeyRoomFlags(bool isKey, bool isLock);
    void SetHealRoom(bool value) { IsHealRoom = value; }
    // The heal is clamped to 0..1 of max HP, the rest to 0 minutes or more.
    void SetHealRoomMechanic(float healPercentOfMaxHp, int restDurationMinutes);
    // Both store the enemies' stat multiplier, negative as 0.
    void SetLayoutEnemyStatScale(float statScale);
    void SetLayoutPowerMultiplier(float multiplier);
    void SetLayoutEnemyConfigRoom(bool value) { IsLayoutEnemyConfigRoom = value; }
    // The target HP loss (percent of the squad's max HP) is 0 for None.
    void SetBattleDifficulty(RoomBattleDifficulty difficulty, float targetHpLossPercent);
    void SetRescueRoom(bool value) { IsRescueRoom = value; }
    void SetRescuePreviewSpawned(bool value) { RescuePreviewSpawned = value; }
    void SetRescueEncounterResolved(bool value) { RescueEncounterResolved = value; }
    void SetStrandedRescueEncounter(bool value) { IsStrandedRescueEncounter = value; }
    void SetHasKeyLootPending(bool value) { HasKeyLootPending = value; }
    void SetRescueContentVisibleBeforeVisit(bool value) { RescueContentVisibleBeforeVisit = value; }
    void SetIsVisited(bool value) { IsVisited = value; }
    void MarkLayoutEnemiesSpawned() { HasSpawnEnemy = true; }
    void SetVisualCategory(RoomVisualCategory category, bool isManual);
    void AddRewardExpCache(int exp) { rewardExpCache += exp; }

    // ---- read-only state
    bool IsExitRoom() const { return _layoutIsExitRoom; }
    engine::Node* ModelHolder() const { return modelHolder.Get(); }
    int CellSpan() const { return MaxCol - MinCol + 1; }
    bool IsEventRoom() const { return EventRoomType != TypeEventRoom::None; }
    bool HasReward() const { return !roomRunRewards.empty(); }
    // A rescue room, not resolved, whose preview spawned or whose survivor is stranded.
    bool HasActiveRescueEncounter() const;
    bool HasLayoutEnemiesSpawned() const { return HasSpawnEnemy; }
    bool IsMilestoneTimeRespawnEncounter() const { return _milestoneTimeRespawnEncounterActive; }
    float LayoutEnemyStatScaleForSave() const { return _layoutEnemyStatScale; }
    bool MilestoneThreatEmoticonActive() const { return _milestoneThreatEmoticonActive; }
    bool PendingHealEmoticonActive() const { return _pendingHealEmoticonActive; }
    int Depth() const { return depth; }
    std::span<const engine::Ref<GroupUnit>> GroupsInNode() const { return playersInNode; }
    // The list itself: the build fills it.
    std::vector<engine::Ref<RoomMap>>& NeightBors() { return neightBors; }
    // The list itself: battles drop loot into it.
    std::vector<std::shared_ptr<RewardData>>& RoomRunRewards() { return roomRunRewards; }
    std::span<const EnemyInfo> RoomRunEnemies() const { return roomRunEnemies; }
    // The selection sprite's node, or none: the entry arrow is laid out in its frame.
    engine::Node* SelectPreviewTransform() const { return selectSpriteRenderer.Get(); }
    engine::SpriteRenderer* SelectPreviewSprite() const;

    // ---- geometry (local means the room's own frame; X runs west to east, Y up, Z into the box)
    // Inner depth of the cavity.
    float GetCavityHeightZ() const;
    float InnerCavityFloorLocalZ() const { return GetCavityHeightZ(); }
    // Outer depth of the box.
    float HollowBoxSpanLocalZ() const;
    float WallCenterZLocal() const { return HollowBoxSpanLocalZ() / 2; }
    float FloorInnerFaceLocalZIgnoringWallThickness() const;
    float CellWidthLocal() const;
    float GetCellCenterLocalX(int cellCol) const;
    float EastBoundaryLocalX(int cellCol) const;
    float WestBoundaryLocalX(int cellCol) const;
    glm::vec3 GetWorldFloorStandPointAtCavityLocalZ(float localOffsetX, float localOffsetY, float zInner) const;
    glm::vec3 GetWorldFloorStandPoint(float localOffsetX, float localOffsetY, bool standAtMidCavityAlongZ) const;
    // Where squads gather, cameras aim and battles are laid out.
    glm::vec3 GetCenterFloorStandPoint() const;
    // On the open face: where map markers stand.
    glm::vec3 GetOpenFaceFloorStandPoint() const;
    glm::vec3 GetWorldGateWalkPosition(glm::vec3 gateWorldFromAnchor) const;
    // Local anchor of a gate on one edge of one cell; false when the column or edge has none.
    bool TryGetGateAnchor(int cellCol, RoomConnectionEdge edge, glm::vec3& localPosition) const;
    // The slot does not move the pivot: decorations are 4 local units apart per cell.
    glm::vec3 GetDecorationFloorPivotLocal(int cellCol, int slotInCell) const;
    glm::vec2 GetFloorMeshLocalExtentsXY(const engine::Node* floor) const;
    static void SetCubeRootWorldSize(engine::Node* cubeRoot, glm::vec3 targetWorldSize);
    static void SetLossyLocalScale(engine::Node& transform, glm::vec3 targetWorldSize);

    // ---- gates, exit entrance and clearing
    void RegisterGateWorldTowardNeighbor(RoomMap* neighbor, glm::vec3 worldPosition);
    // The stored gate toward the neighbour nearest the hint.
    bool TryGetStoredGateWorldToward(const RoomMap* neighbor, glm::vec3 worldHint, glm::vec3& worldPosition) const;
    void ClearRuntimeGatePositions() { _gateWorldTowardNeighbor.clear(); }
    void SetActiveHollowBoxHorizontalGateSegment(RoomConnectionEdge eastOrWest, int cellCol, bool active);
    // The exit door waits for the gate visuals when the map uses the elevator-style exit doors.
    bool ShouldDeferExistDoorSpawnUntilGateVisuals() const;
    void TryApplyExitRoomOutwardEntranceVisual();
    void RefreshExitRoomOutwardEntranceVisual() { TryApplyExitRoomOutwardEntranceVisual(); }
    bool TryGetExitOutwardHollowBoxFaceIndex(int& faceIndex) const;
    void ClearRuntimeExistDoor();
    void RestoreHollowBoxAllSideFaceVisuals();
    engine::Node* EnsureDecorationRoot();
    engine::Node* ResolveDecorationRoot();
    void ClearRuntimeDecorations();
    void ClearRuntimeSpawnedGateAndElevatorVisuals();
    // Gate positions, decorations, spawned gates and elevators, the entry arrow; the teardown calls it too.
    void ClearPooledRuntimeVisuals();
    // Forgets the run state of a pooled room before it joins a new map.
    void ResetPooledRoomForNewMapLayout();

    // ---- occupants, loot and neighbours
    void AssignPlayerInstance(GroupUnit* group);
    void UnAssignPlayerInstance(GroupUnit* group);
    // Path finding and the rival AI do not route through a room holding two squads.
    bool IsNodeMapAvailable() const;
    bool TryGetBossControllerInNode(BossController*& boss) const;
    bool HasOtherPlayerInstanceThan(const PlayerInstance* mainPlayer) const;
    void GiveRewardForPlayerInstance(PlayerInstance* player);
    // Kept as given, not copied; null does nothing.
    void AppendReward(std::shared_ptr<RewardData> reward);
    // Prepares the room a squad is spawned into.
    void TrySetupDataForExistRoomAsigned();
    RoomMap* GetRandomNeighborToVisit(PlayerInstance* player);
    // The same search for a rival's step: it also passes over the forbidden rooms and over moves the player may not
    // make from where it stands.
    RoomMap* GetRandomNeighborToVisitExcluding(PlayerInstance* player, std::span<RoomMap* const> forbidden);

    // ---- the room as a tap target and its encounter
    void OnInteract() override;
    // True when the lock-denied feedback played.
    bool TryPlayLockDeniedFeedback(GamePlayManager* gpm);
    bool HasWalkablePathIgnoringKey(PlayerInstance* player);
    // A squad enters or is about to enter: spawns or shows the room's enemies.
    void CheckSpawnEnemy(RoomMap* fromRoom, PlayerInstance* routingPlayer);
    void TrySpawnLayoutRoomEnemiesOnce(RoomMap* fromRoom, PlayerInstance* routingPlayer);
    void PopulateEnemyGroupFromFormationSlots(GroupUnit* squad);
    // The room's own multiplier, else the run's, else 1.
    float ResolveBaseEnemyStatScale() const;
    void TryResolveBattleDifficultyStatScale();
    void SyncSpawnedEnemyStatScaleWithBattleDifficulty();
    bool RoomHasLivingEnemyGroup() const;
    GroupUnit* TryGetLayoutEnemyGroup() const;
    void SetRoomEnemiesEncounterSuppressed(bool suppressed);
    // A boss stands in the room: its enemies are out of play.
    void ApplyBossOccupancyWhenBossPresent() { SetRoomEnemiesEncounterSuppressed(true); }
    bool TryGetOpponent(GroupUnit* squad, GroupUnit*& opponent) const;
    GroupUnit* SpawnRescuePreviewEnemyGroup();
    void SnapRescuePreviewEnemyToBattleLine(RoomMap* fromRoom, PlayerInstance* routingPlayer);
    void RepositionRescuePreviewEnemyForCombat(RoomMap* fromRoom, PlayerInstance* routingPlayer);
    // The main player's path arrived here.
    void OnMovementArrived();
    bool TrySpawnBuildingTimeMilestoneRespawn(const std::vector<EnemyInfo>& enemies,
                                              const RoomBattleDifficultyScaler::RoomRoll& difficultyRoll,
                                              float fallbackStatScale);
    bool TrySpawnSavedLayoutEnemyGroup(bool hideUntilMainInRoom, bool markMilestoneEncounter);
    bool TryRestoreMilestoneRespawnEnemyGroupFromSave();
    bool TryRestoreLayoutEnemyGroupFromSave();
    // Side modes arm a danger fight that the next entry spawns.
    void ArmSideModeDangerEncounter(const std::vector<EnemyInfo>* enemies, float statScale);
    void ClearLayoutEnemyRollAfterMainDefeat();
    // Activating drops the room's loot and experience: a milestone respawn gives neither.
    void SetMilestoneTimeRespawnEncounterActive(bool active);
    void ApplyMilestoneRespawnEnemyVisibilityForMain();
    // Percent of the main squad's max HP that fighting here is expected to cost.
    float GetExpectedBattleHpLossPercent() const;

    // ---- visual state: cover, passed-through fog, highlight, entry arrow and the emoticon line over the room
    // How long a denied tap flashes the lock marker, and how long each colour of the flash lasts (real seconds).
    static constexpr float LockIconDeniedFlashDuration = 1.0f;
    static constexpr float LockIconDeniedFlashStep = 0.2f;
    // The visited or unvisited look; the milestone threat and pending heal overrides take precedence.
    void GetVisualByStatus(bool isVisited);
    // forceOpaque shows the cover's picture even under an override (which otherwise keeps it see-through).
    void HideFogCoverSprite(bool isHide, bool forceOpaque);
    void HideSelectPreviewOnReveal();
    void SetPassedThroughFogVisible(bool visible);
    bool IsPassedThroughFogVisible() const;
    void HidePassedThroughFogIfVisible();
    void SetSelectHighlightVisible(bool visible);
    // Threat and boss rooms colour their highlight by the fight's expected HP loss.
    bool UsesHpLossHighlight() const;
    void RefreshSelectPreviewRootActive();
    UI_RoomReachableEntryArrow* EnsureReachableEntryArrowView();
    void ShowReachableEntryArrow(engine::render::Region arrowSprite, float uniformScale, glm::vec3 localPosition,
                                 float localRotationZDegrees);
    void ClearReachableEntryArrow();
    bool IsReachableEntryArrowVisible() const { return _reachableEntryArrowVisible; }
    void UpdateDepthRoomEmoticon(bool isHighlighted);
    // The room's type icon, key and lock markers as inline sprite tags; empty when there is nothing to show.
    std::string BuildDepthRoomEmoticonText(bool includeTypeIcon) const;
    std::string BuildLockMarkerSpriteTag() const;
    void SetDepthRoomEmoticonText(const std::string& text);
    void HideDepthRoomEmoticon();
    void RefreshKeyLockEmoticonDisplay() { UpdateDepthRoomEmoticon(IsRoomHighlighted); }
    void SetEnterGameTutorialSuppressRoomIcons(bool suppress);
    void SetMilestoneThreatEmoticonVisible(bool visible);
    void ApplyMilestoneThreatEmoticonVisual(bool isHighlighted);
    void RestoreShieldAfterMilestoneThreatEmoticon();
    void SetPendingHealEmoticonVisible(bool visible);
    void ApplyPendingHealEmoticonVisual(bool isHighlighted);
    void RestoreShieldAfterPendingHealEmoticon();
    void PlayLockIconDeniedFlash();
    void StopLockIconDeniedFlash();
    // The lock marker's colour at this moment of a running flash: red, white, red, white, red.
    bool TryGetLockIconFlashHex(std::string& hex) const;
    bool IsLockIconFlashActive() const { return _lockIconFlashActive; }
    bool IsLockIconDisplayed() const;
    bool MainPlayerHasRoomKey() const;
    bool IsVisitedByMainPlayer() const;
    // The inline sprite name of the room's type icon; empty for None and Boss.
    std::string TypeEmoticonSpriteName() const;
    // The sprite asset of the emoticon line, or none without the line.
    engine::text::SpriteAssetRef DepthRoomSpriteAsset() const;
    // The last line the emoticon text was given (empty once hidden).
    const std::string& LastDepthRoomEmoticonText() const { return _lastDepthRoomEmoticonText; }

    // ---- state (public fields keep the names the rest of the game reads and the checkpoint stores)
    bool IsOpenDoor = false;
    int rewardExpCache = 0;
    float OuterWidthX = 0;
    float OuterHeightY = 0;
    bool IsRoomHasBattle = false;
    bool IsRoomHighlighted = false;
    RoomVisualCategory VisualCategory = RoomVisualCategory::None;
    bool RescueContentVisibleBeforeVisit = false;
    bool IsLayoutEnemyConfigRoom = false;
    RoomBattleDifficulty BattleDifficulty = RoomBattleDifficulty::None;
    // Percent of the squad's max HP, 0 to 100.
    float BattleDifficultyTargetHpLossPercent = 0;
    bool IsVisited = false;
    bool RoomEnemiesEncounterSuppressed = false;
    bool HasSpawnEnemy = false;
    bool IsRescueRoom = false;
    bool RescuePreviewSpawned = false;
    bool RescueEncounterResolved = false;
    bool IsStrandedRescueEncounter = false;
    bool IsKeyRoom = false;
    bool IsLockRoom = false;
    TypeEventRoom EventRoomType = TypeEventRoom::None;
    bool IsHealRoom = false;
    // Fraction of max HP.
    float HealPercentOfMaxHp = 0.25f;
    // Building-clock minutes.
    int HealRestDurationMinutes = 30;
    bool HasKeyLootPending = false;
    bool IsVisualCategoryManual = false;
    int Row = 0;
    int MinCol = 0;
    int MaxCol = 0;
    int LayoutRoomId = -1;
    int RoomPaletteIndex = 0;

protected:
    void OnDisable() override;

private:
    engine::Routine CoLockIconDeniedFlash(int generation);
    // Seconds since the running flash began, real time.
    float LockIconFlashElapsed() const;
    // An override (milestone threat or pending heal) owns the emoticon line and keeps the cover see-through.
    bool AnyEmoticonOverrideActive() const { return _milestoneThreatEmoticonActive || _pendingHealEmoticonActive; }
    // A rescue room whose survivor shows through the cover keeps its highlight until the main player arrives.
    bool KeepsPreviewThroughCover() const;
    void SetEmoticonOverride(bool& active, bool visible, void (RoomMap::*apply)(bool), void (RoomMap::*restore)());
    void ApplyOverrideEmoticonVisual(std::string_view typeName, bool isHighlighted);
    void RestoreShieldAfterEmoticonOverride();
    // Lays the five faces out as an open box W wide, H high, with a cavity c deep.
    void LayoutOpenTopBox(float W, float H, float c);
    // Fits a sprite to W x H local units (less the walls with the inset), sliced pictures by draw size.
    void ScaleSpriteRenderer(engine::Node* renderer, float W, float H, bool insetByWallThickness) const;
    void FitTouchBox(float W, float H);
    // Children that set-up never clears: the holders, the faces and anything that holds a face.
    bool IsProtectedRoomChild(const engine::Node& child) const;
    // Spawns a squad from GroupUnitPrefab, fills it with the roll and records it here; none without a template. A
    // first entry fixes the difficulty's multiplier first; saved and preview squads leave that to the next entry.
    GroupUnit* SpawnLayoutEnemyGroup(bool resolveDifficultyScale);
    // Shows every squad but the players' to the main player only (milestone rooms: only when revealed).
    void ApplyEnemyVisibilityForRoutingPlayer(PlayerInstance* routingPlayer, bool milestoneAware);
    void PlaceEnemyGroupFacingEntry(GroupUnit* squad, RoomMap* fromRoom, PlayerInstance* routingPlayer);

    bool _layoutIsExitRoom = false;
    bool _milestoneThreatEmoticonActive = false;
    bool _enterGameTutorialSuppressRoomIcons = false;
    bool _pendingHealEmoticonActive = false;
    bool _lockIconFlashActive = false;
    float _lockIconFlashStartUnscaledTime = 0;
    int _lockIconFlashGeneration = 0;
    engine::RoutineHandle _lockIconFlashRoutine;
    std::string _lastDepthRoomEmoticonText;
    bool _milestoneTimeRespawnEncounterActive = false;
    int depth = 0;
    std::vector<engine::Ref<GroupUnit>> playersInNode;
    std::vector<engine::Ref<RoomMap>> neightBors;
    std::vector<std::shared_ptr<RewardData>> roomRunRewards;
    std::vector<EnemyInfo> roomRunEnemies;
    // 0 means not set.
    float _layoutEnemyStatScale = 0;
    // The multiplier the living enemy squad was spawned with; 0 when none.
    float _spawnedEnemyBaseStatScale = 0;
    // Gate positions on this room's border toward each neighbour, in registration order.
    std::vector<std::pair<engine::Ref<RoomMap>, std::vector<glm::vec3>>> _gateWorldTowardNeighbor;
    engine::Ref<UI_RoomReachableEntryArrow> _reachableEntryArrow;
    bool _reachableEntryArrowVisible = false;
    engine::Ref<engine::Node> _decorationRoot;
    engine::Ref<engine::Node> _runtimeExistDoor;
};

} // namespace marlow
