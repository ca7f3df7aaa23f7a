// Which rooms the main player can go to next: the frontier of its visited rooms glows, each glowing room shows an
// arrow where the squad will come in, and the same rules answer whether a tapped room may be selected. Also the
// two previews that show rooms as visited or unvisited.
#include <glm/glm.hpp>

#include <algorithm>

#include "combat/battle/battle_turn_base_manager.h"
#include "engine/render/atlas.h"
#include "engine/scene/node.h"
#include "layoutgen/roles/room_reachable_entry_arrow_layout.h"
#include "map/ai/realtime_map_ai_room_combat.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/map_manager.h"
#include "map/map_walker_loot_marker.h"
#include "map/room_map.h"
#include "rooms/heal/heal_room_run_state.h"
#include "rooms/rescue/rescue_run_state.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/view/hud_battle.h"
#include "tutorial/enter_game_tutorial_map_service.h"
#include "tutorial/tut_manager.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {

namespace {
using ArrowLayout = RoomReachableEntryArrowLayout;

// The arrow picture is drawn this many design units square before the room's preview scales it.
constexpr glm::vec2 ArrowPictureSize{128, 128};

PlayerInstance* MainPlayerOrNull() {
    GamePlayManager* gpm = GamePlayManager::Instance();
    return gpm ? gpm->MainPlayer() : nullptr;
}

// Such a room shows its content before the visit, so the two previews lift its fog cover instead
// of choosing a visual by visited state.
bool ShowsRescueThroughCover(const RoomMap& room) {
    return room.IsRescueRoom && room.RescuePreviewSpawned && room.RescueContentVisibleBeforeVisit;
}
} // namespace

// Any one of these conditions is enough, and a manager that does not exist counts as not blocking.
// The glow and the tap check both ask here, so while this returns true a tapped room is refused as
// well.
bool MapManager::ShouldSuppressNeighborSelectHighlight() {
    if (BattleTurnBaseManager* battles = BattleTurnBaseManager::Instance(); battles && battles->ActiveBattleCount() > 0)
        return true;
    if (PopupManagerHUD* popups = PopupManagerHUD::Instance(); popups && popups->HasAnyShowingHUD()) return true;
    if (UI_NotifyLoot::IsRunning()) return true;
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (gpm && gpm->IsMainPlayerBattleExpGrantActive()) return true;
    if (const HUDBattle* hud = HUDBattle::Instance(); hud && hud->IsBattleXpGainPresentationActive()) return true;
    if (RescueRunState::IsBlockingMainPlayerRoomSelection()) return true;
    if (HealRoomRunState::IsBlockingMainPlayerRoomSelection()) return true;
    if (EnterGameTutorialMapService::IsBlockingMainPlayerRoomSelection()) return true;
    if (TutManager* tutorial = TutManager::Instance();
        tutorial && tutorial->IsTutorialBlockingMainPlayerRoomSelection())
        return true;
    if (CameraPanZoomController* camera = gpm ? gpm->GetCameraPanZoomController() : nullptr;
        camera && camera->IsExploreHighlightActive())
        return true;
    return false;
}

bool MapManager::TryGetMainPlayerMoveTargetRoom(RoomMap*& target) {
    // Cleared first so that without a GamePlayManager the callers compare and store null instead
    // of a stale room.
    target = nullptr;
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!gpm) return false;
    return gpm->TryGetMainPlayerMoveTargetRoom(target);
}

void MapManager::Update() {
    const bool suppressed = ShouldSuppressNeighborSelectHighlight();
    RoomMap* target = nullptr;
    const bool moving = TryGetMainPlayerMoveTargetRoom(target);
    // Rebuilds only when suppression, movement or destination differs from the last stored state.
    // When a walk ends, for example, moving goes from true to false and the whole frontier lights
    // up again in place of the single destination.
    if (suppressed == _lastSuppressNeighborSelectHighlight && moving == _lastMainMovingForSelectHighlight &&
        target == _lastMainMoveTargetForSelectHighlight.Get())
        return;
    // Stored before the call because ApplyNeighborSelectHighlight reads this field instead of
    // asking again. The movement fields are stored by that method itself.
    _lastSuppressNeighborSelectHighlight = suppressed;
    ApplyNeighborSelectHighlight();
}

void MapManager::LateUpdate() {
    const bool suppressed = ShouldSuppressNeighborSelectHighlight();
    // The order of the two tests matters. TryEnsureMainPlayerNeighborHighlightSourceRoom records
    // the new room as it answers, so calling it while suppressed would use up the change, and the
    // rebuild for that room would not follow once suppression ends.
    if (suppressed || !TryEnsureMainPlayerNeighborHighlightSourceRoom()) return;
    _lastSuppressNeighborSelectHighlight = suppressed;
    ApplyNeighborSelectHighlight();
}

// Returns true once for each change of the settled room and remembers that room, which makes
// LateUpdate rebuild on arrival and not on every call.
bool MapManager::TryEnsureMainPlayerNeighborHighlightSourceRoom() {
    GamePlayManager* gpm = GamePlayManager::Instance();
    PlayerInstance* main = gpm ? gpm->MainPlayer() : nullptr;
    RoomMap* current = main ? main->CurrRoom() : nullptr;
    // A non-null current also proves that gpm and main are non-null, which the unguarded calls
    // below rely on.
    if (!current || IsElevatorRideBusy()) return false;
    // A squad still on its gate path or held for an elevator has not settled yet.
    if (gpm->IsPlayerSquadGatePathActive(main) || gpm->HasPendingMoveAfterElevator(main)) return false;
    if (current == _neighborSelectHighlightSourceRoom.Get()) return false;
    _neighborSelectHighlightSourceRoom = engine::Ref<RoomMap>(current);
    return true;
}

// Rebuilds at once without comparing states. Recording standingRoom keeps LateUpdate from doing
// the same work again for that room; passing null lets the next settled room count as new.
void MapManager::RefreshNeighborSelectHighlight(RoomMap* standingRoom) {
    _neighborSelectHighlightSourceRoom = engine::Ref<RoomMap>(standingRoom);
    _lastSuppressNeighborSelectHighlight = ShouldSuppressNeighborSelectHighlight();
    ApplyNeighborSelectHighlight();
}

// Forgets the remembered state only: the glows and arrows already on the rooms stay until the next
// rebuild. With the source room empty, the next settled room counts as a change.
void MapManager::ResetNeighborSelectHighlightState() {
    _neighborSelectHighlightSourceRoom.Reset();
    _lastSuppressNeighborSelectHighlight = false;
    _lastMainMovingForSelectHighlight = false;
    _lastMainMoveTargetForSelectHighlight.Reset();
}

void MapManager::ApplyNeighborSelectHighlight() {
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!gpm || !gpm->IsPlaying() || currRoomMaps.empty()) return;
    RoomMap* target = nullptr;
    const bool moving = TryGetMainPlayerMoveTargetRoom(target);
    _lastMainMovingForSelectHighlight = moving;
    _lastMainMoveTargetForSelectHighlight = engine::Ref<RoomMap>(target);
    // Every room goes dark before any of the returns below, so each of those cases starts from a
    // clean slate and no glow or arrow survives from the last pass.
    for (const auto& ref : currRoomMaps) {
        if (RoomMap* room = ref.Get()) {
            room->SetSelectHighlightVisible(false);
            room->ClearReachableEntryArrow();
        }
    }
    // Tested ahead of suppression, so the overview's own highlight pass runs even while the normal
    // frontier is suppressed.
    if (EnterGameTutorialMapService::IsBossOverviewActive()) {
        EnterGameTutorialMapService::ApplyBossOverviewNeighborHighlightPass();
        return;
    }
    PlayerInstance* main = gpm->MainPlayer();
    if (_lastSuppressNeighborSelectHighlight || !main) return;
    if (moving) {
        // Only the destination keeps its glow while the squad walks, and no arrows show.
        if (target && IsUnvisitedRoomOnFrontier(main, target)) target->SetSelectHighlightVisible(true);
        return;
    }
    for (const auto& ref : currRoomMaps)
        if (RoomMap* room = ref.Get(); room && IsUnvisitedRoomOnFrontier(main, room))
            room->SetSelectHighlightVisible(true);
    ApplyReachablePreviewEntryArrows();
}

// The one frontier rule shared by the glow, the arrows and the tap check; a change here moves all
// three together. A null player or target is never on the frontier.
bool MapManager::IsUnvisitedRoomOnFrontier(PlayerInstance* player, RoomMap* target) {
    if (!player || !target || player->IsVisitedNodeMap(target)) return false;
    if (RealtimeMapAIRoomCombat::IsRoomBlockedForEntry(target)) return false;
    // The frontier is taken around every visited room, not only the one the squad stands in.
    for (const auto& ref : target->NeightBors()) {
        RoomMap* neighbor = ref.Get();
        // Being adjacent is not enough: the move from that visited neighbor must be allowed too.
        // One such neighbor settles it, so a room closed from one side can still be reached from
        // another.
        if (neighbor && player->IsVisitedNodeMap(neighbor) && IsNeighborRoomCanMove(player, neighbor, target))
            return true;
    }
    return false;
}

bool MapManager::IsRoomSelectableForMainPlayer(RoomMap* target) {
    if (!target || ShouldSuppressNeighborSelectHighlight()) return false;
    PlayerInstance* main = MainPlayerOrNull();
    RoomMap* current = main ? main->CurrRoom() : nullptr;
    if (!current || current == target) return false;
    // Visited rooms do not glow but can still be chosen, so going back is decided by CanMoveToNode
    // and only unvisited rooms go through the frontier rule.
    if (main->IsVisitedNodeMap(target)) return CanMoveToNode(main, target);
    return IsUnvisitedRoomOnFrontier(main, target);
}

void MapManager::ClearReachablePreviewEntryArrowsOnRooms() {
    for (const auto& ref : currRoomMaps)
        if (RoomMap* room = ref.Get()) room->ClearReachableEntryArrow();
}

void MapManager::ApplyReachablePreviewEntryArrows() {
    // Without a valid arrow config the rooms keep their glow and simply get no arrows.
    if (!reachablePreviewEntryArrowConfig.IsValid()) return;
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!gpm || !gpm->IsPlaying()) return;
    PlayerInstance* main = gpm->MainPlayer();
    RoomMap* standing = main ? main->CurrRoom() : nullptr;
    if (!standing) return;
    engine::render::Region arrow;
    for (const auto& ref : currRoomMaps) {
        RoomMap* room = ref.Get();
        if (!room || main->IsVisitedNodeMap(room) || !ShouldShowReachablePreviewEntryArrow(main, standing, room))
            continue;
        glm::vec3 localPosition;
        float rotation = 0;
        if (!TryResolveReachablePreviewEntryArrow(main, standing, room, localPosition, rotation)) continue;
        // The picture is fetched when the first room needs it and then reused for the rest, so a
        // pass that shows no arrow does not ask the store at all.
        if (!arrow)
            arrow = engine::render::PictureStore::Main().Get(reachablePreviewEntryArrowConfig.ArrowSprite(),
                                                             ArrowPictureSize);
        room->ShowReachableEntryArrow(arrow, reachablePreviewEntryArrowConfig.UniformScale(), localPosition, rotation);
    }
}

bool MapManager::ShouldShowReachablePreviewEntryArrow(PlayerInstance* player, RoomMap* standingRoom, RoomMap* target) {
    if (!player || !standingRoom || !target || player->IsVisitedNodeMap(target)) return false;
    if (!IsUnvisitedRoomOnFrontier(player, target)) return false;
    // Only whether an entry room exists matters here. TryResolveReachablePreviewEntryArrow
    // resolves it again when it places the arrow.
    RoomMap* entry = nullptr;
    return TryResolvePreviewEntryFromRoom(player, standingRoom, target, entry);
}

bool MapManager::TryGetPreviewMovementPathToRoom(PlayerInstance* player, RoomMap* standingRoom, RoomMap* target,
                                                 std::vector<RoomMap*>& path) {
    path.clear();
    if (!player || !standingRoom || !target) return false;
    // The lock of the target does not hide its arrow.
    path = FindPath(player, standingRoom, target, -1, false, true);
    return !path.empty();
}

bool MapManager::TryResolvePreviewEntryFromRoom(PlayerInstance* player, RoomMap* standingRoom, RoomMap* target,
                                                RoomMap*& entryRoom) {
    entryRoom = nullptr;
    std::vector<RoomMap*> path;
    // The room before the last on the path is where the squad steps in from: for A, B, C with C as
    // target, index 3 - 2 = 1 gives B. A path of one room has no such step and falls through to
    // the neighbors.
    if (TryGetPreviewMovementPathToRoom(player, standingRoom, target, path) && path.size() >= 2) {
        entryRoom = path[path.size() - 2];
        return entryRoom != nullptr;
    }
    if (!player || !target) return false;
    // Without a usable path, the first visited neighbor that allows the move stands in, in the
    // order of the target's neighbor list and regardless of where the squad stands.
    for (const auto& ref : target->NeightBors()) {
        RoomMap* neighbor = ref.Get();
        if (neighbor && player->IsVisitedNodeMap(neighbor) && IsNeighborRoomCanMove(player, neighbor, target)) {
            entryRoom = neighbor;
            return true;
        }
    }
    return false;
}

// Rooms on different rows are entered from above or below, and rooms on the same row from the
// side. This choice decides which of the two placements below is used.
bool MapManager::ShouldUseVerticalPreviewEntryArrow(const RoomMap* entryRoom, const RoomMap* target) {
    return entryRoom && target && entryRoom->Row != target->Row;
}

// Both outputs are zeroed first, and false means the room gets no arrow. The vertical case takes
// its direction from the two rows and needs only an x from the gate, while the sideways case needs
// a full pair of gate points.
bool MapManager::TryResolveReachablePreviewEntryArrow(PlayerInstance* player, RoomMap* standingRoom, RoomMap* target,
                                                      glm::vec3& localPosition, float& localRotationZDegrees) {
    localPosition = glm::vec3(0);
    localRotationZDegrees = 0;
    RoomMap* entry = nullptr;
    if (!TryResolvePreviewEntryFromRoom(player, standingRoom, target, entry)) return false;
    engine::Node* previewRoot = target->SelectPreviewTransform();
    if (ShouldUseVerticalPreviewEntryArrow(entry, target)) {
        ArrowLayout::CardinalDirection cardinal;
        glm::vec3 unit;
        if (!ArrowLayout::TryResolveVerticalEntryCardinalFromRows(entry->Row, target->Row, cardinal, unit))
            return false;
        if (!target->SelectPreviewSprite() || !previewRoot) return false;
        const glm::vec3 hint = ResolvePreviewEntryColumnHint(entry, target);
        float localX = 0;
        glm::vec3 border;
        // If no gate is found, localX stays 0, the preview root's own x, and the arrow is still
        // placed.
        if (TryGetPreviewEntryGateWorldOnTargetBorder(target, entry, hint, border))
            localX = previewRoot->InverseTransformPoint(target->GetWorldGateWalkPosition(border)).x;
        return ArrowLayout::TryComputeLocalArrowOnPreviewVertical(previewRoot, cardinal, localX, localPosition,
                                                                  localRotationZDegrees);
    }
    // Unlike the vertical case there is no fallback position here: without a preview root or a
    // gate pair the arrow is left out.
    glm::vec3 walkOnEntry, walkOnTarget;
    if (!previewRoot || !TryResolvePreviewEntryGatePairWalkWorld(entry, target, walkOnEntry, walkOnTarget))
        return false;
    const auto& config = reachablePreviewEntryArrowConfig;
    return ArrowLayout::TryComputeLocalArrowOnPreview(
        previewRoot, walkOnTarget, entry->GetCenterFloorStandPoint(), target->GetCenterFloorStandPoint(),
        config.BorderInset(), localPosition, localRotationZDegrees,
        {config.LeftArrowLocalOffset().x, config.LeftArrowLocalOffset().y},
        {config.RightArrowLocalOffset().x, config.RightArrowLocalOffset().y});
}

// Tries the most specific source first: the gate stored on the entry room, then the gate the map
// finds between the two, then an elevator anchor. Neither pointer is checked, so both rooms must
// be non-null.
glm::vec3 MapManager::ResolvePreviewEntryColumnHint(RoomMap* entryRoom, RoomMap* target) const {
    const glm::vec3 h = entryRoom->GetCenterFloorStandPoint();
    glm::vec3 gate;
    if (entryRoom->TryGetStoredGateWorldToward(target, h, gate)) return gate;
    if (TryGetGateWorldBetweenRooms(entryRoom, target, h, gate)) return gate;
    // A shaft without gate points: the elevator car's stand point at the first column the rooms share.
    const int firstShared = std::max(entryRoom->MinCol, target->MinCol);
    // Columns 2..5 and 4..8 share 4..5, so firstShared is max(2, 4) = 4 and the test 4 <= 5 holds.
    // For 2..3 and 5..6 it is 5 <= 3, so there is no shared column and the elevator step is
    // skipped.
    if (firstShared <= std::min(entryRoom->MaxCol, target->MaxCol)) {
        glm::vec3 anchor;
        int column = firstShared;
        // The anchor is local to the room passed first, so each of the two attempts must transform
        // it by that same room's node.
        if (TryGetVerticalElevatorSouthAnchor(entryRoom, target, firstShared, anchor, column))
            return entryRoom->GetNode().TransformPoint(anchor);
        if (TryGetVerticalElevatorSouthAnchor(target, entryRoom, firstShared, anchor, column))
            return target->GetNode().TransformPoint(anchor);
    }
    // Ends on the entry room's centre stand point, so callers get a usable hint even when no gate
    // or elevator is known.
    return h;
}

// The gate stored on the target wins, then the map's gate looked up with the target first. The
// last resort resolves a pair starting from the entry room and keeps only the target's half.
bool MapManager::TryGetPreviewEntryGateWorldOnTargetBorder(RoomMap* target, RoomMap* entryRoom, glm::vec3 columnHint,
                                                           glm::vec3& world) const {
    world = glm::vec3(0);
    if (!target || !entryRoom) return false;
    glm::vec3 gate;
    if (target->TryGetStoredGateWorldToward(entryRoom, columnHint, gate)) {
        world = target->GetWorldGateWalkPosition(gate);
        return true;
    }
    if (TryGetGateWorldBetweenRooms(target, entryRoom, columnHint, world)) return true;
    glm::vec3 onEntry;
    return TryResolveGatePairBetweenRooms(entryRoom, target, columnHint, target->GetCenterFloorStandPoint(), onEntry,
                                          world);
}

bool MapManager::TryResolvePreviewEntryGatePairWalkWorld(RoomMap* entryRoom, RoomMap* target, glm::vec3& walkOnEntry,
                                                         glm::vec3& walkOnTarget) const {
    walkOnEntry = walkOnTarget = glm::vec3(0);
    if (!entryRoom || !target) return false;
    // Held in locals so that a failed lookup leaves both results at zero. Each gate is then turned
    // into a walk position by the room it belongs to.
    glm::vec3 gateOnEntry, gateOnTarget;
    if (!TryResolveGatePairBetweenRooms(entryRoom, target, ResolvePreviewEntryColumnHint(entryRoom, target),
                                        target->GetCenterFloorStandPoint(), gateOnEntry, gateOnTarget))
        return false;
    walkOnEntry = entryRoom->GetWorldGateWalkPosition(gateOnEntry);
    walkOnTarget = target->GetWorldGateWalkPosition(gateOnTarget);
    return true;
}

// Shows the map as the given player has seen it, which need not be the main player. With no player
// the rooms are left as they are.
void MapManager::PreviewNodeMapVisited(PlayerInstance* player) {
    if (!player) return;
    for (const auto& ref : currRoomMaps) {
        RoomMap* room = ref.Get();
        if (!room) continue;
        if (ShowsRescueThroughCover(*room))
            room->HideFogCoverSprite(true, false);
        else
            room->GetVisualByStatus(player->IsVisitedNodeMap(room));
    }
}

void MapManager::PreviewMapVisitedUnion() {
    if (currRoomMaps.empty()) return;
    // Only the main player's visits count: a rival's trail stays covered.
    PlayerInstance* main = MainPlayerOrNull();
    for (const auto& ref : currRoomMaps) {
        RoomMap* room = ref.Get();
        if (!room) continue;
        // With no main player the visited test is false, so these rooms are drawn as unvisited
        // instead of being left alone.
        if (ShowsRescueThroughCover(*room))
            room->HideFogCoverSprite(true, false);
        else
            room->GetVisualByStatus(main && main->IsVisitedNodeMap(room));
    }
}

} // namespace marlow
