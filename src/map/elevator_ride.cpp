// The elevator registry and the map's one ride: doors open at the source, the passengers walk in, the doors close,
// they ride, the destination doors open, they walk out, and the doors close behind the last one.
#include <algorithm>
#include <memory>

#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "foundation/core/spawn.h"
#include "map/elevator_controller.h"
#include "map/map_manager.h"
#include "map/map_walker_npc.h"
#include "map/room_map.h"

namespace marlow {

namespace {

namespace tween = engine::tween;

// The shortest door slide a ride waits for, seconds.
constexpr double MinDoorSeconds = 0.01;
// Slowest walking speed of a passenger, world units per second.
constexpr float MinPassengerSpeed = 0.05f;
// Closer than this, a passenger is already where it should stand.
constexpr float StandPointReachedDistance = 0.05f;

// Counts the passengers of one batch that are still on their way; each done action counts once.
struct PendingPassengers {
    // Raised as each passenger starts and lowered as it finishes; the ride goes on once it is back
    // at zero.
    int Count = 0;
};

// The flag is shared by every copy of the returned action, so a passenger that reports twice
// cannot take another one's place in the count.
std::function<void()> CountDownOnce(const std::shared_ptr<PendingPassengers>& pending) {
    auto called = std::make_shared<bool>(false);
    return [pending, called] {
        if (*called) return;
        *called = true;
        --pending->Count;
    };
}

} // namespace

// Sets up the car found under the instance and files it under its owner and column. An instance
// without a car is ignored.
void MapManager::TryInitElevator(engine::Node* instance, RoomMap* roomA, RoomMap* roomB, RoomMap* owner,
                                 const ElevatorDirectionMap& directions, int column) {
    ElevatorController* car = instance ? instance->GetInChildren<ElevatorController>(true) : nullptr;
    if (!car) return;
    // No entry for this owner and column means neither direction, and the car then chooses its
    // model by its default order.
    const ElevatorDirections* ways = directions.Find(owner, column);
    car->Initialize(roomA, roomB, owner, ways && ways->CanGoUp, ways && ways->CanGoDown);
    // The column is part of the key because one room can own cars in several columns; a second car
    // for the same key replaces the first.
    _elevatorByRoomSouthCol.GetOrAdd(owner, column) = engine::Ref<ElevatorController>(car);
}

void MapManager::RegisterElevator(ElevatorController* car) {
    if (!car) return;
    // A car that is enabled again while still listed keeps its single entry.
    if (std::none_of(_elevators.begin(), _elevators.end(), [car](const auto& ref) { return ref.Raw() == car; }))
        _elevators.emplace_back(car);
}

void MapManager::UnregisterElevator(ElevatorController* car) {
    std::erase_if(_elevators, [car](const auto& ref) { return ref.Raw() == car; });
}

// The cars at both ends of a link can hold the same pair, so the owner decides between them: for
// rooms A and B, owner A gives the car on A's floor.
ElevatorController* MapManager::FindElevatorForOwner(const RoomMap* owner, const RoomMap* from,
                                                     const RoomMap* to) const {
    for (const auto& ref : _elevators) {
        ElevatorController* car = ref.Get();
        if (car && car->MatchesRoomPair(from, to) && car->OwnsRoom(owner)) return car;
    }
    return nullptr;
}

bool MapManager::TryPlayElevatorRide(RoomMap* from, RoomMap* to, ElevatorWalkIn walkIn, ElevatorRide ride,
                                     ElevatorWalkOut walkOut) {
    // The plain ride is one floor, with each room as the other's linked room.
    return TryPlayElevatorRide(from, to, to, from, 1, std::move(walkIn), std::move(ride), std::move(walkOut));
}

// Starts the map's ride or joins the one under way. The linked rooms only serve to find the two
// cars, and a null one falls back to the far end of the ride. False means that none of the three
// actions was taken or called, so the caller keeps its passenger.
bool MapManager::TryPlayElevatorRide(RoomMap* from, RoomMap* to, RoomMap* sourceLinkedRoom,
                                     RoomMap* destinationLinkedRoom, int floorSteps, ElevatorWalkIn walkIn,
                                     ElevatorRide ride, ElevatorWalkOut walkOut) {
    if (!from || !to) return false;
    // Once the doors are closing behind the last passenger nobody can join, not even for the same
    // rooms; the ride's state is free again after the doors have shut.
    if (_elevatorRideBusy && _elevatorPhase == ElevatorRidePhase::Closing) return false;
    ElevatorController* source = FindElevatorForOwner(from, from, sourceLinkedRoom ? sourceLinkedRoom : to);
    ElevatorController* destination =
        FindElevatorForOwner(to, to, destinationLinkedRoom ? destinationLinkedRoom : from);
    if (!source || !destination) return false;
    // The late and open-door paths call these two without a test, so a missing one becomes an
    // action that is done at once. A missing walk-out stays empty and is tested wherever it would
    // be called.
    if (!walkIn) walkIn = [](std::function<void()> done) { done(); };
    if (!ride) ride = [](float, std::function<void()> done) { done(); };

    if (_elevatorRideBusy) {
        // The map has one ride at a time, so a request for other rooms or for the opposite way is
        // refused while it runs.
        if (_elevatorRideFrom.Get() != from || _elevatorRideTo.Get() != to) return false;
        if (_elevatorPhase == ElevatorRidePhase::DestinationOpen) {
            // The doors are open at the destination: arrive at once and walk out; the doors wait for this one too.
            ++_elevatorExitRemaining;
            ride(0, [walkOut] {
                if (walkOut) walkOut();
            });
        } else if (_elevatorWalkInBatchConsumed) {
            // The first batch has already been told to walk in, so this passenger gets a routine
            // of its own that catches up with the ride.
            StartRoutine(ElevatorLateJoinerRoutine(std::move(walkIn), std::move(ride), std::move(walkOut)));
        } else {
            // The source doors are still opening, so the passenger simply joins the batch that the
            // ride routine has yet to take.
            _elevatorWalkIntoSourceCallbacks.push_back(std::move(walkIn));
            _elevatorRideToDestinationCallbacks.push_back(std::move(ride));
            _elevatorWalkOutCallbacks.push_back(std::move(walkOut));
        }
        return true;
    }

    // The first passenger is queued before the routine starts, so the routine has its actions to
    // take whenever it first runs.
    _elevatorWalkIntoSourceCallbacks.push_back(std::move(walkIn));
    _elevatorRideToDestinationCallbacks.push_back(std::move(ride));
    _elevatorWalkOutCallbacks.push_back(std::move(walkOut));
    _elevatorRideBusy = true;
    _elevatorRideFrom = engine::Ref<RoomMap>(from);
    _elevatorRideTo = engine::Ref<RoomMap>(to);
    _elevatorRideCoroutine.Stop();
    _elevatorRideCoroutine = StartRoutine(ElevatorRideRoutine(engine::Ref<ElevatorController>(source),
                                                              engine::Ref<ElevatorController>(destination),
                                                              engine::Ref<RoomMap>(to), std::max(floorSteps, 1)));
    return true;
}

engine::Routine MapManager::ElevatorRideRoutine(engine::Ref<ElevatorController> source,
                                                engine::Ref<ElevatorController> destination, engine::Ref<RoomMap> to,
                                                int floorSteps) {
    // The source's close, ride and settle times are read before the first wait, so the later steps
    // keep their timing even if the car is gone by then.
    const double close = std::max<double>(source->DoorCloseDuration(), MinDoorSeconds);
    // At 0.85 seconds a floor, three floors take 2.55 seconds.
    const float rideSeconds = std::max(source->RideDuration(), 0.0f) * static_cast<float>(floorSteps);
    const double settle = std::max<double>(source->DoorEnterSettleSeconds(), 0);
    _elevatorWalkInBatchConsumed = false;
    _elevatorRideBatchConsumed = false;
    _elevatorActiveRideDuration = rideSeconds;
    _elevatorPhase = ElevatorRidePhase::Riding;
    source->PlayOpenDoors(nullptr);
    co_await engine::GameSeconds(std::max<double>(source->DoorOpenDuration(), MinDoorSeconds));

    {
        // The list is emptied into a local one before any action runs, so an action that asks for
        // a ride cannot change the list being walked.
        auto walkIns = std::exchange(_elevatorWalkIntoSourceCallbacks, {});
        // Set before the walk-ins are called, so a request made from inside one of them takes the
        // late path and is not left in a list that nobody reads again.
        _elevatorWalkInBatchConsumed = true;
        auto pending = std::make_shared<PendingPassengers>();
        for (auto& walkIn : walkIns)
            if (walkIn) {
                ++pending->Count;
                walkIn(CountDownOnce(pending));
            }
        // The count is looked at only after the whole batch has started, so a passenger that is
        // inside at once does not end the wait for the rest. Each walk-in must call its done
        // action, or the doors stay open.
        co_await engine::Until([pending] { return pending->Count <= 0; });
    }

    co_await engine::GameSeconds(settle);
    // The car may have gone during the waits, so it is tested again; the ride keeps its timing
    // without it.
    if (source) source->PlayCloseDoors(nullptr);
    co_await engine::GameSeconds(close);

    {
        auto rides = std::exchange(_elevatorRideToDestinationCallbacks, {});
        // Late passengers already inside wait for this flag before they start their own ride
        // action.
        _elevatorRideBatchConsumed = true;
        auto pending = std::make_shared<PendingPassengers>();
        for (auto& ride : rides)
            if (ride) {
                ++pending->Count;
                ride(rideSeconds, CountDownOnce(pending));
            }
        co_await engine::Until([pending] { return pending->Count <= 0; });
    }

    auto walkOuts = std::exchange(_elevatorWalkOutCallbacks, {});
    _elevatorExitToRoom = to;
    _elevatorToClose = destination;
    _elevatorPhase = ElevatorRidePhase::DestinationOpen;
    // Set before any walk-out runs, since one may report its exit at once. With three passengers
    // the first two reports leave 2 and 1, and the third closes the doors.
    _elevatorExitRemaining = static_cast<int>(walkOuts.size());
    // The doors open as the passengers step out.
    if (destination) destination->PlayOpenDoors(nullptr);
    // The field lets go of this routine before the walk-outs run, so a cancel made from inside one
    // of them does not try to stop the routine that is calling it.
    _elevatorRideCoroutine = {};
    for (auto& walkOut : walkOuts)
        if (walkOut) walkOut();
    // A passenger without a walk-out is still expected; only a ride that nobody took closes at once.
    if (walkOuts.empty() && _elevatorRideBusy && _elevatorPhase == ElevatorRidePhase::DestinationOpen)
        CloseElevatorAfterLastExit();
}

// Brings one passenger through a ride whose batch has already been called. It walks in by itself,
// then either arrives at once at open doors or rides and waits for them to open. If the ride ends
// first, the routine stops without calling what is left of the passenger's actions.
engine::Routine MapManager::ElevatorLateJoinerRoutine(ElevatorWalkIn walkIn, ElevatorRide ride,
                                                      ElevatorWalkOut walkOut) {
    auto inside = std::make_shared<bool>(false);
    walkIn([inside] { *inside = true; });
    // Only the walk-in's done action ends this wait; whether the ride still runs is looked at
    // afterwards.
    co_await engine::Until([inside] { return *inside; });
    if (!_elevatorRideBatchConsumed)
        co_await engine::Until([this] { return _elevatorRideBatchConsumed || !_elevatorRideBusy; });
    if (!_elevatorRideBusy) co_return;
    if (_elevatorPhase == ElevatorRidePhase::DestinationOpen) {
        // The destination is already open, so the ride action gets zero seconds, and the passenger
        // is counted first so that the doors wait for it.
        ++_elevatorExitRemaining;
        ride(0, [walkOut] {
            if (walkOut) walkOut();
        });
        co_return;
    }
    // The whole ride's time, not what is left of it: a late passenger arrives with the others or after them.
    auto arrived = std::make_shared<bool>(false);
    ride(_elevatorActiveRideDuration, [arrived] { *arrived = true; });
    co_await engine::Until([this, arrived] { return *arrived || !_elevatorRideBusy; });
    if (!_elevatorRideBusy) co_return;
    // This passenger can arrive before the main batch has finished, and must not step out until
    // the destination doors open.
    co_await engine::Until(
        [this] { return _elevatorPhase == ElevatorRidePhase::DestinationOpen || !_elevatorRideBusy; });
    if (!_elevatorRideBusy) co_return;
    // Late passengers are not in the batch's count, so each adds itself just before it walks out.
    ++_elevatorExitRemaining;
    if (walkOut) walkOut();
}

void MapManager::CloseElevatorAfterLastExit() {
    // The phase is set before the doors are asked to close: a car without doors completes at once,
    // and setting it afterwards would overwrite the Idle left by the reset.
    _elevatorPhase = ElevatorRidePhase::Closing;
    if (ElevatorController* car = _elevatorToClose.Get())
        car->PlayCloseDoors([this] { ResetElevatorRideState(); });
    else
        ResetElevatorRideState();
}

void MapManager::ElevatorNotifyUnitExitedToRoom(RoomMap* room) {
    // The exit room is empty until the destination opens, so a report made earlier in the ride
    // does not lower the count.
    if (!room || !_elevatorRideBusy || room != _elevatorExitToRoom.Get()) return;
    if (--_elevatorExitRemaining <= 0) CloseElevatorAfterLastExit();
}

// Joins only a batch that has not been called yet; it neither starts a ride nor takes the late
// path. On false the actions are not called, and the caller must move its passenger some other
// way.
bool MapManager::TryEnqueueElevatorPassengerIfWalkInOpen(RoomMap* from, RoomMap* to, ElevatorWalkIn walkIn,
                                                         ElevatorRide ride, ElevatorWalkOut walkOut) {
    if (!_elevatorRideBusy || _elevatorWalkInBatchConsumed) return false;
    if (!from || !to || _elevatorRideFrom.Get() != from || _elevatorRideTo.Get() != to) return false;
    _elevatorWalkIntoSourceCallbacks.push_back(std::move(walkIn));
    _elevatorRideToDestinationCallbacks.push_back(std::move(ride));
    _elevatorWalkOutCallbacks.push_back(std::move(walkOut));
    return true;
}

bool MapManager::TryGetElevatorInteriorStandWorldPosition(const RoomMap* from, const RoomMap* to,
                                                          glm::vec3& worldPosition) const {
    worldPosition = glm::vec3(0);
    ElevatorController* car = FindElevatorForOwner(from, from, to);
    return car && car->TryGetUnitStandInsideWorldPosition(worldPosition);
}

bool MapManager::CanPlayElevatorEnterVisual(const RoomMap* from, const RoomMap* to) const {
    // This asks only for a car; one without doors or without a stand point still counts.
    return FindElevatorForOwner(from, from, to) != nullptr;
}

// Plays only the boarding at the source, apart from the ride: it leaves the ride's phase, lists
// and counts alone. With no car the action completes without a wait.
void MapManager::PlayElevatorEnterVisualForNpc(RoomMap* from, RoomMap* to, NpcUnit* npc, float moveSpeed,
                                               std::function<void()> onComplete) {
    StartRoutine(NpcElevatorEnterRoutine(engine::Ref<ElevatorController>(FindElevatorForOwner(from, from, to)),
                                         engine::Ref<NpcUnit>(npc), moveSpeed, std::move(onComplete)));
}

engine::Routine MapManager::NpcElevatorEnterRoutine(engine::Ref<ElevatorController> car, engine::Ref<NpcUnit> npc,
                                                    float moveSpeed, std::function<void()> onComplete) {
    if (!car || !npc) {
        if (onComplete) onComplete();
        co_return;
    }
    const double close = std::max<double>(car->DoorCloseDuration(), MinDoorSeconds);
    const double settle = std::max<double>(car->DoorEnterSettleSeconds(), 0);
    // The lower limit keeps the division below finite: at speed 0 a walk of 1 unit takes 1 / 0.05
    // = 20 seconds.
    const float speed = std::max(moveSpeed, MinPassengerSpeed);
    car->PlayOpenDoors(nullptr);
    co_await engine::GameSeconds(std::max<double>(car->DoorOpenDuration(), MinDoorSeconds));
    glm::vec3 stand;
    // Both the car and the walker may have gone while the doors opened, so they are tested again
    // before the stand point is read.
    if (car && npc && car->TryGetUnitStandInsideWorldPosition(stand)) {
        const float distance = glm::length(stand - npc->GetNode().WorldPosition());
        if (distance > StandPointReachedDistance) {
            npc->NotifyExploreMoveBegin(stand);
            co_await tween::Move(npc->GetNode(), stand, distance / speed).SetEase(tween::Ease::Linear);
            // The end notice pairs with the begin notice above, so it is sent only when a walk was
            // really started.
            if (npc) npc->NotifyExploreMoveEnd();
        }
    }
    if (npc) npc->ForceMapLocomotionIdle();
    if (settle > 0.0001) co_await engine::GameSeconds(settle);
    if (car) car->PlayCloseDoors(nullptr);
    co_await engine::GameSeconds(close);
    // Runs even if the car or the walker disappeared on the way, so whoever waits for the boarding
    // can go on.
    if (onComplete) onComplete();
}

// Adds up the stages of a ride without playing it. With the cars' default times, two floors and no
// walking it gives 0.35 + 0.12 + 0.35 + 1.7 + 0.35 = 2.87 seconds; the last closing of the
// destination doors is not counted.
bool MapManager::TryEstimateElevatorRideExtraDuration(const RoomMap* from, const RoomMap* to,
                                                      const RoomMap* sourceLinkedRoom,
                                                      const RoomMap* destinationLinkedRoom, int floorSteps,
                                                      glm::vec3 gateA, glm::vec3 gateB, float moveSpeed,
                                                      float& seconds) const {
    seconds = 0;
    if (!from || !to) return false;
    ElevatorController* source = FindElevatorForOwner(from, from, sourceLinkedRoom ? sourceLinkedRoom : to);
    ElevatorController* destination =
        FindElevatorForOwner(to, to, destinationLinkedRoom ? destinationLinkedRoom : from);
    if (!source || !destination) return false;
    const float speed = std::max(moveSpeed, MinPassengerSpeed);
    float walkIn = 0, walkOut = 0;
    glm::vec3 stand;
    if (source->TryGetUnitStandInsideWorldPosition(stand)) {
        const float distance = glm::length(stand - gateA);
        if (distance > StandPointReachedDistance) walkIn = distance / speed;
    }
    // Without a stand point the exit starts at the gate itself, which makes the walk-out zero; a
    // source without one likewise adds no walk-in.
    glm::vec3 exitFrom = gateB;
    if (destination->TryGetUnitStandInsideWorldPosition(stand)) exitFrom = stand;
    const float exitDistance = glm::length(gateB - exitFrom);
    if (exitDistance > StandPointReachedDistance) walkOut = exitDistance / speed;
    seconds = std::max(source->DoorOpenDuration(), 0.01f) + walkIn + std::max(source->DoorEnterSettleSeconds(), 0.0f) +
              std::max(source->DoorCloseDuration(), 0.01f) +
              std::max(source->RideDuration(), 0.0f) * static_cast<float>(std::max(floorSteps, 1)) +
              std::max(destination->DoorOpenDuration(), 0.01f) + walkOut;
    return true;
}

// Puts the fields back to idle and tells nobody. The routine's handle, the doors and the registry
// are left as they are, so callers deal with those themselves.
void MapManager::ClearElevatorRideFields() {
    _elevatorRideBusy = false;
    _elevatorPhase = ElevatorRidePhase::Idle;
    _elevatorRideFrom.Reset();
    _elevatorRideTo.Reset();
    _elevatorExitToRoom.Reset();
    _elevatorToClose.Reset();
    _elevatorExitRemaining = 0;
    _elevatorWalkInBatchConsumed = false;
    _elevatorRideBatchConsumed = false;
    _elevatorActiveRideDuration = 0;
    _elevatorWalkIntoSourceCallbacks.clear();
    _elevatorRideToDestinationCallbacks.clear();
    _elevatorWalkOutCallbacks.clear();
}

void MapManager::ResetElevatorRideState() {
    // A passenger that has not walked in yet lives only in the ride's callbacks: they are held until every
    // passenger has heard the reset, or a cancelled ride would drop its crossings unfinished and their squads
    // would wait for them for ever.
    auto walkIns = std::exchange(_elevatorWalkIntoSourceCallbacks, {});
    auto rides = std::exchange(_elevatorRideToDestinationCallbacks, {});
    auto walkOuts = std::exchange(_elevatorWalkOutCallbacks, {});
    // The fields are cleared before the event is raised, so a listener finds the map idle and can
    // ask for a new ride straight away.
    ClearElevatorRideFields();
    OnElevatorRideStateReset.Raise();
}

bool MapManager::RoomParticipatesInActiveElevatorRide(const RoomMap* room) const {
    // The null test matters because the exit room is empty for most of a ride, and a null room
    // would otherwise match it.
    return _elevatorRideBusy && room &&
           (room == _elevatorRideFrom.Get() || room == _elevatorRideTo.Get() || room == _elevatorExitToRoom.Get());
}

void MapManager::CancelActiveElevatorRideForInterruptedMovement() {
    // The routine is stopped first, so it cannot open a door or call a passenger while the ride is
    // being taken apart.
    _elevatorRideCoroutine.Stop();
    _elevatorRideCoroutine = {};
    for (const auto& ref : std::vector(_elevators))
        if (ElevatorController* car = ref.Get()) car->ForceSnapDoorsClosed();
    ResetElevatorRideState();
}

// Unlike a cancel, a rebuild raises no reset event: it drops the ride and sends the cars back to
// the pool.
void MapManager::ResetElevatorStateForMapRebuild() {
    _elevatorRideCoroutine.Stop();
    _elevatorRideCoroutine = {};
    ClearElevatorRideFields();
    // The lookup is emptied before the cars are despawned, so it does not lead to a car that is
    // already in the pool.
    _elevatorByRoomSouthCol.Clear();
    // Despawning a car unregisters it, so walk a copy, last to first.
    const auto cars = _elevators;
    for (auto it = cars.rbegin(); it != cars.rend(); ++it)
        if (ElevatorController* car = it->Get()) Despawn(car->GetNode());
    // Removes what is left, such as entries whose car no longer exists and so was not despawned
    // above.
    _elevators.clear();
}

} // namespace marlow
