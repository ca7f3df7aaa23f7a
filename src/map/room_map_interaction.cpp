// The room as a tap target and as the place of an encounter: the tap checks, the enemy squad spawned once from the
// room's roll, its stat multiplier, who fights whom here, and the respawns of milestones, saves and side modes.
#include <cmath>
#include <limits>
#include <optional>

#include "campaign/model/map_info.h"
#include "combat/battle/battle_layout.h"
#include "combat/battle/battle_turn_base_manager.h"
#include "combat/battle/group_unit.h"
#include "combat/stats/combat_stats.h"
#include "combat/units/agent.h"
#include "combat/units/agent_config.h"
#include "combat/units/unit_manager.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "foundation/core/spawn.h"
#include "foundation/sound/sound_manager.h"
#include "items/reward_data.h"
#include "layoutgen/enemies/room_enemy_generator.h"
#include "layoutgen/rewards/room_reward_config.h"
#include "map/ai/boss_controller.h"
#include "map/ai/realtime_map_ai_manager.h"
#include "map/ai/realtime_map_ai_room_combat.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "rooms/lockkey/lock_key_room_controller.h"
#include "rooms/rescue/rescue_room_setup.h"
#include "run/building_clock.h"
#include "run/building_time_milestone_run_state.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "sidemodes/run/side_mode_run_state.h"
#include "telemetry/trackers/gameplay_event_tracker.h"

namespace marlow {

namespace {
// Reasons recorded for a tap that does nothing.
constexpr std::string_view ReasonBattleInProgress = "log_battle_in_progress";
constexpr std::string_view ReasonNoRoomKey = "no_room_key";
constexpr std::string_view ReasonNotSelectable = "not_selectable_room";
constexpr std::string_view ReasonCannotMove = "CanMoveToNode=false";
constexpr std::string_view ReasonNoPath = "no_path";

// A null unit, one without stats and one whose node is inactive all count as not living, even when
// nothing marked them dead.
bool IsLivingUnit(const UnitBase* unit) {
    return unit && unit->Stats && !unit->Stats->isDead && unit->GetNode().ActiveInHierarchy();
}

// One living member is enough. Null and an empty squad give false, so callers may pass the result
// of TryGetLayoutEnemyGroup straight in, and a true result proves that squad exists.
bool IsLivingSquad(const GroupUnit* squad) {
    if (!squad) return false;
    for (const auto& member : squad->ListUnits())
        if (IsLivingUnit(member.Get())) return true;
    return false;
}

// The clock's milestones make every enemy spawned after them stronger, while the clock runs.
float MilestoneEnemyStatMultiplier() {
    return BuildingTimeRunState::IsActive() ? BuildingTimeMilestoneRunState::CumulativeEnemyStatMultiplier() : 1.0f;
}

// Null gives false here, the same answer as an enemy squad, so loops that look for enemies must
// test the pointer first.
bool IsPlayerSquad(const GroupUnit* squad) { return dynamic_cast<const PlayerInstance*>(squad) != nullptr; }

// |1 - r| within the float tolerance: a factor of 1 changes nothing.
bool IsApproximatelyOne(float r) {
    // For factors near 1 the tolerance is about 0.000001, so 1.05 still counts as a real change
    // while float rounding noise from a division does not.
    const float tolerance =
        std::max(0.000001f * std::max(std::fabs(r), 1.0f), 8 * std::numeric_limits<float>::denorm_min());
    return std::fabs(1 - r) < tolerance;
}

void TrackUnresponsiveTap(PlayerInstance* mainPlayer, RoomMap* room, std::string_view reason) {
    GameplayEventTracker::TrackUnresponsiveRoomTap(mainPlayer, room, reason);
}

void PlaySound(SoundFXID sound) {
    if (auto* soundManager = SoundManager::Instance()) soundManager->PlaySoundFX(sound);
}

PlayerInstance* MainPlayer() {
    GamePlayManager* gpm = GamePlayManager::Instance();
    return gpm ? gpm->MainPlayer() : nullptr;
}
} // namespace

// ---- the tap

void RoomMap::OnInteract() {
    GamePlayManager* gpm = GamePlayManager::Instance();
    // Runs before the tap check, so that CanMainPlayerTapRoom judges the state as this call leaves
    // it.
    if (gpm) gpm->SanitizeMapInteractionState();
    // A refused tap before the checks (a fight, a popup, the squad already walking) records nothing.
    if (!gpm || !gpm->CanMainPlayerTapRoom()) return;
    PlayerInstance* mainPlayer = gpm->MainPlayer();
    MapManager* map = MapManager::Instance();
    std::string_view reason;
    RealtimeMapAIManager* realtimeAI = RealtimeMapAIManager::Instance();
    // The first branch that matches decides the outcome, so a block from the realtime AI is
    // reported even when the room is also locked or not selectable.
    if (realtimeAI && realtimeAI->TryBlockRoomTap(this)) {
        reason = ReasonBattleInProgress;
    } else if (TryPlayLockDeniedFeedback(gpm)) {
        // TryPlayLockDeniedFeedback has already recorded this tap; falling through to the end
        // would record it twice.
        return;
    } else if (!map || !map->IsRoomSelectableForMainPlayer(this)) {
        reason = ReasonNotSelectable;
    } else if (map->CanMoveToNode(mainPlayer, this)) {
        std::vector<RoomMap*> path =
            map->FindPath(mainPlayer, mainPlayer ? mainPlayer->CurrRoom() : nullptr, this, -1, false, false);
        if (!path.empty()) {
            // The tracker has to read the path before MovePlayerInPath, because std::move gives
            // the vector away there.
            GameplayEventTracker::TrackRoomTap(mainPlayer, this, path);
            PlaySound(SoundFXID::SOUND_FX_Map_RoomTap);
            gpm->MovePlayerInPath(mainPlayer, std::move(path), this, false);
            map->PreviewMapVisitedUnion();
            return;
        }
        // The room passed CanMoveToNode, yet the search from the squad's current room returned
        // nothing.
        reason = ReasonNoPath;
    } else {
        reason = ReasonCannotMove;
        // A locked room gets this far when TryPlayLockDeniedFeedback declined it, for example
        // because its lock icon is not displayed. The tap is then recorded as a missing key, but
        // without the flash or the sound.
        if (LockKeyRoomController::IsLockRoomBlockedForPlayer(mainPlayer, this)) {
            engine::Log::Info("[LockKeyRoom] Không có chìa khóa — không thể vào phòng khóa.");
            reason = ReasonNoRoomKey;
        }
    }
    TrackUnresponsiveTap(mainPlayer, this, reason);
}

// True means the tap is fully handled: flash, sound and record are done and the caller must stop.
// False has no side effects and lets OnInteract go on to its other checks.
bool RoomMap::TryPlayLockDeniedFeedback(GamePlayManager* gpm) {
    if (!gpm) return false;
    const bool lockBlocksMainPlayer = LockKeyRoomController::IsLockRoomBlockedForPlayer(gpm->MainPlayer(), this);
    // The key must be the one thing in the way: a room that could not be reached even with it gets
    // no lock feedback. The path search stands last so that it runs just for rooms that pass the
    // two cheaper tests.
    if (!lockBlocksMainPlayer || !IsLockIconDisplayed() || !HasWalkablePathIgnoringKey(gpm->MainPlayer())) return false;
    PlayLockIconDeniedFlash();
    PlaySound(SoundFXID::SOUND_FX_Map_RoomLocked);
    engine::Log::Info("[LockKeyRoom] Không có chìa khóa — không thể vào phòng khóa.");
    TrackUnresponsiveTap(gpm->MainPlayer(), this, ReasonNoRoomKey);
    return true;
}

bool RoomMap::HasWalkablePathIgnoringKey(PlayerInstance* player) {
    MapManager* map = MapManager::Instance();
    if (!player || !map) return false;
    RoomMap* current = player->CurrRoom();
    if (!current || current == this) return false;
    if (RealtimeMapAIRoomCombat::IsRoomBlockedForEntry(this)) return false;
    // Same search as in OnInteract except for the last flag, which is true here and false there.
    std::vector<RoomMap*> path = map->FindPath(player, current, this, -1, false, true);
    // A path holds both its ends, so fewer than two rooms means there is no step to walk.
    if (path.size() < 2) return false;
    // Every step is tested again on its own: a path A, B, C needs both A to B and B to C to be
    // passable, and one failure rejects the whole path.
    for (size_t i = 0; i + 1 < path.size(); ++i)
        if (!map->IsNeighborRoomCanMove(player, path[i], path[i + 1])) return false;
    return true;
}

// ---- the encounter

void RoomMap::CheckSpawnEnemy(RoomMap* fromRoom, PlayerInstance* routingPlayer) {
    BossController* boss = nullptr;
    // Leaving here does not touch HasSpawnEnemy, so a room whose encounter is suppressed now can
    // still spawn its squad on a later entry. The boss pointer serves as the out parameter and is
    // not read.
    if (IsEventRoom() || TryGetBossControllerInNode(boss) || RoomEnemiesEncounterSuppressed) return;
    // Comes before the branches below so that a squad already standing here has its final strength
    // whichever path is taken. It does nothing in a room without a living enemy squad.
    SyncSpawnedEnemyStatScaleWithBattleDifficulty();
    // The rescue squad already stands in the room, so just its visibility is updated, and without
    // the milestone rule that TrySpawnLayoutRoomEnemiesOnce would apply.
    if (IsRescueRoom && !RescueEncounterResolved && (RescuePreviewSpawned || IsStrandedRescueEncounter) &&
        HasSpawnEnemy) {
        ApplyEnemyVisibilityForRoutingPlayer(routingPlayer, false);
        return;
    }
    TrySpawnLayoutRoomEnemiesOnce(fromRoom, routingPlayer);
}

// Enemies show when the main player's squad is the one routing in; for another squad, or null,
// they are hidden. With milestoneAware set, an active milestone encounter can turn a yes into a
// no, but not the reverse.
void RoomMap::ApplyEnemyVisibilityForRoutingPlayer(PlayerInstance* routingPlayer, bool milestoneAware) {
    GamePlayManager* gpm = GamePlayManager::Instance();
    bool visible = gpm && routingPlayer && gpm->IsMainPlayer(routingPlayer);
    if (visible && milestoneAware && _milestoneTimeRespawnEncounterActive)
        visible = gpm->ShouldRevealMilestoneRespawnEnemiesInRoom(this);
    // The loop walks a copy, so it stays valid even if a call inside changes playersInNode.
    for (const auto& ref : std::vector<engine::Ref<GroupUnit>>(playersInNode)) {
        GroupUnit* squad = ref.Get();
        if (squad && !IsPlayerSquad(squad)) squad->SetMapGameplayVisualsVisible(visible);
    }
}

void RoomMap::TrySpawnLayoutRoomEnemiesOnce(RoomMap* fromRoom, PlayerInstance* routingPlayer) {
    if (HasSpawnEnemy) {
        ApplyEnemyVisibilityForRoutingPlayer(routingPlayer, true);
        return;
    }
    // Set before the roll is looked at, so a loot room or a failed spawn also uses up the one
    // attempt, and its experience is not worked out again on the next entry.
    HasSpawnEnemy = true;
    // A roll whose entries all lack a nameID holds nothing but empty slots and is treated like no
    // roll at all.
    const bool emptyRoll = std::none_of(roomRunEnemies.begin(), roomRunEnemies.end(),
                                        [](const EnemyInfo& e) { return !e.nameID.empty(); });
    if (roomRunEnemies.empty() || emptyRoll) {
        // A loot room: its experience replaces whatever was counted before.
        rewardExpCache = 0;
        // A side mode's value wins over the map's reward config, even when that value is 0.
        if (int exp = 0; SideModeRunState::TryGetLootRoomExp(this, exp)) {
            rewardExpCache = exp;
            return;
        }
        GamePlayManager* gpm = GamePlayManager::Instance();
        if (gpm && gpm->CurrMapInfor()) {
            std::optional<std::string> zone = gpm->CurrentZoneId();
            // Without a current zone the lookup uses an empty zone name. The amount is cut toward
            // zero, so 12.9 gives 12, and without a config the cache stays at 0.
            if (auto config = gpm->CurrMapInfor()->GetResolvedRoomRewardConfig(zone ? *zone : std::string()))
                rewardExpCache = static_cast<int>(std::trunc(config->rewardExpLoot));
        }
        return;
    }
    if (GroupUnitPrefab.empty()) {
        engine::Log::Error("{} GroupUnitPrefab not found", GetNode().Name());
        return;
    }
    GroupUnit* squad = SpawnLayoutEnemyGroup(true);
    if (!squad) return;
    // Placement needs the finished squad, since its units are spawned at the origin.
    PlaceEnemyGroupFacingEntry(squad, fromRoom, routingPlayer);
    GamePlayManager* gpm = GamePlayManager::Instance();
    squad->SetMapGameplayVisualsVisible(gpm && routingPlayer && gpm->IsMainPlayer(routingPlayer));
}

// Builds the squad in a fixed order and returns null when the prefab is unset or carries no
// GroupUnit; in the latter case the stray node is despawned. Placement and visibility are left to
// the caller.
GroupUnit* RoomMap::SpawnLayoutEnemyGroup(bool resolveDifficultyScale) {
    if (GroupUnitPrefab.empty()) return nullptr;
    engine::Node* node = Spawn(GroupUnitPrefab, glm::vec3(0));
    GroupUnit* squad = node ? node->Get<GroupUnit>() : nullptr;
    if (!squad) {
        engine::Log::Error("{} GroupUnitPrefab {} has no squad", GetNode().Name(), GroupUnitPrefab);
        if (node) Despawn(*node, true);
        return nullptr;
    }
    squad->Init();
    squad->SetCurrRoom(this);
    // Must precede the populate step, which reads the multiplier. Callers passing false spawn at
    // the multiplier known so far, and SyncSpawnedEnemyStatScaleWithBattleDifficulty corrects the
    // living units at the next entry check.
    if (resolveDifficultyScale) TryResolveBattleDifficultyStatScale();
    PopulateEnemyGroupFromFormationSlots(squad);
    AssignPlayerInstance(squad);
    return squad;
}

void RoomMap::PlaceEnemyGroupFacingEntry(GroupUnit* squad, RoomMap* fromRoom, PlayerInstance* routingPlayer) {
    BattleTurnBaseManager* battles = BattleTurnBaseManager::Instance();
    // Without an entry room there is no direction to face, so the squad stays where it is.
    if (!squad || !fromRoom || !battles) return;
    glm::vec3 hint;
    // The leader's position tells which side the squad comes from; without a leader, a floor point
    // of the room it left stands in.
    if (UnitBase* leader = routingPlayer ? routingPlayer->Leader() : nullptr)
        hint = leader->GetNode().WorldPosition();
    else
        hint = fromRoom->GetWorldFloorStandPoint(0, 0, false);
    // The enemies wait on the far side of the room from where the squad comes in.
    const glm::vec3 direction = BattleLayout::DirectionBattleLineTeamAToTeamB(this, fromRoom, hint);
    BattleLayout::PlaceEnemyGroupOnFarSide(squad, this, battles->battleFormationSpacing, direction);
}

void RoomMap::PopulateEnemyGroupFromFormationSlots(GroupUnit* squad) {
    if (!squad || roomRunEnemies.empty()) return;
    const float scale = ResolveBaseEnemyStatScale();
    // Kept without the milestone factor. A later rescale compares base with base, so the milestone
    // strength already in the units survives it.
    _spawnedEnemyBaseStatScale = scale;
    // Reserves a slot for every entry, empty ones included, because units are added below by their
    // index in the roll.
    squad->ReserveFormationSlots(static_cast<int>(roomRunEnemies.size()));
    for (size_t i = 0; i < roomRunEnemies.size(); ++i) {
        const EnemyInfo& entry = roomRunEnemies[i];
        // Each entry is one unit in its own slot, so an empty slot keeps its place in the formation.
        if (EnemyFormationLayout::IsEmptySlot(&entry)) continue;
        // Experience comes from the config, so it is counted whether or not the spawn below yields
        // a unit.
        if (auto config = AgentConfigExtension::GetAgentConfig(entry.nameID)) rewardExpCache += config->Exp;
        // With a base of 1.5 and a milestone factor of 1.2 the unit spawns at 1.8, while 1.5 is
        // what was stored above.
        const float multiplier = scale * MilestoneEnemyStatMultiplier();
        auto* unit = UnitManager::SpawnAgent<UnitBase>(entry.nameID, glm::vec3(0), &squad->GetNode(), multiplier);
        if (!unit) continue;
        // The roll index is the slot: for a roll of unit, empty, unit, the two units take slots 0
        // and 2.
        squad->AddTeamMemberAtFormationSlot(nullptr, unit, static_cast<int>(i));
        SideModeRunState::OnEnemySpawned(unit);
    }
}

// The room's own multiplier wins when positive; 0 means not set and falls back to the run's
// multiplier, or to 1 without a manager.
float RoomMap::ResolveBaseEnemyStatScale() const {
    if (_layoutEnemyStatScale > 0) return _layoutEnemyStatScale;
    if (GamePlayManager* gpm = GamePlayManager::Instance()) return gpm->RunEnemyMultipleStat;
    return 1;
}

// Fixes the multiplier once: as soon as it is positive, later calls return at once, so changes in
// the main player's strength no longer alter this room.
void RoomMap::TryResolveBattleDifficultyStatScale() {
    if (BattleDifficulty == RoomBattleDifficulty::None || _layoutEnemyStatScale > 0) return;
    // Without a main player the scaler cannot fix a multiplier and the run's multiplier stays.
    const float m = RoomBattleDifficultyScaler::ComputeEnemyStatScale(MainPlayer(), &roomRunEnemies,
                                                                      BattleDifficultyTargetHpLossPercent);
    // A result of 0 or less is dropped, which leaves the multiplier unset and lets a later entry
    // try again.
    if (m > 0) _layoutEnemyStatScale = m;
}

void RoomMap::SyncSpawnedEnemyStatScaleWithBattleDifficulty() {
    // The stored base is the divisor below, so 0 has to stop here.
    if (!(_spawnedEnemyBaseStatScale > 0) || !RoomHasLivingEnemyGroup()) return;
    TryResolveBattleDifficultyStatScale();
    const float next = ResolveBaseEnemyStatScale();
    // Units spawned at 1.2 in a room that now resolves to 1.8 get a ratio of 1.5 on top of their
    // present stats.
    const float ratio = next / _spawnedEnemyBaseStatScale;
    // Storing the new base makes a repeated call compute a ratio of 1, so the correction is not
    // applied twice.
    _spawnedEnemyBaseStatScale = next;
    if (IsApproximatelyOne(ratio)) return;
    // Not null, because RoomHasLivingEnemyGroup found this squad living above.
    GroupUnit* squad = TryGetLayoutEnemyGroup();
    for (const auto& member : squad->ListUnits()) {
        auto* agent = dynamic_cast<Agent*>(member.Get());
        if (agent && agent->Stats && !agent->Stats->isDead) agent->MultiplyCombatStats(ratio);
    }
}

// Gives the first squad in the room that is not a player's, living or dead; use
// RoomHasLivingEnemyGroup when that matters.
GroupUnit* RoomMap::TryGetLayoutEnemyGroup() const {
    for (const auto& ref : playersInNode)
        if (GroupUnit* squad = ref.Get(); squad && !IsPlayerSquad(squad)) return squad;
    return nullptr;
}

bool RoomMap::RoomHasLivingEnemyGroup() const { return IsLivingSquad(TryGetLayoutEnemyGroup()); }

// Suppressing also hides the enemies. Lifting it does not ask for them to be shown; that is left
// to the visibility calls made on entry.
void RoomMap::SetRoomEnemiesEncounterSuppressed(bool suppressed) {
    RoomEnemiesEncounterSuppressed = suppressed;
    for (const auto& ref : playersInNode) {
        GroupUnit* squad = ref.Get();
        if (!squad || IsPlayerSquad(squad)) continue;
        squad->SetMapEncounterSuppressed(suppressed);
        if (suppressed) squad->SetMapGameplayVisualsVisible(false);
    }
}

bool RoomMap::TryGetOpponent(GroupUnit* squad, GroupUnit*& opponent) const {
    // Cleared first, so a false result always comes with a null opponent.
    opponent = nullptr;
    // The boss never fights a room's own enemy squad.
    const bool onlySquads = RoomEnemiesEncounterSuppressed || dynamic_cast<const BossController*>(squad);
    for (const auto& ref : playersInNode) {
        GroupUnit* other = ref.Get();
        if (!other || other == squad) continue;
        if (other->CurrentStateCharacter == StateGroupUnit::Dead || other->MapEncounterSuppressed()) continue;
        // In a suppressed room, enemy squads are passed over even if their own suppressed flag is
        // not set. Player squads can still meet each other.
        if (onlySquads && !IsPlayerSquad(other)) continue;
        opponent = other;
        return true;
    }
    return false;
}

// Spawns from the stored roll with no squad walking in. It refuses while living enemies stand
// here, and a false result has changed nothing.
bool RoomMap::TrySpawnSavedLayoutEnemyGroup(bool hideUntilMainInRoom, bool markMilestoneEncounter) {
    if (GroupUnitPrefab.empty() || roomRunEnemies.empty() || RoomHasLivingEnemyGroup()) return false;
    // Makes the next entry update this squad's visibility instead of spawning a second one.
    HasSpawnEnemy = true;
    GroupUnit* squad = SpawnLayoutEnemyGroup(false);
    if (squad) {
        BattleTurnBaseManager* battles = BattleTurnBaseManager::Instance();
        // No entry room is known here, so the squad is placed along a fixed +X direction, with a
        // spacing of 1 when there is no battle manager.
        BattleLayout::PlaceEnemyGroupOnFarSide(squad, this, battles ? battles->battleFormationSpacing : 1.0f,
                                               glm::vec3(1, 0, 0));
        if (hideUntilMainInRoom) {
            GamePlayManager* gpm = GamePlayManager::Instance();
            PlayerInstance* main = gpm ? gpm->MainPlayer() : nullptr;
            squad->SetMapGameplayVisualsVisible(main && main->CurrRoom() == this);
        }
    }
    // Has to follow the spawn: populating the squad adds its experience to rewardExpCache, and
    // this call sets it back to 0.
    if (markMilestoneEncounter) SetMilestoneTimeRespawnEncounterActive(true);
    return true;
}

bool RoomMap::TrySpawnBuildingTimeMilestoneRespawn(const std::vector<EnemyInfo>& enemies,
                                                   const RoomBattleDifficultyScaler::RoomRoll& difficultyRoll,
                                                   float fallbackStatScale) {
    // Checked before anything is written, so a refused respawn leaves the old roll and difficulty
    // in place.
    if (enemies.empty() || GroupUnitPrefab.empty() || RoomHasLivingEnemyGroup()) return false;
    roomRunEnemies = enemies;
    // With no difficulty, a fallback of 1.4 spawns the units at 1.4. With a difficulty the room's
    // multiplier is reset to 0, so they first spawn at the run's multiplier.
    SetBattleDifficulty(difficultyRoll.Difficulty, difficultyRoll.TargetHpLossPercent);
    // A difficulty becomes a multiplier at the next entry check.
    _layoutEnemyStatScale =
        difficultyRoll.Difficulty == RoomBattleDifficulty::None ? std::max(0.0f, fallbackStatScale) : 0.0f;
    return TrySpawnSavedLayoutEnemyGroup(true, true);
}

// Safe to call repeatedly: once HasSpawnEnemy is set it returns whatever enemy squad is in the
// room, which may be null. A new squad is not placed here; SnapRescuePreviewEnemyToBattleLine does
// that when the entry side is known.
GroupUnit* RoomMap::SpawnRescuePreviewEnemyGroup() {
    if (GroupUnitPrefab.empty() || roomRunEnemies.empty()) return nullptr;
    if (HasSpawnEnemy) return TryGetLayoutEnemyGroup();
    GroupUnit* squad = SpawnLayoutEnemyGroup(false);
    HasSpawnEnemy = true;
    return squad;
}

void RoomMap::SnapRescuePreviewEnemyToBattleLine(RoomMap* fromRoom, PlayerInstance* routingPlayer) {
    if (HasActiveRescueEncounter() && HasSpawnEnemy) RepositionRescuePreviewEnemyForCombat(fromRoom, routingPlayer);
}

void RoomMap::RepositionRescuePreviewEnemyForCombat(RoomMap* fromRoom, PlayerInstance* routingPlayer) {
    GroupUnit* squad = TryGetLayoutEnemyGroup();
    if (!squad) return;
    PlaceEnemyGroupFacingEntry(squad, fromRoom, routingPlayer);
}

void RoomMap::OnMovementArrived() {
    HideFogCoverSprite(true, false);
    // Either flag means the encounter was already set up or is over, so arriving again does not
    // spawn it twice.
    if (!IsRescueRoom || RescuePreviewSpawned || RescueEncounterResolved) return;
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!gpm || !gpm->CurrMapInfor()) return;
    RescueRoomSetup::EnsureEncounterSpawned(this, gpm->CurrMapInfor().get());
}

bool RoomMap::TryRestoreMilestoneRespawnEnemyGroupFromSave() {
    if (!_milestoneTimeRespawnEncounterActive) return false;
    return TrySpawnSavedLayoutEnemyGroup(true, true);
}

// True means enemies are present or a respawn was carried out. A milestone encounter goes first
// because its respawn must also clear the loot and experience again, which the ordinary path does
// not.
bool RoomMap::TryRestoreLayoutEnemyGroupFromSave() {
    if (_milestoneTimeRespawnEncounterActive) return TrySpawnSavedLayoutEnemyGroup(true, true);
    if (!HasSpawnEnemy || roomRunEnemies.empty()) return false;
    if (RoomHasLivingEnemyGroup()) return true;
    return TrySpawnSavedLayoutEnemyGroup(true, false);
}

// Replaces the room's encounter and clears HasSpawnEnemy, so the next entry check spawns from this
// roll. A null list leaves an empty roll, which that check treats as a loot room.
void RoomMap::ArmSideModeDangerEncounter(const std::vector<EnemyInfo>* enemies, float statScale) {
    if (enemies)
        roomRunEnemies = *enemies;
    else
        roomRunEnemies.clear();
    // With the difficulty at None, TryResolveBattleDifficultyStatScale returns early and cannot
    // replace the multiplier set next. A negative statScale becomes 0, which means the run's
    // multiplier.
    SetBattleDifficulty(RoomBattleDifficulty::None, 0);
    _layoutEnemyStatScale = std::max(0.0f, statScale);
    HasSpawnEnemy = false;
}

void RoomMap::ClearLayoutEnemyRollAfterMainDefeat() {
    // An empty roll keeps TryRestoreLayoutEnemyGroupFromSave from bringing the squad back. A
    // milestone encounter keeps its roll, since its restore spawns from it.
    if (!_milestoneTimeRespawnEncounterActive) roomRunEnemies.clear();
}

void RoomMap::SetMilestoneTimeRespawnEncounterActive(bool active) {
    _milestoneTimeRespawnEncounterActive = active;
    // Switching off just drops the flag; rewards cleared on activation do not come back.
    if (!active) return;
    // A milestone respawn gives no loot and no experience.
    roomRunRewards.clear();
    rewardExpCache = 0;
}

// Applies the milestone rule with no routing squad involved, so enemies can be shown or hidden
// without a new entry.
void RoomMap::ApplyMilestoneRespawnEnemyVisibilityForMain() {
    if (!_milestoneTimeRespawnEncounterActive) return;
    GamePlayManager* gpm = GamePlayManager::Instance();
    const bool visible = gpm && gpm->ShouldRevealMilestoneRespawnEnemiesInRoom(this);
    for (const auto& ref : playersInNode)
        if (GroupUnit* squad = ref.Get(); squad && !IsPlayerSquad(squad)) squad->SetMapGameplayVisualsVisible(visible);
}

float RoomMap::GetExpectedBattleHpLossPercent() const {
    const bool emptyRoll = std::none_of(roomRunEnemies.begin(), roomRunEnemies.end(),
                                        [](const EnemyInfo& e) { return !e.nameID.empty(); });
    // No loss is expected where no fight is left: an empty roll, a suppressed room, or a squad
    // that was spawned and is no longer living.
    if (emptyRoll || RoomEnemiesEncounterSuppressed || (HasSpawnEnemy && !RoomHasLivingEnemyGroup())) return 0;
    // Until the difficulty has become a multiplier, its target percentage is itself the forecast.
    // This query does not fix the multiplier; the entry check does.
    if (BattleDifficulty != RoomBattleDifficulty::None && !(_layoutEnemyStatScale > 0))
        return BattleDifficultyTargetHpLossPercent;
    float scale = _layoutEnemyStatScale;
    if (!(scale > 0)) {
        GamePlayManager* gpm = GamePlayManager::Instance();
        scale = gpm ? gpm->RunEnemyMultipleStat : 1.0f;
    }
    // Units are spawned with this factor too, so leaving it out would forecast too weak a squad.
    scale *= MilestoneEnemyStatMultiplier();
    const float e = RoomBattleDifficultyScaler::EstimateHpLossPercent(MainPlayer(), &roomRunEnemies, scale);
    // A negative estimate means no usable figure, and the target percentage is returned in its
    // place.
    return e >= 0 ? e : BattleDifficultyTargetHpLossPercent;
}

} // namespace marlow
