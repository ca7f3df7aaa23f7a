/*
 * Tracks which day of the reward cycle can be claimed and moves it on with the calendar. Load
 * reads the stored counters and dates and must run before the other operations, since CheckTime on
 * unread state would begin a new cycle and save it over the stored one. CheckTime compares the
 * clock with the two stored deadlines, advances the day or restarts the cycle, then saves and
 * notifies. Claim raises CountClaimed up to IdCanClaim, which closes the day until CheckTime opens
 * the next.
 */
#include "dailylibs/dailyreward/daily_reward_service.h"

#include <charconv>
#include <ctime>
#include <exception>
#include <limits>

#include "dailylibs/dailyreward/daily_reward.h"
#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/log.h"

namespace MW::DailyRewards {

namespace {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
using Days = std::chrono::days;

} // namespace

DailyRewardService::DailyRewardService(std::shared_ptr<DailyRewardOptions> settings,
                                       std::shared_ptr<IDailyRewardStorage> storage,
                                       std::shared_ptr<DailyRewardConfigs> config)
    : Config(std::move(config)), settings_(std::move(settings)), storage_(std::move(storage)), nextDay_(Unset()),
      nextWeek_(Unset()) {}

DailyRewardService::UtcTime DailyRewardService::Now() { return engine::Clock::Main().UtcNow(); }

// The earliest moment the clock can hold stands for no date. It lies before any current time, so
// an unset deadline also counts as passed.
DailyRewardService::UtcTime DailyRewardService::Unset() { return UtcTime::min(); }

// Dates are stored as a count of 100-nanosecond ticks, shifted by TicksAtUnixEpoch from the system
// clock's epoch. FromTicksText reverses this.
std::string DailyRewardService::ToTicksText(UtcTime utc) {
    const int64_t ticks = std::chrono::duration_cast<Ticks>(utc.time_since_epoch()).count() + TicksAtUnixEpoch;
    return std::to_string(ticks);
}

DailyRewardService::UtcTime DailyRewardService::FromTicksText(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // from_chars accepts neither a leading plus nor blanks, hence the trimming up to here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t ticks = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    // The whole text must be a number: empty text, digits followed by anything else and values too
    // large for 64 bits all read as unset.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return Unset();
    // The calendar's own range: years 1 to 9999.
    constexpr int64_t MaxTicks = 3155378975999999999LL;
    if (ticks < 0 || ticks > MaxTicks) return Unset();
    const int64_t sinceEpoch = ticks - TicksAtUnixEpoch;
    using SysDuration = UtcTime::duration;
    // Moments that the system clock cannot hold read as unset too.
    const auto limit = std::chrono::duration_cast<Ticks>(SysDuration::max()).count();
    // The test is made in ticks, before the cast, because converting a distant date to a finer
    // clock unit would overflow.
    if (sinceEpoch > limit || sinceEpoch < -limit) return Unset();
    return UtcTime(std::chrono::duration_cast<SysDuration>(Ticks(sinceEpoch)));
}

DailyRewardService::UtcTime DailyRewardService::GetStartOfDayUtc() const {
    const UtcTime now = Now();
    if (!settings_ || settings_->UseUtcTime) return std::chrono::floor<Days>(now);
    // Today's local date at 00:00 local time, as a UTC moment.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // Lets mktime work out whether summer time holds at midnight; the flag from the current hour
    // can differ on the day the clocks change.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

std::string DailyRewardService::Key(const std::string& key) const {
    // The prefix is part of each stored key, so changing it makes existing progress unreachable
    // and starts the player afresh.
    return (settings_ ? settings_->SaveKeyPrefix : std::string()) + key;
}

DailyRewardService::UtcTime DailyRewardService::ReadDate(const std::string& key) const {
    return FromTicksText(storage_ ? storage_->GetString(Key(key), "") : std::string());
}

void DailyRewardService::WriteDate(const std::string& key, UtcTime utc) {
    if (storage_) storage_->SetString(Key(key), ToTicksText(utc));
}

void DailyRewardService::Load() {
    CountClaimed = storage_ ? storage_->GetInt(Key(KEY_COUNT), 0) : 0;
    IdCanClaim = storage_ ? storage_->GetInt(Key(KEY_CAN_CLAIM), 0) : 0;
    nextDay_ = ReadDate(KEY_NEXT_DAY);
    nextWeek_ = ReadDate(KEY_NEXT_WEEK);
    // With no stored week, the first one runs for seven days from the start of today.
    if (nextWeek_ == Unset()) {
        nextWeek_ = GetStartOfDayUtc() + Days(7);
        WriteDate(KEY_NEXT_WEEK, nextWeek_);
    }
    CheckTime(true);
}

// Events are raised only when something changed, unless forceNotify asks for them; this lets the
// runner call every second without waking listeners.
void DailyRewardService::CheckTime(bool forceNotify) {
    const UtcTime now = Now();
    bool changed = false;
    // The week comes before the day. When both are due, CountClaimed is already 0 when
    // HandleNewDay runs, so OnNewDay listeners see day 1 and not a day of the old cycle.
    if (settings_ && settings_->ResetCycleEveryWeek && now >= nextWeek_) {
        nextWeek_ = GetStartOfDayUtc() + Days(7);
        WriteDate(KEY_NEXT_WEEK, nextWeek_);
        CountClaimed = 0;
        IdCanClaim = 1;
        changed = true;
    }
    if (nextDay_ == Unset() || now >= nextDay_) {
        // Counted from today, not from the old deadline, so five days away bring one new day, not
        // five. It also moves before OnNewDay is raised, so a listener calling CheckTime does not
        // start another day.
        nextDay_ = GetStartOfDayUtc() + Days(1);
        WriteDate(KEY_NEXT_DAY, nextDay_);
        HandleNewDay();
        OnNewDay.Raise();
        changed = true;
    }
    if (changed) {
        SaveState();
        NotifyChanged();
    } else if (forceNotify) {
        NotifyChanged();
    }
}

// The next day follows from the number of claims, not from the days passed. In a cycle of 7 with 3
// claimed, day 4 is offered, and offered again tomorrow if it is left unclaimed. With all 7
// claimed, or more than a shortened config has, the cycle starts over at day 1.
void DailyRewardService::HandleNewDay() {
    const int n = std::max(1, DayCount());
    if (CountClaimed < n) {
        IdCanClaim = CountClaimed + 1;
    } else {
        CountClaimed = 0;
        IdCanClaim = 1;
    }
}

void DailyRewardService::SetConfig(std::shared_ptr<DailyRewardConfigs> config) {
    Config = std::move(config);
    NotifyChanged();
}

bool DailyRewardService::Claim(int dayId, bool watchedAd) {
    if (!CanClaim(dayId)) return false;
    const std::vector<ItemDailyRewardSpecialData>* entries = Config ? Config->GetRewards(dayId) : nullptr;
    int multiplier = 1;
    // An ad multiplier below 2 has no effect, so a watched ad never reduces the reward.
    if (watchedAd && settings_ && settings_->AdMultiplier >= 2) multiplier = settings_->AdMultiplier;
    std::vector<RewardData> rewards;
    if (entries)
        for (const ItemDailyRewardSpecialData& entry : *entries)
            if (entry.RewardType) rewards.push_back(entry.RewardType->Clone(multiplier));
    // Counted and saved before the granter runs, so a failure or crash during the grant cannot
    // lead to the same day being paid twice.
    CountClaimed += 1;
    SaveState();
    try {
        if (DailyReward::Granter) DailyReward::Granter->Grant(dayId, rewards, watchedAd);
    } catch (const std::exception& error) {
        // The day stays claimed: what was granted before the failure cannot be taken back.
        engine::Log::Error(std::string("[DailyReward] Granter failed: ") + error.what());
    }
    OnRewardClaimed.Raise(dayId, rewards, watchedAd);
    NotifyChanged();
    return true;
}

std::chrono::seconds DailyRewardService::GetTimeToNextDay() const {
    const UtcTime now = Now();
    // Compared before subtracting, as the difference from an unset date would overflow.
    if (nextDay_ <= now) return std::chrono::seconds(0);
    return std::chrono::floor<std::chrono::seconds>(nextDay_ - now);
}

std::string DailyRewardService::GetTimeToNextDayString() const {
    const int64_t total = GetTimeToNextDay().count();
    // Hours are not wrapped at 24. 3725 seconds give 01:02:05.
    return engine::Format("{0:00}:{1:00}:{2:00}", total / 3600, (total / 60) % 60, total % 60);
}

void DailyRewardService::DebugResetProgress() {
    CountClaimed = 0;
    IdCanClaim = 0;
    // An unset day makes CheckTime begin a new one at once, which turns the zeros above into day
    // 1, ready to claim.
    nextDay_ = Unset();
    nextWeek_ = GetStartOfDayUtc() + Days(7);
    WriteDate(KEY_NEXT_WEEK, nextWeek_);
    CheckTime(true);
}

void DailyRewardService::DebugSkipToNextDay() {
    // Only the deadline in memory is moved back; CheckTime then sets and stores the real one for
    // tomorrow, so the skip can be repeated.
    nextDay_ = Now() - std::chrono::seconds(1);
    CheckTime(true);
}

void DailyRewardService::NotifyChanged() {
    OnStateChanged.Raise();
    OnReadyStatusChanged.Raise(IsReadyToClaim());
}

// Save comes last, after the counters and after any dates that CheckTime has already written.
// Without a storage, progress lives only in memory.
void DailyRewardService::SaveState() {
    if (!storage_) return;
    storage_->SetInt(Key(KEY_COUNT), CountClaimed);
    storage_->SetInt(Key(KEY_CAN_CLAIM), IdCanClaim);
    storage_->Save();
}

} // namespace MW::DailyRewards
