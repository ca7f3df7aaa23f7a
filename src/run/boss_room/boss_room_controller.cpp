/*
 * Ties one spawned marker to the static state in BossRoomRunState. Setup removes the previous
 * marker and state, stores the new room, spawns the marker hidden and lets UpdateVisualNotify
 * decide whether it shows. Room changes and the player's spawn lead back to that same method. The
 * marker reference is static as well, so it lasts until a teardown or the next setup.
 */
#include "run/boss_room/boss_room_controller.h"

#include "engine/core/log.h"
#include "engine/render/atlas.h"
#include "engine/scene/node.h"
#include "foundation/core/spawn.h"
#include "map/room_map.h"
#include "rooms/eventrooms/notify_room_marker.h"
#include "run/boss_room/boss_room_run_state.h"
#include "run/boss_room/boss_room_visual_config.h"

namespace marlow {

namespace {
// Design pixels of the icon picture.
constexpr glm::vec2 IconDesignSize{160, 160};
} // namespace

void BossRoomController::SetupAfterMapBuilt(RoomMap* bossRoom) {
    TearDownNotifies();
    BossRoomRunState::Clear();
    if (!bossRoom) return;
    // The state has to be filled before UpdateVisualNotify, which would otherwise find it inactive
    // and keep the marker hidden.
    BossRoomRunState::Init(bossRoom, true);
    SpawnNotify(bossRoom);
    UpdateVisualNotify();
}

void BossRoomController::OnMainPlayerRoomChanged(RoomMap* fromRoom, RoomMap* toRoom) {
    (void)fromRoom;
    (void)toRoom;
    // Neither argument matters, because the state asks the main player for its current room. That
    // room must therefore be updated before this call.
    UpdateVisualNotify();
}

void BossRoomController::UpdateVisualNotify() {
    NotifyRoomMarker* marker = marker_.Get();
    if (!marker) return;
    marker->ShowNotify(BossRoomRunState::IsActive() && BossRoomRunState::CanShowRoomIcon());
}

void BossRoomController::TearDown() {
    TearDownNotifies();
    BossRoomRunState::Clear();
}

void BossRoomController::TearDownNotifies() {
    if (NotifyRoomMarker* marker = marker_.Get()) {
        marker->ShowNotify(false);
        Despawn(marker->GetNode());
    }
    marker_.Reset();
}

// Overwrites the marker reference without despawning an earlier marker, so TearDownNotifies has to
// run first. The room must not be null.
void BossRoomController::SpawnNotify(RoomMap* bossRoom) {
    const auto config = BossRoomVisualConfig::Load();
    if (!config || config->notifyRoomMarkerPrefab.empty()) {
        engine::Log::Warning("[BossRoom] BossRoomVisualConfig or notifyRoomMarkerPrefab is missing.");
        return;
    }
    RegisterNotifyRoomMarkerTemplate();
    engine::Node* node = Spawn(config->notifyRoomMarkerPrefab, bossRoom->GetOpenFaceFloorStandPoint());
    NotifyRoomMarker* marker = node ? node->Get<NotifyRoomMarker>() : nullptr;
    if (!marker) {
        // A node without the marker component is of no use and is removed, so that it does not
        // stay on the map.
        if (node) Despawn(*node);
        engine::Log::Warning("[BossRoom] Failed to spawn boss room notify marker.");
        return;
    }
    engine::render::Region icon;
    if (!config->bossRoomIconSprite.empty())
        icon = engine::render::PictureStore::Main().Get(config->bossRoomIconSprite, IconDesignSize);
    marker->Setup(icon, bossRoom);
    marker->ShowNotify(false);
    marker_ = engine::Ref<NotifyRoomMarker>(*marker);
}

} // namespace marlow
