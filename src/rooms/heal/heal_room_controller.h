// The rest stop of a heal room: when the main squad comes to rest in a heal room it has not used, the leader walks to
// the middle and the rest-stop popup offers a rest. Staying heals every agent of the squad by a share of its maximum
// HP while the building clock runs on by the room's rest minutes, both over three seconds; a danger milestone inside
// that window plays when the clock reaches it. Leaving costs nothing and keeps the room for later.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace marlow {

class Agent;
class PlayerInstance;
class RoomMap;

// One healed agent of a rest: what it had when the rest began and what it ends on.
struct HealSnapshot {
    engine::Ref<Agent> Agent;
    float StartHp = 0;
    float TargetHp = 0;
    // The rest's progress already added to the agent. Each step adds only its own share of the heal, so damage
    // taken meanwhile (a rival may attack while the clock runs) is never undone.
    float AppliedProgress = 0;
    float AppliedHp = 0;
};

class HealRoomController {
public:
    static constexpr float HealVisualDurationSeconds = 3.0f;
    static constexpr float HealClockTickIntervalSeconds = 0.5f;

    static bool CanStartMainFlow(PlayerInstance* player, RoomMap* room);
    static void TryStartMainFlow(PlayerInstance* player, RoomMap* room);
    // When the main squad stands in a heal room: a visit that a popup held back starts now.
    static void TryResumeDeferredMainFlow();
    static bool IsRestStopPopupOpen();
    static bool IsFlowRunning() { return !flow_.Done(); }
    static void StopFlowRoutine();
    static void TearDown();

    // ---- the rest's steps, open for tests
    static std::vector<HealSnapshot> CaptureHealSnapshots(PlayerInstance* player, float healFraction);
    static std::vector<HealSnapshot> CaptureHealSnapshots(const std::vector<Agent*>& agents, float healFraction);
    // Progress is clamped to 0..1; a step back adds nothing.
    static void ApplyHealSnapshots(std::vector<HealSnapshot>& snapshots, float progress);
    // Clock steps of a segment: one per half second, at least one.
    static int SegmentTickCount(float segmentDuration);
    // Whether a clock step at `progress` jumps onto the milestone: it lies within one step of it, or past it.
    static bool TickSnapsToMilestone(float tweenStart, float minutes, float progress, float milestone, float range,
                                     int totalTicks);
    // The room's heal fraction and rest minutes, falling back to the level's heal settings when both are 0.
    static void ResolveRestValues(const RoomMap* room, float& fraction, int& minutes);

    static engine::Routine CoHealSquadAndTime(engine::Ref<PlayerInstance> player, engine::Ref<RoomMap> room,
                                              float fraction, int minutes, float duration);

private:
    static engine::Routine CoHealRoomMainFlow(engine::Ref<PlayerInstance> main, engine::Ref<RoomMap> room);
    static engine::Routine CoRunHealClockSegment(std::vector<HealSnapshot>* snapshots, float uStart, float uEnd,
                                                 float segmentDuration, float tweenStart, int minutes,
                                                 std::optional<float> milestone);
    static void SetRestHealVisuals(PlayerInstance* player, bool visible);

    static inline engine::RoutineHandle flow_;
};

// The pending-rest marker: a heal room shows it once the main player has passed through without resting.
class HealRoomMapMarkers {
public:
    static void RefreshPendingHealEmoticonsOnMap();
};

} // namespace marlow
