/*
 * Tracks whether the boss's squad has been shown to the player, and switches its map visuals and
 * icon accordingly. HideBossMapVisualsUntilRevealed and RevealMapVisualsToMain set the flag and
 * the visuals together, while SetCurrRoom keeps the rooms' occupant lists matched to the boss's
 * position. Moving or revealing ends in UpdateVisualNotify, so the icon follows both. The
 * first-appearance camera shot finishes in a callback that restores the room highlights.
 */
#include "map/ai/boss_controller.h"

#include "combat/units/unit_base.h"
#include "map/ai/realtime_map_ai_manager.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "run/game_play_manager.h"

namespace marlow {

namespace {
constexpr float FirstAppearHoldSeconds = 1.5f;
} // namespace

void BossController::Init() {
    PlayerInstance::Init();
    mapVisualsRevealedToMain_ = false;
}

void BossController::HideBossMapVisualsUntilRevealed() {
    mapVisualsRevealedToMain_ = false;
    SetMapGameplayVisualsVisible(false);
}

// The flag and the units' caches change before the visuals are switched on, so no step here works
// from the hidden state.
void BossController::RevealMapVisualsToMain() {
    mapVisualsRevealedToMain_ = true;
    for (const auto& unit : ListUnits())
        if (unit) unit->InvalidateMapGameplayVisualCache();
    SetMapGameplayVisualsVisible(true);
    if (GamePlayManager* gpm = GamePlayManager::Instance()) gpm->RefreshNonMainAndStrayEnemyVisuals();
    UpdateVisualNotify();
}

void BossController::SetCurrRoom(RoomMap* room) {
    // Read before the base setter replaces it. Setting the same room again skips the removal but
    // still assigns, and a null room only leaves the old one.
    RoomMap* old = CurrRoom();
    GroupUnit::SetCurrRoom(room);
    if (old && old != room) old->UnAssignPlayerInstance(this);
    if (room) room->AssignPlayerInstance(this);
    UpdateVisualNotify();
}

bool BossController::CanShowIconNotify() {
    GamePlayManager* gpm = GamePlayManager::Instance();
    PlayerInstance* main = gpm ? gpm->MainPlayer() : nullptr;
    if (!main || !main->CurrRoom() || !MapManager::Instance()) return false;
    RoomMap* room = CurrRoom();
    if (!Leader() || !room || room == main->CurrRoom()) return false;
    // gpm cannot be null here, because a null one leaves main null and the method has already
    // returned.
    if (gpm->AreCombatantsEngaged(main, this)) return false;
    // No distance limit: the boss's icon shows across the building, also while its squad is hidden.
    return !gpm->IsMainPlayerCrossingGateTo(room);
}

void BossController::FocusCameraFirstAppearRealtime() {
    RealtimeMapAIManager* manager = RealtimeMapAIManager::Instance();
    if (!manager || !manager->UseRealtimeMapAI() || !Leader()) return;
    GamePlayManager* gpm = GamePlayManager::Instance();
    CameraPanZoomController* camera = gpm ? gpm->GetCameraPanZoomController() : nullptr;
    if (!camera) return;
    engine::Ref<RoomMap> room;
    if (RoomMap* current = CurrRoom()) room = engine::Ref<RoomMap>(*current);
    // The callback runs after the camera returns, when boss or room may be gone, so it holds Refs
    // and tests each one.
    engine::Ref<BossController> self(*this);
    camera->HighlightExploreTargetThenReturnToMain(this, FirstAppearHoldSeconds, [self, room] {
        // The glow goes off before the neighbour refresh; the other way round, a room next to the
        // player would lose the highlight it had just been given.
        if (RoomMap* lit = room.Get()) lit->SetSelectHighlightVisible(false);
        GamePlayManager* run = GamePlayManager::Instance();
        PlayerInstance* main = run ? run->MainPlayer() : nullptr;
        if (MapManager* map = MapManager::Instance(); map && main && main->CurrRoom())
            map->RefreshNeighborSelectHighlight(main->CurrRoom());
        if (BossController* boss = self.Get()) boss->UpdateVisualNotify();
    });
    // Lit once the highlight has begun: its start takes the glow off every room.
    if (RoomMap* lit = room.Get(); lit && camera->IsExploreHighlightActive()) lit->SetSelectHighlightVisible(true);
}

} // namespace marlow
