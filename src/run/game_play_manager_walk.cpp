// The squad's walk itself: segment by segment through doorways and elevator shafts, the formation in each entered
// room, the stops the building clock makes, and the instant path that puts a squad at its destination at once.
#include <algorithm>

#include "combat/units/agent.h"
#include "engine/scene/node.h"
#include "map/ai/realtime_map_ai_room_combat.h"
#include "map/elevator_controller.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "rooms/eventrooms/event_room_run_state.h"
#include "run/building_time_milestone_run_state.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/squad_formation_direction.h"
#include "run/squad_walk_segment.h"
#include "run/visited_room_marker_icons.h"

namespace marlow {

namespace {
// Lower bound for the gate walk and formation speeds: a configured speed of zero or less becomes
// 0.05, so a tween keeps moving and can end.
constexpr float MinMoveSpeed = 0.05f;
// Walk points of a floor-to-floor crossing stand this much in front of the gate.
constexpr float VerticalWalkPointDepthOffset = 0.05f;
// Two shaft gate points closer than this (squared, in x and y) belong to one straight shaft.
constexpr float AlignedShaftSquaredTolerance = 0.0004f;

// Keeps the order of the player's unit list and drops empty entries and units that are not agents.
// That order matters to the walk: the first agent is the lead for the gate look-up, and an agent's
// place sets how long it waits before crossing.
std::vector<Agent*> SquadAgents(const PlayerInstance& player) {
    std::vector<Agent*> agents;
    for (const auto& unit : player.ListUnits())
        if (auto* agent = dynamic_cast<Agent*>(unit.Get())) agents.push_back(agent);
    return agents;
}

// A fight between squads runs in the room, so nobody walks in.
bool IsRoomBlockedForEntry(const RoomMap* room) { return RealtimeMapAIRoomCombat::IsRoomBlockedForEntry(room); }

// The floor point a walk uses as its first gate hint: the room's floor at its full cavity depth.
glm::vec3 FloorHint(const RoomMap& room) { return room.GetWorldFloorStandPoint(0, 0, false); }
} // namespace

// ---- elevator shafts

bool GamePlayManager::IsAlignedElevatorShaft(RoomMap* middleRoom, RoomMap* lowerOrPrev, RoomMap* upperOrNext) const {
    MapManager* map = MapManager::Instance();
    if (!map || !middleRoom || !lowerOrPrev || !upperOrNext) return false;
    // A ride passes through the middle room only where its elevator serves both neighbours.
    glm::vec3 standTowardPrev, standTowardNext;
    if (!map->TryGetElevatorInteriorStandWorldPosition(middleRoom, lowerOrPrev, standTowardPrev) ||
        !map->TryGetElevatorInteriorStandWorldPosition(middleRoom, upperOrNext, standTowardNext))
        return false;
    // The second look-up starts from the first gate found, so the two calls must stay in this
    // order.
    glm::vec3 towardPrev, towardNext;
    if (!map->TryGetGateWorldBetweenRooms(middleRoom, lowerOrPrev, FloorHint(*middleRoom), towardPrev)) return false;
    if (!map->TryGetGateWorldBetweenRooms(middleRoom, upperOrNext, towardPrev, towardNext)) return false;
    // Depth is left out, so gates at different z can still line up. The tolerance is 0.02 squared:
    // offsets of 0.01 in x and 0.01 in y give 0.0002 and pass, while 0.03 in x alone gives 0.0009
    // and fails.
    const float dx = towardPrev.x - towardNext.x;
    const float dy = towardPrev.y - towardNext.y;
    return dx * dx + dy * dy <= AlignedShaftSquaredTolerance;
}

// ---- formation in the entered room

engine::Routine GamePlayManager::CoTweenSquadToFormationInCurrRoom(engine::Ref<PlayerInstance> playerInstanceTarget,
                                                                   engine::Ref<RoomMap> roomEntered,
                                                                   glm::vec3 entryGateSharedWorld, float speed,
                                                                   bool clusterAtRoomCenter) {
    speed = std::max(speed, MinMoveSpeed);
    if (!roomEntered) co_return;
    const glm::vec3 gate = roomEntered->GetWorldGateWalkPosition(entryGateSharedWorld);
    const glm::vec3 centre = roomEntered->GetWorldFloorStandPoint(0, 0, true);
    // The direction runs from the gate towards the room's centre, and the formation needs it even
    // when the squad gathers at the centre.
    const glm::vec3 into = SquadIntoRoomDirection(centre - gate);
    glm::vec3 anchor = centre;
    if (!clusterAtRoomCenter) {
        // Beside the gate, the anchor moves into the room along x and z and keeps the gate's
        // height. With the gate at x = 2, a direction of -1 in x and an inset of 0.5, it lands at
        // x = 1.5. A negative inset counts as zero, which puts the anchor on the gate itself.
        const float inset = std::max(squadFormationInsetFromGate, 0.0f);
        anchor = {gate.x + into.x * inset, gate.y, gate.z + into.z * inset};
    }
    co_await CoTweenSquadToFormationAtAnchor(playerInstanceTarget, roomEntered, anchor, into, speed);
}

// ---- building clock stops

engine::Routine GamePlayManager::CoSettleSquadInRoomAfterBuildingTimeMilestone(engine::Ref<PlayerInstance> player,
                                                                               engine::Ref<RoomMap> room,
                                                                               glm::vec3 gateWorldHint,
                                                                               bool formationTweenAlreadyRan) {
    // A squad that has already formed up is left alone, so it does not walk into place twice. The
    // final false below gathers it near the gate rather than at the room's centre.
    if (formationTweenAlreadyRan || !player || !room) co_return;
    co_await CoTweenSquadToFormationInCurrRoom(player, room, gateWorldHint, squadFormationMoveSpeed, false);
}

// A routine hands back no value, so the answer comes through onStopped, which may be empty. A
// player whose building time is not tracked gets false at once and the milestone code is not
// entered.
engine::Routine GamePlayManager::CoTryStopSquadPathForBuildingTimeMilestone(engine::Ref<PlayerInstance> player,
                                                                            engine::Ref<RoomMap> arrivedRoom,
                                                                            std::function<void(bool)> onStopped) {
    if (!player || !ShouldTrackBuildingTimeForPlayer(player.Get())) {
        if (onStopped) onStopped(false);
        co_return;
    }
    // The notice, stronger enemies and respawns play out before the room's own entry.
    auto fired = std::make_shared<bool>(false);
    // The flag is shared rather than a plain local so that the callback owns a share of it and can
    // write to it safely whenever it is called.
    co_await BuildingTimeMilestoneRunState::CoTryTriggerMilestoneOnArrival(
        arrivedRoom, engine::Ref<GamePlayManager>(*this), [fired](bool done) { *fired = done; });
    if (onStopped) onStopped(*fired);
}

// Ends one segment in a fixed order: settle the squad, play a due milestone, raise the room's
// entry, then report. The report comes last, so the caller decides whether to walk on only after
// the entry has had its effect.
engine::Routine GamePlayManager::CoFinishSquadRoomSegmentWithOptionalBuildingTimeMilestone(
    engine::Ref<PlayerInstance> player, engine::Ref<RoomMap> room, glm::vec3 gateWorldHint,
    bool formationTweenAlreadyRan, std::function<void(bool)> onStoppedForMilestone) {
    // Settling is needed only when a milestone is due now and no formation has run. Otherwise the
    // squad goes straight on to the milestone check, which tests the player and the tracking again
    // for itself.
    if (player && ShouldTrackBuildingTimeForPlayer(player.Get()) && !formationTweenAlreadyRan) {
        // The squad stands in the room before the milestone's notice stops the game.
        if (BuildingTimeMilestoneRunState::PeekNextMilestoneMatchesCurrentTime())
            co_await CoSettleSquadInRoomAfterBuildingTimeMilestone(player, room, gateWorldHint, false);
    }
    auto fired = std::make_shared<bool>(false);
    co_await CoTryStopSquadPathForBuildingTimeMilestone(player, room, [fired](bool stopped) { *fired = stopped; });
    // The entry is raised whether or not a milestone fired; a milestone ends the path, not the
    // visit to this room.
    if (player && room) RaiseRoomEnterState(player.Get(), room.Get());
    if (onStoppedForMilestone) onStoppedForMilestone(*fired);
}

// ---- the instant path

void GamePlayManager::ApplySquadPathInstanly(PlayerInstance* playerInstanceTarget, const std::vector<RoomMap*>& paths,
                                             RoomMap* interactionDestination) {
    PlayerInstance* player = playerInstanceTarget;
    // A path needs a start and a destination, so fewer than two rooms changes nothing, not even
    // the player's path entries.
    if (!player || paths.size() < 2) return;
    _squadPathByPlayer.Set(player, std::nullopt);
    _instantSquadPathPlayers.Set(player, true);
    // Events raised in the loop can run other code, so the player is held through a reference that
    // is tested again before each segment and before the finish.
    engine::Ref<PlayerInstance> guard(player);
    // The player leaves the instant set on every way out, a failing step included.
    struct LeaveInstantSet {
        GamePlayManager& self;
        engine::Ref<PlayerInstance> player;
        ~LeaveInstantSet() { self._instantSquadPathPlayers.Remove(player.Get()); }
    } leave{*this, guard};

    // One burst covers the whole path and grows with its steps: four rooms make three steps, so
    // three times the base duration.
    StartMapFootstepTimedBurstForPlayer(player, mapFootstepInstantPathDuration * static_cast<float>(paths.size() - 1));
    const size_t last = paths.size() - 1;
    // A missing room still gets a row, 0, so that an index into rows always means the same place
    // in paths.
    std::vector<int> rows;
    for (RoomMap* room : paths)
        rows.push_back(room ? room->Row : 0);
    size_t start = 0;
    while (start < last && guard) {
        RoomMap* from = paths[start];
        OnRoomEnterGate.Raise(player, from, paths[start + 1]);
        // The callback reads the rooms on both sides of middle, so it may be asked only about
        // indexes 1 to last - 1. The end must lie beyond start, because taking it over as the new
        // start is the loop's only progress.
        const size_t end =
            static_cast<size_t>(SquadWalkSegment::From(rows, static_cast<int>(start), [&](int middle) {
                                    return IsAlignedElevatorShaft(paths[middle], paths[middle - 1], paths[middle + 1]);
                                }).End);
        RoomMap* to = paths[end];
        ApplyMainPlayerPassedThroughFogOnRoomSegment(player, from, to);
        // Rooms ridden through count as progress too, not just the one where the segment ends. The
        // starting room is left out, since it belongs to the segment before.
        for (size_t i = start + 1; i <= end; ++i)
            ApplyRoomProgress(player, paths[i]);
        AdvanceBuildingTimeOnMainPlayerRoomSegment(player, from, to);
        player->UpdateTeamFormation(1);
        // The clock has already moved on for this segment, so this look ahead sees the new time.
        // The squad has to be in place before the milestone is triggered below.
        if (ShouldTrackBuildingTimeForPlayer(player) &&
            BuildingTimeMilestoneRunState::PeekNextMilestoneMatchesCurrentTime())
            SettleSquadInRoomAfterBuildingTimeMilestoneInstant(player, to);
        const bool milestone = TryStopSquadPathForBuildingTimeMilestone(player, to);
        RaiseRoomEnterState(player, to);
        // Checked after the entry was raised, so the squad has properly entered the room in which
        // it is held. Leaving the loop still leads to the arrival steps below.
        if (milestone || IsRoomBlockedForEntry(to)) break;
        start = end;
    }
    if (!guard) return;
    // The path may have been cut short, so arrival goes by the room the player is in now; the
    // path's last room is only the fallback when there is none.
    RoomMap* current = player->CurrRoom();
    if (IsMainPlayer(player) && MapManager::Instance()) {
        ApplyMainPlayerPathArrival(current, interactionDestination);
        MapManager::Instance()->RefreshNeighborSelectHighlight(current);
        RefreshMainPlayerPassedThroughFogOverlay();
    }
    FinalizePathMovement(player, current ? current : paths.back());
}

// ---- the walk

engine::Routine GamePlayManager::MoveSquadThroughGatesRoutine(engine::Ref<PlayerInstance> playerInstanceTarget,
                                                              std::vector<engine::Ref<RoomMap>> paths,
                                                              engine::Ref<RoomMap> interactionDestination) {
    engine::Ref<PlayerInstance> player = playerInstanceTarget;
    if (!player) co_return;
    const bool isMain = IsMainPlayer(player.Get());
    const float speed = std::max(squadGateMoveSpeed, MinMoveSpeed);
    // Zero means that no speed boost was taken. Only the main player's walk takes one, and every
    // later release tests for it.
    int walkToken = 0;
    if (isMain) {
        walkToken = BeginSquadMoveSpeedBoost();
        // Clears a request left from before, so that only one made during this walk can end it
        // early.
        _mainPlayerStopAtNextRoomRequested = false;
    }
    // The closing step runs however the walk ends, also when one of its steps throws or the walk is stopped.
    struct Closing {
        GamePlayManager& self;
        engine::Ref<PlayerInstance> player;
        int token;
        bool isMain;
        bool done = false;
        void Run() {
            // Run is called by hand before the finish and again by the destructor; the flag makes
            // the second call do nothing.
            if (done) return;
            done = true;
            if (!player) return;
            self.StopMapFootstepLoopForPlayer(player.Get());
            self._squadPathByPlayer.Remove(player.Get());
            self._gateCrossRoutinesByPlayer.Remove(player.Get());
            // The boost may already have been released on the way into the last room, so releasing
            // the same token again must be harmless.
            if (token != 0) self.EndSquadMoveSpeedBoost(token);
            if (isMain) self._mainPlayerStopAtNextRoomRequested = false;
        }
        ~Closing() { Run(); }
    } closing{*this, player, walkToken, isMain};

    // Room entry can start a battle, which stops this walk from outside: its remaining steps and its finish are
    // then skipped (the routine ends at its next wait, so the steps in between must not run either).
    auto stoppedFromOutside = [this, player] {
        // The walk counts as alive only while the player has a path entry and is in the Moving
        // state. Whoever starts it must have set both by the end of the first segment, or it ends
        // there without its finish.
        return !player || !_squadPathByPlayer.Contains(player.Get()) ||
               player->CurrentStateCharacter != StateGroupUnit::Moving;
    };
    // Signed on purpose: with an empty path n - 1 is -1 and the loop is skipped, where an unsigned
    // size would wrap round to a huge number.
    const int n = static_cast<int>(paths.size());
    std::vector<int> rows;
    for (const auto& room : paths)
        rows.push_back(room ? room->Row : 0);
    int s = 0;
    while (s < n - 1 && player) {
        RoomMap* origin = paths[s].Get();
        RoomMap* first = paths[s + 1].Get();
        if (!origin || !first) break;
        const SquadWalkSegment segment = SquadWalkSegment::From(rows, s, [&](int middle) {
            return paths[middle - 1] && paths[middle + 1] &&
                   IsAlignedElevatorShaft(paths[middle].Get(), paths[middle - 1].Get(), paths[middle + 1].Get());
        });
        // The two linked rooms name the doorways used at either end. For a ride from index 2 to 5
        // they are rooms 3 and 4. For a single step from 2 to 3 they are 3 and 2, the final room
        // and the origin themselves.
        engine::Ref<RoomMap> finalRoom = paths[segment.End];
        engine::Ref<RoomMap> sourceLinked = paths[s + 1];
        engine::Ref<RoomMap> destinationLinked = paths[segment.End - 1];
        const bool pathEnd = segment.End >= n - 1;
        if (isMain) _mainPlayerOnFinalPathSegment = pathEnd;
        ReadyBuildingTimeMilestoneForRoomSegment(player.Get());
        const glm::vec3 hint = FloorHint(*origin);

        // Gates: a coarse look-up from the floor, then a fine one from the lead unit.
        MapManager* map = MapManager::Instance();
        // Gate A leads out of the origin and gate B into the final room. Gate A is the hint for
        // gate B, so the order of these conditions matters.
        glm::vec3 gateA{0}, gateB{0};
        bool gatesFound = map && finalRoom && sourceLinked && destinationLinked &&
                          map->TryGetGateWorldBetweenRooms(origin, sourceLinked.Get(), hint, gateA) &&
                          map->TryGetGateWorldBetweenRooms(finalRoom.Get(), destinationLinked.Get(), gateA, gateB);
        Agent* lead = nullptr;
        if (gatesFound) {
            for (const auto& unit : player->ListUnits())
                if (unit) unit->GetNode().SetParent(nullptr, true);
            // The first agent leads. A squad without agents takes the path without doorways, as
            // there would be nobody to cross and no position for the fine look-up.
            for (Agent* agent : SquadAgents(*player))
                if ((lead = agent)) break;
            if (!lead) gatesFound = false;
        }
        if (gatesFound) {
            // Separate variables keep a half-finished fine look-up from mixing with the coarse
            // pair: both gates are replaced together or neither is.
            glm::vec3 fineA, fineB;
            if (map->TryGetGateWorldBetweenRooms(origin, sourceLinked.Get(), lead->GetNode().WorldPosition(), fineA) &&
                map->TryGetGateWorldBetweenRooms(finalRoom.Get(), destinationLinked.Get(), fineA, fineB)) {
                gateA = fineA;
                gateB = fineB;
            } else if (!(map->TryGetGateWorldBetweenRooms(origin, sourceLinked.Get(), hint, gateA) &&
                         map->TryGetGateWorldBetweenRooms(finalRoom.Get(), destinationLinked.Get(), gateA, gateB))) {
                gatesFound = false;
            }
        }

        auto milestoneStop = std::make_shared<bool>(false);
        if (!gatesFound) {
            // No doorway geometry: the segment passes in a short footstep burst.
            const float duration = GetInstantPathSegmentDuration();
            StartMapFootstepTimedBurstForPlayer(player.Get(), duration);
            OnRoomEnterGate.Raise(player.Get(), origin, finalRoom.Get());
            if (!player) break;
            if (!player->ListUnits().empty()) player->UpdateTeamFormation(1);
            co_await engine::GameSeconds(duration);
            if (!player || !finalRoom) break;
            AdvanceBuildingTimeOnMainPlayerRoomSegment(player.Get(), origin, finalRoom.Get());
            // With s at 2 and the segment ending at 5, this covers rooms 3, 4 and 5. The clock has
            // been advanced before it and the room's entry follows after it.
            for (int i = s + 1; i <= segment.End; ++i)
                if (paths[i]) ApplyRoomProgress(player.Get(), paths[i].Get());
            // No agent reaches a gate on this path, so the boost is released here instead of in
            // the gate callback.
            if (walkToken != 0 && pathEnd) EndSquadMoveSpeedBoost(walkToken);
            co_await CoFinishSquadRoomSegmentWithOptionalBuildingTimeMilestone(
                player, finalRoom, hint, false, [milestoneStop](bool stopped) { *milestoneStop = stopped; });
            // Returning here skips arrival and finalizing, which would otherwise act on a player
            // whose state something else has taken over. The closing step still runs through its
            // destructor.
            if (stoppedFromOutside()) co_return;
            if (*milestoneStop || IsRoomBlockedForEntry(finalRoom.Get()) || ShouldStopAtNextRoom(player.Get()) ||
                pathEnd)
                break;
            s = segment.End;
            continue;
        }

        const bool vertical = origin->Row != finalRoom->Row;
        glm::vec3 walkA = origin->GetWorldGateWalkPosition(gateA);
        glm::vec3 walkB = finalRoom->GetWorldGateWalkPosition(gateB);
        if (!vertical) {
            // Within one floor both points share a single depth, so the squad walks in a straight
            // lane whatever the depth of the gates.
            walkA.z = walkB.z = unitStandWorldZ + horizontalGatePathZOffset;
        } else {
            // A floor-to-floor walk point stands just in front of its gate.
            walkA.z -= VerticalWalkPointDepthOffset;
            walkB.z -= VerticalWalkPointDepthOffset;
        }
        // The squad forms up from the gate it came in by.
        const glm::vec3 entryGate = gateB;

        // Counts the crossings still under way. Each one holds a share of the counter and takes
        // itself off when it finishes.
        auto pending = std::make_shared<int>(0);
        auto revealPending = std::make_shared<bool>(true);
        StartMapFootstepLoopForPlayer(player.Get());
        engine::Ref<GamePlayManager> self(this);
        engine::Ref<RoomMap> originRef(origin);
        // Every agent gets this callback, but only the first call does anything, so the fog lifts
        // and the gate event goes out once per segment.
        auto onGateA = [self, player, originRef, finalRoom, revealPending, walkToken, pathEnd, isMain] {
            if (!*revealPending || !self) return;
            *revealPending = false;
            // The boost ends as soon as it is known that the squad will halt in the next room: at
            // the path's end, on a stop request, or where a fight blocks the way on.
            if (walkToken != 0 &&
                (pathEnd || self->ShouldStopAtNextRoom(player.Get()) || IsRoomBlockedForEntry(finalRoom.Get())))
                self->EndSquadMoveSpeedBoost(walkToken);
            if (isMain && finalRoom) {
                finalRoom->HideFogCoverSprite(true, false);
                if (player && player->IsVisitedNodeMap(finalRoom.Get())) VisitedRoomMarkerIcons::RefreshAll();
            }
            if (player) self->OnRoomEnterGate.Raise(player.Get(), originRef.Get(), finalRoom.Get());
        };
        std::vector<engine::RoutineHandle> crossings;
        int k = 0;
        // Agents set off one after another: a stagger of 0.2 gives delays of 0, 0.2 and 0.4
        // seconds. A negative setting sends them all at once.
        const float stagger = std::max(squadGateFollowStaggerSeconds, 0.0f);
        for (Agent* agent : SquadAgents(*player)) {
            // Counted before the crossing starts, so that one that finishes at once cannot take
            // the count below zero.
            ++*pending;
            crossings.push_back(StartRoutine(CoGateCrossAfterStagger(
                engine::Ref<Agent>(agent), stagger * static_cast<float>(k), walkA, walkB, vertical, speed,
                [pending] { --*pending; }, onGateA, originRef, finalRoom, sourceLinked, destinationLinked,
                segment.FloorSteps)));
            ++k;
        }
        _gateCrossRoutinesByPlayer.Set(player.Get(), std::move(crossings));
        // At least one agent is crossing here, since a lead was found above. Each crossing must
        // call its finish callback, or this wait does not end.
        co_await engine::Until([pending] { return *pending < 1; });
        _gateCrossRoutinesByPlayer.Remove(player.Get());
        if (!player || !finalRoom) break;

        StopMapFootstepLoopForPlayer(player.Get());
        AdvanceBuildingTimeOnMainPlayerRoomSegment(player.Get(), origin, finalRoom.Get());
        const bool stopHere = pathEnd || ShouldStopAtNextRoom(player.Get());
        bool formation = false;
        bool opponentPresent = false;
        if (stopHere) {
            // Both questions are asked before progress is applied to the room, so the answers
            // describe it as the squad found it. A first visit without an opponent skips the
            // formation; a return visit or an opponent brings it on.
            const bool firstVisit = EventRoomRunState::ShouldUseFirstVisitConversationLayout(finalRoom.Get());
            GroupUnit* opponent = nullptr;
            opponentPresent = finalRoom->TryGetOpponent(player.Get(), opponent);
            formation = !firstVisit || opponentPresent;
        }
        for (int i = s + 1; i <= segment.End; ++i)
            if (paths[i]) ApplyRoomProgress(player.Get(), paths[i].Get());
        // Without an opponent the squad gathers at the room's centre; facing one, it lines up just
        // inside the gate.
        if (formation && player && finalRoom)
            co_await CoTweenSquadToFormationInCurrRoom(player, finalRoom, entryGate, squadFormationMoveSpeed,
                                                       stopHere && !opponentPresent);
        co_await engine::NextFrame{};
        if (!player || !finalRoom) break;
        // Passing on whether the formation ran keeps the milestone from moving a squad that
        // already stands in place.
        co_await CoFinishSquadRoomSegmentWithOptionalBuildingTimeMilestone(
            player, finalRoom, entryGate, formation, [milestoneStop](bool stopped) { *milestoneStop = stopped; });
        // This test must come before the breaks below, because a break leads to arrival and
        // finalizing while this return skips both.
        if (stoppedFromOutside()) co_return;
        if (!player || !finalRoom) break;
        if (*milestoneStop || IsRoomBlockedForEntry(finalRoom.Get())) break;
        // Asked again because a request can come in during the waits since stopHere was set. In
        // that case no formation was chosen for this room, so the squad settles by the gate before
        // the walk ends.
        if (ShouldStopAtNextRoom(player.Get())) {
            if (!stopHere) co_await CoSettleSquadInRoomAfterBuildingTimeMilestone(player, finalRoom, entryGate, false);
            break;
        }
        if (pathEnd) break;
        s = segment.End;
    }

    // Run by hand so that the path entry, the footsteps and the boost are gone before arrival and
    // finalizing act on the player.
    closing.Run();
    if (!player) co_return;
    RoomMap* current = player->CurrRoom();
    if (isMain && MapManager::Instance()) {
        ApplyMainPlayerPathArrival(current, interactionDestination.Get());
        MapManager::Instance()->RefreshNeighborSelectHighlight(current);
        RefreshMainPlayerPassedThroughFogOverlay();
    }
    // Paths of one room or none also arrive here, having skipped the loop. With an empty path and
    // no current room, null is what gets passed on as the final room.
    RoomMap* last = paths.empty() ? nullptr : paths.back().Get();
    FinalizePathMovement(player.Get(), current ? current : last);
}

} // namespace marlow
