/*
 * Switches the map's look and room tapping between the phases of the first-run lesson and suggests
 * a room to enter. SetPhase is the centre: it undoes the boss blink when leaving the overview,
 * stores the new phase, then sets icons, highlights and the boss marker for it. The blink keeps
 * its room and that sprite's former colour in shared static state, so starting and stopping must
 * stay paired. Picking a room is separate from the phases and reads only the map's current rooms.
 */
#include "tutorial/enter_game_tutorial_map_service.h"

#include <vector>

#include "engine/anim/tween.h"
#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "run/boss_room/boss_room_controller.h"
#include "run/boss_room/boss_room_run_state.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"

namespace marlow {

namespace {

engine::SpriteRenderer* SelectSprite(RoomMap* room) {
    engine::Node* node = room ? room->selectSpriteRenderer.Get() : nullptr;
    return node ? node->Get<engine::SpriteRenderer>() : nullptr;
}

RoomMap* MainPlayerRoom() {
    GamePlayManager* run = GamePlayManager::Instance();
    PlayerInstance* main = run ? run->MainPlayer() : nullptr;
    return main ? main->CurrRoom() : nullptr;
}

} // namespace

// SelectNeighborRoom is left out on purpose: there the player has to be able to tap a room.
bool EnterGameTutorialMapService::IsBlockingMainPlayerRoomSelection() {
    return phase_ == EnterGameTutorialMapPhase::BossOverview ||
           phase_ == EnterGameTutorialMapPhase::RoomTypeIntroduceBuildingOverview;
}

void EnterGameTutorialMapService::SetPhase(EnterGameTutorialMapPhase phase) {
    if (phase == phase_) return;
    // Runs while the old phase is still stored, so whichever phase follows, the boss sprite gets
    // its colour back and is hidden.
    if (phase_ == EnterGameTutorialMapPhase::BossOverview) StopBossRoomBlink();
    // Stored before the switch, because code called from there reads the phase;
    // ApplyBossOverviewNeighborHighlightPass does nothing unless the overview is already current.
    phase_ = phase;
    switch (phase) {
    case EnterGameTutorialMapPhase::None:
        SetAllRoomsEnterGameIconSuppressed(false);
        RefreshBossRoomMarker();
        break;
    case EnterGameTutorialMapPhase::BossOverview:
        SetAllRoomsEnterGameIconSuppressed(true);
        // Highlights are cleared before the blink starts, so that clearing them cannot switch off
        // the boss sprite the blink has just lit.
        RefreshNeighborHighlight(false);
        StartBossRoomBlink();
        RefreshBossRoomMarker();
        break;
    case EnterGameTutorialMapPhase::SelectNeighborRoom:
        SetAllRoomsEnterGameIconSuppressed(false);
        StopBossRoomBlink();
        RefreshNeighborHighlight(true);
        RefreshBossRoomMarker();
        break;
    case EnterGameTutorialMapPhase::RoomTypeIntroduceBuildingOverview:
        // Icon suppression is not touched here; it stays as the previous phase left it.
        RefreshNeighborHighlight(false);
        break;
    }
}

void EnterGameTutorialMapService::RefreshNeighborHighlight(bool aroundMainPlayer) {
    // A null room asks for no neighbour highlight. The same null is passed when there is no run or
    // main player.
    if (MapManager* map = MapManager::Instance())
        map->RefreshNeighborSelectHighlight(aroundMainPlayer ? MainPlayerRoom() : nullptr);
}

void EnterGameTutorialMapService::RefreshBossRoomMarker() { BossRoomController::UpdateVisualNotify(); }

void EnterGameTutorialMapService::ApplyBossOverviewNeighborHighlightPass() {
    if (!IsBossOverviewActive()) return;
    MapManager* map = MapManager::Instance();
    if (!map) return;
    RoomMap* blinking = bossBlinkRoom_.Get();
    for (const auto& ref : map->AllRoomMaps())
        if (RoomMap* room = ref.Get(); room && room != blinking) room->SetSelectHighlightVisible(false);
    // The boss room was skipped above, but its sprite may have been switched off earlier in the
    // map's own highlight pass, so it is turned on again.
    RefreshBossBlinkSprite();
}

void EnterGameTutorialMapService::SetAllRoomsEnterGameIconSuppressed(bool suppressed) {
    MapManager* map = MapManager::Instance();
    if (!map) return;
    for (const auto& ref : map->AllRoomMaps())
        if (RoomMap* room = ref.Get()) room->SetEnterGameTutorialSuppressRoomIcons(suppressed);
}

// ---- the boss room blink

void EnterGameTutorialMapService::StartBossRoomBlink() {
    // Stopping first restores the old colour. Otherwise a restart during a blink would save a
    // half-red tint as the base colour.
    StopBossRoomBlink();
    RoomMap* boss = BossRoomRunState::BossRoom();
    if (!boss) return;
    bossBlinkRoom_ = engine::Ref<RoomMap>(*boss);
    engine::SpriteRenderer* sprite = SelectSprite(boss);
    if (!sprite) return;
    bossBlinkBaseColor_ = sprite->Color();
    sprite->SetEnabled(true);
    sprite->GetNode().SetActive(true);
    // The blink starts from white and reaches the red after 0.45 seconds; Yoyo then runs it back,
    // so a full cycle takes 0.9 seconds.
    sprite->SetColor(glm::vec4(1));
    engine::tween::KillById(BossBlinkTweenId);
    engine::tween::Color(*sprite, BossBlinkColor, BossBlinkSeconds)
        .SetLoops(engine::tween::Infinite, engine::tween::LoopType::Yoyo)
        .SetEase(engine::tween::Ease::InOutSine)
        .SetId(BossBlinkTweenId);
}

// Can be called with no blink running: the room is then null and no sprite is touched. The tweens
// are killed before the colour is restored, or a later tween update would overwrite it.
void EnterGameTutorialMapService::StopBossRoomBlink() {
    engine::tween::KillById(BossBlinkTweenId);
    if (engine::SpriteRenderer* sprite = SelectSprite(bossBlinkRoom_.Get())) {
        engine::tween::Kill(sprite);
        sprite->SetColor(bossBlinkBaseColor_);
        sprite->GetNode().SetActive(false);
    }
    bossBlinkRoom_.Reset();
}

// Leaves the colour alone, so the running tween carries on from where it is.
void EnterGameTutorialMapService::RefreshBossBlinkSprite() {
    if (engine::SpriteRenderer* sprite = SelectSprite(bossBlinkRoom_.Get())) {
        sprite->SetEnabled(true);
        sprite->GetNode().SetActive(true);
    }
}

// ---- the suggested room

bool EnterGameTutorialMapService::IsEnterGameTutorialEnemyRoom(const RoomMap& room) {
    // Suppression outranks every sign below: a room with listed enemies does not count as an enemy
    // room while its encounter is suppressed.
    if (room.RoomEnemiesEncounterSuppressed) return false;
    return room.IsLayoutEnemyConfigRoom || room.VisualCategory == RoomVisualCategory::Threat ||
           room.VisualCategory == RoomVisualCategory::Boss || !room.RoomRunEnemies().empty() ||
           room.GetExpectedBattleHpLossPercent() > 0;
}

// Enemies outrank rewards. A room with both is an enemy room, unless its encounter is suppressed,
// in which case the reward makes it loot.
bool EnterGameTutorialMapService::IsEnterGameTutorialLootRoom(const RoomMap& room) {
    return !IsEnterGameTutorialEnemyRoom(room) &&
           (room.HasReward() || room.VisualCategory == RoomVisualCategory::Reward);
}

bool EnterGameTutorialMapService::TryPickRandomSelectableNeighborRoom(RoomMap*& picked) {
    picked = nullptr;
    MapManager* map = MapManager::Instance();
    if (!map || map->AllRoomMaps().empty()) return false;
    std::vector<RoomMap*> all, loot, enemy;
    for (const auto& ref : map->AllRoomMaps()) {
        RoomMap* room = ref.Get();
        if (!room || !map->IsRoomSelectableForMainPlayer(room)) continue;
        // Holds every selectable room, including those also put in a group below, so it is empty
        // only when nothing can be selected.
        all.push_back(room);
        if (IsEnterGameTutorialLootRoom(*room))
            loot.push_back(room);
        else if (IsEnterGameTutorialEnemyRoom(*room))
            enemy.push_back(room);
    }
    // Groups are not mixed: with one loot room and three enemy rooms selectable, the loot room is
    // always picked. The operands are all vectors of one type, so the reference binds to the
    // chosen one without a copy.
    const std::vector<RoomMap*>& group = !loot.empty() ? loot : !enemy.empty() ? enemy : all;
    if (group.empty()) return false;
    // Relies on the upper bound being exclusive: for three rooms the index must be 0, 1 or 2.
    picked = group[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(group.size())))];
    return true;
}

} // namespace marlow
