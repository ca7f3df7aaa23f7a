// The building shell: outer walls, pieces hung on the outer walls, the roof, cubes in empty cells and the
// underground backdrop fitted to the building's silhouette. Purely visual: nothing here changes the room graph.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/box_renderer.h"
#include "engine/render/drawable.h"
#include "engine/render/shader_globals.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "foundation/core/seeded_random.h"
#include "foundation/core/spawn.h"
#include "layoutgen/graph/room_layout_top_floor.h"
#include "layoutgen/model/building_layout.h"
#include "map/level_map.h"
#include "map/map_manager.h"
#include "map/room_map.h"

namespace marlow {

namespace {

constexpr std::string_view UndergroundTopYId = "_UndergroundTopY";
// Lower limit for computed widths and heights, so that an empty or reversed span does not scale a
// piece to zero or mirror it.
constexpr float MinWorldSize = 0.0001f;
constexpr uint32_t EdgeDecorSeedSalt = 0xB0E5700Du;
// Combined with the map seed through Salted32. Another value changes which roof props are drawn
// for the same seed.
constexpr uint32_t RoofPropSeedSalt = 0xB528A75Du;

// The threshold is a few of the smallest representable floats, so this is nearly an exact test for
// zero. A small offset such as 0.001 still counts as set.
bool ApproximatelyZero(float value) { return std::abs(value) < 8 * std::numeric_limits<float>::denorm_min(); }

// The local scale on one axis that gives the world size under the node's parent.
float LocalScaleForWorldSize(const engine::Node& node, int axis, float worldSize) {
    // A parent scale of 2 and a wanted size of 6 give a local scale of 3. A parent scaled almost
    // to zero is ignored, since dividing by it would blow the value up.
    float parentScale = 1;
    if (const engine::Node* parent = node.Parent()) parentScale = std::abs(parent->LossyScale()[axis]);
    return parentScale > 0.00001f ? worldSize / parentScale : worldSize;
}

// The result has the wanted size only when the piece measures one unit on this axis at scale 1.
// The other two axes keep their scale.
void SetWorldSizeOnAxis(engine::Node& node, int axis, float worldSize) {
    glm::vec3 scale = node.LocalScale();
    scale[axis] = LocalScaleForWorldSize(node, axis, worldSize);
    node.SetLocalScale(scale);
}

// The same map seed shows the same edge decor while the game runs; a new process may show other pieces.
int32_t EdgeDecorHash(int32_t seed, int32_t roomId, int32_t side) {
    // Drawn once, at the first call, and then kept for the life of the process. That is why
    // repeated builds of one map agree with each other.
    static const uint32_t processSalt = engine::Random::Bits32();
    uint32_t h = processSalt ^ 0x9E3779B9u;
    // The values are mixed in one after another, so their order matters and swapping room and side
    // gives another hash. The arithmetic is unsigned because its overflow wraps by definition.
    for (uint32_t v : {static_cast<uint32_t>(seed), static_cast<uint32_t>(roomId), static_cast<uint32_t>(side)}) {
        h ^= v + 0x9E3779B9u + (h << 6) + (h >> 2);
        h *= 0x85EBCA6Bu;
    }
    return static_cast<int32_t>(h);
}

// An empty mask becomes null instead of a mask without cells, and CollectExposedCellEdges is
// handed that null as it is.
std::shared_ptr<const CellMask> MaskFromColumns(const std::vector<std::vector<bool>>& columns) {
    if (columns.empty()) return nullptr;
    // The height comes from the first column, so no column may be longer than that one.
    auto mask = std::make_shared<CellMask>(static_cast<int32_t>(columns.size()),
                                           static_cast<int32_t>(columns[0].size()), false);
    for (size_t c = 0; c < columns.size(); ++c)
        for (size_t r = 0; r < columns[c].size(); ++r)
            mask->Set(static_cast<int32_t>(c), static_cast<int32_t>(r), columns[c][r]);
    return mask;
}

// A room's horizontal doorway anchor on its west or east side, in world space.
bool TryGetHorizontalGateWorld(const RoomMap& room, bool east, glm::vec3& world) {
    const engine::Node* parent = room.modelHolder ? room.modelHolder.Get() : &room.GetNode();
    float scaleX = room.modelHolder ? room.modelHolder->LocalScale().x : 1.0f;
    // Keeps the division below away from zero.
    if (ApproximatelyZero(scaleX)) scaleX = 1;
    // The holder's origin is the west side, and east lies toward negative local x. The width is
    // divided by the holder's scale because TransformPoint multiplies it back: width 6 at scale 2
    // gives local -3, which is 6 units away again.
    glm::vec3 local = east ? glm::vec3(-room.OuterWidthX / scaleX, 0, 0) : glm::vec3(0);
    world = parent->TransformPoint(local);
    return true;
}

} // namespace

// ---- geometry

float MapManager::LeftEdgeOfColumn(int col) const { return GetCellWorldCenter(col, 0).x - cellWidth / 2; }
float MapManager::RightEdgeOfColumn(int col) const { return GetCellWorldCenter(col, 0).x + cellWidth / 2; }
float MapManager::BottomOfRow(int row) const { return GetCellWorldCenter(0, row).y - cellHeight / 2; }
// Takes the bottom of the next row and steps down by the gap between rows. For the top row this
// asks for the centre of a row beyond the grid, so GetCellWorldCenter has to work there too.
float MapManager::TopOfRow(int row) const {
    return GetCellWorldCenter(0, row + 1).y - cellHeight / 2 - EffectiveRoomCellGap().y;
}
// The span includes the gaps between its columns but none outside them. It expects c0 to be no
// greater than c1; a reversed span collapses to the minimum size.
float MapManager::GetGridColumnSpanWorldWidth(int c0, int c1) const {
    return std::max(RightEdgeOfColumn(c1) - LeftEdgeOfColumn(c0), MinWorldSize);
}
float MapManager::GetGridColumnSpanCenterWorldX(int c0, int c1) const {
    return (LeftEdgeOfColumn(c0) + RightEdgeOfColumn(c1)) / 2;
}

// Without a mask the whole grid rectangle counts as building. Callers may pass cells outside the
// grid and get false.
bool MapManager::IsMaskCellValid(int col, int row) const {
    if (col < 0 || row < 0 || col >= widthMap_ || row >= heightMap_) return false;
    if (_buildingMask.empty()) return true;
    // The mask may be smaller than the grid; cells it does not cover are outside the building.
    if (col >= static_cast<int>(_buildingMask.size()) || row >= static_cast<int>(_buildingMask[col].size()))
        return false;
    return _buildingMask[col][row];
}

// Only looks: it neither creates a holder nor stores the one it finds by name. The clearing
// methods can therefore run when no shell was ever built.
engine::Node* MapManager::FindShellHolder(const engine::Ref<engine::Node>& field, std::string_view name) const {
    if (field) return field.Get();
    return mapHolder ? mapHolder->Find(name) : nullptr;
}

// Looks for a child of that name before adding one, so an existing holder is taken over instead of
// getting a twin. The result is stored in the field for later calls.
engine::Node* MapManager::EnsureShellHolder(engine::Ref<engine::Node>& field, std::string_view name) {
    if (field) return field.Get();
    if (!mapHolder) return nullptr;
    engine::Node* holder = mapHolder->Find(name);
    if (!holder) holder = &mapHolder->AddChild(std::string(name));
    field = engine::Ref<engine::Node>(holder);
    return holder;
}

// ---- outer walls

float MapManager::LowestSouthAnchorOverRun(int row, int runStart, int runEnd) const {
    // The bottom wall meets the floors of the rooms above it; the row's own bottom when none stands over the run.
    bool found = false;
    float lowest = 0;
    for (const auto& ref : currRoomMaps) {
        const RoomMap* room = ref.Get();
        // A room counts when it overlaps the run in part. For a run over columns 2 to 5, a room
        // over 4 to 7 is included and one over 6 to 7 is not.
        if (!room || room->Row != row || room->MaxCol < runStart || room->MinCol > runEnd) continue;
        glm::vec3 anchor;
        // Asks at the first column that lies in both the room and the run, so a room over columns
        // 0 to 3 is asked at column 2 for a run starting there.
        if (!room->TryGetGateAnchor(std::max(room->MinCol, runStart), RoomConnectionEdge::South, anchor)) continue;
        const float y = room->GetNode().TransformPoint(anchor).y;
        lowest = found ? std::min(lowest, y) : y;
        found = true;
    }
    return found ? lowest : BottomOfRow(row);
}

void MapManager::SpawnBuildingBoundWallsForEdges(int w, int h) {
    if (w < 1 || h < 1 || currRoomMaps.empty()) return;
    // Walls get a holder of their own, so that the teardown finds every one of them.
    engine::Node* parent = EnsureShellHolder(boundWallHolder, BoundWallHolderName);
    if (!parent) return;
    // Collects the heights of the bottom walls for ApplySideWallVerticalOffset. The bottom walls
    // must therefore be spawned before the side walls, which are compared with them.
    _spawnedBoundBottomLocalYs.emplace();
    const glm::vec2 gap = EffectiveRoomCellGap();
    std::shared_ptr<const CellMask> mask = MaskFromColumns(_buildingMask);
    std::vector<BuildingLayout::CellEdge> edges = BuildingLayout::CollectExposedCellEdges(mask.get(), w, h);
    const std::vector<BuildingLayout::WallRun> runs = BuildingLayout::MergeEdgesIntoRuns(edges);

    if (!boundWallBottomPrefab.empty() && _underGroundHeight >= 1) {
        for (const BuildingLayout::WallRun& run : runs) {
            // For a south run the fixed axis is the row and the run goes over columns. Undersides
            // at or above the ground row get no bottom wall.
            if (run.Side != RoomConnectionEdge::South || run.FixedAxis >= _underGroundHeight) continue;
            const int length = run.RunLength();
            // A run of 3 cells has 2 gaps inside it: with cells 4 wide and gaps of 0.5 the wall is
            // 13 wide.
            const float width = cellWidth * static_cast<float>(length) + gap.x * static_cast<float>(length - 1);
            const float x = LeftEdgeOfColumn(run.RunStart) + width / 2;
            const float y = LowestSouthAnchorOverRun(run.FixedAxis, run.RunStart, run.RunEnd);
            engine::Node* wall = Spawn(boundWallBottomPrefab, {x, y, 0}, parent);
            if (!wall) continue;
            SetWorldSizeOnAxis(*wall, 0, width);
            // A positive offset lowers the wall, measured in the holder's local space.
            if (!ApproximatelyZero(boundWallBottomVerticalOffset)) {
                glm::vec3 p = wall->LocalPosition();
                p.y -= boundWallBottomVerticalOffset;
                wall->SetLocalPosition(p);
            }
            // Recorded after the offset, so the side walls are compared with the final height.
            _spawnedBoundBottomLocalYs->push_back(wall->LocalPosition().y);
        }
    }

    // Finds where a side wall stands: at the outermost doorway anchor among the matching rooms,
    // the smallest x for west and the largest for east. When no room matches, the edge of the grid
    // column is used.
    auto sideWallX = [&](bool west, auto&& roomMatches, int column) {
        bool found = false;
        float x = 0;
        for (const auto& ref : currRoomMaps) {
            RoomMap* room = ref.Get();
            if (!room || !roomMatches(*room)) continue;
            glm::vec3 anchor;
            if (!TryGetHorizontalGateWorld(*room, !west, anchor)) continue;
            x = !found ? anchor.x : (west ? std::min(x, anchor.x) : std::max(x, anchor.x));
            found = true;
        }
        if (!found) x = west ? LeftEdgeOfColumn(column) : RightEdgeOfColumn(column);
        return x;
    };
    // The wall is placed at the bottom of its first row and then stretched, so its prefab has to
    // grow upward from its origin. The offset comes last because it changes the position and scale
    // set here.
    auto spawnSideWall = [&](const std::string& prefab, float x, int rowStart, int length) {
        engine::Node* wall = Spawn(prefab, {x, BottomOfRow(rowStart), 0}, parent);
        if (!wall) return;
        SetWorldSizeOnAxis(*wall, 1, cellHeight * static_cast<float>(length) + gap.y * static_cast<float>(length - 1));
        ApplySideWallVerticalOffset(*wall);
    };

    // With a mask, each straight piece of the outline gets its own wall, so a stepped building is
    // followed. Without one, a single wall per side covers the full height.
    if (!_buildingMask.empty()) {
        for (const BuildingLayout::WallRun& run : runs) {
            const bool west = run.Side == RoomConnectionEdge::West;
            if (!west && run.Side != RoomConnectionEdge::East) continue;
            const std::string& prefab = west ? boundWallLeftPrefab : boundWallRightPrefab;
            if (prefab.empty()) continue;
            float x = sideWallX(
                west,
                [&](const RoomMap& room) {
                    // For west and east runs the fixed axis is the column and the run goes over
                    // rows, the reverse of the south runs above.
                    return room.Row >= run.RunStart && room.Row <= run.RunEnd &&
                           (west ? room.MinCol : room.MaxCol) == run.FixedAxis;
                },
                run.FixedAxis);
            spawnSideWall(prefab, x, run.RunStart, run.RunLength());
        }
    } else {
        for (bool west : {true, false}) {
            const std::string& prefab = west ? boundWallLeftPrefab : boundWallRightPrefab;
            if (prefab.empty()) continue;
            auto touches = [&](const RoomMap& room) { return west ? room.MinCol == 0 : room.MaxCol + 1 == w; };
            bool any = std::any_of(currRoomMaps.begin(), currRoomMaps.end(),
                                   [&](const auto& ref) { return ref && touches(*ref.Get()); });
            // A side that no room touches gets no wall at all.
            if (!any) continue;
            spawnSideWall(prefab, sideWallX(west, touches, west ? 0 : w - 1), 0, h);
        }
    }
    // The heights hold for this build only. With the list gone, ApplySideWallVerticalOffset leaves
    // a wall unchanged.
    _spawnedBoundBottomLocalYs.reset();
}

// Lowers the foot of a side wall that starts beside a bottom wall, so that the two meet. Side
// walls further up keep their place.
void MapManager::ApplySideWallVerticalOffset(engine::Node& wall) const {
    const float offset = boundWallLeftRightVerticalOffset;
    if (ApproximatelyZero(offset) || _underGroundHeight < 1 || !_spawnedBoundBottomLocalYs) return;
    const engine::Node* parent = wall.Parent();
    // The row is clamped because the underground may be as high as the whole map. The line is then
    // brought into the holder's space, where the wall positions are compared.
    const float groundWorldY = BottomOfRow(std::min(_underGroundHeight, heightMap_ - 1));
    const float groundLocalY = parent ? parent->InverseTransformPoint({0, groundWorldY, 0}).y : groundWorldY;
    glm::vec3 p = wall.LocalPosition();
    if (p.y >= groundLocalY) return;
    // Half the offset is the tolerance for calling two feet level. Both heights are local to the
    // same holder, so they can be compared directly.
    const bool nearBottomSegment = std::any_of(_spawnedBoundBottomLocalYs->begin(), _spawnedBoundBottomLocalYs->end(),
                                               [&](float y) { return std::abs(y - p.y) <= std::abs(offset) / 2; });
    if (!nearBottomSegment) return;
    // The foot goes down and the scale grows by the same amount, which keeps the top in place for
    // a wall one unit high at scale 1. Foot -6, height 6 and offset 0.5 become foot -6.5 and
    // height 6.5, with the top still at 0.
    p.y -= offset;
    wall.SetLocalPosition(p);
    glm::vec3 scale = wall.LocalScale();
    scale.y += offset;
    wall.SetLocalScale(scale);
}

// ---- pieces on the outer walls

bool MapManager::IsRoomOnMaskPerimeterSide(const RoomDef& def, RoomConnectionEdge side, int w) const {
    // Without a mask only the east and west sides can be on the perimeter; north and south are
    // answered with false.
    if (_buildingMask.empty()) {
        if (side == RoomConnectionEdge::East) return def.MaxCol() + 1 == w;
        if (side == RoomConnectionEdge::West) return def.StartCol == 0;
        return false;
    }
    const int maskW = static_cast<int>(_buildingMask.size());
    const int maskH = static_cast<int>(_buildingMask[0].size());
    // The row limit is the height of the first column, so the mask's columns must all be equally
    // long.
    auto valid = [&](int c, int r) { return c >= 0 && r >= 0 && c < maskW && r < maskH && _buildingMask[c][r]; };
    // One exposed cell is enough. A room over columns 2 and 3 is on the south perimeter when only
    // the cell under column 3 is outside the building.
    for (int c = def.StartCol; c <= def.MaxCol(); ++c) {
        if (!valid(c, def.Row)) continue;
        switch (side) {
        case RoomConnectionEdge::West:
            if (c == 0 || !valid(c - 1, def.Row)) return true;
            break;
        case RoomConnectionEdge::East:
            if (c == maskW - 1 || !valid(c + 1, def.Row)) return true;
            break;
        case RoomConnectionEdge::North:
            if (def.Row == maskH - 1 || !valid(c, def.Row + 1)) return true;
            break;
        case RoomConnectionEdge::South:
            if (def.Row == 0 || !valid(c, def.Row - 1)) return true;
            break;
        default:
            break;
        }
    }
    return false;
}

// Picks evenly among the names that are not empty and takes one number from the stream. A list
// with nothing to pick returns before that, leaving the stream where it was.
std::string MapManager::PickRandomDecorPrefab(const std::vector<std::string>& list, SeededRandom& stream) {
    const int templates = CountNonNullInDecorList(&list);
    if (templates == 0) return {};
    int k = stream.Next(templates);
    // The counter goes down only on usable names. For a list of A, an empty name and B with k = 1,
    // A lowers it to 0, the empty name is passed over and B is returned.
    for (const std::string& prefab : list) {
        if (prefab.empty()) continue;
        if (k-- == 0) return prefab;
    }
    return {};
}

void MapManager::SpawnBuildingEdgeWallDecor(const std::vector<RoomDef>& rooms, int w, int h, int seed, int groundRow) {
    if (!ListHasAnyNonNullPrefab(&bounddecorationPrefabs) || rooms.empty() || w < 1 || h < 1) return;
    engine::Node* holder = EnsureShellHolder(boundWallDecorHolder, BoundWallDecorHolderName);
    if (!holder) return;
    // Ground-floor and underground rooms stay bare.
    const int lowestRow = std::clamp(groundRow + 1, 0, h - 1);
    const float chance = std::clamp(edgeRoomBoundWallDecorSpawnChance, 0.0f, 1.0f);
    const float thickness = std::max(boundWallDecorThicknessAlongX, 0.0f);
    for (const RoomDef& def : rooms) {
        if (def.Row < lowestRow) continue;
        const bool west = IsRoomOnMaskPerimeterSide(def, RoomConnectionEdge::West, w);
        const bool east = IsRoomOnMaskPerimeterSide(def, RoomConnectionEdge::East, w);
        if (!west && !east) continue;
        RoomMap* room = FindRoomByLayoutId(def.Id);
        if (!room) continue;
        for (int side : {1, 2}) {
            // Side 1 is west and side 2 is east. The number also goes into the hash, so the two
            // sides of a room are drawn independently.
            if ((side == 1 && !west) || (side == 2 && !east)) continue;
            // Every side of every room starts a stream of its own, so adding or skipping a room
            // does not change what the others get.
            SeededRandom stream(
                static_cast<int32_t>(static_cast<uint32_t>(EdgeDecorHash(seed, def.Id, side)) ^ EdgeDecorSeedSalt));
            if (chance > 0 && stream.NextDouble() < chance)
                TrySpawnBoundWallDecorAtEdge(room, holder, stream, side == 1, thickness, 0);
        }
    }
}

void MapManager::TrySpawnBoundWallDecorAtEdge(RoomMap* room, engine::Node* parent, SeededRandom& stream, bool west,
                                              float thickness, float belowFloor) {
    // Takes the next number of the stream whose first one decided whether a piece appears, so the
    // order of the two draws matters.
    const std::string prefab = PickRandomDecorPrefab(bounddecorationPrefabs, stream);
    if (prefab.empty() || !parent || !room) return;
    const engine::Node* gateParent = room->modelHolder ? room->modelHolder.Get() : &room->GetNode();
    float scaleX = room->modelHolder ? room->modelHolder->LocalScale().x : 1.0f;
    if (ApproximatelyZero(scaleX)) scaleX = 1;
    glm::vec3 local = west ? glm::vec3(0) : glm::vec3(-room->OuterWidthX / scaleX, 0, 0);
    // Moves the piece outward on both sides: local x grows toward the west, so west adds and east
    // subtracts. With width 6, scale 1 and thickness 0.2, the pieces stand at local 0.2 and -6.2.
    local.x += west ? thickness : -thickness;
    glm::vec3 point = gateParent->TransformPoint(local);
    point.y -= belowFloor;
    engine::Node* decor = Spawn(prefab, point, glm::quat(1, 0, 0, 0), parent);
    if (!decor) return;
    decor->SetName(fmt::format("BoundDecor_room{}_{}", room->LayoutRoomId, west ? "L" : "R"));
    // One model serves both sides; the east piece is mirrored along x.
    decor->SetLocalScale(west ? glm::vec3(1, 1, 1) : glm::vec3(-1, 1, 1));
}

// ---- roof

void MapManager::SpawnTopFloorCellRoofProps(int w, int h, int seed, const std::vector<RoomDef>& rooms) {
    // The roof pieces depend on this check too: without a usable prop in the list no column gets a
    // roof.
    if (!ListHasAnyNonNullPrefab(&topFloorCellRoofPrefabs) || w < 1 || h < 1) return;
    engine::Node* holder = EnsureShellHolder(topFloorRoofHolder, TopFloorRoofHolderName);
    if (!holder) return;
    const int topRow = h - 1;
    SeededRandom propStream(Salted32(seed, RoofPropSeedSalt));
    std::vector<int32_t> columns;
    // Either only the columns with a room in the top row get a roof, or every column whose top
    // cell belongs to the building, occupied or not.
    if (topFloorCellRoofOnlyOnOccupiedColumns) {
        RoomLayoutTopFloor::GetOccupiedTopRowColumns(w, topRow, &rooms, &columns);
    } else {
        for (int c = 0; c < w; ++c)
            if (IsMaskCellValid(c, topRow)) columns.push_back(c);
    }
    for (int c : columns) {
        // The middle of the cell's upper edge, moved by the configured offset. The roof piece and
        // its prop share this point.
        const glm::vec3 point =
            GetCellWorldCenter(c, topRow) + glm::vec3(0, cellHeight / 2, 0) + topFloorCellRoofPositionOffset;
        // Every roof column has its piece: a theme with roof props must name one.
        if (engine::Node* roof = Spawn(roofPrefab, point, holder)) roof->SetName(fmt::format("Roof_c{}", c));
        // Props are not reproducible from the seed: the draw comes from the unseeded source.
        if (engine::Random::Range(0, 100) < 50) continue;
        // The seeded stream advances only for columns that passed the coin toss, so the prop a
        // column gets also depends on how many earlier columns passed.
        const std::string prop = PickRandomDecorPrefab(topFloorCellRoofPrefabs, propStream);
        if (prop.empty()) continue;
        if (engine::Node* piece = Spawn(prop, point, holder)) piece->SetName(fmt::format("TopRoof_c{}", c));
    }
}

int32_t MapManager::Salted32(int32_t seed, uint32_t salt) {
    return static_cast<int32_t>(static_cast<uint32_t>(seed) ^ salt);
}

// ---- empty cells

float MapManager::ResolveEmptyCellDepthZ() const {
    // Takes the depth of the deepest room so that the cubes fill the same space. With no rooms, or
    // none reporting a positive depth, the configured depth below is used.
    if (emptyCellsMatchRoomDepthZ) {
        float deepest = 0;
        for (const auto& ref : currRoomMaps)
            if (const RoomMap* room = ref.Get()) deepest = std::max(deepest, room->HollowBoxSpanLocalZ());
        if (deepest > 0) return deepest;
    }
    return std::max(emptyCellCubeDepth, 0.001f);
}

void MapManager::FillEmptyCellsWithCubes(int w, int h, const std::vector<RoomDef>& rooms) {
    engine::Node* holder = EnsureShellHolder(emptyCellHolder, EmptyCellHolderName);
    if (!holder || w < 1 || h < 1) return;
    // Occupancy comes from the room definitions, so a cell counts as taken even if its room was
    // not spawned. Parts of a room outside the grid are ignored.
    std::vector<std::vector<bool>> occupied(w, std::vector<bool>(h, false));
    for (const RoomDef& def : rooms)
        for (int c = def.StartCol; c <= def.MaxCol(); ++c)
            if (c >= 0 && c < w && def.Row >= 0 && def.Row < h) occupied[c][def.Row] = true;
    // Both tables start afresh with the same shape, indexed by column and then row. Cubes of an
    // earlier fill are not destroyed here; ClearEmptyCellBlocks does that.
    _emptyCellFillOccupancy.assign(w, std::vector<bool>(h, false));
    _emptyCellFillObjects.assign(w, std::vector<engine::Ref<engine::Node>>(h));

    const float depthZ = ResolveEmptyCellDepthZ();
    const float pad = std::max(emptyCellSeamOverlap, 0.0f);
    // The overlap lets neighbouring cubes close the seam between them. The depth scale can only
    // deepen a cube, never make it shallower than depthZ.
    const glm::vec3 size{EmptyCellWorldSizeX(pad), EmptyCellWorldSizeY(pad),
                         depthZ * std::max(emptyCellCubeDepthScale, 1.0f)};
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            if (occupied[c][r] || !IsMaskCellValid(c, r)) continue;
            const glm::vec3 centre = GetCellWorldCenter(c, r);
            // Keeps the far face at depthZ plus the spawn offset, whatever the depth scale. With
            // depthZ 4, no offset and a scale of 1.5, the cube is 6 deep and centred at 1, so it
            // reaches from -2 to 4.
            const glm::vec3 position{centre.x, centre.y, depthZ + roomSpawnOffset.z - size.z / 2};
            engine::Node* cube = nullptr;
            if (!emptyCellCubePrefab.empty()) cube = GetWorld().Instantiate(emptyCellCubePrefab, holder);
            // A plain unit box stands in when no prefab is named or it could not be created.
            if (!cube) {
                cube = &holder->AddChild("EmptyCellCube");
                cube->Add<engine::BoxRenderer>().SetSize({1, 1, 1});
            }
            cube->SetWorldPosition(position);
            cube->SetWorldRotation(glm::quat(1, 0, 0, 0));
            RoomMap::SetCubeRootWorldSize(cube, size);
            cube->SetName(fmt::format("GroundFillEmpty_c{}_r{}", c, r));
            // The void questions IsVoidAboveCell and IsGroundTierOpenColumn read these records, so
            // the fill has to run before they are asked.
            _emptyCellFillOccupancy[c][r] = true;
            _emptyCellFillObjects[c][r] = engine::Ref<engine::Node>(cube);
        }
    }
}

bool MapManager::HasEmptyCellFillAt(int col, int row) const {
    if (col < 0 || row < 0 || col >= static_cast<int>(_emptyCellFillOccupancy.size())) return false;
    if (row >= static_cast<int>(_emptyCellFillOccupancy[col].size())) return false;
    return _emptyCellFillOccupancy[col][row];
}

engine::Node* MapManager::GetEmptyCellFillObject(int col, int row) const {
    // This call also checks the bounds for the lookup below, since the two tables have the same
    // shape.
    if (!HasEmptyCellFillAt(col, row)) return nullptr;
    return _emptyCellFillObjects[col][row].Get();
}

// ---- the underground backdrop

void MapManager::ApplyUndergroundBackdropTransforms(int w, int h, int groundRow) {
    if (w < 1 || h < 1) return;
    // The ground line is the bottom of the ground row; everything below it is underground.
    // Clamping keeps the line inside the building when groundRow lies beyond the grid.
    const float groundLine = BottomOfRow(std::clamp(groundRow, 0, h - 1));
    // Set before the level is looked up, so shaders receive the line even on a map without a
    // backdrop.
    engine::render::ShaderGlobals::SetFloat(UndergroundTopYId, groundLine);
    // The map runs without a backdrop; there is nothing to fit then.
    marlow::LevelMap* level = LevelMap.Get();
    if (!level) return;
    const float bottom = BottomOfRow(0);
    const float undergroundHeight = std::max(groundLine - bottom, 0.0f);
    const float middle = bottom + undergroundHeight / 2;
    const float stripHeight = std::max(undergroundHeight, MinWorldSize);

    if (engine::Node* background = level->background.Get()) {
        glm::vec3 p = background->WorldPosition();
        background->SetWorldPosition({p.x, groundLine, p.z});
    }
    if (!_buildingMask.empty()) {
        // The extra strips of the previous outline go first, because the calls below ask the level
        // for new ones on each fit.
        level->ClearSpawnedSideStrips();
        SpawnSilhouetteSideStrips(std::clamp(groundRow, 0, h - 1));
        SpawnCavityFills(h, std::clamp(groundRow, 0, h - 1));
    } else {
        auto place = [&](engine::Node* strip, float x) {
            if (!strip) return;
            // An earlier building's silhouette may have hidden it.
            strip->SetActive(true);
            glm::vec3 p = strip->WorldPosition();
            strip->SetWorldPosition({x, middle, p.z});
            // With ground row 0 the underground has no height, and the strip shrinks to the
            // minimum size instead of zero.
            SetWorldSizeOnAxis(*strip, 1, stripHeight);
        };
        place(level->groundLeft.Get(), LeftEdgeOfColumn(0));
        place(level->groundRight.Get(), RightEdgeOfColumn(w - 1));
    }
    if (engine::Node* groundBottom = level->groundBottom.Get()) {
        glm::vec3 p = groundBottom->WorldPosition();
        groundBottom->SetWorldPosition({p.x, bottom, p.z});
    }
}

// Groups the underground rows, from the bottom up, into stretches whose outermost column is the
// same. West edges 2, 2, 1 for rows 0 to 2 give one run at column 2 over rows 0 to 1 and one at
// column 1 for row 2.
std::vector<MapManager::SilhouetteRun> MapManager::CollectSilhouetteRuns(bool west, int groundRow) const {
    std::vector<SilhouetteRun> runs;
    std::optional<SilhouetteRun> open;
    for (int r = 0; r < groundRow && r < heightMap_; ++r) {
        int edge = -1;
        // Scans inward from the chosen side and stops at the first building cell. Holes further
        // inside the row have no influence on the outline.
        for (int i = 0; i < widthMap_ && edge < 0; ++i) {
            const int c = west ? i : widthMap_ - 1 - i;
            if (IsMaskCellValid(c, r)) edge = c;
        }
        // A row outside the building, or a step in the outline, closes the open run.
        if (open && (edge < 0 || open->edgeCol != edge)) {
            runs.push_back(*open);
            open.reset();
        }
        if (edge < 0) continue;
        if (!open) open = SilhouetteRun{edge, r, r};
        open->rowEnd = r;
    }
    if (open) runs.push_back(*open);
    return runs;
}

void MapManager::SpawnSilhouetteSideStrips(int groundRow) {
    // Used without a null check here; the caller, ApplyUndergroundBackdropTransforms, returns
    // early when there is no level.
    marlow::LevelMap* level = LevelMap.Get();
    for (bool west : {true, false}) {
        const std::vector<SilhouetteRun> runs = CollectSilhouetteRuns(west, groundRow);
        // The level's own strip takes the lowest run and further runs get additional strips. With
        // nothing underground on this side the strip is hidden, and a later fit activates it
        // again.
        engine::Node* first = west ? level->groundLeft.Get() : level->groundRight.Get();
        if (runs.empty()) {
            if (first) first->SetActive(false);
            continue;
        }
        for (size_t i = 0; i < runs.size(); ++i) {
            engine::Node* strip = i == 0 ? first : level->GetOrCreateSideStrip(first);
            if (!strip) continue;
            strip->SetActive(true);
            const SilhouetteRun& run = runs[i];
            const float x = west ? LeftEdgeOfColumn(run.edgeCol) : RightEdgeOfColumn(run.edgeCol);
            // The strip is centred between the bottom of its first row and the top of its last, so
            // its prefab must have its origin at mid-height.
            const float y = (BottomOfRow(run.rowStart) + TopOfRow(run.rowEnd)) / 2;
            glm::vec3 p = strip->WorldPosition();
            strip->SetWorldPosition({x, y, p.z});
            SetWorldSizeOnAxis(*strip, 1, std::max(TopOfRow(run.rowEnd) - BottomOfRow(run.rowStart), MinWorldSize));
        }
    }
}

// Finds the gap inside a row, between its outermost building cells. The outputs have meaning only
// when the result is true, as a row without a gap may leave them at -1.
bool MapManager::TryGetMaskCavityColumns(int row, int& first, int& last) const {
    int left = -1, right = -1;
    for (int c = 0; c < widthMap_; ++c) {
        if (!IsMaskCellValid(c, row)) continue;
        if (left < 0) left = c;
        right = c;
    }
    // A gap needs at least one column between the two outer cells, so building cells at columns 1
    // and 2 cannot enclose one.
    if (left < 0 || right < left + 2) return false;
    first = -1;
    last = -1;
    // Several gaps are reported as one span. With building cells at columns 0, 2 and 4, first is 1
    // and last is 3, and column 2 is covered as well.
    for (int c = left + 1; c < right; ++c) {
        if (IsMaskCellValid(c, row)) continue;
        if (first < 0) first = c;
        last = c;
    }
    return first >= 0;
}

void MapManager::SpawnCavityFills(int h, int groundRow) {
    marlow::LevelMap* level = LevelMap.Get();
    // Without the bottom piece no gap is filled, even in rows that would use the right-hand piece.
    if (!level->groundBottom) return;
    for (int r = 0; r < h; ++r) {
        int first = 0, last = 0;
        if (!TryGetMaskCavityColumns(r, first, last)) continue;
        int ignoredFirst = 0, ignoredLast = 0;
        const bool aboveHasCavity = r + 1 < h && TryGetMaskCavityColumns(r + 1, ignoredFirst, ignoredLast);
        // Every gap below the ground row is filled. The ground row's own gap is filled only when
        // the row above has one too, and gaps higher up stay open.
        const bool filled = r < groundRow || (r == groundRow && aboveHasCavity);
        if (!filled) continue;
        const bool groundHasCavity = TryGetMaskCavityColumns(groundRow, ignoredFirst, ignoredLast);
        // The right-hand ground piece is the model where the gap meets the ground: in the ground
        // row, and in the row just below when the ground row has a gap. Deeper rows copy the
        // bottom piece.
        const bool useRight =
            level->groundRight && ((r == groundRow - 1 && groundHasCavity) || (r == groundRow && aboveHasCavity));
        engine::Node* fill =
            level->GetOrCreateCavityFill(useRight ? level->groundRight.Get() : level->groundBottom.Get());
        if (!fill) continue;
        fill->SetActive(true);
        const float left = LeftEdgeOfColumn(first);
        const float width = std::max(RightEdgeOfColumn(last) - left, MinWorldSize);
        const float bottom = BottomOfRow(r);
        const float height = std::max(TopOfRow(r) - bottom, MinWorldSize);
        SetWorldSizeOnAxis(*fill, 0, width);
        SetWorldSizeOnAxis(*fill, 1, height);
        // Asked for after both axes are sized, so that it belongs to the final scale. Subtracting
        // it puts the visible middle, not the node's origin, at the centre of the gap.
        const glm::vec3 pivot = marlow::LevelMap::GetCavityFillVisualPivotOffsetWorld(fill);
        const float z = fill->WorldPosition().z;
        fill->SetWorldPosition({left + width / 2 - pivot.x, bottom + height / 2 - pivot.y, z});
    }
}

bool MapManager::IsVoidAboveCell(int col, int row) const {
    const int above = row + 1;
    // Anything outside the grid counts as void, so every cell of the top row has void above it.
    if (col < 0 || col >= widthMap_ || above < 0 || above >= heightMap_) return true;
    return !FindRoomAt(col, above) && !HasEmptyCellFillAt(col, above);
}

// Tells whether the ground row is open at this column while something belongs underneath. It reads
// the row below ground, which is why its caller requires at least one underground row.
bool MapManager::IsGroundTierOpenColumn(int col) const {
    const int g = _underGroundHeight;
    if (FindRoomAt(col, g) || HasEmptyCellFillAt(col, g)) return false;
    // A room or a filled cell directly below needs covering, with or without a mask.
    if (FindRoomAt(col, g - 1) || HasEmptyCellFillAt(col, g - 1)) return true;
    if (_buildingMask.empty()) return false;
    int first = 0, last = 0;
    // With a mask, a column inside the ground row's gap is open too. Failing that, it is enough
    // that the cell below belongs to the building.
    if (TryGetMaskCavityColumns(g, first, last) && col >= first && col <= last) return true;
    return IsMaskCellValid(col, g - 1);
}

void MapManager::SpawnGroundCeilingVoidFills() {
    marlow::LevelMap* level = LevelMap.Get();
    if (!level || _underGroundHeight < 1) return;
    // Earlier fills are removed first, so running this again does not stack pieces on top of each
    // other.
    level->ClearSpawnedGroundVoidFills();

    std::vector<int> open;
    for (int c = 0; c < widthMap_; ++c)
        if (IsGroundTierOpenColumn(c)) open.push_back(c);
    std::vector<GroundVoidGapRun> runs = MergeContiguousVoidColumnsIntoRuns(open);
    // The sides have to be settled before the loop, which chooses the model piece by them. This
    // step can also shorten the list to two runs.
    AssignWestEastSidesToVoidRuns(runs);

    for (const GroundVoidGapRun& run : runs) {
        engine::Node* templateNode = run.IsWestSide ? level->groundLeft.Get() : level->groundRight.Get();
        if (!templateNode) continue;
        engine::Node* fill = level->CreateGroundVoidFill(templateNode);
        if (!fill) continue;
        const float runWidth = run.WorldWidth(*this);
        const glm::vec3 tp = templateNode->WorldPosition();
        fill->SetWorldPosition({GetGridColumnSpanCenterWorldX(run.ColStart, run.ColEnd), tp.y, tp.z});
        fill->SetWorldRotation(templateNode->WorldRotation());
        const glm::vec3 ts = templateNode->LocalScale();
        const float templateWidth = GetSideGroundWorldWidthX(templateNode);
        // Scales the model's own x scale by the ratio of the widths: a piece 10 wide at scale 2
        // becomes scale 1 for a run 5 wide.
        float scaleX = templateWidth > 0.00001f ? runWidth / templateWidth * ts.x : ts.x;
        scaleX *= std::max(groundVoidFillScaleXMultiplier, 0.01f);
        fill->SetLocalScale({scaleX, ts.y, ts.z});
        glm::vec3 p = fill->WorldPosition();
        // The pivot is corrected after scaling and on x only; height and depth stay those of the
        // model piece.
        p.x -= marlow::LevelMap::GetCavityFillVisualPivotOffsetWorld(fill).x;
        fill->SetWorldPosition(p);
        marlow::LevelMap::SetSideGroundMeshChildrenActive(fill, false);
        engine::Log::Info("[MapManager] Ground void fill {}: cols {}..{} ({} ô, width={:.2f})",
                          run.IsWestSide ? "trái" : "phải", run.ColStart, run.ColEnd, run.ColumnCount(), runWidth);
    }
}

// Sorts its own copy, so the caller's order does not matter. Columns 5, 1, 2, 2, 3 become the runs
// 1 to 3 and 5 to 5: a repeated column matches neither branch and is dropped. The side flag is a
// placeholder until AssignWestEastSidesToVoidRuns sets it.
std::vector<GroundVoidGapRun> MapManager::MergeContiguousVoidColumnsIntoRuns(std::vector<int> columns) {
    std::sort(columns.begin(), columns.end());
    std::vector<GroundVoidGapRun> runs;
    for (int c : columns) {
        if (!runs.empty() && runs.back().ColEnd + 1 == c)
            runs.back().ColEnd = c;
        else if (runs.empty() || runs.back().ColEnd != c)
            runs.push_back({c, c, false});
    }
    return runs;
}

void MapManager::AssignWestEastSidesToVoidRuns(std::vector<GroundVoidGapRun>& runs) const {
    if (runs.empty()) return;
    if (runs.size() == 1) {
        // The building's horizontal centre: between its westmost and eastmost valid columns.
        float centreCol = static_cast<float>(widthMap_ - 1) / 2;
        int minCol = -1, maxCol = -1;
        // Without a mask the loop does not start, and the middle of the grid remains the centre.
        for (int c = 0; c < widthMap_ && !_buildingMask.empty(); ++c)
            for (int r = 0; r < heightMap_; ++r)
                if (IsMaskCellValid(c, r)) {
                    if (minCol < 0) minCol = c;
                    maxCol = c;
                    break;
                }
        if (minCol >= 0) centreCol = static_cast<float>(minCol + maxCol) / 2;
        // With building columns 2 to 7 the centre is 4.5, so a run over 3 to 4, whose middle is
        // 3.5, counts as west. A run exactly in the centre counts as east.
        runs[0].IsWestSide = static_cast<float>(runs[0].ColStart + runs[0].ColEnd) / 2 < centreCol;
        return;
    }
    std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.ColStart < b.ColStart; });
    if (runs.size() > 2) {
        engine::Log::Warning("[MapManager] Ground void fill: {} runs found, keeping cols {}..{} and {}..{}",
                             runs.size(), runs.front().ColStart, runs.front().ColEnd, runs.back().ColStart,
                             runs.back().ColEnd);
        // Only the outermost runs are kept, which relies on the sort above. The braced list copies
        // both before the assignment replaces the contents.
        runs = {runs.front(), runs.back()};
    }
    runs[0].IsWestSide = true;
    runs[1].IsWestSide = false;
}

float GroundVoidGapRun::WorldWidth(const MapManager& map) const {
    return map.GetGridColumnSpanWorldWidth(ColStart, ColEnd);
}

// Measures the combined x extent of the boxes, quads and sprites under the node, whose own pivots
// may lie anywhere. The result is never below the minimum size, so the caller can divide by it.
float MapManager::GetSideGroundWorldWidthX(const engine::Node* root) {
    if (!root) return 1;
    std::optional<engine::render::Bounds> bounds;
    auto add = [&](const engine::render::Bounds& b) {
        if (!bounds)
            bounds = b;
        else {
            bounds->Min = glm::min(bounds->Min, b.Min);
            bounds->Max = glm::max(bounds->Max, b.Max);
        }
    };
    std::vector<engine::BoxRenderer*> boxes;
    root->GetAllInChildren(boxes, true);
    for (auto* box : boxes)
        add(box->WorldBounds());
    std::vector<engine::QuadRenderer*> quads;
    root->GetAllInChildren(quads, true);
    for (auto* quad : quads)
        add(quad->WorldBounds());
    std::vector<engine::SpriteRenderer*> sprites;
    root->GetAllInChildren(sprites, true);
    for (auto* sprite : sprites)
        if (auto b = sprite->WorldBounds()) add(*b);
    if (bounds) return std::max(bounds->Max.x - bounds->Min.x, MinWorldSize);
    // With nothing to measure, the node is taken to be one unit wide at scale 1. The absolute
    // value handles mirrored pieces.
    return std::max(std::abs(root->LossyScale().x), MinWorldSize);
}

} // namespace marlow
