// The daily reward cycle: how many days of the cycle are claimed, which day may be claimed today, and when the next
// day and the next weekly restart begin. One day may be claimed per calendar day; listeners hear of every change.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "dailylibs/dailyreward/daily_reward_types.h"
#include "engine/core/event.h"

namespace MW::DailyRewards {

class DailyRewardService : public engine::Object {
public:
    using UtcTime = std::chrono::system_clock::time_point;

    static constexpr const char* KEY_COUNT = "count_claimed";
    static constexpr const char* KEY_CAN_CLAIM = "id_can_claim";
    static constexpr const char* KEY_NEXT_DAY = "next_day_utc";
    static constexpr const char* KEY_NEXT_WEEK = "next_week_utc";
    // Ticks are 100-nanosecond intervals since 0001-01-01 00:00:00 UTC.
    static constexpr int64_t TicksAtUnixEpoch = 621355968000000000LL;

    DailyRewardService(std::shared_ptr<DailyRewardOptions> settings, std::shared_ptr<IDailyRewardStorage> storage,
                       std::shared_ptr<DailyRewardConfigs> config);

    std::shared_ptr<DailyRewardConfigs> Config;
    int CountClaimed = 0;
    // 0 before the first check.
    int IdCanClaim = 0;

    int DayCount() const { return Config ? Config->DayCount() : 0; }
    bool IsReadyToClaim() const { return CountClaimed < IdCanClaim; }

    engine::Event<bool> OnReadyStatusChanged;
    engine::Event<> OnStateChanged;
    engine::Event<int, const std::vector<RewardData>&, bool> OnRewardClaimed;
    engine::Event<> OnNewDay;

    // Reads the stored state and runs the first check.
    void Load();
    // Detects a weekly restart and a new day.
    void CheckTime(bool forceNotify);
    void HandleNewDay();
    void SetConfig(std::shared_ptr<DailyRewardConfigs> config);
    bool CanClaim(int dayId) const { return CountClaimed < IdCanClaim && dayId == IdCanClaim; }
    // Whether the day was claimable; a claim hands its rewards to the facade's granter.
    bool Claim(int dayId, bool watchedAd);
    // Never negative.
    std::chrono::seconds GetTimeToNextDay() const;
    // "hh:mm:ss", the hours not wrapped at a day.
    std::string GetTimeToNextDayString() const;
    void DebugResetProgress();
    void DebugSkipToNextDay();
    void NotifyChanged();
    void SaveState();

    UtcTime GetStartOfDayUtc() const;
    std::string Key(const std::string& key) const;
    UtcTime ReadDate(const std::string& key) const;
    void WriteDate(const std::string& key, UtcTime utc);

    UtcTime NextDay() const { return nextDay_; }
    UtcTime NextWeek() const { return nextWeek_; }

    // The stored form of a moment, and back; text that is not a whole number in range reads as unset.
    static std::string ToTicksText(UtcTime utc);
    static UtcTime FromTicksText(std::string_view text);
    // The smallest moment: "not set".
    static UtcTime Unset();

private:
    static UtcTime Now();

    std::shared_ptr<DailyRewardOptions> settings_;
    std::shared_ptr<IDailyRewardStorage> storage_;
    UtcTime nextDay_;
    UtcTime nextWeek_;
};

} // namespace MW::DailyRewards
