// The scene's one map: turns a generated building layout into rooms, gates, elevators, the building shell and the
// decoration, answers grid and room look-ups, and tears it all down again. The run controller builds it at run
// start (at once) or during the opponent search (spread over frames, hidden until the run shows it).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/model/theme_type.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "foundation/core/singleton.h"
#include "layoutgen/graph/reachable_preview_entry_arrow_config.h"
#include "layoutgen/model/room_def.h"
#include "map/room_map_types.h"

namespace engine {
class Node;
}

namespace marlow {

class RoomMap;
class PlayerInstance;
class LevelMap;
class SeededRandom;
class CampaignRunContext;
struct PoolGenEnemyConfig;
struct BuildingLayoutRoomGameplayConfig;

class MapManager : public Singleton<MapManager> {
public:
    // The most instances of one enemy unit kept warm in its pool.
    static constexpr int MaxPrewarmPerEnemyType = 6;

    // ---- scene references and holders
    engine::Ref<engine::Node> mapHolder;
    engine::Ref<engine::Node> BackGroundContainer;
    // The backdrop instance's component; set by the backdrop load.
    engine::Ref<marlow::LevelMap> LevelMap;
    engine::Ref<engine::Node> boundWallHolder, topFloorRoofHolder, emptyCellHolder, boundWallDecorHolder;
    ReachablePreviewEntryArrowConfig reachablePreviewEntryArrowConfig;

    // ---- geometry and behaviour settings
    // World size of one grid cell.
    float cellWidth = 1;
    float cellHeight = 2;
    // World position of cell (0, 0).
    glm::vec3 roomSpawnOffset{0, 0, 0};
    glm::vec2 roomCellGap{0, 0};
    // Ignore roomCellGap.
    bool roomTightGridSpacing = true;
    bool enableInterconnectedRoomMovement = true;
    bool allowElevatorPassUnvisitedRooms = false;
    float elevatorGatherWaitSeconds = 0.75f;
    // Rooms show their graph depth.
    bool canShowDepthRoom = false;
    // Exit rooms get an exit door.
    bool CanSetupExistDoor = false;
    bool useExistDoorVerticalElevatorStylePrefab = false;

    // ---- build
    // Builds at once with no run context.
    void SetUpMap(int _widthMap, int _heightMap);
    // Builds at once: the whole build routine is advanced to its end inside the call.
    void SetUpMap(int _widthMap, int _heightMap, std::shared_ptr<CampaignRunContext> zoneContext);
    // The build as a frame-stepped routine; with roomsPerYield above 0 it waits a frame between steps and slices.
    engine::Routine CoSetUpMap(int _widthMap, int _heightMap, int roomsPerYield,
                               std::shared_ptr<CampaignRunContext> zoneContext, float maxMsPerFrame);
    // Stores the spreading settings and starts the first slice.
    void BeginSetupMapSpread(int roomsPerYield, float maxMsPerFrame);
    // Whether the room loop ends the current slice after processedCount rooms.
    bool ShouldYieldSetupMapSlice(int processedCount) const;
    // Starts a new slice, then waits one frame.
    engine::Routine CoYieldSetupMapSlice();
    // Warms the enemy unit pools, at most MaxPrewarmPerEnemyType instances per unit id.
    engine::Routine CoPrewarmEnemyPools(std::shared_ptr<const PoolGenEnemyConfig> enemyConfig, bool spreadFrames);
    // Loads "Prefab/LevelMaps/" + id at once and applies it.
    void LoadBackGroud(std::string LevelMapID);
    engine::Routine CoLoadBackGroud(std::string levelMapID);
    // Replaces the backdrop instance; a missing template is logged.
    void ApplyLoadedBackground(std::string_view levelMapID, std::string_view templatePath);

    // ---- grid and look-ups
    glm::vec3 GetCellWorldCenter(int col, int row) const;
    // A room of even span sits on a cell border.
    glm::vec3 GetWordSpaceRoom(const RoomDef& roomDef, glm::vec3 offset) const;
    glm::vec2 EffectiveRoomCellGap() const { return roomTightGridSpacing ? glm::vec2{0, 0} : roomCellGap; }
    RoomMap* FindRoomAt(int col, int row) const;
    // The first live room with that layout id.
    RoomMap* FindRoomByLayoutId(int layoutRoomId) const;
    RoomMap* FindRoomMapByLayoutId(int layoutRoomId) const { return FindRoomByLayoutId(layoutRoomId); }

    // ---- room templates and decoration
    // Grid columns of a room (by layout id) that get no floor prop: a shaft or an exit door stands there.
    using BlockedDecorColumns = std::map<int, std::set<int>>;
    // Added to every floor prop's local position.
    glm::vec3 decorationPlacementOffset{0, 0, 0};
    // A room template for the span (2, 3, or 4 and more) from the row's list; none when all draws miss.
    std::string PickRoomPrefabForSpan(int span, int gridRow, SeededRandom& stream, bool& pickedFromList,
                                      int& indexInList) const;
    // Up to 64 draws over every slot of the list, empty ones included; the first template drawn wins.
    static std::string PickRoomPrefabFromList(const std::vector<std::string>* list, SeededRandom& stream,
                                              bool& pickedFromList, int& indexInList);
    BlockedDecorColumns BuildVerticalGateBlockedColumns(const std::vector<CellConnection>& connections) const;
    void AppendExistDoorDecorBlockedColumns(BlockedDecorColumns& blocked) const;
    void SpawnAllRoomDecorations(const std::vector<RoomDef>& rooms, const BlockedDecorColumns& blocked, int mapSeed);
    void SpawnRoomDecorations(RoomMap* room, const RoomDef& roomDef, const std::set<int>* blocked, int mapSeed);
    void SpawnFloorDecorations(RoomMap* room, const RoomDef& roomDef, const std::set<int>* blocked, int mapSeed,
                               const std::vector<std::string>* list1x, const std::vector<std::string>* list2x,
                               std::string_view namePrefix);
    // True with the chance a / (a + b), negatives as 0; draws nothing when both are 0.
    static bool RollWeightedFirstWins(SeededRandom& stream, float weightA, float weightB);
    bool ShouldUseHealRoomVisualVariant(const RoomMap* room, const RoomDef& roomDef) const;
    // 0 none, 1 an elevator at the west end, 2 at the east end, 3 both.
    int ResolveHealRoomVisualVariantIndex(const RoomMap* room) const;
    void CollectElevatorSideFlagsForRoom(const RoomMap* room, int minCol, int maxCol, bool& hasLeft,
                                         bool& hasRight) const;
    void SpawnHealRoomVisualVariants(const std::vector<RoomDef>& rooms);
    // The column of an elevator-style exit door in the room's ceiling (face 3) or floor (face 4).
    bool TryPickExistDoorVerticalElevatorStyleAnchor(const RoomMap* room, int face, std::string& prefab,
                                                     int& gridColumn, glm::vec3& localPosition,
                                                     glm::quat& localRotation) const;
    bool TryGetExistDoorPrefabForHollowFaceIndex(int face, int roomSpan, int paletteIndex, int gridRow,
                                                 std::string& prefab) const;

    // ---- lifecycle and tutorial targets
    // Shows or hides the backdrop and the map.
    void SetBattleSceneVisualsActive(bool active);
    // Covers every room.
    void HiddenAllRooms();
    // Removes the map and its run state.
    void TearDownMapForMainMenu();
    // Removes every elevator and the ride state.
    void ResetElevatorStateForMapRebuild();
    void ClearEmptyCellBlocks();
    void ClearTopFloorRoofProps();
    void ClearBoundWallInstances();
    void ClearBoundWallDecorInstances();
    int ResolveSpawnRoomIdForDepth(const std::vector<RoomDef>& rooms,
                                   const BuildingLayoutRoomGameplayConfig* roomGameplay) const;
    bool HasHighlightRoomTutorialTargetNow() const;
    bool HasAttackPlayerOtherTutorialTargetNow() const;
    bool HasBossAppearTutorialTargetNow() const;
    // These may move the camera and open the lesson.
    void CheckShowTutHighlightRoom();
    void CheckShowTutAttackAI();
    void CheckShowTutBossAppear();

    // ---- gates between rooms, for battle lines and walks
    // A gate position between two linked rooms, the one nearest the hint when several join them.
    bool TryGetGateWorldBetweenRooms(const RoomMap* a, const RoomMap* b, std::optional<glm::vec3> worldHint,
                                     glm::vec3& worldPosition) const;

    // ---- room graph, gates, building bounds and exit doors (read by the rooms and their highlight)
    // Rooms from start to target, or empty.
    std::vector<RoomMap*> FindPath(const PlayerInstance* character, RoomMap* start, RoomMap* target, int maxSteps,
                                   bool trimToFirstUnvisited, bool ignoreLockOnTarget) const;
    bool CanMoveToNode(const PlayerInstance* player, RoomMap* target) const;
    bool IsNeighborRoomCanMove(const PlayerInstance* player, RoomMap* current, RoomMap* candidate) const;
    bool IsOutgoingMoveGraphAllowed(const PlayerInstance* character, const RoomMap* from, const RoomMap* root) const;
    bool TryResolveGatePairBetweenRooms(const RoomMap* from, const RoomMap* to, std::optional<glm::vec3> primaryHint,
                                        std::optional<glm::vec3> secondaryHint, glm::vec3& gateOnFrom,
                                        glm::vec3& gateOnTo) const;
    bool TryGetVerticalElevatorSouthAnchor(const RoomMap* room, const RoomMap* other, int linkColumn,
                                           glm::vec3& localAnchor, int& resolvedColumn) const;
    bool TryGetBuildingLayoutWorldCenter(glm::vec3& center) const;
    bool CanResolveExistDoorVerticalPrefabForFace(const RoomMap* room, int face) const;
    bool TryGetExistDoorVerticalElevatorStyle(const RoomMap* room, int faceIndex, std::string& templatePath,
                                              glm::vec3& localPosition, glm::quat& localRotation) const;
    bool UsesUndergroundParkingThemeForGridRow(int row) const;

    // ---- selection highlight, entry arrows and visited previews
    // A battle, a popup, a reward presentation or a blocking lesson holds the player's attention.
    static bool ShouldSuppressNeighborSelectHighlight();
    // Whether the main player walks, and where to.
    static bool TryGetMainPlayerMoveTargetRoom(RoomMap*& target);
    // Redraws the highlights of the main player's frontier and their entry arrows.
    void ApplyNeighborSelectHighlight();
    void RefreshNeighborSelectHighlight(RoomMap* standingRoom);
    // True when the main player settled in another room since the last redraw.
    bool TryEnsureMainPlayerNeighborHighlightSourceRoom();
    bool IsRoomSelectableForMainPlayer(RoomMap* target);
    bool IsNeighborSelectableForMainPlayer(RoomMap* target) { return IsRoomSelectableForMainPlayer(target); }
    // An unvisited room next to a room the player visited and may leave toward it.
    bool IsUnvisitedRoomOnFrontier(PlayerInstance* player, RoomMap* target);
    bool IsUnvisitedRoomHighlightable(PlayerInstance* player, RoomMap* target) {
        return IsUnvisitedRoomOnFrontier(player, target);
    }
    void ClearReachablePreviewEntryArrowsOnRooms();
    void ApplyReachablePreviewEntryArrows();
    bool ShouldShowReachablePreviewEntryArrow(PlayerInstance* player, RoomMap* standingRoom, RoomMap* target);
    // Local position on the target's preview, and its rotation about the view axis in degrees.
    bool TryResolveReachablePreviewEntryArrow(PlayerInstance* player, RoomMap* standingRoom, RoomMap* target,
                                              glm::vec3& localPosition, float& localRotationZDegrees);
    bool TryGetPreviewMovementPathToRoom(PlayerInstance* player, RoomMap* standingRoom, RoomMap* target,
                                         std::vector<RoomMap*>& path);
    bool TryResolvePreviewEntryFromRoom(PlayerInstance* player, RoomMap* standingRoom, RoomMap* target,
                                        RoomMap*& entryRoom);
    // A shaft entry: the rooms lie on different rows.
    static bool ShouldUseVerticalPreviewEntryArrow(const RoomMap* entryRoom, const RoomMap* target);
    glm::vec3 ResolvePreviewEntryColumnHint(RoomMap* entryRoom, RoomMap* target) const;
    bool TryGetPreviewEntryGateWorldOnTargetBorder(RoomMap* target, RoomMap* entryRoom, glm::vec3 columnHint,
                                                   glm::vec3& world) const;
    bool TryResolvePreviewEntryGatePairWalkWorld(RoomMap* entryRoom, RoomMap* target, glm::vec3& walkOnEntry,
                                                 glm::vec3& walkOnTarget) const;
    // Shows rooms as that player's visited or unvisited.
    void PreviewNodeMapVisited(PlayerInstance* player);
    // Shows rooms as the main player's visited or unvisited.
    void PreviewMapVisitedUnion();
    // Teardown forgets the source room and the stored suppression.
    void ResetNeighborSelectHighlightState();

    // ---- state
    int WidthMap() const { return widthMap_; }
    int HeightMap() const { return heightMap_; }
    int UnderGroundHeight() const { return _underGroundHeight; }
    int MapLayoutSeed() const { return _mapLayoutSeed; }
    // Every room of the map in build order.
    std::span<const engine::Ref<RoomMap>> AllRoomMaps() const { return currRoomMaps; }
    // Exit rooms in build order.
    std::span<const engine::Ref<RoomMap>> ExitRooms() const { return roomDoor; }
    // The run's resolved themes: above ground, and for the underground parking rows.
    ThemeType ActiveEnvironmentTheme() const { return _activeEnvironmentTheme; }
    ThemeType ActiveParkingTheme() const { return _activeParkingTheme; }
    bool IsElevatorRideBusy() const { return _elevatorRideBusy; }
    ElevatorRidePhase ElevatorPhase() const { return _elevatorPhase; }
    // Raised when the shared elevator ride has been reset, so that waiting walks can resume.
    engine::Event<> OnElevatorRideStateReset;

protected:
    // The highlight is redrawn when suppression, the walk or its target changed since the last redraw.
    void Update() override;
    // ... and when the main player has settled in another room during the frame.
    void LateUpdate() override;

    int widthMap_ = 0;
    int heightMap_ = 0;
    int _mapLayoutSeed = 0;
    int _underGroundHeight = 0;
    // Indexed [column][row]; empty when the layout has no mask (every cell counts).
    std::vector<std::vector<bool>> _buildingMask;
    std::vector<engine::Ref<RoomMap>> currRoomMaps;
    std::vector<engine::Ref<RoomMap>> roomDoor;
    engine::Ref<RoomMap> _reservedMainPlayerSpawnRoom;
    ThemeType _activeEnvironmentTheme = ThemeType::Apartment;
    ThemeType _activeParkingTheme = ThemeType::Apartment;
    bool _elevatorRideBusy = false;
    ElevatorRidePhase _elevatorPhase = ElevatorRidePhase::Idle;
    // Frame spreading of the build.
    bool _setupMapSpreadFrames = false;
    int _setupMapRoomsPerYield = 0;
    // Milliseconds.
    float _setupMapMaxMsPerFrame = 0;
    // Real seconds since the app started.
    double _setupMapSliceStart = 0;
    // The selection highlight as last drawn.
    engine::Ref<RoomMap> _neighborSelectHighlightSourceRoom;
    bool _lastSuppressNeighborSelectHighlight = false;
    bool _lastMainMovingForSelectHighlight = false;
    engine::Ref<RoomMap> _lastMainMoveTargetForSelectHighlight;
};

} // namespace marlow
