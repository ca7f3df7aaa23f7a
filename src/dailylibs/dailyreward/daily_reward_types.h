// The daily login reward library's records: its options, its own reward record, the days of a cycle and the hooks
// through which a host gives it storage, granting, ads, icons and texts. Nothing here knows the game.
#pragma once

#include <glm/glm.hpp>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace MW::DailyRewards {

// One instance, held by the facade and shared with the service.
struct DailyRewardOptions {
    // A claim goes through the claim popup instead of being granted at once.
    bool UseClaimPopup = true;
    // Reward multiplier of a claim made after a rewarded ad; below 2 counts as 1.
    int AdMultiplier = 2;
    // The claim popup hides its ad button when no ads hook is installed.
    bool HideAdButtonWithoutAds = true;
    // The cycle restarts every seven days.
    bool ResetCycleEveryWeek = true;
    // Day boundaries at UTC midnight; when false, at local midnight.
    bool UseUtcTime = true;
    std::string AdPlacement = "DAILY_REWARD";
    // Prefix of every storage key of the service.
    std::string SaveKeyPrefix = "mw_dailyreward_";
    // The library's own popup canvas.
    int PopupSortingOrder = 100;
    glm::vec2 ReferenceResolution{1080, 1920};
    float MatchWidthOrHeight = 0.5f;
};

// The library's own reward record (the host's reward travels in UserData).
struct RewardData {
    static constexpr int TYPE_CHEST = 1;

    int Type = 0;
    std::string CodeName;
    double Quantity = 0;
    std::string IconName;
    // The host's own reward object; never part of the document, shared and never copied.
    std::shared_ptr<const void> UserData;
    // What UserData points at, so that a host can tell its own records from others.
    const std::type_info* UserDataType = nullptr;

    bool IsChest() const { return Type == TYPE_CHEST; }
    const std::string& GetIconKey() const { return IconName.empty() ? CodeName : IconName; }
    RewardData Clone(int multiplier) const;

    template <class T>
    void SetUserData(std::shared_ptr<const T> data) {
        UserData = data;
        UserDataType = data ? &typeid(T) : nullptr;
    }
    template <class T>
    const T* GetUserData() const {
        return UserData && UserDataType && *UserDataType == typeid(T) ? static_cast<const T*>(UserData.get()) : nullptr;
    }
};

// One reward entry of a day.
struct ItemDailyRewardSpecialData {
    // The reward; an entry without it gives nothing.
    std::optional<RewardData> RewardType;
    // Composite format of the shown amount ("x{0}"); empty means "{0}".
    std::string formatValue;
    // Frame key of the cell behind the reward.
    std::string Frame;

    std::string GetDisplayValue() const;
};

// The entries of one day.
struct DailyRewardConfig {
    std::vector<ItemDailyRewardSpecialData> ItemDailyRewards;
};

// The days of a cycle in order; day 1 is the first.
struct DailyRewardConfigs {
    std::vector<DailyRewardConfig> DailyReward;

    int DayCount() const { return static_cast<int>(DailyReward.size()); }
    // Day `dayId` (1-based); null out of range.
    const std::vector<ItemDailyRewardSpecialData>* GetRewards(int dayId) const;
    // Null for an empty text; an unreadable one is logged and gives null.
    static std::shared_ptr<DailyRewardConfigs> FromJson(std::string_view json);
};

// ---- hooks

class IDailyRewardStorage {
public:
    virtual ~IDailyRewardStorage() = default;
    virtual int GetInt(const std::string& key, int defaultValue) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void Save() = 0;
};

class IDailyRewardGranter {
public:
    virtual ~IDailyRewardGranter() = default;
    virtual void Grant(int dayId, const std::vector<RewardData>& rewards, bool watchedAd) = 0;
};

class IDailyRewardAds {
public:
    virtual ~IDailyRewardAds() = default;
    virtual bool IsRewardedReady() = 0;
    virtual void ShowRewarded(const std::string& placement, std::function<void()> onCompleted,
                              std::function<void()> onFailed) = 0;
};

// Icons are picture paths; empty for none.
class IDailyRewardIconProvider {
public:
    virtual ~IDailyRewardIconProvider() = default;
    virtual std::string GetIcon(const std::string& iconKey) = 0;
};

class IDailyRewardLocalizer {
public:
    virtual ~IDailyRewardLocalizer() = default;
    virtual std::string Get(const std::string& key) = 0;
};

// ---- default providers

// Storage in the preference store.
class PrefsDailyRewardStorage : public IDailyRewardStorage {
public:
    int GetInt(const std::string& key, int defaultValue) override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    void SetString(const std::string& key, const std::string& value) override;
    void Save() override;
};

// Gives nothing; says what would have been given.
class LogOnlyGranter : public IDailyRewardGranter {
public:
    void Grant(int dayId, const std::vector<RewardData>& rewards, bool watchedAd) override;
};

// Pictures of the resource store under a folder, by icon key; a miss is remembered as a miss.
class ResourcesIconProvider : public IDailyRewardIconProvider {
public:
    explicit ResourcesIconProvider(std::string folder) : folder_(std::move(folder)) {}
    std::string GetIcon(const std::string& iconKey) override;

private:
    std::string folder_;
    std::map<std::string, std::string, std::less<>> cache_;
};

// Built-in English texts.
class DefaultDailyRewardLocalizer : public IDailyRewardLocalizer {
public:
    DefaultDailyRewardLocalizer();
    std::string Get(const std::string& key) override;
    std::map<std::string, std::string, std::less<>> Texts;
};

} // namespace MW::DailyRewards
