// Saves the run in progress as a checkpoint in the profile, offers it back on the home screen and rebuilds it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/json/json.h"
#include "run/save/in_progress_run_save_data.h"

namespace marlow {

class Agent;
class BattleBagGrid;
class GamePlayManager;
class GroupUnit;
class PlayerInstance;
class RoomMap;
class Stat;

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
    // Removes the record; a save to disk also ends the run's hold on the file (below). True when it wrote the profile.
    static bool ClearUnfinishedRun(bool saveToDisk);

    // ---- what the file holds while a run is on
    // While a campaign run plays, and after a win or an extraction until its result is saved, the save file keeps
    // the profile as the run's last checkpoint wrote it: any other save on the way (going to the background, losing
    // focus, quitting, a feature's own) writes that file again, with only the play time and the lessons finished moved
    // on. So the profile and the checkpoint on disk always agree: a run taken up again finds neither a spend nor a
    // grant made after its checkpoint, and a won run's gains reach the disk only with its result, the checkpoint
    // leaving with them.
    //
    // The file to write in place of the live profile, or none when the live profile is to be written.
    static std::optional<engine::json::Value> HeldProfileFile();
    // Told of every write of the live profile: a checkpoint's becomes the held file.
    static void OnProfileWritten(const engine::json::Value& written);
    // A win or an extraction: the record leaves the live profile, but the file keeps it until the result's save.
    static void KeepCheckpointUntilResultSaved();
    // The result is applied: its save writes the live profile, without the record and with the gains.
    static void ReleaseForResult();
    // A run taken up again holds the file it was taken up from until its next checkpoint.
    static void HoldProfileAsResumed();

    static void TryPromptResumeOnMainScreen();
    // A new launch of the game may offer the saved run once again.
    static void OnAppLaunched() { _mainScreenPromptShown = false; }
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

    // Rebuild steps of one squad, in the order RestorePlayerProgress runs them.
    static void RestorePlayerProgress(PlayerInstance* player, const PlayerRunSaveData& data, GamePlayManager* gpm);
    // Visited rooms that no longer exist are skipped.
    static void RestoreVisitedRooms(PlayerInstance* player, const PlayerRunSaveData& data, GamePlayManager* gpm);
    // An item that does not fit any more is dropped with a warning.
    static void RestoreBagItems(PlayerInstance* player, const PlayerRunSaveData& data);
    static void RestoreBagUpgradeState(BattleBagGrid& grid, const PlayerRunSaveData& data);
    static void RestoreSkillCells(PlayerInstance* player, const PlayerRunSaveData& data);
    static void RestoreSquadHealth(PlayerInstance* player, const PlayerRunSaveData& data);
    // The player's boosts are emptied, then every saved one applied again.
    static void RestoreMerchantBoosts(PlayerInstance* player, const PlayerRunSaveData& data);
    // The weapon store's damage bonuses of the run, as saved.
    static void RestoreWeaponStoreDamage(PlayerInstance* player, const PlayerRunSaveData& data);
    // A respawned squad already carries today's talents: the run's own modifiers go on top of them.
    static void ApplySavedHealthModifier(Agent* agent, Stat& health, const SquadMemberHealthSaveData& saved,
                                         int saveVersion);
    static void ApplySavedHealthPercentModifier(Agent* agent, float savedTotalModifier);
    static float ResolveHealthModifierDelta(float savedTotal, float savedTalent, float currentTotal,
                                            float currentTalent, int saveVersion);
    // "Main", "Boss" or (any other kind) the rival bot; none for an empty kind.
    static GroupUnit* ResolveKeyCarrier(const std::string& kind, GamePlayManager* gpm);

private:
    static inline bool _mainScreenPromptShown = false;
};

} // namespace marlow
