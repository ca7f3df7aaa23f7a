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
#include "map/room_graph.h"
#include "map/room_map_types.h"

namespace engine {
class Node;
}

namespace marlow {

class RoomMap;
class LevelMap;
class SeededRandom;
class CampaignRunContext;
class ElevatorController;
class NpcUnit;
class PlayerInstance;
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

    // ---- gate and elevator templates (pool resource paths; empty means none)
    // Placed on the North side of the lower room of a shaft link, and on the South side of the upper room.
    std::string gateVerticalUpPrefab, gateVerticalDownPrefab;
    std::string elevatorPrefab, undergroundParkingElevatorPrefab;
    // By palette tier: Blink 0, Blue 1, Green 2.
    std::vector<std::string> blockGateBlinkLeftPrefabs, blockGateBlinkRightPrefabs, blockGateBlueLeftPrefabs,
        blockGateBlueRightPrefabs, blockGateGreenLeftPrefabs, blockGateGreenRightPrefabs;
    // Debug lines of DrawConnections.
    std::string linePrefab;
    engine::Ref<engine::Node> lineHolder;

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
    std::string _activeElevatorPrefab;
    std::vector<std::string> _activeGateHorizontalLeftPrefabs, _activeGateHorizontalRightPrefabs;
    std::vector<std::string> _undergroundParkingGateHorizontalLeftPrefabs,
        _undergroundParkingGateHorizontalRightPrefabs;
    // Rows below the ground line are parking rows when this is above 0.
    int _undergroundParkingMinDepthFromGround = 0;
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
};

} // namespace marlow
