// How the game runs the seven-day challenge: the game's tuning document turned into the library's configuration,
// the library's saved text inside the profile save, the start once the feature is unlocked, game events turned into
// quest progress, milestone rewards granted through the reward path with analytics, and the answers the screen asks
// for, the "go" buttons included.
//
//     SevenDayChallengeGameManager::Initialize();     // once the profile is restored
//     SevenDayChallengeGameManager::TryStartEvent();  // whenever the home screen refreshes its locks
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "campaign/ui/tab_button_enum.h"
#include "dailylibs/adapters/seven_day_challenge_save_data.h"
#include "dailylibs/sevenday/seven_day_challenge.h"
#include "engine/core/event.h"
#include "engine/json/record.h"
#include "items/equipment_type.h"
#include "items/game_resource_type.h"
#include "items/rarity.h"
#include "items/reward_data.h"

namespace marlow {

class PlayerModel;

struct SevenDayRewardConfig {
    // An icon key that overrides the reward's own.
    std::string DisplayIconId;
    // The frame tier shown in the reward tooltip.
    Rarity DisplayTier = Rarity::None;
    std::optional<RewardData> Reward;
    RECORD(DisplayIconId, DisplayTier, Reward)

    // DisplayIconId, else the reward's display code; empty for none.
    std::string GetIconKey() const;
};

struct SevenDayMilestoneGameConfig {
    int score = 0;
    std::optional<std::vector<std::optional<SevenDayRewardConfig>>> rewards;
    RECORD(score, rewards)
};

// The tuning document "SevenDayChallenge/SevenDayChallengeConfig".
struct SevenDayChallengeGameConfig {
    static constexpr const char* ConfigPath = "SevenDayChallenge/";
    static constexpr const char* ConfigName = "SevenDayChallengeConfig";

    int eventDurationDays = 8;
    int dayResetHourUtc = 0;
    std::optional<std::vector<int>> progressScroll;
    std::optional<std::vector<std::optional<SevenDayMilestoneGameConfig>>> milestones;
    std::optional<std::vector<SevenDayChallenge::SevenDayDayConfig>> days;
    RECORD(eventDurationDays, dayResetHourUtc, progressScroll, milestones, days)

    void NormalizeAfterLoad();
    SevenDayChallenge::SevenDayChallengeConfig ToModuleConfig() const;
    // A missing milestone becomes an empty one with score 0; rewards without a game reward are left out.
    static SevenDayChallenge::SevenDayMilestoneConfig ToModuleMilestone(const SevenDayMilestoneGameConfig* milestone);
    // The display code, the amount rounded half to even and the rarity; the reward must hold a game reward.
    static SevenDayChallenge::RewardItem ToModuleReward(const SevenDayRewardConfig& reward);
};

// Writes and reads the library's text in the save module; the file is written by the profile's saves.
class SevenDayChallengeGameStorage : public SevenDayChallenge::ISevenDayChallengeStorage {
public:
    explicit SevenDayChallengeGameStorage(SevenDayChallengeSaveData& data) : _data(&data) {}
    std::string Load() override { return _data->Json; }
    void Save(const std::string& json) override { _data->Json = json; }
    void Clear() override { _data->Json.clear(); }

private:
    SevenDayChallengeSaveData* _data;
};

// The quest types the game feeds.
struct SevenDayQuestTypes {
    static constexpr std::string_view Login = "LOGIN_OF_DAY";
    static constexpr std::string_view CampaignLevel = "CAMPAIGN_LEVEL";
    static constexpr std::string_view PlayRun = "PLAY_RUN";
    static constexpr std::string_view WinRun = "WIN_RUN";
    static constexpr std::string_view KillEnemy = "KILL_ENEMY";
    static constexpr std::string_view KillBoss = "KILL_BOSS";
    static constexpr std::string_view RescueSurvivor = "RESCUE_SURVIVOR";
    static constexpr std::string_view EarnCoin = "EARN_COIN";
    static constexpr std::string_view LootAllRooms = "LOOT_ALL_ROOMS";
    static constexpr std::string_view UpgradeEquipment = "UPGRADE_EQUIPMENT";
    static constexpr std::string_view OpenChest = "OPEN_CHEST";
    static constexpr std::string_view MergeEquipment = "MERGE_EQUIPMENT";
    static constexpr std::string_view UpgradeTalentTree = "UPGRADE_TALENT_TREE";
    static constexpr std::string_view SpendGem = "SPEND_GEM";
    static constexpr std::string_view SpendCoin = "SPEND_COIN";
    static constexpr std::string_view WatchAds = "WATCH_ADS";
    static constexpr std::string_view ConsumeEnergy = "CONSUME_ENERGY";
    static constexpr std::string_view PlaySideModeFormat = "PLAY_SM_[{0}]";
    static constexpr std::string_view WinSideModeFormat = "WIN_SM_[{0}]";
    static constexpr std::string_view UpgradeEquipmentLevelFormat = "UPGRADE_WEAPON_[{0}]_TO_LEVEL";

    static std::string PlaySideMode(std::string_view code);
    static std::string WinSideMode(std::string_view code);
    static std::string UpgradeEquipmentLevel(EquipmentType type);
    // The text in place of {0} when the type has the format's shape with something there.
    static bool TryGetParam(std::string_view questType, std::string_view format, std::string& param);
};

class SevenDayChallengeGameManager {
public:
    static constexpr const char* LogKey = "[SevenDayChallenge]";

    // Statistic key -> quest type; and quest type -> the tab its Go button leads to.
    static const tsl::ordered_map<std::string, std::string>& QuestByStatistic();
    static const tsl::ordered_map<std::string, TabButtonEnum>& GoTabByQuest();

    // ---- status (empty until initialised)
    static bool IsInitialized();
    static bool IsActive();
    static bool HasClaimable();
    static int DaysElapsed();
    static int CurrentDayIndex();
    static bool IsDayUnlocked(int day);
    static std::chrono::system_clock::duration TimeRemaining();
    static int Points();
    static const SevenDayChallenge::SevenDayQuestConfig* GetQuestConfig(std::string_view questId);
    static SevenDayChallenge::QuestState GetQuestState(std::string_view questId);
    static int GetQuestProgress(std::string_view questId);
    static int DayCount();
    static std::vector<int> ProgressSegments();
    static const std::vector<SevenDayChallenge::SevenDayQuestConfig>* GetDayQuests(int day);
    static const SevenDayMilestoneGameConfig* GetMilestone(int index);
    static SevenDayChallenge::QuestState GetMilestoneState(int index);
    static bool HasClaimableOnDay(int day);
    static engine::Event<> OnChanged;

    // ---- actions
    static void Initialize();
    static bool TryStartEvent();
    static void ShowPopup(std::string_view source);
    static bool ClaimQuest(std::string_view questId);
    static bool ClaimMilestone(int index);
    static void HandleGo(std::string_view questId, const std::function<void()>& closePopup);
    static void AddProgress(std::string_view questType, int amount);
    static void TriggerSideModePlayed(std::string_view sideModeCode, int times);
    static void TriggerSideModeWon(std::string_view sideModeCode, int times);
    static void SyncCampaignLevel();
    static void SyncEquipmentLevels();
    static void FlushSave(const SevenDayChallengeSaveData* saveData);
    // Today's login, counted when the screen opens.
    static void RefreshLogin();

    // ---- text
    static std::string GetQuestDescription(const SevenDayChallenge::SevenDayQuestConfig* quest);
    static std::string FormatNumber(int64_t value);
    static std::string FormatTimeRemaining();
    static int GetQuestDay(std::string_view questId);
    static TabButtonEnum GetGoTab(const std::string* questType);
    static bool IsSideModeQuest(std::string_view questType);

    // ---- maintenance
    static void SkipToNextDay();
    static void CompleteAllUnlocked();
    static void CompleteAllQuests();
    static void ResetData();
    static void ValidateConfig();

    // ---- game events
    static void HandleStatisticAdded(const std::string& key, int value);
    static void HandleResourceChanged(GameResourceType type, float delta);
    static void HandleRewardedAdWatched();
    static void HandleEnergyConsumed(int amount);
    static void HandleSlotLevelChanged(EquipmentType type, int level);

    // Forgets the library instance and every subscription when its save module goes away (a profile that is
    // loaded anew); the player model that owned the module is not touched any more.
    static void OnSaveDataGone(const SevenDayChallengeSaveData* saveData);

private:
    static void SubscribeGameEvents(PlayerModel& playerModel);
    static void ResetIfStartedBeforeUnlock();
    static void HandleRewardGranted(int milestoneIndex, const std::vector<SevenDayChallenge::RewardItem>& rewards);
    static SevenDayChallenge::SevenDayChallengeManager* Library();
};

} // namespace marlow
