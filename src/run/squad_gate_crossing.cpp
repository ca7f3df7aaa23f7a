/*
 * Moves one unit from A to B as a chain of tweened legs, where the end of each leg runs a callback
 * that starts the next leg or ends the crossing. A vertical crossing that the map's elevator
 * accepts stops at A and goes on through the three public ride calls. Pending tweens hold a shared
 * pointer to the crossing and so keep it alive, while the ride-reset listener holds a weak one.
 * Finish and OnRideReset both end in Complete, whose completed_ flag turns later endings into
 * no-ops.
 */
#include "run/squad_gate_crossing.h"

#include <glm/geometric.hpp>

#include <algorithm>

#include "combat/units/agent.h"
#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "map/room_map.h"

namespace marlow {

namespace tween = engine::tween;

// ---- the crossing

SquadGateCrossing::SquadGateCrossing(Params params) : p_(std::move(params)) {}

// Covers a crossing released before it completed, whose listener would otherwise stay registered.
SquadGateCrossing::~SquadGateCrossing() { StopListeningRideReset(); }

void SquadGateCrossing::StopListeningRideReset() {
    if (rideResetToken_ && p_.Elevator.StopListeningRideReset) p_.Elevator.StopListeningRideReset(*rideResetToken_);
    rideResetToken_.reset();
}

std::shared_ptr<SquadGateCrossing> SquadGateCrossing::Start(Params params) {
    std::shared_ptr<SquadGateCrossing> crossing(new SquadGateCrossing(std::move(params)));
    // Begin needs shared_from_this, which works only once a shared_ptr owns the object, so the
    // constructor cannot do this. With an invalid unit the crossing has already completed, and
    // called OnComplete, when Start returns.
    crossing->Begin();
    return crossing;
}

void SquadGateCrossing::Begin() {
    // Speed divides the length of the legs, so zero must not get through; at the floor of 0.05 a
    // distance of 1 takes 20 seconds.
    p_.Speed = std::max(p_.Speed, MinSpeed);
    if (!p_.VerticalStair) {
        // A same-floor crossing overrides the caller's z at both ends, so the unit walks in one
        // plane; with the default settings that is 0 - 0.5 = -0.5. Stairs keep the z they were
        // given.
        const float depth = p_.Settings.unitStandWorldZ + p_.Settings.horizontalGatePathZOffset;
        p_.DestA.z = depth;
        p_.DestB.z = depth;
    }
    // The top of the stair arc: with A at y 0, B at y 3 and the default offset, the middle lies at
    // 1.5 + 0.45 = 1.95.
    middle_ = (p_.DestA + p_.DestB) * 0.5f;
    middle_.y += p_.Settings.verticalGateStairPeakYOffset;
    if (!p_.Unit.IsValid()) {
        Complete();
        return;
    }
    p_.Unit.NotifyExploreMoveBegin(p_.DestA);
    const float toA = glm::distance(p_.Unit.Transform()->WorldPosition(), p_.DestA) / p_.Speed;
    auto self = shared_from_this();
    if (!p_.VerticalStair)
        MoveLeg(p_.DestA, toA, [self] { self->OnHorizontalArrivedAtA(); }, [self] { self->Finish(); });
    else
        MoveLeg(p_.DestA, toA, [self] { self->OnVerticalArrivedAtA(); }, [self] { self->Finish(); });
}

bool SquadGateCrossing::ReachGateA() {
    if (!p_.Unit.IsValid()) {
        Complete();
        return false;
    }
    if (p_.OnArrivedAtGateA) p_.OnArrivedAtGateA();
    // The gate-A callback may have ended the walk (a battle at the door) or lost the unit.
    if (completed_ || !p_.Unit.IsValid()) {
        // Does nothing if the callback already completed the crossing, and skips the move-end
        // notice if the unit is gone.
        Finish();
        return false;
    }
    return true;
}

void SquadGateCrossing::OnHorizontalArrivedAtA() {
    if (!ReachGateA()) return;
    if (!p_.TweenAcrossHorizontalGate) {
        // A squad member steps through the doorway.
        p_.Unit.Transform()->SetWorldPosition(p_.DestB);
        Finish();
        return;
    }
    auto self = shared_from_this();
    MoveLeg(
        p_.DestB, glm::distance(p_.DestA, p_.DestB) / p_.Speed, [self] { self->Finish(); }, [self] { self->Finish(); });
}

void SquadGateCrossing::OnVerticalArrivedAtA() {
    if (!ReachGateA()) return;
    if (!rideRegistered_ && p_.Elevator.TryJoinRide && p_.Elevator.TryJoinRide(shared_from_this())) {
        // The elevator drives the rest through the three ride calls.
        rideRegistered_ = true;
        if (p_.Elevator.ListenRideReset) {
            // A strong pointer here would let the map's event keep the crossing alive, and the
            // destructor could not unsubscribe it.
            std::weak_ptr<SquadGateCrossing> weak = weak_from_this();
            rideResetToken_ = p_.Elevator.ListenRideReset([weak] {
                if (auto self = weak.lock()) self->OnRideReset();
            });
        }
        return;
    }
    // Without a ride the unit climbs in two straight legs, A to the middle and the middle to B.
    // The second is timed from where the unit really stands, so its speed stays the same.
    auto self = shared_from_this();
    auto toB = [self] {
        if (!self->p_.Unit.IsValid()) {
            self->Complete();
            return;
        }
        const float seconds =
            glm::distance(self->p_.Unit.Transform()->WorldPosition(), self->p_.DestB) / self->p_.Speed;
        self->MoveLeg(self->p_.DestB, seconds, [self] { self->Finish(); }, [self] { self->Finish(); });
    };
    MoveLeg(middle_, glm::distance(p_.DestA, middle_) / p_.Speed, toB, [self] { self->Finish(); });
}

void SquadGateCrossing::MoveLeg(glm::vec3 target, float seconds, std::function<void()> arrived,
                                std::function<void()> interrupted) {
    engine::Node* node = p_.Unit.Transform();
    if (!node) {
        // Both early exits call back before MoveLeg returns, so callers must have their state in
        // order before they start a leg.
        interrupted();
        return;
    }
    if (seconds < MinLegSeconds) {
        node->SetWorldPosition(target);
        arrived();
        return;
    }
    // The on-kill callback runs for every end of the tween (completion included), exactly once.
    auto reached = std::make_shared<bool>(false);
    // OnComplete only marks the arrival; the continuation runs from OnKill, so exactly one of the
    // two callbacks is called.
    tween::Move(*node, target, seconds)
        .SetEase(engine::tween::Ease::Linear)
        .OnComplete([reached] { *reached = true; })
        .OnKill([reached, arrived = std::move(arrived), interrupted = std::move(interrupted)] {
            if (*reached)
                arrived();
            else
                interrupted();
        });
}

void SquadGateCrossing::WalkIntoSourceElevator(std::function<void()> done) {
    if (!p_.Unit.IsValid()) {
        if (done) done();
        return;
    }
    // The linked room tells which shaft of the source room is meant; without one, the room being
    // entered decides.
    RoomMap* toward = p_.SourceElevatorLinkedRoom ? p_.SourceElevatorLinkedRoom.Get() : p_.ToRoom.Get();
    std::optional<glm::vec3> inside;
    if (p_.Elevator.InteriorStandPoint) inside = p_.Elevator.InteriorStandPoint(p_.FromRoom.Get(), toward);
    auto self = shared_from_this();
    auto settle = [self, done = std::move(done)] {
        // The reset has already taken over the unit, so a late walk-in must neither hide its
        // weapons again nor report to the cancelled ride.
        if (self->rideAbandoned_) return;
        if (self->p_.Unit.IsValid()) {
            self->p_.Unit.NotifyExploreMoveEnd();
            self->p_.Unit.ForceMapLocomotionIdle();
            self->HideWeapons();
        }
        if (done) done();
    };
    const glm::vec3 from = p_.Unit.Transform()->WorldPosition();
    if (inside && glm::distance(from, *inside) > 0.0001f) {
        p_.Unit.NotifyExploreMoveBegin(*inside);
        // Settling is the same whether the walk-in finished or was cut short: the ride must not wait for it.
        MoveLeg(*inside, glm::distance(from, *inside) / p_.Speed, settle, settle);
        return;
    }
    // With no stand point, or when already on it, the unit settles where it is and `done` runs
    // before this call returns.
    settle();
}

void SquadGateCrossing::RideToDestinationElevator(float duration, std::function<void()> done) {
    if (!p_.Unit.IsValid()) {
        if (done) done();
        return;
    }
    p_.Unit.KillMoveTweens();
    RoomMap* toward = p_.DestinationElevatorLinkedRoom ? p_.DestinationElevatorLinkedRoom.Get() : p_.FromRoom.Get();
    // Without a stand point the car goes straight to B, and the later walk-out finds no distance
    // left and exits at once.
    glm::vec3 target = p_.DestB;
    if (p_.Elevator.InteriorStandPoint)
        if (auto inside = p_.Elevator.InteriorStandPoint(p_.ToRoom.Get(), toward)) target = *inside;
    engine::Node* node = p_.Unit.Transform();
    if (duration <= MinLegSeconds) {
        node->SetWorldPosition(target);
        if (done) done();
        return;
    }
    if (glm::distance(node->WorldPosition(), target) < 0.0001f) {
        if (done) done();
        return;
    }
    // Remembers whether this ride did the hiding, so a unit that was already invisible is not
    // shown afterwards.
    visualHiddenForRide_ = p_.Unit.IsMapVisualVisible();
    if (visualHiddenForRide_) p_.Unit.SetMapVisualVisible(false);
    p_.Unit.NotifyExploreMoveBegin(target);
    auto self = shared_from_this();
    auto arrive = [self, done = std::move(done)] {
        self->ShowVisualAfterRide();
        if (self->p_.Unit.IsValid()) self->p_.Unit.NotifyExploreMoveEnd();
        if (done && !self->rideAbandoned_) done();
    };
    // The car ride ends the same way whether it arrived or was cut short: the visuals come back either way.
    tween::Move(*node, target, std::max(duration, 0.0001f))
        .SetEase(engine::tween::Ease::Linear)
        .OnKill(std::move(arrive));
}

void SquadGateCrossing::WalkOutOfDestinationElevator() {
    auto self = shared_from_this();
    auto out = [self] {
        // The exit is reported before Finish, because a crossing that completes first would let
        // its owner go on while the ride still counts the unit as inside.
        self->RestoreWeapons();
        if (!self->rideAbandoned_) self->NotifyExitedOnce();
        self->Finish();
    };
    if (!p_.Unit.IsValid()) {
        out();
        return;
    }
    const glm::vec3 from = p_.Unit.Transform()->WorldPosition();
    const float seconds = glm::distance(from, p_.DestB) / p_.Speed;
    if (seconds < MinLegSeconds) {
        out();
        return;
    }
    p_.Unit.NotifyExploreMoveBegin(p_.DestB);
    MoveLeg(p_.DestB, seconds, out, out);
}

void SquadGateCrossing::HideWeapons() {
    if (weaponsHidden_) return;
    weaponsHidden_ = true;
    p_.Unit.SetWeaponsHiddenInElevator(true);
}

void SquadGateCrossing::ShowVisualAfterRide() {
    if (!visualHiddenForRide_) return;
    visualHiddenForRide_ = false;
    if (p_.Unit.IsValid()) p_.Unit.SetMapVisualVisible(true);
}

void SquadGateCrossing::OnRideReset() {
    // A ride that ends normally resets after every unit walked out; one reset before this unit got out was
    // cancelled (another squad's walk stopped, say), and the map will never call this unit's walk-out.
    if (completed_ || exitReported_) return;
    // Set before the tweens are killed: their on-kill callbacks check this flag to stay silent
    // towards the cancelled ride.
    rideAbandoned_ = true;
    RestoreWeapons();
    ShowVisualAfterRide();
    p_.Unit.KillMoveTweens();
    if (p_.Unit.IsValid()) {
        p_.Unit.Transform()->SetWorldPosition(p_.DestB);
        p_.Unit.ForceMapLocomotionIdle();
    }
    Complete();
}

void SquadGateCrossing::RestoreWeapons() {
    if (!weaponsHidden_) return;
    weaponsHidden_ = false;
    if (p_.Unit.IsValid()) p_.Unit.SetWeaponsHiddenInElevator(false);
}

void SquadGateCrossing::NotifyExitedOnce() {
    if (exitReported_) return;
    // Set before the call, so if the map resets the ride from inside it, OnRideReset leaves this
    // crossing alone and the walk-out finishes normally.
    exitReported_ = true;
    if (p_.Elevator.NotifyUnitExitedToRoom) p_.Elevator.NotifyUnitExitedToRoom(p_.ToRoom.Get());
}

void SquadGateCrossing::Finish() {
    if (completed_) return;
    if (p_.Unit.IsValid()) p_.Unit.NotifyExploreMoveEnd();
    Complete();
}

void SquadGateCrossing::Complete() {
    if (completed_) return;
    // Set before the callbacks below, so one that leads back into Finish or Complete returns at
    // once.
    completed_ = true;
    // Weapons never stay hidden after the crossing, whichever way it ended.
    RestoreWeapons();
    StopListeningRideReset();
    // Moving the callback into a local releases what it captured once the call returns, even if it
    // holds this crossing.
    if (auto onComplete = std::move(p_.OnComplete)) onComplete();
}

} // namespace marlow
