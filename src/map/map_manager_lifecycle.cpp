// The map around a run: showing and hiding it, covering every room at the end, tearing it all down, and the checks
// the tutorial asks before its map lessons.
#include <algorithm>
#include <functional>

#include "battlebag/battle_bag_craft.h"
#include "engine/core/log.h"
#include "engine/render/camera_component.h"
#include "engine/scene/node.h"
#include "foundation/core/spawn.h"
#include "layoutgen/graph/room_graph_depth_from_spawn.h"
#include "map/ai/ai_controller.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/level_map.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "rooms/eventrooms/event_room_controller.h"
#include "rooms/heal/heal_room_controller.h"
#include "rooms/lockkey/lock_key_room_controller.h"
#include "rooms/mysterybox/mystery_box_run_state.h"
#include "rooms/rescue/rescue_run_state.h"
#include "run/boss_room/boss_room_controller.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "tutorial/controllers/tut_controller_base.h"
#include "tutorial/tut_manager.h"
#include "tutorial/tutorial_anchor.h"
#include "tutorial/view/ui_tut_click.h"

namespace marlow {

void MapManager::SetBattleSceneVisualsActive(bool active) {
    if (engine::Node* container = BackGroundContainer.Get()) container->SetActive(active);
    if (engine::Node* holder = mapHolder.Get()) holder->SetActive(active);
}

void MapManager::HiddenAllRooms() {
    for (const auto& ref : currRoomMaps) {
        RoomMap* room = ref.Get();
        if (!room) continue;
        room->HideFogCoverSprite(false, true);
        room->SetSelectHighlightVisible(false);
    }
    ClearEntryArrowsOfAllRooms();
}

void MapManager::ClearEntryArrowsOfAllRooms() {
    for (const auto& ref : currRoomMaps)
        if (RoomMap* room = ref.Get()) room->ClearReachableEntryArrow();
}

void MapManager::TearDownMapForMainMenu() {
    RescueRunState::Clear();
    BuildingRecycleRunState::Clear();
    BattleBagCraftRunState::Clear();
    MysteryBoxRunState::Clear();
    LockKeyRoomController::TearDown();
    EventRoomController::TearDown();
    HealRoomController::TearDown();
    BossRoomController::TearDown();
    ClearEntryArrowsOfAllRooms();
    ResetElevatorStateForMapRebuild();
    ClearEmptyCellBlocks();
    ClearTopFloorRoofProps();
    ClearBoundWallInstances();
    ClearBoundWallDecorInstances();
    if (marlow::LevelMap* level = LevelMap.Get()) level->ClearSpawnedSideStrips();
    roomDoor.clear();
    _reservedMainPlayerSpawnRoom = {};
    for (const auto& ref : currRoomMaps) {
        RoomMap* room = ref.Get();
        if (!room) continue;
        // Gates, doors and furniture of this map go back to their pools before the room does.
        room->ClearPooledRuntimeVisuals();
        Despawn(room->GetNode());
    }
    currRoomMaps.clear();
    ResetNeighborSelectHighlightState();
    RebuildVerticalBaseAdjacency({});
    _mapLayoutSeed = 0;
    _layoutRoomGameplay.reset();
    _buildingMask.clear();
    _underGroundHeight = 0;
    _emptyCellFillOccupancy.clear();
    _emptyCellFillObjects.clear();
}

void MapManager::ClearEmptyCellBlocks() {
    engine::Node* holder = FindShellHolder(emptyCellHolder, EmptyCellHolderName);
    if (!holder) return;
    for (size_t i = holder->ChildCount(); i-- > 0;)
        holder->Child(i).Destroy();
}

void MapManager::ClearTopFloorRoofProps() {
    engine::Node* holder = FindShellHolder(topFloorRoofHolder, TopFloorRoofHolderName);
    if (!holder) return;
    for (size_t i = holder->ChildCount(); i-- > 0;)
        holder->Child(i).Destroy();
}

void MapManager::ClearBoundWallInstances() {
    if (engine::Node* holder = FindShellHolder(boundWallHolder, BoundWallHolderName)) DespawnChildren(*holder);
}

void MapManager::ClearBoundWallDecorInstances() {
    if (engine::Node* holder = FindShellHolder(boundWallDecorHolder, BoundWallDecorHolderName))
        DespawnChildren(*holder);
}

int MapManager::ResolveSpawnRoomIdForDepth(const std::vector<RoomDef>& rooms,
                                           const BuildingLayoutRoomGameplayConfig* roomGameplay) const {
    return RoomGraphDepthFromSpawn::ResolveSpawnRoomId(&rooms, roomGameplay);
}

// ---- the tutorial's map lessons

namespace {

// Lessons point at rooms far enough from the spawn to be worth the walk.
constexpr int MinHighlightLessonDepth = 5;

} // namespace

RoomMap* MapManager::FindMovableNeighbor(RoomMap* from, const std::function<bool(const RoomMap&)>& wanted) const {
    GamePlayManager* gpm = GamePlayManager::Instance();
    PlayerInstance* main = gpm ? gpm->MainPlayer() : nullptr;
    if (!from || !main) return nullptr;
    for (const auto& ref : from->NeightBors()) {
        RoomMap* neighbor = ref.Get();
        if (neighbor && IsNeighborRoomCanMove(main, from, neighbor) && wanted(*neighbor)) return neighbor;
    }
    return nullptr;
}

bool MapManager::HasHighlightRoomTutorialTargetNow() const {
    return FindMovableNeighbor(_neighborSelectHighlightSourceRoom.Get(),
                               [](const RoomMap& room) { return room.Depth() >= MinHighlightLessonDepth; }) != nullptr;
}

bool MapManager::HasAttackPlayerOtherTutorialTargetNow() const {
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!gpm || gpm->ShouldBlockMapTutorialForMain()) return false;
    PlayerInstance* rival = gpm->AIInstance();
    PlayerInstance* main = gpm->MainPlayer();
    if (!rival || !main || !main->CurrRoom()) return false;
    const RoomMap* rivalRoom = rival->CurrRoom();
    return FindMovableNeighbor(main->CurrRoom(), [rivalRoom](const RoomMap& room) { return &room == rivalRoom; }) !=
           nullptr;
}

bool MapManager::HasBossAppearTutorialTargetNow() const {
    // The run's boss stands in a room that has its selection sprite.
    const GamePlayManager* gameplay = GamePlayManager::Instance();
    const PlayerInstance* boss = gameplay ? gameplay->BossInstance() : nullptr;
    const RoomMap* room = boss ? boss->CurrRoom() : nullptr;
    return room && room->SelectPreviewSprite();
}

namespace {

// The camera swings to a lesson's room before the lesson opens.
constexpr float LessonCameraSeconds = 0.5f;
// The click mask over a lesson's room: wide enough for the room's columns.
constexpr float RoomMaskWidthPerColumn = 180;
constexpr float RivalRoomMaskWidthPerColumn = 190;
constexpr float RoomMaskHeight = 220;

// The node a room lesson points at: the room's selection sprite, else the room itself.
engine::Node& LessonAnchorHost(RoomMap& room) {
    engine::Node* sprite = room.selectSpriteRenderer.Get();
    return sprite ? *sprite : room.GetNode();
}

// Which depth the lesson's camera keeps while it swings onto the room.
enum class LessonDepth { TargetCamera, CameraRig };

// Swings the camera onto the room's x and y, then registers the anchor on `host`, runs `arrived` and opens the
// lesson; `opened` sizes its mask. Without the map camera nothing happens. With `unlessBlocked` the arrival does
// nothing when the run holds the map's lessons back by then. The lesson itself is left when another one opened
// during the swing: opening it would close that one under the player's finger.
void OpenRoomLessonAfterCamera(RoomMap& room, engine::Node& host, TutorialId id, const std::string& anchorId,
                               LessonDepth depth, bool unlessBlocked, std::function<void(TutManager&)> opened,
                               std::function<void()> arrived = nullptr) {
    GamePlayManager* gpm = GamePlayManager::Instance();
    CameraPanZoomController* camera = gpm ? gpm->GetCameraPanZoomController() : nullptr;
    engine::Camera* eye = camera ? camera->ResolvedTargetCamera() : nullptr;
    if (!eye) return;
    engine::Ref<RoomMap> target(room);
    engine::Ref<engine::Node> anchorHost(host);
    auto open = [target, anchorHost, id, anchorId, unlessBlocked, opened = std::move(opened),
                 arrived = std::move(arrived)] {
        TutManager* tutorial = TutManager::Instance();
        if (!tutorial || !target || !anchorHost) return;
        if (GamePlayManager* run = GamePlayManager::Instance();
            unlessBlocked && (!run || run->ShouldBlockMapTutorialForMain()))
            return;
        TutorialAnchor::Ensure(*anchorHost, anchorId);
        if (arrived) arrived();
        if (!tutorial->IsInTut() && tutorial->CheckOpenTut(id) && opened) opened(*tutorial);
    };
    const glm::vec3 point = room.GetNode().WorldPosition();
    const engine::Node* rig = camera->CameraRigParent();
    const float z = depth == LessonDepth::CameraRig && rig ? rig->WorldPosition().z : eye->GetNode().WorldPosition().z;
    camera->TweenCameraWorldPositionTo({point.x, point.y, z}, LessonCameraSeconds, std::move(open));
}

void SizeLessonMask(TutManager& tutorial, const RoomMap& room, float widthPerColumn) {
    TutControllerBase* controller = tutorial.CurrentTutController();
    if (auto* click = controller ? controller->TryGetUITut<UI_TutClick>() : nullptr)
        click->SetSize(widthPerColumn * static_cast<float>(room.CellSpan()), RoomMaskHeight);
}

// A map lesson starts until it is completed. While another lesson is open the camera still swings and the anchor
// is placed; only the opening waits (it would close that one uncompleted).
bool CanShowMapLesson(TutorialId id) {
    TutManager* tutorial = TutManager::Instance();
    return tutorial && !tutorial->IsCompleted(id);
}

} // namespace

void MapManager::CheckShowTutHighlightRoom() {
    if (!CanShowMapLesson(TutorialId::TUT_HighlightRoom)) return;
    RoomMap* room = FindMovableNeighbor(_neighborSelectHighlightSourceRoom.Get(), [](const RoomMap& candidate) {
        return candidate.Depth() >= MinHighlightLessonDepth;
    });
    if (!room) return;
    engine::Ref<RoomMap> target(*room);
    OpenRoomLessonAfterCamera(*room, LessonAnchorHost(*room), TutorialId::TUT_HighlightRoom, "TUT_HighlightRoom",
                              LessonDepth::TargetCamera, false, [target](TutManager& tutorial) {
                                  if (RoomMap* lessonRoom = target.Get())
                                      SizeLessonMask(tutorial, *lessonRoom, RoomMaskWidthPerColumn);
                                  engine::Log::Info("OpenTut: TUT_HighlightRoom");
                              });
}

void MapManager::CheckShowTutAttackAI() {
    if (!CanShowMapLesson(TutorialId::TUT_AttackPlayerOther) || !HasAttackPlayerOtherTutorialTargetNow()) return;
    GamePlayManager* gpm = GamePlayManager::Instance();
    RoomMap* room = gpm && gpm->AIInstance() ? gpm->AIInstance()->CurrRoom() : nullptr;
    if (!room) return;
    engine::Ref<RoomMap> target(*room);
    // The rival's room itself is the anchor: its mask is sized at each step change.
    auto opened = [target](TutManager& tutorial) {
        TutControllerBase* controller = tutorial.CurrentTutController();
        if (!controller) return;
        controller->OnNextStep.Add(*controller, [target] {
            TutManager* manager = TutManager::Instance();
            if (RoomMap* lessonRoom = target.Get(); manager && lessonRoom)
                SizeLessonMask(*manager, *lessonRoom, RivalRoomMaskWidthPerColumn);
        });
    };
    OpenRoomLessonAfterCamera(*room, room->GetNode(), TutorialId::TUT_AttackPlayerOther, "TUT_AttackPlayerOther",
                              LessonDepth::CameraRig, true, std::move(opened));
}

void MapManager::CheckShowTutBossAppear() {
    if (!CanShowMapLesson(TutorialId::TUT_BossAppear)) return;
    GamePlayManager* gpm = GamePlayManager::Instance();
    RoomMap* room = gpm && gpm->BossInstance() ? gpm->BossInstance()->CurrRoom() : nullptr;
    if (!room) return;
    engine::Ref<RoomMap> target(*room);
    // The boss's own icon is refreshed once the camera is on it, whether the lesson opens or not.
    auto* boss = dynamic_cast<AIController*>(gpm->BossInstance());
    auto refreshIcon = [bossRef = boss ? engine::Ref<AIController>(*boss) : engine::Ref<AIController>()] {
        if (AIController* live = bossRef.Get()) live->UpdateVisualNotify();
    };
    OpenRoomLessonAfterCamera(
        *room, LessonAnchorHost(*room), TutorialId::TUT_BossAppear, "TUT_HighlightRoomBoss", LessonDepth::TargetCamera,
        false,
        [target](TutManager& tutorial) {
            if (RoomMap* lessonRoom = target.Get()) SizeLessonMask(tutorial, *lessonRoom, RoomMaskWidthPerColumn);
        },
        std::move(refreshIcon));
}

} // namespace marlow
