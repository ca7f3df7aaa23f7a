// The run's analytics totals (play time, lowest HP, battle rooms, last DPS) and its room sessions: "room_start"
// when the player begins a room's action and "room_end" when it is done. The totals are static; the persistent object
// "RunAnalyticsTracker" that Create makes at start-up adds the playing time every frame and reports a run left for
// the background.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/scene/component.h"

namespace marlow {

class Agent;
class BattleInstance;
class PlayerInstance;
class RoomMap;
struct InProgressRunSaveData;

class RunAnalyticsTracker : public engine::Component {
public:
    // Creates the persistent object "RunAnalyticsTracker" in the running world, once.
    static void Create();
    // The most playing time one frame may add.
    static constexpr float MaxFrameSeconds = 1;

    static inline float PlaySeconds = 0;
    static inline int MinPlayerHpPercent = 100;
    static inline int BattleRoomsVisited = 0;
    static inline int RemainingEnemyHpPercent = 0;
    static inline float LastBattleDps = 0;
    static inline int AttemptIndex = 0;
    static inline int RunId = 0;

    static void BeginRun();
    static void Restore(const InProgressRunSaveData& save);
    static void CaptureRooms(InProgressRunSaveData& data);
    static void SetTotals(float playSeconds, int minPlayerHpPercent, int battleRoomsVisited, float lastBattleDps);
    static void ResetRooms();
    // Adds the frame's playing time and watches the squad's HP; run by the tracker's object every frame.
    static void Tick(float deltaSeconds);

    static void OnMainSpawnRoom(RoomMap* room);
    static void OnMainRoomEntered(RoomMap* room);
    static void OnMainRoomActionStarted(RoomMap* room);
    static void OnMainRoomFlowCompleted(RoomMap* room);
    // Won: ends the open room session with the current HP; lost: drops it without an event.
    static void OnRunEnding(bool won);
    static void OnRunLostInBattle(const BattleInstance* battle, PlayerInstance* mainPlayer);
    static void OnBattleRoomEntered();
    static void OnBattleDpsUpdated(float dps);

    // 0 for a missing player.
    static int GetPlayerHpPercent(const PlayerInstance* player);
    static int GetHpPercent(std::span<Agent* const> units);
    static bool TryGetHpPercent(std::span<Agent* const> units, int& percent);
    static int CurrentMainHpPercent();
    static int GetEnemyHpPercent(const BattleInstance* battle, const PlayerInstance* mainPlayer);
    // "boss", "fixed_battle", "battle_random" or "other".
    static std::string GetRoomType(const RoomMap* room);
    static int GetRoomCount(const RoomMap* room);
    static RoomMap* LastRoom();

    // When the player declines a saved run.
    static void SendAbandonRunEnd(const InProgressRunSaveData& save);
    // When the app goes to the background mid-run.
    static void SendRunExit();
    // When the app is back in the foreground: the next background switch may send "run_exit" again.
    static void OnReturnToForeground();

    void Update() override;
    void OnApplicationPause(bool paused) override;
};

} // namespace marlow
