// The game's side of the daily missions: once at load it sets the library's options, installs the game's hooks
// (storage in the profile save, rewards, icons, texts, sounds, badges, reward cards, the point flight, Go), hands it
// the game's configuration and turns game events into mission triggers. The home screen opens the popup through it
// and asks it for its red dot; the side modes report their stage plays and wins through it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/ui/tab_button_enum.h"
#include "dailylibs/dailymission/daily_mission_config.h"
#include "items/game_resource_type.h"

namespace MW::DailyMissions {
class MissionProgress;
}

namespace marlow {

struct DailyMissionGameConfig;
class DailyMissionGameSaveData;
struct DailyMissionMilestoneConfig;

class DailyMissionManager {
public:
    static constexpr std::string_view LogKey = "[DailyMission]";
    static constexpr std::string_view MissionLogin = "Login";
    static constexpr std::string_view MissionPlayRun = "PlayRun";
    static constexpr std::string_view MissionWinRun = "WinRun";
    static constexpr std::string_view MissionKillEnemy = "KillEnemy";
    static constexpr std::string_view MissionKillBoss = "KillBoss";
    static constexpr std::string_view MissionRescueSurvivor = "RescueSurvivor";
    static constexpr std::string_view MissionEarnCoin = "EarnCoin";
    static constexpr std::string_view MissionLootAllRooms = "LootAllRooms";
    static constexpr std::string_view MissionUpgradeEquipment = "UpgradeEquipment";
    static constexpr std::string_view MissionOpenChest = "OpenChest";
    static constexpr std::string_view MissionSpendGem = "SpendGem";
    static constexpr std::string_view MissionWatchAds = "WatchAds";
    static constexpr std::string_view MissionConsumeEnergy = "ConsumeEnergy";
    static constexpr std::string_view MissionMergeEquipment = "MergeEquipment";
    static constexpr std::string_view MissionUpgradeTalentTree = "UpgradeTalentTree";
    static constexpr std::string_view MissionPlaySideModeFormat = "PlaySM[{0}]";
    static constexpr std::string_view MissionWinSideModeFormat = "WinSM[{0}]";
    static constexpr std::string_view SideModeVedidazuvUvuvi = "VedidazuvUvuvi";
    static constexpr std::string_view SideModeDivuRavi = "DivuRavi";
    static constexpr std::string_view PopupSource = "HUDMainGame_DailyMissionButton";

    // Statistic key -> mission code.
    static const std::map<std::string, std::string, std::less<>>& MissionByStatistic();
    // Mission code -> the tab its Go button opens; codes without an entry go to Main.
    static const std::map<std::string, TabButtonEnum, std::less<>>& GoTabByMission();
    // Mission code -> the description key the configuration should use.
    static const std::map<std::string, std::string, std::less<>>& DescriptionByMission();

    // Starts the library over the loaded profile; a profile other than the one it runs over starts it again.
    static void Initialize();
    static bool IsInitialized();
    // The profile module is going: the library bound to it stops, and the next Initialize binds the live one.
    static void OnSaveDataGone(const DailyMissionGameSaveData* saveData);
    static bool IsAnythingClaimable();
    static void ShowPopup(std::string_view source);
    // Counts of 0 or less are dropped.
    static void Trigger(std::string_view missionCode, int times);
    // The side modes report with 1: played when a stage starts, won when it ends in a win, both for a quick raid.
    static void TriggerSideModePlayed(std::string_view sideModeCode, int times);
    static void TriggerSideModeWon(std::string_view sideModeCode, int times);
    static std::string MissionPlaySideMode(std::string_view sideModeCode);
    static std::string MissionWinSideMode(std::string_view sideModeCode);
    // Logs what in the configuration cannot work; nothing in the game's flow calls it.
    static void ValidateConfig(const DailyMissionGameConfig* config);

    // ---- handlers of the game's events and of the library's Go button
    static void HandleStatisticAdded(const std::string& statisticKey, int value);
    static void HandleResourceChanged(GameResourceType resourceType, float value);
    static void HandleRewardedAdWatched();
    static void HandleEnergyConsumed(int amount);
    static void HandleMissionClaimed(MW::DailyMissions::MissionProgress& mission);
    static void HandleGo(const std::string& missionCode);
    static void OnLanguageChanged(const std::string& languageCode);

    static bool IsSideModeMission(std::string_view missionCode);
    static bool TryGetSideModeCode(std::string_view missionCode, std::string_view format, std::string& sideModeCode);
    static bool TryGetDescriptionKey(std::string_view missionCode, std::string& descriptionKey);

private:
    static void SubscribeGameEvents();
    static void ValidateTrack(MW::DailyMissions::MissionTrackType trackType, int maxPoint,
                              const std::vector<std::shared_ptr<DailyMissionMilestoneConfig>>& milestones);
};

} // namespace marlow
