// The scene's one map: turns a generated building layout into rooms, gates, elevators, the building shell and the
// decoration, answers grid and room look-ups, and tears it all down again. The run controller builds it at run
// start (at once) or during the opponent search (spread over frames, hidden until the run shows it).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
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
#include "map/environment_floor_config.h"
#include "map/room_graph.h"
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
class SeededRandom;
class ElevatorController;
class NpcUnit;
class PlayerInstance;
struct PoolGenEnemyConfig;
struct BuildingLayoutRoomGameplayConfig;
struct RunEnemyStatMultipliers;
struct EnvironmentBuildingThemeData;

class MapManager;

// A run of ground-row columns left open over the basement, on the building's west or east side.
struct GroundVoidGapRun {
    int ColStart = 0;
    int ColEnd = 0;
    bool IsWestSide = false;
    int ColumnCount() const { return ColEnd - ColStart + 1; }
    float WorldWidth(const MapManager& map) const;
};

class MapManager : public Singleton<MapManager> {
public:
    // Underground rows whose outermost building column on one side is the same.
    struct SilhouetteRun {
        int edgeCol = 0;
        int rowStart = 0;
        int rowEnd = 0;
    };

    // The most instances of one enemy unit kept warm in its pool.
    static constexpr int MaxPrewarmPerEnemyType = 6;

    // ---- scene references and holders
    engine::Ref<engine::Node> mapHolder;
    engine::Ref<engine::Node> BackGroundContainer;
    // The backdrop instance's component; set by the backdrop load.
    engine::Ref<marlow::LevelMap> LevelMap;
    engine::Ref<engine::Node> boundWallHolder, topFloorRoofHolder, emptyCellHolder, boundWallDecorHolder;
    // Debug connection lines.
    engine::Ref<engine::Node> lineHolder;
    std::string linePrefab;
    ReachablePreviewEntryArrowConfig reachablePreviewEntryArrowConfig;

    // ---- templates (resource paths; an empty one is unset)
    std::string gateVerticalUpPrefab, gateVerticalDownPrefab;
    std::string elevatorPrefab, undergroundParkingElevatorPrefab;
    // Props that may stand on the roof; the roof piece itself goes on every roof column.
    std::vector<std::string> topFloorCellRoofPrefabs;
    std::string roofPrefab;
    std::string emptyCellCubePrefab;
    std::vector<std::string> bounddecorationPrefabs;
    std::string boundWallLeftPrefab, boundWallRightPrefab, boundWallBottomPrefab;
    // Exit doors in a room's ceiling (up) and floor (down): one template, and by span (entries 0, 1 and 3 are read).
    std::string existDoorUpPrefab, existDoorDownPrefab;
    std::vector<std::string> existDoorUpBySpan, existDoorDownBySpan;
    std::string undergroundParkingExistDoorUpPrefab, undergroundParkingExistDoorDownPrefab;
    std::vector<std::string> undergroundParkingExistDoorUpBySpan, undergroundParkingExistDoorDownBySpan;
    std::vector<std::string> blockGateBlinkLeftPrefabs, blockGateBlinkRightPrefabs;
    std::vector<std::string> blockGateBlueLeftPrefabs, blockGateBlueRightPrefabs;
    std::vector<std::string> blockGateGreenLeftPrefabs, blockGateGreenRightPrefabs;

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
    bool UseExistDoorVerticalElevatorStylePrefab() const { return useExistDoorVerticalElevatorStylePrefab; }
    // ---- the building shell (world units unless said otherwise)
    glm::vec3 topFloorCellRoofPositionOffset{0, 0, 0};
    // Roof only over the columns that top-floor rooms cover, rather than every valid top-row cell.
    bool topFloorCellRoofOnlyOnOccupiedColumns = false;
    float emptyCellCubeDepth = 1;
    // Empty-cell cubes as deep as the deepest room box.
    bool emptyCellsMatchRoomDepthZ = true;
    // Cubes overlap their neighbours by this much so that no seam shows.
    float emptyCellSeamOverlap = 0.003f;
    float emptyCellCubeDepthScale = 1.02f;
    // Chance, 0 to 1, that an outer side of an edge room above the ground floor carries a wall piece.
    float edgeRoomBoundWallDecorSpawnChance = 0.35f;
    float boundWallDecorThicknessAlongX = 0.15f;
    float groundVoidFillScaleXMultiplier = 1.3f;
    float boundWallLeftRightVerticalOffset = 0;
    float boundWallBottomVerticalOffset = 0;

    // ---- build
    // Builds at once with no run context.
    bool SetUpMap(int _widthMap, int _heightMap);
    // Builds at once: the whole build routine is advanced to its end inside the call. False when the building
    // could not be made (the map is then empty).
    bool SetUpMap(int _widthMap, int _heightMap, std::shared_ptr<CampaignRunContext> zoneContext);
    // The last build stopped with an empty map because its layout could not be generated.
    bool LastMapBuildFailed() const { return _lastMapBuildFailed; }
    // Fixes again the strength of every room with an authored enemy entry, for a map built before the run's
    // multipliers were set.
    void ResolveLayoutEnemyStatScales(const RunEnemyStatMultipliers& multipliers);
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
    // The room has a live elevator of its own standing in that column.
    bool HasLiveElevatorAt(const RoomMap* room, int column) const;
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

    // ---- the run's theme
    // Picks the theme of the context (else the run controller's, else Apartment) and points the template lists at it.
    void ResolveEnvironmentThemeForRun(std::shared_ptr<CampaignRunContext> context);
    void ClearUndergroundParkingThemeLists();
    // An underground row while the parking theme is on.
    bool UsesUndergroundParkingThemeForGridRow(int row) const;
    bool ShouldUseUndergroundParkingThemeForGridRow(int row) const {
        return UsesUndergroundParkingThemeForGridRow(row);
    }
    // Rows below the ground floor counted from it (the row just under ground is 0); 0 above ground.
    int GetUndergroundDepthFromGround(int row) const;
    static bool ListHasAnyNonNullPrefab(const std::vector<std::string>* list);
    static int CountNonNullInDecorList(const std::vector<std::string>* list);
    // The template lists for a grid row; null when the theme has none. Parking rows take the parking lists (rooms
    // and decoration only when the parking list holds a template; doorways and exit doors always).
    const std::vector<std::string>* RoomPrefabsSpan2ForGridRow(int row) const;
    const std::vector<std::string>* RoomPrefabsSpan3ForGridRow(int row) const;
    const std::vector<std::string>* RoomPrefabsSpan4ForGridRow(int row) const;
    const std::vector<std::string>* DecorationPrefabs1xForGridRow(int row) const;
    const std::vector<std::string>* DecorationPrefabs2xForGridRow(int row) const;
    const std::vector<std::string>* HealRoomVisualVariantsForGridRow(int row) const;
    const std::vector<std::string>* GateHorizontalLeftPrefabsForGridRow(int row) const;
    const std::vector<std::string>* GateHorizontalRightPrefabsForGridRow(int row) const;
    const std::vector<std::string>* ExistDoorLeftPrefabsForGridRow(int row) const;
    const std::vector<std::string>* ExistDoorRightPrefabsForGridRow(int row) const;
    // The theme's elevator, else the map's own.
    const std::string& ActiveElevatorPrefab() const { return _activeElevatorPrefab; }
    int UndergroundParkingMinDepthFromGround() const { return _undergroundParkingMinDepthFromGround; }
    float DecorTry2xWeight() const { return _decorTry2xWeight; }
    float DecorUse1xWeight() const { return _decorUse1xWeight; }

    // ---- the building shell
    void SpawnBuildingBoundWallsForEdges(int w, int h);
    // The lowest world y of the south doorway anchors of the row's rooms over the columns; else the row's bottom.
    float LowestSouthAnchorOverRun(int row, int runStart, int runEnd) const;
    void SpawnBuildingEdgeWallDecor(const std::vector<RoomDef>& rooms, int w, int h, int seed, int groundRow);
    bool IsRoomOnMaskPerimeterSide(const RoomDef& def, RoomConnectionEdge side, int w) const;
    // The k-th template of the list (empty slots skipped), k drawn from the stream; none without templates.
    static std::string PickRandomDecorPrefab(const std::vector<std::string>& list, SeededRandom& stream);
    // Rows 0 to groundRow - 1, bottom up; a row outside the building or a step in the outline ends a run.
    std::vector<SilhouetteRun> CollectSilhouetteRuns(bool west, int groundRow) const;
    // Consecutive columns (sorted first) make one run.
    static std::vector<GroundVoidGapRun> MergeContiguousVoidColumnsIntoRuns(std::vector<int> columns);
    // One run takes the side of the building's centre it lies on; of several, the westmost and eastmost stay.
    void AssignWestEastSidesToVoidRuns(std::vector<GroundVoidGapRun>& runs) const;
    // World width of a backdrop piece: the union of its renderers' bounds, else its scale.
    static float GetSideGroundWorldWidthX(const engine::Node* root);
    void SpawnTopFloorCellRoofProps(int w, int h, int seed, const std::vector<RoomDef>& rooms);
    void FillEmptyCellsWithCubes(int w, int h, const std::vector<RoomDef>& rooms);
    float ResolveEmptyCellDepthZ() const;
    void ApplyUndergroundBackdropTransforms(int w, int h, int groundRow);
    void SpawnGroundCeilingVoidFills();
    bool HasEmptyCellFillAt(int col, int row) const;
    engine::Node* GetEmptyCellFillObject(int col, int row) const;
    float EmptyCellWorldSizeX(float pad) const { return cellWidth + pad; }
    float EmptyCellWorldSizeY(float pad) const { return cellHeight + pad; }
    // The ground cell of the column is open while the one below it is part of the building.
    bool IsGroundTierOpenColumn(int col) const;
    bool IsVoidAboveCell(int col, int row) const;
    // Cell edges in world units.
    float LeftEdgeOfColumn(int col) const;
    float RightEdgeOfColumn(int col) const;
    float BottomOfRow(int row) const;
    float TopOfRow(int row) const;
    float GetGridColumnSpanWorldWidth(int c0, int c1) const;
    float GetGridColumnSpanCenterWorldX(int c0, int c1) const;
    // The layout's mask cell; every cell counts without a mask, none outside the grid.
    bool IsMaskCellValid(int col, int row) const;
    bool HasBuildingMask() const { return !_buildingMask.empty(); }

    // ---- spawn rooms, building bounds and exit-door templates
    // The first exit room of the pool, taken out of it; none when empty.
    RoomMap* PopRoomDoor();
    // The room reserved for the main player (left in the pool), else PopRoomDoor.
    RoomMap* TryPopMainPlayerSpawnRoom();
    void RemoveRoomFromDoorPool(RoomMap* room);
    bool TryGetBuildingLayoutWorldCenter(glm::vec3& center) const;
    // The mean of the building's cell centres.
    bool TryGetBuildingOccupiedWorldCenter(glm::vec3& center) const;
    bool TryGetBuildingGridWorldBounds(float& minX, float& maxX, float& minY, float& maxY) const;
    bool TryGetBuildingWorldRooftopCenter(glm::vec3& center) const;
    // The x and z of the top-floor room (exit rooms aside) nearest the hint.
    bool TryGetTopFloorRooftopAnchorXZ(glm::vec3 worldHint, float& x, float& z) const;
    // Span 2 takes entry 0, span 3 entry 1, span 4 entry 3.
    static bool TryGetExistDoorPrefabBySpan(const std::vector<std::string>& list, int span, std::string& prefab);
    // Face 3 is a room's ceiling, 4 its floor.
    bool TryResolveExistDoorVerticalPrefab(int face, int span, int row, bool preferSingleFirst,
                                           std::string& prefab) const;
    bool CanResolveExistDoorVerticalPrefabForFace(const RoomMap* room, int face) const;
    // The elevator-style placement of a floor or ceiling exit door: template, local position and rotation.
    bool TryGetExistDoorVerticalElevatorStyle(const RoomMap* room, int faceIndex, std::string& templatePath,
                                              glm::vec3& localPosition, glm::quat& localRotation) const;
    static bool TryGetExistDoorPrefabByPaletteIndex(const std::vector<std::string>* list, int paletteIndex,
                                                    std::string& prefab);
    // ---- room graph and path finding (a path is start ... target; an empty path means there is none)
    bool EnableInterconnectedRoomMovement() const { return enableInterconnectedRoomMovement; }
    // The build's first graph step: both rooms of every link learn each other, in link order. Repeats and a room
    // linked to itself stay: every search copes with them.
    void AppendBaseNeighborRoomMaps(const std::vector<CellConnection>& connections);
    // The shaft links only; an empty list just empties the shaft map (the teardown does that).
    void RebuildVerticalBaseAdjacency(const std::vector<CellConnection>& connections);
    // Every two rooms of one shaft chain become direct neighbours.
    void AppendInterconnectedNeighborRoomMaps(const std::vector<CellConnection>& connections);
    static void AddNeighborPairOnce(RoomMap* a, RoomMap* b);
    // (column, layout id of the From room, layout id of the To room) of each shaft link between two rooms.
    std::vector<RoomShaftLink> CollectVerticalShaftRoomLinks(const std::vector<CellConnection>& connections) const;
    RoomShaftAdjacency BuildVerticalShaftAdjacencyInColumn(int column,
                                                           const std::vector<CellConnection>& connections) const;
    // The room after start on a shortest shaft path to goal; null when there is none.
    static RoomMap* NextRoomOnVerticalShaftPath(RoomMap* start, RoomMap* goal, const RoomShaftAdjacency* shaftMap);
    bool IsOutgoingMoveGraphAllowed(const PlayerInstance* character, const RoomMap* from, const RoomMap* root) const;
    // Breadth first, through rooms the character has visited (its start and target excepted). maxSteps 0 or less
    // means no limit.
    std::vector<RoomMap*> FindPath(const PlayerInstance* character, RoomMap* start, RoomMap* target, int maxSteps,
                                   bool trimToFirstUnvisited, bool ignoreLockOnTarget) const;
    std::vector<RoomMap*> ReconstructPath(const PlayerInstance* character, const RoomCameFromMap& cameFrom,
                                          RoomMap* end, int maxSteps, bool trimToFirstUnvisited) const;
    // Hops over the plain graph: visits, locks, occupants and fights are ignored.
    bool TryGetShortestRoomGraphDistance(const RoomMap* from, const RoomMap* to, int& edgeSteps) const;
    // A room exactly that many hops away, picked at random; null when none is.
    RoomMap* TryGetRandomRoomAtLeastGraphDistance(RoomMap* room, int distance) const;
    bool CanMoveToNode(const PlayerInstance* player, RoomMap* target) const;
    bool IsNeighborRoomCanMove(const PlayerInstance* player, RoomMap* current, RoomMap* candidate) const;
    // Not re-entrant: it shares one scratch list.
    bool TryVerticallyInSameColumnWithVisitedGatesOnly(const PlayerInstance* player, RoomMap* from, RoomMap* to) const;
    // The first room standing within 0.1 of the point.
    static RoomMap* FindRoomAtPosition(glm::vec3 position, std::span<const engine::Ref<RoomMap>> rooms);

    // ---- gates between rooms, for battle lines and walks
    // A gate visual on both sides of every link, the elevators, and each room's gate points toward its neighbours.
    void SpawnGateVisuals(const std::vector<CellConnection>& connections);
    // Side walls without a side link get a block gate; every attempted edge draws once from the stream.
    void SpawnHorizontalBlockGatesForWallsWithoutNeighbors(const std::vector<CellConnection>& connections,
                                                           SeededRandom* blockGateRng);
    // Walk points (floor height) between the rooms of one shaft chain.
    void RegisterInterconnectedGateWorldHints(const std::vector<CellConnection>& connections);
    // A gate position between two linked rooms, the one nearest the hint when several join them; without a hint the
    // from room's floor stand point is the hint. A point on the wall, not yet at floor height.
    bool TryGetGateWorldBetweenRooms(const RoomMap* a, const RoomMap* b, std::optional<glm::vec3> worldHint,
                                     glm::vec3& worldPosition) const;
    int PickOverlapColumnClosestToHint(const RoomMap* from, const RoomMap* to, RoomConnectionEdge edge,
                                       glm::vec3 worldHint) const;
    // Never fails for two rooms: without gates it takes points on the line between their floor stand points.
    bool TryResolveGatePairBetweenRooms(const RoomMap* from, const RoomMap* to, std::optional<glm::vec3> primaryHint,
                                        std::optional<glm::vec3> secondaryHint, glm::vec3& gateOnFrom,
                                        glm::vec3& gateOnTo) const;
    // Stand point, gate, stand point, ..., stand point.
    std::vector<glm::vec3> BuildPathWaypointsThroughGates(std::span<RoomMap* const> path) const;
    bool TryGetVerticalGateAnchorForRoom(const RoomMap* room, const RoomMap* other, RoomConnectionEdge edge,
                                         int linkColumn, glm::vec3& localAnchor) const;
    // An elevator stands on its room's floor whichever way it travels; resolvedColumn is the column that held it.
    bool TryGetVerticalElevatorSouthAnchor(const RoomMap* room, const RoomMap* other, int linkColumn,
                                           glm::vec3& localAnchor, int& resolvedColumn) const;
    static void GetGateEdges(const CellConnection& connection, RoomConnectionEdge& edgeFrom,
                             RoomConnectionEdge& edgeTo);
    bool IsUndergroundParkingRow(int row) const;
    std::string ElevatorPrefabForGridRow(int row) const;
    bool RoomUsesElevatorPrefab(const RoomMap* room) const;
    bool HasAnyElevatorPrefabConfigured() const;
    std::string VerticalPrefabOrElevator(RoomConnectionEdge edge, const RoomMap* room) const;
    std::string VerticalPrefabForEdge(RoomConnectionEdge edge) const;
    std::string HorizontalPrefabForEdge(RoomConnectionEdge edge, const RoomMap* room) const;
    bool HasAnyHorizontalGatePrefab() const;
    bool HasAnyHorizontalBlockGatePrefab() const;
    // A debug view of the neighbour links; nothing in the game calls it.
    void DrawConnections();

    // ---- elevators: one ride for the whole map at a time
    using ElevatorWalkIn = std::function<void(std::function<void()> done)>;
    using ElevatorRide = std::function<void(float seconds, std::function<void()> done)>;
    using ElevatorWalkOut = std::function<void()>;
    ElevatorDirectionMap BuildElevatorDirectionMap(const std::vector<CellConnection>& connections) const;
    void TryInitElevator(engine::Node* instance, RoomMap* roomA, RoomMap* roomB, RoomMap* owner,
                         const ElevatorDirectionMap& directions, int column);
    // Every car learns every room of its shaft chain as a destination.
    void RegisterInterconnectedElevatorPairs(const std::vector<CellConnection>& connections);
    void RegisterElevator(ElevatorController* car);
    void UnregisterElevator(ElevatorController* car);
    ElevatorController* FindElevatorForOwner(const RoomMap* owner, const RoomMap* from, const RoomMap* to) const;
    // One floor between two rooms.
    bool TryPlayElevatorRide(RoomMap* from, RoomMap* to, ElevatorWalkIn walkIn, ElevatorRide ride,
                             ElevatorWalkOut walkOut);
    // A ride over several floors: the linked rooms are the first hop from the source and the last before the
    // destination. False when it cannot run: the walker then crosses without the elevator.
    bool TryPlayElevatorRide(RoomMap* from, RoomMap* to, RoomMap* sourceLinkedRoom, RoomMap* destinationLinkedRoom,
                             int floorSteps, ElevatorWalkIn walkIn, ElevatorRide ride, ElevatorWalkOut walkOut);
    bool TryEnqueueElevatorPassengerIfWalkInOpen(RoomMap* from, RoomMap* to, ElevatorWalkIn walkIn, ElevatorRide ride,
                                                 ElevatorWalkOut walkOut);
    bool TryGetElevatorInteriorStandWorldPosition(const RoomMap* from, const RoomMap* to,
                                                  glm::vec3& worldPosition) const;
    bool CanPlayElevatorEnterVisual(const RoomMap* from, const RoomMap* to) const;
    void PlayElevatorEnterVisualForNpc(RoomMap* from, RoomMap* to, NpcUnit* npc, float moveSpeed,
                                       std::function<void()> onComplete);
    // Seconds a ride adds to a crossing: doors, walking in and out, the ride itself.
    bool TryEstimateElevatorRideExtraDuration(const RoomMap* from, const RoomMap* to, const RoomMap* sourceLinkedRoom,
                                              const RoomMap* destinationLinkedRoom, int floorSteps, glm::vec3 gateA,
                                              glm::vec3 gateB, float moveSpeed, float& seconds) const;
    // Raises OnElevatorRideStateReset.
    void ResetElevatorRideState();
    bool RoomParticipatesInActiveElevatorRide(const RoomMap* room) const;
    // Snaps every car shut and resets the ride: a squad's walk was stopped.
    void CancelActiveElevatorRideForInterruptedMovement();
    // One passenger has walked out into the room; the doors close after the last one.
    void ElevatorNotifyUnitExitedToRoom(RoomMap* room);
    std::span<const engine::Ref<ElevatorController>> Elevators() const { return _elevators; }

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
    // The run's gate templates, resolved from the theme (above ground) and the parking theme (underground rows);
    // side gates are picked by the room's palette index.
    std::vector<std::string> _activeGateHorizontalLeftPrefabs, _activeGateHorizontalRightPrefabs;
    std::vector<std::string> _undergroundParkingGateHorizontalLeftPrefabs,
        _undergroundParkingGateHorizontalRightPrefabs;
    // Shaft links only; none until the first rebuild.
    std::optional<RoomShaftAdjacency> _verticalBaseAdjacency;
    inline static std::vector<RoomMap*> _verticalPathCheckScratch = [] {
        std::vector<RoomMap*> scratch;
        scratch.reserve(16);
        return scratch;
    }();
    // Debug line pairs already drawn.
    std::vector<std::pair<engine::Ref<RoomMap>, engine::Ref<RoomMap>>> drawn;
    // ---- the elevator registry and the one ride
    std::vector<engine::Ref<ElevatorController>> _elevators;
    ElevatorByRoomColumn _elevatorByRoomSouthCol;
    std::vector<ElevatorWalkIn> _elevatorWalkIntoSourceCallbacks;
    std::vector<ElevatorRide> _elevatorRideToDestinationCallbacks;
    std::vector<ElevatorWalkOut> _elevatorWalkOutCallbacks;
    engine::RoutineHandle _elevatorRideCoroutine;
    bool _elevatorRideBusy = false;
    ElevatorRidePhase _elevatorPhase = ElevatorRidePhase::Idle;
    engine::Ref<RoomMap> _elevatorRideFrom, _elevatorRideTo, _elevatorExitToRoom;
    engine::Ref<ElevatorController> _elevatorToClose;
    int _elevatorExitRemaining = 0;
    bool _elevatorWalkInBatchConsumed = false;
    bool _elevatorRideBatchConsumed = false;
    // Seconds of the whole current ride, for passengers who join late.
    float _elevatorActiveRideDuration = 0;

    // Frame spreading of the build.
    bool _setupMapSpreadFrames = false;
    int _setupMapRoomsPerYield = 0;
    // Milliseconds.
    float _setupMapMaxMsPerFrame = 0;
    // Real seconds since the app started.
    double _setupMapSliceStart = 0;

private:
    // The shaft chains of the links with their rooms (ids without a room dropped), as the layout groups them.
    std::vector<RoomShaftGroup> CollectShaftGroupRooms(const std::vector<CellConnection>& connections) const;
    void SpawnGateVisualsForVerticalLink(RoomMap* a, RoomMap* b, const CellConnection& c,
                                         const ElevatorDirectionMap& directions, ElevatorByRoomColumn& spawned);
    void SpawnGateVisualsForSideLink(RoomMap* a, RoomMap* b, const CellConnection& c);
    void TrySpawnHorizontalBlockGateOnEdge(RoomMap* room, RoomConnectionEdge edge, int column, SeededRandom& rng);
    std::string HorizontalBlockGatePrefabForEdge(RoomConnectionEdge edge, const RoomMap* room, SeededRandom& rng) const;
    void RegisterInterconnectedGateHintFor(RoomMap* room, RoomMap* other, RoomMap* nextOnShaft, int column);
    void CloseElevatorAfterLastExit();
    engine::Routine ElevatorRideRoutine(engine::Ref<ElevatorController> source,
                                        engine::Ref<ElevatorController> destination, engine::Ref<RoomMap> to,
                                        int floorSteps);
    engine::Routine ElevatorLateJoinerRoutine(ElevatorWalkIn walkIn, ElevatorRide ride, ElevatorWalkOut walkOut);
    engine::Routine NpcElevatorEnterRoutine(engine::Ref<ElevatorController> car, engine::Ref<NpcUnit> npc,
                                            float moveSpeed, std::function<void()> onComplete);

protected:
    // The run's theme entries (the lists are read in place, never copied); null when the theme has none.
    std::shared_ptr<const EnvironmentBuildingThemeData> _activeThemeEntry;
    std::shared_ptr<const EnvironmentBuildingThemeData> _undergroundParkingThemeEntry;
    std::string _activeElevatorPrefab;
    // 0: the parking theme is off.
    int _undergroundParkingMinDepthFromGround = 0;
    float _decorTry2xWeight = 0;
    float _decorUse1xWeight = 0;
    // Which cells got an empty-cell cube, and the cube; [column][row], empty before the first fill.
    std::vector<std::vector<bool>> _emptyCellFillOccupancy;
    std::vector<std::vector<engine::Ref<engine::Node>>> _emptyCellFillObjects;
    // Local y of each bottom wall segment; exists only while the bound walls are built.
    std::optional<std::vector<float>> _spawnedBoundBottomLocalYs;

private:
    // The ride's state back to idle with nobody waiting, without telling anyone.
    void ClearElevatorRideFields();
    static constexpr std::string_view BoundWallHolderName = "BoundWalls";
    static constexpr std::string_view BoundWallDecorHolderName = "BoundWallDecor";
    static constexpr std::string_view TopFloorRoofHolderName = "TopFloorRoof";
    static constexpr std::string_view EmptyCellHolderName = "EmptyGridCells";
    static int32_t Salted32(int32_t seed, uint32_t salt);
    void ApplySideWallVerticalOffset(engine::Node& wall) const;
    void ClearEntryArrowsOfAllRooms();
    // The first neighbour of the room that the main player may move to from it and that is wanted; none without one.
    RoomMap* FindMovableNeighbor(RoomMap* from, const std::function<bool(const RoomMap&)>& wanted) const;
    engine::Node* EnsureShellHolder(engine::Ref<engine::Node>& field, std::string_view name);
    engine::Node* FindShellHolder(const engine::Ref<engine::Node>& field, std::string_view name) const;
    void TrySpawnBoundWallDecorAtEdge(RoomMap* room, engine::Node* parent, SeededRandom& stream, bool west,
                                      float thickness, float belowFloor);
    void SpawnSilhouetteSideStrips(int groundRow);
    void SpawnCavityFills(int h, int groundRow);
    bool TryGetMaskCavityColumns(int row, int& first, int& last) const;
    // A pooled room for the layout room, placed and given its grid data; none (logged) without a usable template.
    RoomMap* SpawnRoomForLayout(const RoomDef& def, SeededRandom& roomPrefabRng);
    // Gives the room the strength of its authored enemy entry; false when it has none.
    static bool ResolveLayoutEnemyStatScale(RoomMap& room, int layoutRoomId,
                                            const BuildingLayoutRoomGameplayConfig* roomGameplay,
                                            const RunEnemyStatMultipliers& multipliers);
    bool _lastMapBuildFailed = false;
    // The built map's room rules, kept for re-resolving the rooms' strength.
    std::shared_ptr<BuildingLayoutRoomGameplayConfig> _layoutRoomGameplay;
    // The selection highlight as last drawn.
    engine::Ref<RoomMap> _neighborSelectHighlightSourceRoom;
    bool _lastSuppressNeighborSelectHighlight = false;
    bool _lastMainMovingForSelectHighlight = false;
    engine::Ref<RoomMap> _lastMainMoveTargetForSelectHighlight;
};

} // namespace marlow
