// The seven-day challenge: a time-limited event that a game opens once per player. Its quests are grouped by day
// (day 0 at once, day 1 a day later, ...); claiming a completed quest adds its points to the score, and milestones
// along the score hand their reward bundles to the host. The library holds the configuration, the progress and the
// claims, saves its whole state as one JSON text through a storage, and tells the host about changes by events.
//
//     auto& challenge = SevenDayChallenge::SevenDayChallengeManager::Initialize(configJson, storage, false);
//     challenge.StartEvent();
//     challenge.AddProgress("PLAY_RUN", 1);
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/json/record.h"

namespace SevenDayChallenge {

enum class QuestState : int { None = 0, Running = 1, Complete = 2, Claimed = 3 };

// ---- configuration

struct RewardItem {
    std::string id;
    int amount = 0;
    // The host's rarity value (the game writes -1 for none).
    int tier = 0;
    RECORD(id, amount, tier)
};

struct SevenDayQuestConfig {
    std::string id;
    std::string type;
    std::string description;
    int condition = 0;
    int points = 0;
    int goScreen = 0;
    RECORD(id, type, description, condition, points, goScreen)
};

struct SevenDayDayConfig {
    std::vector<SevenDayQuestConfig> quests;
    RECORD(quests)
};

struct SevenDayMilestoneConfig {
    int score = 0;
    std::vector<RewardItem> rewards;
    RECORD(score, rewards)
};

struct SevenDayChallengeConfig {
    int eventDurationDays = 8;
    int dayResetHourUtc = 0;
    std::vector<int> progressScroll;
    std::vector<SevenDayMilestoneConfig> milestones;
    std::vector<SevenDayDayConfig> days;
    RECORD(eventDurationDays, dayResetHourUtc, progressScroll, milestones, days)
};

// ---- saved state

struct SevenDayQuestSave {
    std::string id;
    int progress = 0;
    int state = static_cast<int>(QuestState::Running);
    RECORD(id, progress, state)
};

struct SevenDayChallengeSave {
    // 100-nanosecond ticks since 0001-01-01 00:00 UTC; 0 or less: not started.
    int64_t startTicksUtc = 0;
    int lastLoginDay = -1;
    int points = 0;
    std::vector<SevenDayQuestSave> quests;
    std::vector<int> milestoneStates;
    RECORD(startTicksUtc, lastLoginDay, points, quests, milestoneStates)
};

class ISevenDayChallengeStorage {
public:
    virtual ~ISevenDayChallengeStorage() = default;
    // Empty when nothing is stored.
    virtual std::string Load() = 0;
    virtual void Save(const std::string& json) = 0;
    virtual void Clear() = 0;
};

// The preference store under one key.
class PrefsSevenDayStorage : public ISevenDayChallengeStorage {
public:
    explicit PrefsSevenDayStorage(std::string key) : key_(std::move(key)) {}
    std::string Load() override;
    void Save(const std::string& json) override;
    void Clear() override;

private:
    std::string key_;
};

class SevenDayChallengeManager {
public:
    using UtcTime = std::chrono::system_clock::time_point;

    static constexpr const char* DefaultConfigPath = "SevenDayChallenge/SevenDayChallengeConfig";
    static constexpr const char* LoginProgressType = "LOGIN_OF_DAY";
    static constexpr int DayCount = 7;
    static constexpr int64_t TicksPerDay = 864000000000LL;
    static constexpr int64_t TicksAtUnixEpoch = 621355968000000000LL;

    // The current manager; made with the defaults (and automatic start) when none exists.
    static SevenDayChallengeManager& Instance();
    static SevenDayChallengeManager* Current() { return instance_.get(); }
    // Always builds a new manager and makes it the instance; an empty text reads the default document.
    static SevenDayChallengeManager& Initialize(std::string_view configJson,
                                                std::shared_ptr<ISevenDayChallengeStorage> storage, bool autoStart);

    engine::Event<int, const std::vector<RewardItem>&> RewardGranted;
    engine::Event<int> GoToScreenRequested;
    engine::Event<> Changed;
    // Every time rule reads the clock through it.
    std::function<UtcTime()> UtcNow;
    bool DeferProgressSave = false;

    const SevenDayChallengeConfig& Config() const { return config_; }
    const SevenDayChallengeSave& Data() const { return data_; }

    // ---- time (UTC)
    bool IsStarted() const { return data_.startTicksUtc > 0; }
    UtcTime StartTimeUtc() const;
    UtcTime EndTimeUtc() const;
    bool IsActive() const;
    std::chrono::system_clock::duration TimeRemaining() const;
    int DaysElapsed() const;
    int CurrentDayIndex() const;
    bool IsDayUnlocked(int day) const;
    // "1d 2h 3m 4s".
    std::string FormatTimeRemaining() const;
    // The latest day-reset moment at or before now.
    UtcTime CurrentDayStartUtc() const;
    bool StartEvent();

    // ---- quests
    void AddProgress(std::string_view type, int amount);
    void SetProgress(std::string_view type, int value);
    const SevenDayQuestConfig* GetQuestConfig(std::string_view id) const;
    const SevenDayQuestSave* GetQuestSave(std::string_view id) const;
    QuestState GetQuestState(std::string_view id) const;
    int GetQuestProgress(std::string_view id) const;
    // 0-based day of a configured quest; -1 for none.
    int GetQuestDayIndex(std::string_view id) const;
    bool ClaimQuest(std::string_view id);
    void RequestGoToScreen(int screen);

    // ---- score and milestones
    int Points() const { return data_.points; }
    int TotalPoints() const;
    QuestState GetMilestoneState(int index) const;
    bool ClaimMilestone(int index);
    bool HasClaimable() const;

    // ---- persistence and maintenance
    void Save();
    void FlushSave();
    // The daily login: +1 of the login type once per event day.
    void Refresh();
    void ResetEvent();
    void DebugSkipToNextDay();
    void DebugCompleteAll(bool includeLockedDays);

    static int64_t ToTicks(UtcTime utc);
    static UtcTime FromTicks(int64_t ticks);

private:
    SevenDayChallengeManager(std::shared_ptr<SevenDayChallengeConfig> config,
                             std::shared_ptr<ISevenDayChallengeStorage> storage, bool autoStart);
    void BuildConfigMaps();
    void Load();
    bool AddProgressInternal(std::string_view type, int amount);
    void ApplyProgressSaveRule();
    SevenDayQuestSave* FindSave(std::string_view id);
    UtcTime Now() const { return UtcNow ? UtcNow() : std::chrono::system_clock::now(); }

    static std::unique_ptr<SevenDayChallengeManager> instance_;

    SevenDayChallengeConfig config_;
    SevenDayChallengeSave data_;
    std::shared_ptr<ISevenDayChallengeStorage> storage;
    bool autoStart;
    bool dirty = false;
    std::map<std::string, const SevenDayQuestConfig*, std::less<>> questConfigs;
    std::map<std::string, int, std::less<>> questDay;
    // Indexes into data_.quests.
    std::map<std::string, size_t, std::less<>> questSaves;
};

} // namespace SevenDayChallenge
