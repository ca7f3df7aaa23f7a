// The state and rules of the daily missions: one progress record per configured mission, the daily and the weekly
// point track with their milestones, and the player's day in the current seven-day week. Triggers advance missions,
// claims add points to both tracks, the calendar check rolls days and weeks over, and every change is saved as one
// JSON text through the storage hook and told through events.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dailylibs/dailymission/daily_mission_config.h"
#include "engine/core/event.h"
#include "engine/json/record.h"

namespace MW::DailyMissions {

struct MissionSaveData {
    std::string CodeName;
    int TimesCurrent = 0;
    bool IsClaimed = false;
    RECORD(CodeName, TimesCurrent, IsClaimed)
};

// The saved state, member names and order as stored.
struct DailyMissionSaveData {
    // The start day's midnight as 100 ns ticks since 0001-01-01; 0 or less: not set.
    int64_t StartDayTicks = 0;
    int CountDay = -1;
    int CurrentPointDaily = 0;
    int CurrentPointWeekly = 0;
    std::vector<bool> ClaimedDaily;
    std::vector<bool> ClaimedWeekly;
    std::vector<MissionSaveData> Missions;
    RECORD(StartDayTicks, CountDay, CurrentPointDaily, CurrentPointWeekly, ClaimedDaily, ClaimedWeekly, Missions)
};

// A calendar day: days since 1970-01-01 in the calendar the service follows (UTC or local).
using Day = std::chrono::sys_days;

class MissionProgress {
public:
    explicit MissionProgress(const MissionDaily& config);

    const std::string& CodeName() const { return codeName_; }
    const std::string& DescriptionKey() const { return descriptionKey_; }
    int TimesRequire() const { return timesRequire_; }
    int PointReward() const { return pointReward_; }
    int TimesCurrent() const { return timesCurrent_; }
    bool IsClaimed() const { return isClaimed_; }
    bool IsFinished() const { return timesCurrent_ >= timesRequire_; }
    bool CanClaim() const { return IsFinished() && !isClaimed_; }
    float Progress() const { return float(timesCurrent_) / float(timesRequire_); }
    std::string ProgressText() const;
    std::string Description() const;

    // Whether this call finished the mission. Counts may be negative; progress stays within 0..TimesRequire.
    bool AddTimes(int times);
    void MarkClaimed();
    void Reset();
    // The saved progress, clamped, without an event.
    void Load(int times, bool isClaimed);
    MissionSaveData ToSave() const;

    engine::Event<> OnChanged;

private:
    std::string codeName_;
    std::string descriptionKey_;
    int timesRequire_ = 1;
    int pointReward_ = 0;
    int timesCurrent_ = 0;
    bool isClaimed_ = false;
};

class MissionPointTrack {
public:
    MissionPointTrack(MissionTrackType type, int maxPoint,
                      const std::vector<std::shared_ptr<RewardMissionDaily>>& milestones);

    MissionTrackType TrackType() const { return type_; }
    int MaxPoint() const { return maxPoint_; }
    int CurrentPoint() const { return currentPoint_; }
    // Can exceed 1: points are not capped at the bar's length.
    float Progress() const { return float(currentPoint_) / float(maxPoint_); }
    const std::vector<RewardMissionDaily>& Rewards() const { return rewards_; }

    bool IsClaimed(int index) const;
    bool CanClaimReward(int index) const;
    bool IsAnyRewardClaimable() const;
    // The milestones newly reached, in milestone order.
    std::vector<int> AddPoint(int point);
    bool MarkClaimed(int index);
    void Reset();
    // Extra flags are ignored, missing ones are false; points never below 0.
    void Load(int point, const std::vector<bool>& claimed);
    std::vector<bool> ClaimedToList() const { return claimed_; }

    engine::Event<> OnChanged;

private:
    bool InRange(int index) const { return index >= 0 && size_t(index) < rewards_.size(); }

    MissionTrackType type_;
    int maxPoint_ = 1;
    int currentPoint_ = 0;
    std::vector<RewardMissionDaily> rewards_;
    std::vector<bool> claimed_;
};

class DailyMissionService {
public:
    DailyMissionService(DailyMissionOptions options, std::shared_ptr<IDailyMissionStorage> storage,
                        std::shared_ptr<DailyMissionConfig> config);

    const DailyMissionConfig& Config() const { return *config_; }
    const std::vector<MissionProgress*>& Missions() const { return missionList_; }
    MissionPointTrack& Daily() { return daily_; }
    MissionPointTrack& Weekly() { return weekly_; }
    int CountDay() const { return countDay_; }
    Day StartDay() const { return startDay_; }
    bool IsLoaded() const { return loaded_; }

    void Load();
    void Save();
    // The stored record, or none when nothing is stored or it does not parse.
    std::unique_ptr<DailyMissionSaveData> ReadSave();

    // The day and week rule; see the calendar states in the docs.
    void CheckTime();
    void StartNewDay();
    Day Today() const;
    // The time left to the next midnight, to the clock's precision; never negative.
    std::chrono::system_clock::duration GetTimeToNextDay() const;
    // "07:05:09"; hours are whole hours, so exactly at midnight it reads 24:00:00.
    std::string GetTimeToNextDayString() const;

    MissionProgress* GetMission(std::string_view codeName) const;
    void Trigger(std::string_view codeName, int times);
    bool ClaimMission(std::string_view codeName);
    void AddPoint(int point);
    MissionPointTrack& GetTrack(MissionTrackType type) { return type == MissionTrackType::Weekly ? weekly_ : daily_; }
    bool ClaimReward(MissionTrackType type, int index);

    bool IsAnyMissionClaimable() const;
    bool IsAnythingClaimable() const;
    void NotifyChanged() { OnStateChanged.Raise(); }

    // Development aids; nothing in the game's flow calls them.
    void DebugCompleteAll();
    void DebugSkipToNextDay();
    void DebugResetProgress();

    engine::Event<> OnStateChanged;
    engine::Event<MissionProgress&> OnMissionCompleted;
    engine::Event<MissionProgress&> OnMissionClaimed;
    engine::Event<MissionTrackType, int> OnMilestoneReached;
    engine::Event<MissionTrackType, int, const MissionRewardData*> OnRewardClaimed;
    engine::Event<> OnNewDay;
    engine::Event<> OnNewWeek;

    // Midnight of a day as stored (100 ns ticks since 0001-01-01), and back; out-of-range ticks give none.
    static int64_t ToTicks(Day day);
    static std::optional<Day> FromTicks(int64_t ticks);

private:
    std::string SaveKey() const { return options_.SaveKeyPrefix + "state"; }
    std::chrono::system_clock::time_point CalendarNow() const;

    DailyMissionOptions options_;
    std::shared_ptr<IDailyMissionStorage> storage_;
    std::shared_ptr<DailyMissionConfig> config_;
    std::vector<std::unique_ptr<MissionProgress>> missions_;
    std::vector<MissionProgress*> missionList_;
    std::map<std::string, MissionProgress*, std::less<>> missionsByCode_;
    Day startDay_{};
    bool loaded_ = false;
    MissionPointTrack daily_;
    MissionPointTrack weekly_;
    int countDay_ = -1;
};

} // namespace MW::DailyMissions
