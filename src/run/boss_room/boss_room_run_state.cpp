/*
 * Keeps the boss room reference and the icon switch in static members that Init fills, Clear
 * empties and the queries read.
 */
#include "run/boss_room/boss_room_run_state.h"

#include "map/room_map.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"

namespace marlow {

void BossRoomRunState::Init(RoomMap* bossRoom, bool showIcons) {
    bossRoom_ = engine::Ref<RoomMap>(bossRoom);
    showIcons_ = showIcons;
}

void BossRoomRunState::Clear() {
    bossRoom_.Reset();
    showIcons_ = false;
}

bool BossRoomRunState::CanShowRoomIcon() {
    RoomMap* boss = bossRoom_.Get();
    if (!boss || !showIcons_) return false;
    GamePlayManager* gpm = GamePlayManager::Instance();
    PlayerInstance* main = gpm ? gpm->MainPlayer() : nullptr;
    // Before there is a main player, nobody can be standing in the boss room, so the icon may
    // show.
    if (!main) return true;
    return main->CurrRoom() != boss;
}

bool BossRoomRunState::IsLayoutBossRoom(const RoomMap* room) {
    // Without the null tests a null room would match an empty reference.
    return room && bossRoom_.Get() && bossRoom_.Get() == room;
}

} // namespace marlow
