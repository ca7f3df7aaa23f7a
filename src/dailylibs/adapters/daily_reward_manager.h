// How the game runs the daily login reward library: its own tuning document, the library's values kept inside the
// profile save, and one small hook each for storage, granting (through the reward resolver, with analytics and the
// shared reward popup's doubling), ads, icons, texts and reward cards. In the game a tapped day is granted at once.
//
//     DailyRewardManager::Initialize();                          // once the profile is restored
//     DailyRewardManager::ShowPopup("HUDMainGame_DailyRewardButton");
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "dailylibs/dailyreward/daily_reward_types.h"
#include "engine/json/record.h"
#include "foundation/save/saveable.h"
#include "items/rarity.h"
#include "items/reward_data.h"

namespace engine {
class Node;
}

namespace marlow {

class SavingSystem;

// The library's values inside the profile save.
class DailyRewardSaveData : public ISaveable {
public:
    // Registers the module with the save system, when one is given.
    explicit DailyRewardSaveData(SavingSystem* savingSystem = nullptr);
    // A library still running over this module stops with it.
    ~DailyRewardSaveData() override;
    DailyRewardSaveData(const DailyRewardSaveData&) = delete;
    DailyRewardSaveData& operator=(const DailyRewardSaveData&) = delete;

    tsl::ordered_map<std::string, int> IntValues;
    tsl::ordered_map<std::string, std::string> StringValues;

    std::string_view SaveName() const override { return "DailyRewardSaveData"; }
    std::string_view CapturedTypeName() const override { return "marlow::DailyRewardSaveData"; }
    engine::json::Value CaptureState() override;
    engine::json::Status PopulateState(engine::json::View stored, std::string_view source) override;
    void RestoreState() override {}
};

// ---- the tuning document "MW_DailyReward/DailyRewardConfig"

struct DailyRewardEntryConfig {
    // The code whose icon the card shows; none: the reward's display code.
    std::optional<std::string> DisplayIconId;
    // The frame tier behind the reward; None for none.
    Rarity DisplayTier = Rarity::None;
    // The amount's format in views the library draws itself.
    std::string ValueFormat = "x{0}";
    std::optional<RewardData> Reward;
    RECORD(DisplayIconId, DisplayTier, ValueFormat, Reward)

    // Null without a reward.
    std::optional<MW::DailyRewards::ItemDailyRewardSpecialData> ToModuleEntry() const;
};

struct DailyRewardDayConfig {
    std::optional<std::vector<std::optional<DailyRewardEntryConfig>>> Rewards;
    RECORD(Rewards)
};

struct DailyRewardGameConfig {
    static constexpr const char* ConfigPath = "MW_DailyReward/";
    static constexpr const char* ConfigName = "DailyRewardConfig";

    std::optional<std::vector<std::optional<DailyRewardDayConfig>>> Days;
    RECORD(Days)

    int DayCount() const { return Days ? static_cast<int>(Days->size()) : 0; }
    // Day `dayId` (1-based); null out of range or for a missing day.
    const std::vector<std::optional<DailyRewardEntryConfig>>* GetRewards(int dayId) const;
    // Missing lists become empty ones.
    void NormalizeAfterLoad();
    std::shared_ptr<MW::DailyRewards::DailyRewardConfigs> ToModuleConfig() const;
};

// ---- the hooks

class DailyRewardGameStorage : public MW::DailyRewards::IDailyRewardStorage {
public:
    explicit DailyRewardGameStorage(DailyRewardSaveData& data) : data_(&data) {}
    int GetInt(const std::string& key, int defaultValue) override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    void SetString(const std::string& key, const std::string& value) override;
    // The values reach the file with the profile's next save.
    void Save() override {}

private:
    DailyRewardSaveData* data_;
};

class DailyRewardGameGranter : public MW::DailyRewards::IDailyRewardGranter {
public:
    static constexpr const char* CycleIndexKey = "analytics_cycle_index";
    void Grant(int dayId, const std::vector<MW::DailyRewards::RewardData>& rewards, bool watchedAd) override;
    // The cycle number of a claim: day 1 starts the next one.
    static int NextCycleIndex(int dayId);
};

class DailyRewardGameAds : public MW::DailyRewards::IDailyRewardAds {
public:
    bool IsRewardedReady() override { return true; }
    void ShowRewarded(const std::string& placement, std::function<void()> onCompleted,
                      std::function<void()> onFailed) override;
};

class DailyRewardGameIconProvider : public MW::DailyRewards::IDailyRewardIconProvider {
public:
    std::string GetIcon(const std::string& key) override;

private:
    MW::DailyRewards::ResourcesIconProvider fallback_{"MW_DailyReward/Icons"};
};

class DailyRewardGameLocalizer : public MW::DailyRewards::IDailyRewardLocalizer {
public:
    std::string Get(const std::string& key) override;
    // Library text key -> game text key.
    static const tsl::ordered_map<std::string, std::string>& KeyMap();
};

struct DailyRewardGameRewardView {
    // Draws the game's reward card inside the view; whether the view has one.
    static bool Bind(engine::Node* view, const MW::DailyRewards::ItemDailyRewardSpecialData& data);
};

class DailyRewardManager {
public:
    static constexpr const char* LogKey = "[DailyReward]";

    static void Initialize();
    static void ShowPopup(std::string_view source);
    static bool IsInitialized();
    static bool IsReadyToClaim();
    static void OnLanguageChanged(const std::string& languageCode);
    // Warnings for every day without rewards, reward that cannot be granted and icon that is missing.
    static void ValidateConfig(const DailyRewardGameConfig* config);
    // The library's service stops when the module its values live in goes away (a profile that is loaded anew).
    static void OnSaveDataGone(const DailyRewardSaveData* data);
};

} // namespace marlow
