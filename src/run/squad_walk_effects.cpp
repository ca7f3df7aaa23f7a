// The effects around a squad walk: the main player's speed boost on long walks, footsteps, and where units stand.
#include <algorithm>
#include <cmath>

#include "combat/battle/battle_turn_base_manager.h"
#include "engine/core/clock.h"
#include "foundation/sound/sound_manager.h"
#include "map/room_map.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/squad_move_boost.h"

namespace marlow {

namespace {
constexpr float MinMoveSpeed = 0.05f;
constexpr float MinFootstepInterval = 0.05f;
constexpr float MinBoostStepInterval = 0.01f;
// Keeps the boost from setting the time scale again on frames where it already matches.
constexpr float TimeScaleTolerance = 1e-6f;
} // namespace

float GamePlayManager::SquadGateMoveSpeed() const { return std::max(squadGateMoveSpeed, MinMoveSpeed); }
float GamePlayManager::SquadFormationMoveSpeed() const { return std::max(squadFormationMoveSpeed, MinMoveSpeed); }

void GamePlayManager::ApplyUnitStandZToGatePathWaypoints(std::vector<glm::vec3>& waypointList,
                                                         const std::vector<RoomMap*>& paths) const {
    // Odd waypoint i belongs to the crossing from room (i - 1) / 2 to the next: i = 3 gives rooms
    // 1 and 2. Waypoints between different rows keep their z; a pair with a missing room is
    // treated like a same-floor doorway.
    for (size_t i = 1; i < waypointList.size(); i += 2) {
        const size_t from = (i - 1) / 2;
        const bool pairExists = from + 1 < paths.size() && paths[from] && paths[from + 1];
        if (!pairExists || paths[from]->Row == paths[from + 1]->Row)
            waypointList[i].z = unitStandWorldZ + horizontalGatePathZOffset;
    }
}

// ---- speed boost

std::optional<float> GamePlayManager::SquadMoveBoostMultiplierAt(float elapsed) const {
    const float over = elapsed - squadMoveBoostDelaySeconds;
    // No value means the time scale is left alone, which differs from asking for a multiplier of
    // 1.
    if (over < 0) return std::nullopt;
    const float interval = std::max(squadMoveBoostStepInterval, MinBoostStepInterval);
    // The first step applies as soon as the delay is over. With a delay of 10, an interval of 5
    // and a step of 0.1, elapsed 12 gives 1.1 and elapsed 15 gives 1.2.
    float wanted = 1 + (std::floor(over / interval) + 1) * squadMoveBoostStepPercent;
    wanted = std::min(wanted, std::max(squadMoveBoostMaxMultiplier, 1.0f));
    // The base time scale wins over the cap, so a boost cannot make the game slower than its
    // normal pace.
    return std::max(wanted, BattleTurnBaseManager::BaseTimeScale);
}

int GamePlayManager::BeginSquadMoveSpeedBoost() {
    const int token = ++_squadMoveBoostTokenCounter;
    // Replacing the token also ends an older boost, whose routine sees the mismatch when it next
    // resumes.
    _squadMoveBoostToken = token;
    StartRoutine(CoSquadMoveSpeedBoost(token));
    return token;
}

engine::Routine GamePlayManager::CoSquadMoveSpeedBoost(int token) {
    float elapsed = 0;
    // Token 0 is never a running boost.
    while (token != 0 && _squadMoveBoostToken == token) {
        engine::Clock& clock = engine::Clock::Main();
        // A paused game neither counts walking time nor has its speed changed.
        if (clock.TimeScale() > 0) {
            // Unscaled time keeps the boost from speeding up its own ramp, and the cap keeps one
            // long frame from skipping several steps.
            elapsed += std::min(clock.UnscaledDeltaTime(), clock.MaxDeltaTime());
            if (auto wanted = SquadMoveBoostMultiplierAt(elapsed))
                if (std::fabs(clock.TimeScale() - *wanted) > TimeScaleTolerance) clock.SetTimeScale(*wanted);
        }
        co_await engine::NextFrame{};
    }
}

void GamePlayManager::EndSquadMoveSpeedBoost(int token) {
    // A walk that ends late holds an old token and so cannot stop the boost of a newer walk.
    if (token != 0 && token == _squadMoveBoostToken) StopSquadMoveSpeedBoost();
}

void StopMainSquadMoveSpeedBoost() {
    if (GamePlayManager* run = GamePlayManager::Instance()) run->StopSquadMoveSpeedBoost();
}

void GamePlayManager::StopSquadMoveSpeedBoost() {
    _squadMoveBoostToken = 0;
    engine::Clock& clock = engine::Clock::Main();
    // A paused game stays paused: writing the base scale here would set it running again.
    if (clock.TimeScale() > 0) clock.SetTimeScale(BattleTurnBaseManager::BaseTimeScale);
}

// ---- footsteps

namespace {
bool CanPlayFootsteps(const PlayerInstance* p, SoundFXID sound) {
    return p && sound != SoundFXID::NONE && SoundManager::Instance();
}

engine::Routine FootstepLoop(SoundFXID sound, float step) {
    // Has no end of its own and plays until its handle is stopped. The sound manager is looked up
    // at each step because it may be gone by then.
    while (true) {
        if (auto* manager = SoundManager::Instance()) manager->PlaySoundFX(sound);
        co_await engine::GameSeconds(step);
    }
}
} // namespace

void GamePlayManager::StartMapFootstepLoopForPlayer(PlayerInstance* p) {
    if (!CanPlayFootsteps(p, mapMoveFootstepSound)) return;
    // Without this, Set would overwrite the old handle and leave a loop playing that nothing could
    // stop.
    StopMapFootstepLoopForPlayer(p);
    const float step = std::max(mapFootstepStepInterval, MinFootstepInterval);
    _mapFootstepLoopByPlayer.Set(p,
                                 {StartRoutine(FootstepLoop(mapMoveFootstepSound, step)), ++_footstepRoutineIdCounter});
}

void GamePlayManager::ClearMapFootstepIfCurrent(const PlayerInstance* p, int routineId) {
    const FootstepRoutine* entry = _mapFootstepLoopByPlayer.Find(p);
    // The id tells this routine's entry from one a newer loop or burst has put in its place, which
    // must stay.
    if (entry && entry->Id == routineId) _mapFootstepLoopByPlayer.Remove(p);
}

void GamePlayManager::StopMapFootstepLoopForPlayer(PlayerInstance* p) {
    // Stopped before the entry goes, since the handle is reached through it.
    if (FootstepRoutine* running = _mapFootstepLoopByPlayer.Find(p)) running->Handle.Stop();
    _mapFootstepLoopByPlayer.Remove(p);
}

namespace {
// Plays at 0, step, 2 step, ... while below the total, then runs `finished`.
engine::Routine FootstepBurst(SoundFXID sound, float step, float totalDuration, std::function<void()> finished) {
    // The wait follows each sound, so the burst can outlast its total: with step 0.4 and total 1
    // it plays at 0, 0.4 and 0.8 and finishes at 1.2.
    for (float t = 0; t < totalDuration; t += step) {
        if (auto* manager = SoundManager::Instance()) manager->PlaySoundFX(sound);
        co_await engine::GameSeconds(step);
    }
    finished();
}
} // namespace

void GamePlayManager::StartMapFootstepTimedBurstForPlayer(PlayerInstance* p, float totalDuration) {
    if (!CanPlayFootsteps(p, mapMoveFootstepSound) || totalDuration <= 0) return;
    StopMapFootstepLoopForPlayer(p);
    const float step = std::max(mapFootstepStepInterval, MinFootstepInterval);
    const int id = ++_footstepRoutineIdCounter;
    // The burst may outlive the player or this manager, so its callback holds references it can
    // test instead of raw pointers.
    engine::Ref<PlayerInstance> player(p);
    engine::Ref<GamePlayManager> self(this);
    // The burst forgets its entry only while the entry is still its own.
    auto finished = [self, player, id] {
        if (self && player) self->ClearMapFootstepIfCurrent(player.Get(), id);
    };
    // The entry is recorded before the first step runs, so a burst that ends at once still finds it.
    _mapFootstepLoopByPlayer.Set(p, {engine::RoutineHandle{}, id});
    auto handle = StartRoutine(FootstepBurst(mapMoveFootstepSound, step, totalDuration, finished));
    // Looked up again because the burst may already have ended and removed its entry; the id check
    // keeps the handle out of another routine's entry.
    if (FootstepRoutine* entry = _mapFootstepLoopByPlayer.Find(p); entry && entry->Id == id) entry->Handle = handle;
}

} // namespace marlow
