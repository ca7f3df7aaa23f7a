/*
 * Sets up a pooled room for a new map and answers geometry questions about its open box. The grid
 * position, loot and enemy list go in first; Init or InitFromAuthoredPrefab then resets the run
 * state, clears what the last map spawned, stores OuterWidthX and OuterHeightY and may place the
 * exit door. Those two sizes, the grid columns and the wall and depth fields feed the geometry
 * methods, so their results depend on set-up having run. In the room's frame the box is centred on
 * X and Y, is open at Z 0 and has its back plate at the far end of Z. Gate positions toward
 * neighbours are kept in world space until the next clear.
 */
#include "map/room_map.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/battle/group_unit.h"
#include "engine/render/box_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/text/text_mesh.h"
#include "foundation/core/spawn.h"
#include "items/reward_data.h"
#include "map/ai/realtime_map_ai_room_combat.h"
#include "map/elevator_controller.h"
#include "map/map_manager.h"
#include "run/player_instance.h"

namespace marlow {

namespace {
// Keeps the box faces from collapsing to zero thickness when the template has no wall thickness.
// The insets for sprites, the touch box and stand points subtract the raw wallThickness instead.
constexpr float MinWall = 0.0001f;
// An outer depth above this wins over wallHeightZ. FloorInnerFaceLocalZIgnoringWallThickness tests
// the same bound as a literal, so the two have to change together.
constexpr float MinDepth = 0.0001f;

float EffectiveWall(float wallThickness) { return std::max(wallThickness, MinWall); }

// A face's mesh: the size its box draws at a local scale of 1; none for a node without one.
std::optional<glm::vec3> MeshSize(const engine::Node& node) {
    if (auto* box = node.Get<engine::BoxRenderer>()) return box->Size();
    // A quad has no depth, so its Z is 0 and a caller that divides by the mesh size must guard
    // against it.
    if (auto* quad = node.Get<engine::QuadRenderer>()) return glm::vec3(quad->Size(), 0);
    return std::nullopt;
}

// Switches only the picture: the node stays active, and so do its children. SetNodeActive switches
// the whole node.
void SetRendererEnabled(engine::Node* node, bool enabled) {
    if (!node) return;
    if (auto* sprite = node->Get<engine::SpriteRenderer>()) sprite->SetEnabled(enabled);
}

void SetNodeActive(engine::Node* node, bool active) {
    if (node) node->SetActive(active);
}

// Searches depth first below the node; the node itself does not count as its own descendant.
bool HasDescendant(const engine::Node& node, const engine::Node* target) {
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        const engine::Node& child = node.Child(i);
        if (&child == target || HasDescendant(child, target)) return true;
    }
    return false;
}
} // namespace

// Both columns are inclusive, so columns 2 to 4 make a span of 3. This has to run before Init,
// which picks the exit face from the row and columns.
void RoomMap::SetGridData(int row, int minCol, int maxCol) {
    Row = row;
    MinCol = minCol;
    MaxCol = maxCol;
}

void RoomMap::SetRoomPaletteIndex(int index) { RoomPaletteIndex = std::max(index, 0); }

void RoomMap::SetRunRewards(const std::vector<RewardData>* rewards) {
    // The old list goes before the null test, so a null argument also leaves the room without loot
    // from its previous map.
    roomRunRewards.clear();
    if (!rewards) return;
    for (const RewardData& reward : *rewards) {
        // The room's loot is its own: battles and pick-ups change it without touching the roll.
        auto copy = std::make_shared<RewardData>();
        // The copy is made field by field: a field added to RewardData reaches the room only if it
        // is also copied here.
        copy->RewardType = reward.RewardType;
        copy->CodeReward = reward.CodeReward;
        copy->Rarity = reward.Rarity;
        copy->RewardValue = reward.RewardValue;
        copy->Level = reward.Level;
        roomRunRewards.push_back(std::move(copy));
    }
}

void RoomMap::SetRunEnemies(const std::vector<EnemyInfo>* enemies) {
    roomRunEnemies.clear();
    if (enemies) roomRunEnemies = *enemies;
}

void RoomMap::SetLockKeyRoomFlags(bool isKey, bool isLock) {
    IsKeyRoom = isKey;
    IsLockRoom = isLock;
}

void RoomMap::SetHealRoomMechanic(float healPercentOfMaxHp, int restDurationMinutes) {
    // The value is a fraction: 0.25 means a quarter of max HP, while 25 would be clamped to 1.
    // Call this after Init, because the reset there puts back 0.25 and 30 minutes.
    HealPercentOfMaxHp = std::clamp(healPercentOfMaxHp, 0.0f, 1.0f);
    HealRestDurationMinutes = std::max(restDurationMinutes, 0);
}

// Zero stands for "not set", so a negative multiplier ends up as no multiplier of the room's own
// rather than as enemies without stats.
void RoomMap::SetLayoutEnemyStatScale(float statScale) { _layoutEnemyStatScale = std::max(statScale, 0.0f); }

void RoomMap::SetLayoutPowerMultiplier(float multiplier) { SetLayoutEnemyStatScale(multiplier); }

void RoomMap::SetBattleDifficulty(RoomBattleDifficulty difficulty, float targetHpLossPercent) {
    BattleDifficulty = difficulty;
    BattleDifficultyTargetHpLossPercent = difficulty == RoomBattleDifficulty::None ? 0.0f : targetHpLossPercent;
}

void RoomMap::SetVisualCategory(RoomVisualCategory category, bool isManual) {
    VisualCategory = category;
    IsVisualCategoryManual = isManual;
}

bool RoomMap::HasActiveRescueEncounter() const {
    return IsRescueRoom && !RescueEncounterResolved && (RescuePreviewSpawned || IsStrandedRescueEncounter);
}

// The divisor is at least 1, so a reversed column range gives one cell as wide as the room instead
// of a division by zero or a negative width.
float RoomMap::CellWidthLocal() const { return OuterWidthX / static_cast<float>(std::max(1, CellSpan())); }

// Columns are grid-wide, so MinCol is subtracted first. With columns 2 to 4 and a width of 12, a
// cell is 4 wide and column 3 has its centre at 1.5 * 4 - 6 = 0.
float RoomMap::GetCellCenterLocalX(int cellCol) const {
    return (static_cast<float>(cellCol - MinCol) + 0.5f) * CellWidthLocal() - OuterWidthX / 2;
}

// In that same room, column 3 ends at 2 * 4 - 6 = 2 and column 4 at 6, the outer east side. The
// west boundary of a column equals the east boundary of the one before it.
float RoomMap::EastBoundaryLocalX(int cellCol) const {
    return static_cast<float>(cellCol - MinCol + 1) * CellWidthLocal() - OuterWidthX / 2;
}

float RoomMap::WestBoundaryLocalX(int cellCol) const {
    return static_cast<float>(cellCol - MinCol) * CellWidthLocal() - OuterWidthX / 2;
}

// Gate anchors use this depth, which leaves the wall in. With no outer depth and a wallHeightZ of
// 1 it gives 1, where GetCavityHeightZ gives 0.9 for a fixed shell with walls of 0.1.
float RoomMap::FloorInnerFaceLocalZIgnoringWallThickness() const {
    return std::max(hollowBoxOuterDepthZ > 0.0001f ? hollowBoxOuterDepthZ : wallHeightZ, 0.0f);
}

glm::vec3 RoomMap::GetDecorationFloorPivotLocal(int cellCol, int /*slotInCell*/) const {
    // Decoration models are authored 4 local units per cell, running east along local -X from the west wall.
    return {-4.0f * static_cast<float>(cellCol), 0, 0};
}

// Neighbours are few, so a linear search groups the gates by room. Positions are appended without
// a duplicate check, and their order matters: on a tie, TryGetStoredGateWorldToward keeps the
// earlier one.
void RoomMap::RegisterGateWorldTowardNeighbor(RoomMap* neighbor, glm::vec3 worldPosition) {
    if (!neighbor) return;
    for (auto& [room, positions] : _gateWorldTowardNeighbor) {
        if (room.Get() == neighbor) {
            positions.push_back(worldPosition);
            return;
        }
    }
    std::vector<glm::vec3> positions;
    positions.reserve(4);
    positions.push_back(worldPosition);
    _gateWorldTowardNeighbor.emplace_back(engine::Ref<RoomMap>(neighbor), std::move(positions));
}

// A squad is listed at most once, whatever the number of calls. IsNodeMapAvailable relies on this,
// since a duplicate entry would make one squad look like two.
void RoomMap::AssignPlayerInstance(GroupUnit* group) {
    if (!group) return;
    for (const auto& ref : playersInNode)
        if (ref.Get() == group) return;
    playersInNode.emplace_back(group);
}

void RoomMap::UnAssignPlayerInstance(GroupUnit* group) {
    std::erase_if(playersInNode, [group](const engine::Ref<GroupUnit>& ref) { return ref.Get() == group; });
}

bool RoomMap::IsNodeMapAvailable() const {
    // References whose squad is gone stay in the list until removed, so only live ones are
    // counted; the list's size could close a room that has space.
    auto live = std::count_if(playersInNode.begin(), playersInNode.end(), [](const auto& ref) { return bool(ref); });
    return live < 2;
}

// The pointer is shared with the caller, unlike the entries from SetRunRewards, so later changes
// to the reward show on both sides.
void RoomMap::AppendReward(std::shared_ptr<RewardData> reward) {
    if (reward) roomRunRewards.push_back(std::move(reward));
}

// ---- set-up

void RoomMap::SetRoomGraphDepth(int value, bool canShowDepthRoom) {
    // Stored before the text is looked up, so a template without a depth text still knows its
    // depth.
    depth = value;
    engine::Node* text = depthRoomText.Get();
    if (!text) return;
    if (canShowDepthRoom) {
        if (auto* mesh = text->Get<engine::TextMesh>()) mesh->SetText(fmt::format("{0}", value));
        text->SetActive(true);
    } else {
        text->SetActive(false);
    }
}

void RoomMap::SetIsOpenDoor(bool value) {
    IsOpenDoor = value;
    SetNodeActive(spawnRoomNotify.Get(), false);
}

void RoomMap::Init(bool isOpenDoor, float width, float height, int roomGraphDepth, bool canShowDepthRoom) {
    SetRoomGraphDepth(roomGraphDepth, canShowDepthRoom);
    // The reset wipes the role flags, difficulty, heal values and neighbours. Whatever sets those
    // has to run after Init, while the grid, palette, exit flag, loot and enemy list set before it
    // are left alone.
    ResetPooledRoomForNewMapLayout();
    ClearPooledRuntimeVisuals();
    // An exit door or a gate of the last map may have hidden a wall. All side faces come back
    // before the new layout decides which one to hide.
    RestoreHollowBoxAllSideFaceVisuals();
    const float W = std::max(0.0f, width), H = std::max(0.0f, height);
    OuterWidthX = W;
    OuterHeightY = H;
    // The faces must be in place before the exit door is tried at the end, because a door that
    // replaces a wall takes its pose from that face.
    LayoutOpenTopBox(W, H, GetCavityHeightZ());
    ScaleSpriteRenderer(hidenSpriteRenderer.Get(), W, H, false);
    ScaleSpriteRenderer(selectSpriteRenderer.Get(), W, H, false);
    ScaleSpriteRenderer(fogSpriteRenderer.Get(), W, H, false);
    SetNodeActive(selectSpriteRenderer.Get(), false);
    SetNodeActive(hidenSpriteRenderer.Get(), !isOpenDoor);
    SetIsOpenDoor(isOpenDoor);
    FitTouchBox(W, H);
    SetNodeActive(previewSpriteRendererHolder.Get(), true);
    SetNodeActive(hidenSpriteRenderer.Get(), !isOpenDoor);
    SetNodeActive(selectSpriteRenderer.Get(), false);
    SetNodeActive(fogSpriteRenderer.Get(), false);
    // SetIsOpenDoor has to come first: both the deferral test and the entrance method read
    // IsOpenDoor. When the door is deferred, nothing is spawned here and a later call to the
    // entrance method has to do it.
    if (isOpenDoor && !ShouldDeferExistDoorSpawnUntilGateVisuals()) TryApplyExitRoomOutwardEntranceVisual();
}

// Unlike Init, this leaves the faces and the cover, highlight and fog sprites at their authored
// size; it measures the box instead of building it.
void RoomMap::InitFromAuthoredPrefab(bool isOpenDoor, float fallbackOuterX, float fallbackOuterY, int roomGraphDepth,
                                     bool canShowDepthRoom) {
    SetRoomGraphDepth(roomGraphDepth, canShowDepthRoom);
    ResetPooledRoomForNewMapLayout();
    ClearPooledRuntimeVisuals();
    RestoreHollowBoxAllSideFaceVisuals();
    float W = std::max(0.0f, fallbackOuterX), H = std::max(0.0f, fallbackOuterY);
    if (engine::Node* back = hollowBoxFaces[FaceBack].Get()) {
        // The back plate's mesh is the room's authored size; the fallbacks only cover a template without one.
        glm::vec2 extents = GetFloorMeshLocalExtentsXY(back);
        // Both extents must be usable. If one is near zero, both fallbacks stay, so the room does
        // not mix a measured width with a fallback height.
        if (extents.x > 0.001f && extents.y > 0.001f) {
            W = extents.x;
            H = extents.y;
        }
    }
    OuterWidthX = W;
    OuterHeightY = H;
    FitTouchBox(W, H);
    SetNodeActive(previewSpriteRendererHolder.Get(), true);
    SetNodeActive(selectSpriteRenderer.Get(), false);
    SetNodeActive(fogSpriteRenderer.Get(), false);
    if (engine::Node* cover = hidenSpriteRenderer.Get()) {
        SetRendererEnabled(cover, true);
        cover->SetActive(!isOpenDoor);
    }
    SetIsOpenDoor(isOpenDoor);
    // No test of isOpenDoor is needed: the entrance method returns at once for a room that is not
    // open.
    if (!ShouldDeferExistDoorSpawnUntilGateVisuals()) TryApplyExitRoomOutwardEntranceVisual();
}

// The loot, enemy list, grid data and exit flag are left out on purpose of order: the build fills
// them before Init calls this, and clearing them here would empty the new room.
void RoomMap::ResetPooledRoomForNewMapLayout() {
    ClearRuntimeExistDoor();
    neightBors.clear();
    playersInNode.clear();
    IsRoomHasBattle = false;
    IsHealRoom = false;
    IsLayoutEnemyConfigRoom = false;
    IsVisited = false;
    RoomEnemiesEncounterSuppressed = false;
    HasSpawnEnemy = false;
    IsRescueRoom = false;
    RescuePreviewSpawned = false;
    RescueEncounterResolved = false;
    IsStrandedRescueEncounter = false;
    IsKeyRoom = false;
    IsLockRoom = false;
    HasKeyLootPending = false;
    _milestoneThreatEmoticonActive = false;
    _pendingHealEmoticonActive = false;
    _milestoneTimeRespawnEncounterActive = false;
    EventRoomType = TypeEventRoom::None;
    BattleDifficulty = RoomBattleDifficulty::None;
    BattleDifficultyTargetHpLossPercent = 0;
    _layoutEnemyStatScale = 0;
    _spawnedEnemyBaseStatScale = 0;
    HealPercentOfMaxHp = 0.25f;
    HealRestDurationMinutes = 30;
    rewardExpCache = 0;
    StopLockIconDeniedFlash();
    // The renderer and the node are separate switches. Enabling the picture here lets the set-up
    // decide through the node alone whether the cover shows.
    SetRendererEnabled(hidenSpriteRenderer.Get(), true);
}

// The walls run from Z 0 to D and the back plate starts where the cavity ends. With W 10, H 4, c
// 0.9 and t 0.1, the back plate is centred at Z 0.95, D is 1 and the east wall is centred at X
// 4.95, Z 0.5. Extra slab thickness grows away from the cavity, so it does not change the inner
// depth.
void RoomMap::LayoutOpenTopBox(float W, float H, float c) {
    const float t = EffectiveWall(wallThickness);
    c = std::max(c, 0.0f);
    W = std::max(W, 0.0f);
    H = std::max(H, 0.0f);
    const float S = t + std::max(0.0f, floorSlabExtraZ);
    const float D = c + t;
    struct Placement {
        glm::vec3 size, position;
    };
    const std::array<Placement, FaceCount> placements{{
        {{W, H, S}, {0, 0, c + S / 2}},
        {{t, H, D}, {W / 2 - t / 2, 0, D / 2}},
        {{t, H, D}, {-(W / 2 - t / 2), 0, D / 2}},
        {{W, t, D}, {0, H / 2 - t / 2, D / 2}},
        {{W, t, D}, {0, -(H / 2 - t / 2), D / 2}},
    }};
    for (int i = 0; i < FaceCount; ++i) {
        engine::Node* face = hollowBoxFaces[static_cast<size_t>(i)].Get();
        if (!face) continue;
        // Pooled faces may carry another rotation; sizes and positions here assume faces aligned
        // with the room's axes.
        face->SetLocalRotation(glm::quat(1, 0, 0, 0));
        SetLossyLocalScale(*face, placements[static_cast<size_t>(i)].size);
        face->SetLocalPosition(placements[static_cast<size_t>(i)].position);
    }
}

void RoomMap::ScaleSpriteRenderer(engine::Node* renderer, float W, float H, bool insetByWallThickness) const {
    if (!renderer) return;
    W = std::max(W, 0.0f);
    H = std::max(H, 0.0f);
    if (insetByWallThickness) {
        W = std::max(0.0f, W - 2 * wallThickness);
        H = std::max(0.0f, H - 2 * wallThickness);
    }
    // Without a sprite there is no picture size to divide by, so the node is scaled as if it
    // measured 1 by 1.
    auto* sprite = renderer->Get<engine::SpriteRenderer>();
    if (!sprite || !sprite->Sprite()) {
        renderer->SetLocalScale({W, H, 1});
        return;
    }
    const glm::vec4 border = sprite->Sprite().Border; // left, bottom, right, top
    const bool bordered = border.x > 0.001f || border.y > 0.001f || border.z > 0.001f || border.w > 0.001f;
    // A bordered picture would have its edges stretched by scaling, so it is switched to sliced
    // drawing and sized through its draw size, with the node's scale back at 1.
    if (sprite->Mode() != engine::render::DrawMode::Simple || bordered) {
        if (sprite->Mode() == engine::render::DrawMode::Simple) sprite->SetMode(engine::render::DrawMode::Sliced);
        const float ppu = std::max(sprite->PixelsPerUnit(), 0.0001f);
        renderer->SetLocalScale({1, 1, 1});
        // The borders set the smallest size. With 20 pixels left and right at 100 pixels per unit,
        // a W of 0.2 becomes 0.4, so the two edges do not overlap.
        sprite->SetSize({std::max(W, (border.x + border.z) / ppu), std::max(H, (border.y + border.w) / ppu)});
        return;
    }
    const glm::vec2 size = sprite->Size();
    // A plain picture is scaled by the ratio to its own size: one of 2 by 1 fitted to 10 by 4 gets
    // a scale of 5 by 4.
    renderer->SetLocalScale({W / std::max(size.x, 0.0001f), H / std::max(size.y, 0.0001f), 1});
}

void RoomMap::FitTouchBox(float W, float H) {
    engine::Node* touch = listenerTouchBox.Get();
    if (!touch) return;
    const float cavity = GetCavityHeightZ();
    // Half the cavity depth puts the box between the open face at Z 0 and the inner face of the
    // back plate.
    touch->SetLocalPosition({0, 0, cavity / 2});
    if (auto* box = touch->Get<engine::BoxRenderer>())
        box->SetSize({std::max(0.0f, W - 2 * wallThickness), std::max(0.0f, H - 2 * wallThickness), cavity});
}

// ---- geometry

float RoomMap::GetCavityHeightZ() const {
    const float t = EffectiveWall(wallThickness);
    float cavity = 0;
    if (hollowBoxOuterDepthZ > MinDepth)
        cavity = hollowBoxOuterDepthZ - t;
    else if (wallHeightZIsFixedShellDepthZ)
        cavity = std::max(t, wallHeightZ) - t;
    else
        cavity = wallHeightZ;
    return std::max(cavity, 0.0f);
}

// Follows the same three cases as GetCavityHeightZ: the same numbers give 2, 1 and 1.1, one wall
// more than the cavity. A change to one method's choice of case has to be made in the other.
float RoomMap::HollowBoxSpanLocalZ() const {
    const float t = EffectiveWall(wallThickness);
    if (hollowBoxOuterDepthZ > MinDepth) return hollowBoxOuterDepthZ;
    if (wallHeightZIsFixedShellDepthZ) return std::max(wallHeightZ, t);
    return t + std::max(0.0f, wallHeightZ);
}

glm::vec3 RoomMap::GetWorldFloorStandPointAtCavityLocalZ(float localOffsetX, float localOffsetY, float zInner) const {
    const engine::Node& node = GetNode();
    const float hx = std::max(0.0f, OuterWidthX - 2 * wallThickness) / 2;
    const float hy = std::max(0.0f, OuterHeightY - 2 * wallThickness) / 2;
    // The lowest inner corner is the floor whatever the room's rotation.
    float lowestY = std::numeric_limits<float>::max();
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            lowestY = std::min(lowestY, node.TransformPoint({sx * hx, sy * hy, zInner}).y);
    // The offsets decide only where the point lies horizontally. Its height is replaced, so a
    // localOffsetY in an upright room has no effect.
    glm::vec3 point = node.TransformPoint({localOffsetX, localOffsetY, zInner});
    point.y = lowestY;
    return point;
}

glm::vec3 RoomMap::GetWorldFloorStandPoint(float localOffsetX, float localOffsetY, bool standAtMidCavityAlongZ) const {
    const float cavity = GetCavityHeightZ();
    return GetWorldFloorStandPointAtCavityLocalZ(localOffsetX, localOffsetY,
                                                 standAtMidCavityAlongZ ? cavity / 2 : cavity);
}

glm::vec3 RoomMap::GetCenterFloorStandPoint() const { return GetWorldFloorStandPoint(0, 0, true); }

glm::vec3 RoomMap::GetOpenFaceFloorStandPoint() const { return GetWorldFloorStandPointAtCavityLocalZ(0, 0, 0); }

// Only the floor height is taken from the stand point. X and Z stay the gate's own, so the walk
// target remains under the gate.
glm::vec3 RoomMap::GetWorldGateWalkPosition(glm::vec3 gateWorldFromAnchor) const {
    const glm::vec3 local = GetNode().InverseTransformPoint(gateWorldFromAnchor);
    const glm::vec3 floor = GetWorldFloorStandPointAtCavityLocalZ(local.x, local.y, GetCavityHeightZ());
    return {gateWorldFromAnchor.x, floor.y, gateWorldFromAnchor.z};
}

bool RoomMap::TryGetGateAnchor(int cellCol, RoomConnectionEdge edge, glm::vec3& localPosition) const {
    localPosition = glm::vec3(0);
    // The column is checked for every edge, but the west and east anchors do not otherwise use it:
    // in a room of columns 2 to 4, column 4 still gets the same west anchor. These two sit at the
    // outer bottom edge, while north and south sit on the inner faces above the cell's centre.
    if (cellCol < MinCol || cellCol > MaxCol) return false;
    const float d = FloorInnerFaceLocalZIgnoringWallThickness();
    const float hyIn = std::max(0.0f, OuterHeightY - 2 * wallThickness) / 2;
    switch (edge) {
    case RoomConnectionEdge::West:
        localPosition = {-OuterWidthX / 2, -OuterHeightY / 2, d};
        return true;
    case RoomConnectionEdge::East:
        localPosition = {OuterWidthX / 2, -OuterHeightY / 2, d};
        return true;
    case RoomConnectionEdge::North:
        localPosition = {GetCellCenterLocalX(cellCol), hyIn, d};
        return true;
    case RoomConnectionEdge::South:
        localPosition = {GetCellCenterLocalX(cellCol), -hyIn, d};
        return true;
    default:
        return false;
    }
}

// The absolute scale keeps a mirrored face from giving a negative size: a 1 by 1 mesh scaled by
// -12 and 4 measures 12 by 4. Only the face's own scale counts, so the result is in its parent's
// units.
glm::vec2 RoomMap::GetFloorMeshLocalExtentsXY(const engine::Node* floor) const {
    if (!floor) return {0, 0};
    std::optional<glm::vec3> mesh = MeshSize(*floor);
    if (!mesh) return {0, 0};
    const glm::vec3 scale = glm::abs(floor->LocalScale());
    return {mesh->x * scale.x, mesh->y * scale.y};
}

void RoomMap::SetCubeRootWorldSize(engine::Node* cubeRoot, glm::vec3 targetWorldSize) {
    if (cubeRoot) SetLossyLocalScale(*cubeRoot, targetWorldSize);
}

void RoomMap::SetLossyLocalScale(engine::Node& transform, glm::vec3 targetWorldSize) {
    const glm::vec3 mesh = MeshSize(transform).value_or(glm::vec3(1));
    // Dividing by the mesh size makes the drawn size match the target: a box mesh of 2 needs a
    // scale of 5 to measure 10. The lower bound covers a quad's zero depth. A node without a mesh
    // counts as 1, so its scale is the target itself.
    transform.SetLocalScale(targetWorldSize / glm::max(mesh, glm::vec3(0.000001f)));
}

// ---- gates, exit entrance and clearing

bool RoomMap::TryGetStoredGateWorldToward(const RoomMap* neighbor, glm::vec3 worldHint,
                                          glm::vec3& worldPosition) const {
    worldPosition = glm::vec3(0);
    if (!neighbor) return false;
    for (const auto& [room, positions] : _gateWorldTowardNeighbor) {
        if (room.Get() != neighbor) continue;
        if (positions.empty()) return false;
        if (positions.size() == 1) {
            worldPosition = positions.front();
            return true;
        }
        // Vertical offsets weigh a quarter: gates of one wall differ mostly along the floor.
        float best = std::numeric_limits<float>::max();
        for (const glm::vec3& p : positions) {
            const glm::vec3 d = p - worldHint;
            // A gate 2 away along the floor scores 4; one 1 away but 3 higher scores 1 + 2.25 =
            // 3.25 and wins, although it is farther in a straight line.
            const float score = d.x * d.x + d.z * d.z + 0.25f * d.y * d.y;
            if (score < best) {
                best = score;
                worldPosition = p;
            }
        }
        return true;
    }
    return false;
}

void RoomMap::SetActiveHollowBoxHorizontalGateSegment(RoomConnectionEdge eastOrWest, int cellCol, bool active) {
    int face = -1;
    if (eastOrWest == RoomConnectionEdge::West) face = FaceWest;
    if (eastOrWest == RoomConnectionEdge::East) face = FaceEast;
    if (face < 0) return;
    engine::Node* node = hollowBoxFaces[static_cast<size_t>(face)].Get();
    glm::vec3 anchor;
    // Each side has a single face, so this shows or hides the whole wall. The anchor's value is
    // not used; the call only checks that the column belongs to the room. North and south were
    // turned away above.
    if (node && TryGetGateAnchor(cellCol, eastOrWest, anchor)) node->SetActive(active);
}

bool RoomMap::ShouldDeferExistDoorSpawnUntilGateVisuals() const {
    const MapManager* map = MapManager::Instance();
    return IsOpenDoor && map && map->CanSetupExistDoor && map->useExistDoorVerticalElevatorStylePrefab;
}

bool RoomMap::TryGetExitOutwardHollowBoxFaceIndex(int& faceIndex) const {
    faceIndex = -1;
    const MapManager* map = MapManager::Instance();
    if (!map || map->WidthMap() <= 0 || map->HeightMap() <= 0) return false;
    glm::vec3 centre;
    if (!map->TryGetBuildingLayoutWorldCenter(centre)) return false;
    if (map->useExistDoorVerticalElevatorStylePrefab) {
        // The elevator style looks at the roof before the ground, so a building of one row tries
        // the north face first. If neither face has a template for it, the choice falls through to
        // the scoring below.
        if (Row + 1 == map->HeightMap() && hollowBoxFaces[FaceNorth] &&
            map->CanResolveExistDoorVerticalPrefabForFace(this, FaceNorth)) {
            faceIndex = FaceNorth;
            return true;
        }
        if (Row == 0 && hollowBoxFaces[FaceSouth] && map->CanResolveExistDoorVerticalPrefabForFace(this, FaceSouth)) {
            faceIndex = FaceSouth;
            return true;
        }
    }
    glm::vec3 away = GetNode().WorldPosition() - centre;
    // A room at the building's centre has no outward direction, and normalizing a zero vector
    // would give values that lose every comparison. West is used instead.
    if (glm::dot(away, away) < 1e-8f)
        away = {-1, 0, 0};
    else
        away = glm::normalize(away);
    float bestScore = -std::numeric_limits<float>::infinity();
    int best = -1;
    auto consider = [&](int face, glm::vec3 outward) {
        if (face < 1 || face >= FaceCount || !hollowBoxFaces[static_cast<size_t>(face)]) return;
        const float score = glm::dot(outward, away);
        // The face that points most directly away from the centre wins. With away at (-0.8, 0.6,
        // 0), west scores 0.8 and north 0.6. The strict comparison lets the face considered first
        // keep a tie.
        if (score > bestScore) {
            bestScore = score;
            best = face;
        }
    };
    if (MinCol == 0) consider(FaceWest, {-1, 0, 0});
    if (MaxCol + 1 == map->WidthMap()) consider(FaceEast, {1, 0, 0});
    if (Row + 1 == map->HeightMap()) consider(FaceNorth, {0, 1, 0});
    // The floor opens only when no wall or ceiling of the building's edge did.
    if (Row == 0 && best < 0) consider(FaceSouth, {0, -1, 0});
    // Reached when the room touches no edge of the building with a face it has; then any existing
    // side face may be chosen.
    if (best < 0) {
        consider(FaceEast, {1, 0, 0});
        consider(FaceWest, {-1, 0, 0});
        consider(FaceNorth, {0, 1, 0});
        consider(FaceSouth, {0, -1, 0});
    }
    if (best < 0) return false;
    faceIndex = best;
    return true;
}

void RoomMap::TryApplyExitRoomOutwardEntranceVisual() {
    MapManager* map = MapManager::Instance();
    if (!map || !map->CanSetupExistDoor || !IsOpenDoor) return;
    int face = -1;
    if (!TryGetExitOutwardHollowBoxFaceIndex(face) || face < 1 || face >= FaceCount) return;
    engine::Node* faceNode = hollowBoxFaces[static_cast<size_t>(face)].Get();
    if (!faceNode) return;
    // The old door goes first, so a refresh does not leave two doors in the room.
    ClearRuntimeExistDoor();
    engine::Node* door = nullptr;
    std::string templatePath;
    glm::vec3 localPosition(0);
    glm::quat localRotation(1, 0, 0, 0);
    if ((face == FaceNorth || face == FaceSouth) && map->useExistDoorVerticalElevatorStylePrefab &&
        map->TryGetExistDoorVerticalElevatorStyle(this, face, templatePath, localPosition, localRotation)) {
        // The elevator-style door stands in the slab; the face stays.
        door = PoolManager::Instance().Spawn(templatePath, localPosition, localRotation, &GetNode(), true, true);
    } else {
        const bool underground = map->UsesUndergroundParkingThemeForGridRow(Row);
        if (underground) faceNode->SetActive(false);
        engine::Node* parent = modelHolder ? modelHolder.Get() : &GetNode();
        if (!map->TryGetExistDoorPrefabForHollowFaceIndex(face, CellSpan(), RoomPaletteIndex, Row, templatePath))
            return;
        // The face may hang under another parent than the door, so its world pose is converted
        // into the frame of the node the door will be attached to.
        const glm::vec3 position = parent->InverseTransformPoint(faceNode->WorldPosition());
        const glm::quat rotation = glm::inverse(parent->WorldRotation()) * faceNode->WorldRotation();
        door = PoolManager::Instance().Spawn(templatePath, position, rotation, parent, true, true);
        // The door replaces that wall.
        if (door && !underground) faceNode->SetActive(false);
    }
    if (!door) return;
    _runtimeExistDoor = engine::Ref<engine::Node>(door);
    door->SetLocalScale({1, 1, 1});
}

void RoomMap::ClearRuntimeExistDoor() {
    if (engine::Node* door = _runtimeExistDoor.Get()) Despawn(*door);
    _runtimeExistDoor.Reset();
}

void RoomMap::RestoreHollowBoxAllSideFaceVisuals() {
    // Starts at the east wall: the exit choice and the gate switch hide side faces only, so the
    // back plate needs no restoring.
    for (int i = FaceEast; i < FaceCount; ++i)
        SetNodeActive(hollowBoxFaces[static_cast<size_t>(i)].Get(), true);
}

engine::Node* RoomMap::EnsureDecorationRoot() {
    if (engine::Node* root = ResolveDecorationRoot()) return root;
    engine::Node* parent = _roomVisualRoot ? _roomVisualRoot.Get() : &GetNode();
    engine::Node& root = parent->AddChild("Decorations");
    _decorationRoot = engine::Ref<engine::Node>(&root);
    return &root;
}

engine::Node* RoomMap::ResolveDecorationRoot() {
    // The found root is remembered, which also lets IsProtectedRoomChild recognise it during a
    // sweep.
    if (_decorationRoot) return _decorationRoot.Get();
    engine::Node* found = nullptr;
    if (engine::Node* visual = _roomVisualRoot.Get()) found = visual->Find("Decorations");
    if (!found) found = GetNode().Find("Decorations");
    if (found) _decorationRoot = engine::Ref<engine::Node>(found);
    return found;
}

void RoomMap::ClearRuntimeDecorations() {
    engine::Node* root = ResolveDecorationRoot();
    if (!root) return;
    // Runs from the last child to the first, so a child that leaves the list does not shift those
    // still to come. The root itself stays for the next map.
    for (size_t i = root->ChildCount(); i-- > 0;)
        Despawn(root->Child(i));
}

bool RoomMap::IsProtectedRoomChild(const engine::Node& child) const {
    // Everything the template owns sits under these holders; whatever else hangs loose was left by the last map.
    if (&child == previewSpriteRendererHolder.Get() || &child == modelHolder.Get() || &child == _roomVisualRoot.Get() ||
        &child == _decorationRoot.Get())
        return true;
    for (const auto& face : hollowBoxFaces) {
        if (!face) continue;
        // A node that merely contains a face is kept as well, because despawning it would take
        // part of the box along.
        if (&child == face.Get() || HasDescendant(child, face.Get())) return true;
    }
    return false;
}

void RoomMap::ClearRuntimeSpawnedGateAndElevatorVisuals() {
    // Cars first, wherever they hang, so that one nested under a holder goes back to its pool too.
    std::vector<ElevatorController*> cars;
    GetNode().GetAllInChildren<ElevatorController>(cars, true);
    // Despawning one car can already have marked another, so each is checked before it is handed
    // back.
    for (auto it = cars.rbegin(); it != cars.rend(); ++it)
        if (!(*it)->GetNode().IsDestroying()) Despawn((*it)->GetNode(), true);
    // The door is released through its own reference before the sweep, which would otherwise
    // despawn it and leave _runtimeExistDoor pointing at a node already given up.
    ClearRuntimeExistDoor();
    auto clearChildren = [this](engine::Node& parent) {
        for (size_t i = parent.ChildCount(); i-- > 0;) {
            engine::Node& child = parent.Child(i);
            if (child.IsDestroying() || IsProtectedRoomChild(child)) continue;
            Despawn(child, true);
        }
    };
    clearChildren(GetNode());
    // When the model holder is the room's own node, it has just been swept and is not swept again.
    if (engine::Node* holder = modelHolder.Get(); holder && holder != &GetNode()) clearChildren(*holder);
}

void RoomMap::ClearPooledRuntimeVisuals() {
    ClearRuntimeGatePositions();
    // Must come before the sweep in the next line: looking up the decoration root records it, and
    // only a recorded root is protected as such.
    ClearRuntimeDecorations();
    ClearRuntimeSpawnedGateAndElevatorVisuals();
    ClearReachableEntryArrow();
}

} // namespace marlow
