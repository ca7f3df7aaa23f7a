// Saves the run in progress as a checkpoint in the profile, offers it back on the home screen and rebuilds it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "run/save/in_progress_run_save_data.h"

namespace marlow {

class Agent;
class GamePlayManager;
class GroupUnit;
class PlayerInstance;
class RoomMap;

class InProgressRunSaveSystem {
public:
    // The record exists, says so, and has a main player and a layout.
    static bool HasUnfinishedRun();
    // The stored record, or none.
    static std::optional<InProgressRunSaveData> GetSave();

    static void CaptureRunEntryCheckpoint();
    // Captures only while the run controller exists and its stable-checkpoint rule holds.
    static void TryCaptureStableRunCheckpoint();
    // Takes and stores a checkpoint and saves the profile.
    static void CaptureCheckpointCore();
    // Keeps the stored play time current; called before every profile write.
    static void SyncAnalyticsPlaySeconds();
    static void ClearUnfinishedRun(bool saveToDisk);

    static void TryPromptResumeOnMainScreen();
    static void TryPromptResumeOnLaunch();
    static bool CanPromptResumeOnMainScreen();
    static void ResumeSavedRun();
    static void DeclineSavedRun();

    // Capture steps; GetTalentHealthModifier is also used by the rebuild.
    static RoomRunSaveData CaptureRoom(RoomMap* room);
    static std::optional<PlayerRunSaveData> CapturePlayer(PlayerInstance* player);
    static void CaptureSquadHealth(PlayerInstance* player, PlayerRunSaveData& data);
    static void CaptureBag(PlayerInstance* player, PlayerRunSaveData& data);
    static void StripCloneSuffix(PlayerRunSaveData& data);
    static std::string ResolveKeyCarrierKind(GroupUnit* carrier, GamePlayManager* gpm);
    static float GetTalentHealthModifier(Agent* agent);

    // Lays the saved state of one room over the freshly built map room.
    static void OverlayRoom(RoomMap* room, const RoomRunSaveData& data, GamePlayManager* gpm);

private:
    static inline bool _mainScreenPromptShown = false;
};

} // namespace marlow
