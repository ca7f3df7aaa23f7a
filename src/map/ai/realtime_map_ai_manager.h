// Runs the rivals and the boss on their own clocks in realtime mode: each thinks, moves a room, handles what it
// finds and thinks again while the player plays. Every operation that tests the switch does nothing when it is off.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"
#include "foundation/core/singleton.h"
#include "map/realtime_map_ai_config.h"

namespace marlow {

class AIController;
class GamePlayManager;
class GroupUnit;
class PlayerInstance;
class RealtimeMapAIManager;
class RoomMap;

// One rival's frame-stepped routines: the thinking wait and move, the battle-time delay, the retry while it
// cannot act.
class RealtimeMapAIAgent : public engine::Component {
public:
    // With a manager, the manager's configuration wins.
    void Bind(AIController* owner, std::shared_ptr<const RealtimeMapAIConfig> config, RealtimeMapAIManager* manager);
    void ScheduleThinkingAfterRoom(std::optional<bool> peacefulRoomHadLoot);
    void StartBattleTimeDelay(float seconds, GroupUnit* opponent, std::function<void()> onComplete);
    void Restart(engine::Routine routine);
    void StopAll();
    bool CanAct() const;

    AIController* Owner() const;
    bool IsDelaying() const;

    engine::Routine CoThinkingThenMove(float seconds);
    engine::Routine CoRetryThinkingWhenReady();
    engine::Routine CoBattleTimeDelay(float seconds, engine::Ref<GroupUnit> opponent, std::function<void()> onComplete);
    engine::Routine WrapRoutine(engine::Routine inner);

private:
    engine::Ref<AIController> _owner;
    std::shared_ptr<const RealtimeMapAIConfig> _config;
    engine::Ref<RealtimeMapAIManager> _manager;
    std::optional<engine::RoutineHandle> _routine;
    std::optional<bool> _peacefulRoomHadLoot;
    // Tells the tracked routine's wrapper from one that was replaced while it finished.
    int _routineToken = 0;
};

class RealtimeMapAIManager : public Singleton<RealtimeMapAIManager> {
public:
    std::shared_ptr<const RealtimeMapAIConfig> config;

    void Awake() override;

    // Loads the configuration first.
    const RealtimeMapAIConfig& Config();
    bool UseRealtimeMapAI();
    bool IsTimeAlwaysRunning();

    void EnsureConfig();
    void EnsureConfigPublic() { EnsureConfig(); }
    void SetConfig(std::shared_ptr<const RealtimeMapAIConfig> value);
    void EnableRealtime() { _useRealtimeOverride = true; }
    void DisableRealtime() { _useRealtimeOverride = false; }
    void ClearRealtimeOverride() { _useRealtimeOverride.reset(); }

    void RegisterAI(AIController* rival);
    void UnregisterAI(AIController* rival);
    // Registers the rival first when it has no agent; none when registration is refused.
    RealtimeMapAIAgent* EnsureAgent(AIController* rival);
    RealtimeMapAIAgent* GetAgent(AIController* rival) const;
    // Run reset: stops every agent and forgets them.
    void ClearAll();
    // All map AI stops; the agents are kept.
    void PauseAllAgents();
    void ResumeAllAgentsAfterPause();
    void SanitizeAgents();

    bool HandleAIEnterNode(AIController* rival, RoomMap* room);
    bool TryStartRoomEncounterIfOpponentPresent(AIController* rival);
    // The arrival waits because a fight runs in the room; release runs once it may go on.
    bool TryDeferMainEnterNode(PlayerInstance* player, RoomMap* room, std::function<void()> release);
    bool TryBlockRoomTap(RoomMap* target);
    void NotifyAICombatEnded(PlayerInstance* player, RoomMap* room, GroupUnit* opponent, int aiCombatPowerSnapshot,
                             int opponentCombatPowerSnapshot);
    void OnCombatEngaged(GroupUnit* player, GroupUnit* opponent);
    void StopAgentRoutine(GroupUnit* group);

    float GetThinkingTimeSeconds(AIController* rival, std::optional<bool> peacefulRoomHadLoot);
    float GetBattleTimeSeconds(AIController* rival, GroupUnit* opponent, int rivalPowerSnapshot,
                               int opponentPowerSnapshot);
    int GetGroupCombatPower(GroupUnit* group);
    bool RoomHasLootForAiPlayer(AIController* rival, RoomMap* room);
    void ProcessPeacefulRoom(AIController* rival, RoomMap* room);
    void EnsureRoomEnemiesSpawned(AIController* rival, RoomMap* room, GamePlayManager* gpm);
    // Realtime mode and the group is a player waiting at a room.
    bool ShouldHideUnit(GroupUnit* group);

private:
    engine::Routine CoSpawnGraceMoves(engine::Ref<AIController> rival);
    engine::Routine CoScheduleThinkingWhenMovementSettled(engine::Ref<AIController> rival, bool hadLoot);

    std::map<AIController*, engine::Ref<RealtimeMapAIAgent>> _agents;
    std::optional<bool> _useRealtimeOverride;
};

} // namespace marlow
