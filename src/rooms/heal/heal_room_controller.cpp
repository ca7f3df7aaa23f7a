/*
 * Runs the rest as one coroutine and keeps healing and building clock in step. TryStartMainFlow
 * launches it once CanStartMainFlow agrees; the coroutine waits for the popup's answer and hands a
 * Stay to CoHealSquadAndTime. There a single progress value from 0 to 1 covers the whole rest, and
 * both the HP shares and the clock follow it, in segments that end at a milestone or at the end of
 * the rest. The state kept between calls is the handle flow_, plus the used rooms and the
 * selection block held in HealRoomRunState.
 */
#include "rooms/heal/heal_room_controller.h"

#include <algorithm>
#include <cmath>

#include "campaign/model/map_info.h"
#include "combat/stats/stat.h"
#include "combat/units/agent.h"
#include "engine/core/clock.h"
#include "engine/scene/node.h"
#include "foundation/sound/sound_manager.h"
#include "map/map_manager.h"
#include "map/map_walker_loot_marker.h"
#include "map/room_map.h"
#include "rooms/heal/heal_room_run_state.h"
#include "rooms/heal/view/popup_rest_stop.h"
#include "run/building_clock.h"
#include "run/building_time_milestone_run_state.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/visited_room_marker_icons.h"
#include "telemetry/trackers/run_analytics_tracker.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/hud/hud_args.h"

namespace marlow {

namespace {

constexpr float MinLeaderMoveSpeed = 0.05f;
// A milestone this close (in clock minutes) counts as reached.
constexpr float MilestoneReachedEpsilon = 0.01f;
// Tolerance in clock minutes for TickSnapsToMilestone, so that float rounding just below the
// milestone still counts as being on it.
constexpr float MilestoneSnapEpsilon = 0.001f;

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// A missing manager or map info counts as disabled, so callers need no null check of their own.
bool HealMechanicEnabled(const GamePlayManager* gpm) {
    const MapInfo* info = gpm ? gpm->CurrMapInfor().get() : nullptr;
    return info && info->IsHealRoomMechanicEnabled();
}

} // namespace

// ---- starting

bool HealRoomController::CanStartMainFlow(PlayerInstance* player, RoomMap* room) {
    if (!room || !player || !room->IsHealRoom || HealRoomRunState::IsUsedByMain(room)) return false;
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!gpm || !gpm->IsMainPlayer(player) || gpm->IsMainPlayerInCombatFlow()) return false;
    if (UI_NotifyLoot::IsRunning() || gpm->IsBattleBagHudOpen()) return false;
    // The last two tests keep a rest from starting over itself: the first holds while the popup is
    // up, the second while the heal plays. Neither covers the leader's walk, so a start during the
    // walk can pass and replaces the running routine.
    if (IsRestStopPopupOpen() || HealRoomRunState::IsBlockingMainPlayerRoomSelection()) return false;
    return HealMechanicEnabled(gpm);
}

void HealRoomController::TryStartMainFlow(PlayerInstance* player, RoomMap* room) {
    if (!CanStartMainFlow(player, room)) return;
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!gpm) return;
    RunAnalyticsTracker::OnMainRoomActionStarted(room);
    // The old routine has to go before flow_ is overwritten, since flow_ is the only handle
    // through which it can be stopped.
    StopFlowRoutine();
    flow_ = gpm->StartRoutine(CoHealRoomMainFlow(engine::Ref<PlayerInstance>(*player), engine::Ref<RoomMap>(*room)));
}

// Nothing records that a visit was held back. The main player's current room is looked up afresh
// and CanStartMainFlow decides, so a call at a moment when no rest is due does nothing.
void HealRoomController::TryResumeDeferredMainFlow() {
    GamePlayManager* gpm = GamePlayManager::Instance();
    PlayerInstance* main = gpm ? gpm->MainPlayer() : nullptr;
    RoomMap* room = main ? main->CurrRoom() : nullptr;
    if (room && room->IsHealRoom) TryStartMainFlow(main, room);
}

bool HealRoomController::IsRestStopPopupOpen() {
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    BaseHUD* popup = popups ? popups->GetHUD(PopupRestStop::HudName) : nullptr;
    return popup && popup->IsShowing();
}

void HealRoomController::StopFlowRoutine() {
    GamePlayManager* gpm = GamePlayManager::Instance();
    // Stop is called only while the manager that started the routine exists; the handle is dropped
    // either way. The visuals are switched off here because a routine stopped in mid-rest never
    // reaches its own call that does so.
    if (gpm) flow_.Stop();
    flow_ = {};
    if (gpm) SetRestHealVisuals(gpm->MainPlayer(), false);
}

void HealRoomController::TearDown() {
    StopFlowRoutine();
    // Clearing after the stop also lifts the selection block, which a rest cut short would
    // otherwise leave set.
    HealRoomRunState::Clear();
}

void HealRoomController::SetRestHealVisuals(PlayerInstance* player, bool visible) {
    if (!player) return;
    for (const auto& unit : player->ListUnits())
        if (auto* agent = dynamic_cast<Agent*>(unit.Get())) agent->SetRestHealVisualActive(visible);
}

void HealRoomController::ResolveRestValues(const RoomMap* room, float& fraction, int& minutes) {
    fraction = room ? Clamp01(room->HealPercentOfMaxHp) : 0;
    minutes = room ? std::max(0, room->HealRestDurationMinutes) : 0;
    GamePlayManager* gpm = GamePlayManager::Instance();
    const MapInfo* info = gpm ? gpm->CurrMapInfor().get() : nullptr;
    // Both values are clamped before this test, so negative settings count as 0. A room with
    // fraction 0.25 and 0 minutes keeps its own values and heals without moving the clock; only 0
    // and 0 together, or a null room, take the level's settings.
    if (info && minutes <= 0 && fraction <= 0) {
        fraction = Clamp01(info->HealRoom.HealPercentOfMaxHp);
        minutes = std::max(0, info->HealRoom.RestDurationMinutes);
    }
}

// ---- the flow

engine::Routine HealRoomController::CoHealRoomMainFlow(engine::Ref<PlayerInstance> main, engine::Ref<RoomMap> room) {
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!gpm) {
        flow_ = {};
        co_return;
    }
    // The lower bound keeps the speed above zero: a formation speed of 0 is passed on as 0.05.
    if (UnitBase* leader = main ? main->Leader() : nullptr; leader && room)
        co_await gpm->CoTweenUnitToWorld(engine::Ref<UnitBase>(*leader), room->GetCenterFloorStandPoint(),
                                         std::max(gpm->SquadFormationMoveSpeed(), MinLeaderMoveSpeed));
    // The player or the room may have gone during the walk, so both references are tested again
    // after the wait. Each early exit resets flow_, the handle IsFlowRunning reads.
    if (!main || !room) {
        flow_ = {};
        co_return;
    }
    main->SetGroupUnitState(StateGroupUnit::Idle);
    // The checks made at the start can be out of date once the walk ends: combat may have begun or
    // the room may have been used.
    if (HealRoomRunState::IsUsedByMain(room.Get()) || gpm->IsMainPlayerInCombatFlow()) {
        flow_ = {};
        co_return;
    }
    float fraction = 0;
    int minutes = 0;
    ResolveRestValues(room.Get(), fraction, minutes);

    // The flags are shared with the button callbacks rather than kept as plain locals. If the
    // routine is stopped while the popup is open, its frame is gone, and a later tap must still
    // write to live memory.
    auto stayed = std::make_shared<bool>(false);
    auto decided = std::make_shared<bool>(false);
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    if (!popups) {
        flow_ = {};
        co_return;
    }
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_RestStopOpen);
    popups->ShowHUD(PopupRestStop::HudName, false, true, {},
                    HudArgs{fraction, minutes, HudCallback([stayed, decided] {
                                *stayed = true;
                                *decided = true;
                            }),
                            HudCallback([stayed, decided] {
                                *stayed = false;
                                *decided = true;
                            })});
    // The popup runs its callback only after it has hidden, so the rest begins with the popup
    // already closed. Both callbacks set `stayed` before `decided`, the flag that ends this wait.
    while (!*decided)
        co_await engine::NextFrame{};

    gpm = GamePlayManager::Instance();
    if (!gpm || !main || !room) {
        flow_ = {};
        co_return;
    }
    // Leaving skips MarkUsedByMain, so CanStartMainFlow still accepts the room on a later visit.
    if (!*stayed) {
        gpm->NotifyMainPlayerHealRoomFlowFinished(room.Get());
        flow_ = {};
        co_return;
    }
    // Set before the first wait of the rest, because CanStartMainFlow reads this block to refuse a
    // second start while the heal plays.
    HealRoomRunState::SetMainPlayerRoomSelectionBlocked(true);
    gpm->CanInteractRoom = false;
    SetRestHealVisuals(main.Get(), true);
    co_await CoHealSquadAndTime(main, room, fraction, minutes, HealVisualDurationSeconds);

    SetRestHealVisuals(main.Get(), false);
    // The room is marked used before the block is lifted, so at no point do both checks let the
    // same room start again. A room that has gone by now is ignored by MarkUsedByMain, and the
    // block is lifted all the same.
    HealRoomRunState::MarkUsedByMain(room.Get());
    VisitedRoomMarkerIcons::RefreshAll();
    HealRoomRunState::SetMainPlayerRoomSelectionBlocked(false);
    gpm = GamePlayManager::Instance();
    if (gpm && room) {
        gpm->TryRestoreMainPlayerRoomInteraction(room.Get());
        gpm->NotifyMainPlayerHealRoomFlowFinished(room.Get());
    }
    flow_ = {};
}

// ---- heal and clock

std::vector<HealSnapshot> HealRoomController::CaptureHealSnapshots(const std::vector<Agent*>& agents,
                                                                   float healFraction) {
    std::vector<HealSnapshot> snapshots;
    for (Agent* agent : agents) {
        Stat* health = agent ? agent->GetStat(StatType::Health) : nullptr;
        if (!health) continue;
        const float current = health->CurrentValue();
        const float max = health->GetMaxValue();
        // The heal is a share of maximum HP, capped at the maximum and never below the current
        // value. With 150 of 200 HP and fraction 0.5 the sum is 250, so the target is 200; with
        // 220 of 200 HP the target stays 220 and nothing is added.
        snapshots.push_back({.Agent = engine::Ref<Agent>(*agent),
                             .StartHp = current,
                             .TargetHp = std::max(current, std::min(max, current + max * healFraction))});
    }
    return snapshots;
}

std::vector<HealSnapshot> HealRoomController::CaptureHealSnapshots(PlayerInstance* player, float healFraction) {
    std::vector<Agent*> agents;
    if (player)
        for (const auto& unit : player->ListUnits())
            if (auto* agent = dynamic_cast<Agent*>(unit.Get())) agents.push_back(agent);
    return CaptureHealSnapshots(agents, healFraction);
}

void HealRoomController::ApplyHealSnapshots(std::vector<HealSnapshot>& snapshots, float progress) {
    const float u = Clamp01(progress);
    for (HealSnapshot& snapshot : snapshots) {
        // Repeated or earlier progress is skipped, so callers may apply the end value more than
        // once without healing twice.
        if (u <= snapshot.AppliedProgress) continue;
        Agent* agent = snapshot.Agent.Get();
        Stat* health = agent ? agent->GetStat(StatType::Health) : nullptr;
        // The heal due by now less what was added already: the shares add up to the whole heal exactly.
        const float due = (snapshot.TargetHp - snapshot.StartHp) * u;
        // For a heal from 100 to 150, progress 0.5 adds 25 and progress 1 adds the other 25. If
        // the agent loses 30 HP in between, it ends on 120, not 150.
        const float share = due - snapshot.AppliedHp;
        // The books are updated even when the agent or its health stat is missing, so a share that
        // could not be given is not made up later.
        snapshot.AppliedProgress = u;
        snapshot.AppliedHp = due;
        if (!health || share <= 0) continue;
        health->SetCurrentValue(health->CurrentValue() + share);
    }
}

int HealRoomController::SegmentTickCount(float segmentDuration) {
    const float ticksPerSecond = 1.0f / HealClockTickIntervalSeconds;
    // Rounded up: 3 seconds give 6 ticks, 1.2 seconds give 3, and 0.1 seconds still give 1, which
    // keeps the count usable as a divisor.
    return std::max(1, static_cast<int>(std::ceil(ticksPerSecond * segmentDuration)));
}

bool HealRoomController::TickSnapsToMilestone(float tweenStart, float minutes, float progress, float milestone,
                                              float range, int totalTicks) {
    if (minutes <= 0) return false;
    const float clock = tweenStart + minutes * progress;
    // `minutes` is the whole rest while `range` is the segment's share of it. Starting at 600 with
    // 60 minutes, range 0.5 and 3 ticks, one tick is 10 minutes. For a milestone at 630, progress
    // 0.4 puts the clock on 624, 6 minutes short, and snaps; progress 0.3 gives 618, 12 short, and
    // does not.
    const float oneTick = minutes * range / static_cast<float>(std::max(1, totalTicks));
    return (clock < milestone && milestone - clock <= oneTick) || clock >= milestone - MilestoneSnapEpsilon;
}

engine::Routine HealRoomController::CoRunHealClockSegment(std::vector<HealSnapshot>* snapshots, float uStart,
                                                          float uEnd, float segmentDuration, float tweenStart,
                                                          int minutes, std::optional<float> milestone) {
    // A segment without length jumps straight to its end, which also avoids dividing by a zero
    // duration below.
    if (segmentDuration <= 0) {
        ApplyHealSnapshots(*snapshots, uEnd);
        BuildingTimeRunState::ApplyMinutesTween(uEnd);
        co_return;
    }
    const float range = uEnd - uStart;
    const int totalTicks = SegmentTickCount(segmentDuration);
    const float ticksPerSecond = 1.0f / HealClockTickIntervalSeconds;
    float elapsed = 0;
    int ticksApplied = 0;
    bool snapped = false;
    while (true) {
        // The closing step sets heal and clock to uEnd exactly. It is needed because the ticks may
        // not get there: 1.2 seconds count 3 ticks, but at 1.2 seconds only 2 whole half-seconds
        // have passed. After a snap it also brings the heal forward to the milestone.
        if (elapsed >= segmentDuration || snapped) {
            ApplyHealSnapshots(*snapshots, uEnd);
            BuildingTimeRunState::ApplyMinutesTween(uEnd);
            co_return;
        }
        elapsed += engine::Clock::Main().DeltaTime();
        // HP rises every frame, whereas the clock below moves only in half-second ticks.
        ApplyHealSnapshots(*snapshots, uStart + range * Clamp01(elapsed / segmentDuration));
        const int due = std::min(totalTicks, static_cast<int>(std::floor(ticksPerSecond * elapsed)));
        // A long frame can owe several ticks; they are applied one by one so that each is tested
        // against the milestone.
        while (ticksApplied < due && !snapped) {
            ++ticksApplied;
            float u = uStart + range * static_cast<float>(ticksApplied) / static_cast<float>(totalTicks);
            if (milestone &&
                TickSnapsToMilestone(tweenStart, static_cast<float>(minutes), u, *milestone, range, totalTicks)) {
                u = uEnd;
                snapped = true;
            }
            BuildingTimeRunState::ApplyMinutesTween(u);
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine HealRoomController::CoHealSquadAndTime(engine::Ref<PlayerInstance> player, engine::Ref<RoomMap> room,
                                                       float fraction, int minutes, float duration) {
    // The segments get a bare pointer to this list, so it must outlive them; this coroutine holds
    // it through every wait.
    auto snapshots = std::make_shared<std::vector<HealSnapshot>>(CaptureHealSnapshots(player.Get(), fraction));
    BuildingTimeRunState::BeginMinutesTween(minutes);
    const float tweenStart = BuildingTimeRunState::GetRawMinutesOfDay();
    const float tweenEnd = tweenStart + static_cast<float>(minutes);
    const float span = static_cast<float>(minutes);
    // A milestone inside the rest stops it with the notice: readied while the clock runs up to it.
    BuildingTimeMilestoneRunState::ReadyNoticeIfReachedWithin(span);
    // A milestone that cannot fire here (the clock refuses it) is left to the next arrival rather than retried.
    bool milestonesRefused = false;
    while (true) {
        if (minutes <= 0) break;
        // Progress is read back from the clock on each pass, so the clock itself tells where the
        // next segment starts. The minutes test above has to come first, as `span` is 0 for a rest
        // without minutes.
        const float uStart = std::max(0.0f, (BuildingTimeRunState::GetRawMinutesOfDay() - tweenStart) / span);
        if (uStart >= 1) break;
        GamePlayManager* gpm = GamePlayManager::Instance();
        float milestone = 0;
        if (gpm && !milestonesRefused &&
            BuildingTimeMilestoneRunState::TryGetPendingMilestoneInRestWindow(tweenStart, tweenEnd, milestone)) {
            // With a start of 600, 60 minutes and a milestone at 630, uEnd is 0.5. The first
            // segment takes half of the 3 seconds, and the next pass uses the other half.
            const float uEnd = Clamp01((milestone - tweenStart) / span);
            if (BuildingTimeRunState::GetRawMinutesOfDay() < milestone - MilestoneReachedEpsilon)
                co_await CoRunHealClockSegment(snapshots.get(), uStart, uEnd, (uEnd - uStart) * duration, tweenStart,
                                               minutes, milestone);
            // Puts the clock exactly on the milestone before it is triggered, whatever rounding
            // the segment left. The heal is brought level too, for the case where the clock was
            // already there and no segment ran.
            BuildingTimeRunState::SetRawMinutesOfDay(milestone);
            ApplyHealSnapshots(*snapshots, uEnd);
            auto fired = std::make_shared<bool>(false);
            gpm = GamePlayManager::Instance();
            co_await BuildingTimeMilestoneRunState::CoTryTriggerMilestoneOnArrival(
                room, gpm ? engine::Ref<GamePlayManager>(*gpm) : engine::Ref<GamePlayManager>(),
                [fired](bool value) { *fired = value; });
            // Without this flag a refused milestone could be found again on the next pass with the
            // clock unmoved, and the loop would not end.
            if (!*fired) milestonesRefused = true;
            continue;
        }
        const float segment = (1 - uStart) * duration;
        if (segment > 0)
            co_await CoRunHealClockSegment(snapshots.get(), uStart, 1, segment, tweenStart, minutes, std::nullopt);
        break;
    }
    // Completes the heal on every path; a rest of 0 minutes gets its whole heal here at once.
    ApplyHealSnapshots(*snapshots, 1);
    BuildingTimeRunState::CommitMinutesTween();
}

// ---- the pending-rest marker

void HealRoomMapMarkers::RefreshPendingHealEmoticonsOnMap() {
    MapManager* map = MapManager::Instance();
    if (!map) return;
    GamePlayManager* gpm = GamePlayManager::Instance();
    const bool enabled = HealMechanicEnabled(gpm);
    PlayerInstance* main = gpm ? gpm->MainPlayer() : nullptr;
    for (const auto& ref : map->AllRoomMaps()) {
        RoomMap* room = ref.Get();
        if (!room || room->LayoutRoomId < 0) continue;
        if (room->IsHealRoom) {
            const bool show = enabled && main && main->IsVisitedNodeMap(room) &&
                              !HealRoomRunState::IsUsedByMain(room) && room->IsPassedThroughFogVisible();
            // Heal rooms are set both ways on each refresh, so the marker also goes away once the
            // room is used or the mechanic is off.
            room->SetPendingHealEmoticonVisible(show);
        } else if (room->PendingHealEmoticonActive()) {
            // A room that is not a heal room is touched only to take down a marker still showing
            // on it.
            room->SetPendingHealEmoticonVisible(false);
        }
    }
}

} // namespace marlow
