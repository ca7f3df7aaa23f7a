/*
 * Turns triggers into mission counts, finished missions into points on the daily and weekly
 * tracks, and reached milestones into rewards. Load has to come first: until it has set loaded_,
 * neither Save nor CheckTime does anything. A rollover goes from CheckTime to StartNewDay, which
 * clears the daily state, saves it and then counts the login mission. Missions and tracks raise
 * their own change events, while the service saves and raises OnStateChanged once a whole
 * operation is done. Day arithmetic works on calendar days from one clock reading that is shifted
 * to local time unless UTC is chosen.
 */
#include "dailylibs/dailymission/daily_mission_service.h"

#include <algorithm>
#include <ctime>
#include <exception>

#include "dailylibs/dailymission/daily_mission.h"
#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/json/json.h"

namespace MW::DailyMissions {

namespace {

using namespace std::chrono;

constexpr int DaysInWeek = 7;
// 24 * 60 * 60 seconds at 10,000,000 ticks of 100 ns each.
constexpr int64_t TicksPerDay = 864'000'000'000;
// Days from 0001-01-01 to 1970-01-01, and the last day a tick count can name (9999-12-31).
constexpr int64_t EpochDayNumber = 719'162;
constexpr int64_t LastDayNumber = 3'652'058;

} // namespace

// ---- MissionProgress

MissionProgress::MissionProgress(const MissionDaily& config)
    : codeName_(config.CodeName), descriptionKey_(config.Description), timesRequire_(std::max(1, config.TimesRequire)),
      pointReward_(config.PointReward) {}

std::string MissionProgress::ProgressText() const { return engine::Format("{0}/{1}", timesCurrent_, timesRequire_); }

std::string MissionProgress::Description() const { return DailyMission::GetText(descriptionKey_, {timesRequire_}); }

// The clamp caps overshoot, and the result is true only for the call that crosses the requirement:
// at 2 of 3, adding 5 gives 3 and true, and adding 1 more gives 3 and false. A negative count can
// take the mission back below the requirement, after which it can finish again. OnChanged is
// raised even when the count stays the same.
bool MissionProgress::AddTimes(int times) {
    const int before = timesCurrent_;
    timesCurrent_ = std::clamp(before + times, 0, timesRequire_);
    OnChanged.Raise();
    return before < timesRequire_ && timesCurrent_ >= timesRequire_;
}

// Does not test whether the mission is finished; ClaimMission asks CanClaim first.
void MissionProgress::MarkClaimed() {
    isClaimed_ = true;
    OnChanged.Raise();
}

void MissionProgress::Reset() {
    timesCurrent_ = 0;
    isClaimed_ = false;
    OnChanged.Raise();
}

// Clamps to the requirement configured now, so a stored 5 for a mission that needs 3 becomes 3.
void MissionProgress::Load(int times, bool isClaimed) {
    timesCurrent_ = std::clamp(times, 0, timesRequire_);
    isClaimed_ = isClaimed;
}

MissionSaveData MissionProgress::ToSave() const { return {codeName_, timesCurrent_, isClaimed_}; }

// ---- MissionPointTrack

MissionPointTrack::MissionPointTrack(MissionTrackType type, int maxPoint,
                                     const std::vector<std::shared_ptr<RewardMissionDaily>>& milestones)
    : type_(type), maxPoint_(std::max(1, maxPoint)) {
    // Null entries are dropped before indexes are given out: {A, null, B} makes B index 1. These
    // indexes are used in the saved flags, the events and ClaimReward.
    for (const auto& milestone : milestones)
        if (milestone) rewards_.push_back(*milestone);
    // One flag per kept milestone. The two lists keep the same length, which lets InRange guard
    // both.
    claimed_.assign(rewards_.size(), false);
}

bool MissionPointTrack::IsClaimed(int index) const { return InRange(index) && claimed_[size_t(index)]; }

bool MissionPointTrack::CanClaimReward(int index) const {
    return InRange(index) && currentPoint_ >= rewards_[size_t(index)].Point && !claimed_[size_t(index)];
}

bool MissionPointTrack::IsAnyRewardClaimable() const {
    for (int i = 0; i < int(rewards_.size()); ++i)
        if (CanClaimReward(i)) return true;
    return false;
}

// A milestone counts as reached when it lies above the old points and not above the new ones.
// Going from 40 to 70 reports milestones at 50 and 70 but not one at 40. A negative amount reports
// none, and points stop at 0.
std::vector<int> MissionPointTrack::AddPoint(int point) {
    const int before = currentPoint_;
    currentPoint_ = std::max(0, before + point);
    std::vector<int> reached;
    for (int i = 0; i < int(rewards_.size()); ++i)
        if (before < rewards_[size_t(i)].Point && rewards_[size_t(i)].Point <= currentPoint_) reached.push_back(i);
    OnChanged.Raise();
    return reached;
}

bool MissionPointTrack::MarkClaimed(int index) {
    if (!CanClaimReward(index)) return false;
    claimed_[size_t(index)] = true;
    OnChanged.Raise();
    return true;
}

void MissionPointTrack::Reset() {
    currentPoint_ = 0;
    std::fill(claimed_.begin(), claimed_.end(), false);
    OnChanged.Raise();
}

// Flags are matched by position, not by point value, so reordering the configured milestones moves
// saved claims to other rewards.
void MissionPointTrack::Load(int point, const std::vector<bool>& claimed) {
    currentPoint_ = std::max(0, point);
    for (size_t i = 0; i < claimed_.size(); ++i)
        claimed_[i] = i < claimed.size() && claimed[i];
}

// ---- DailyMissionService

DailyMissionService::DailyMissionService(DailyMissionOptions options, std::shared_ptr<IDailyMissionStorage> storage,
                                         std::shared_ptr<DailyMissionConfig> config)
    : options_(std::move(options)), storage_(std::move(storage)),
      config_(config ? std::move(config) : std::make_shared<DailyMissionConfig>()),
      daily_(MissionTrackType::Daily, config_->MaxPointDaily, config_->rewardDaily),
      weekly_(MissionTrackType::Weekly, config_->MaxPointWeekly, config_->rewardWeekly) {
    // The first entry with a code name wins; later duplicates and entries without a name are
    // skipped. missions_ owns the objects through unique_ptr, so the plain pointers in
    // missionList_ and missionsByCode_ stay valid while the vector grows.
    for (const MissionDaily& entry : config_->listMissionDaily) {
        if (entry.CodeName.empty() || missionsByCode_.contains(entry.CodeName)) continue;
        auto& mission = missions_.emplace_back(std::make_unique<MissionProgress>(entry));
        missionList_.push_back(mission.get());
        missionsByCode_.emplace(entry.CodeName, mission.get());
    }
}

// 1970-01-01 has a day count of 0, so it becomes 719,162 * 864,000,000,000 =
// 621,355,968,000,000,000.
int64_t DailyMissionService::ToTicks(Day day) {
    return (int64_t(day.time_since_epoch().count()) + EpochDayNumber) * TicksPerDay;
}

std::optional<Day> DailyMissionService::FromTicks(int64_t ticks) {
    if (ticks <= 0) return std::nullopt;
    // The division drops a time of day, so any tick within a day gives that day.
    const int64_t dayNumber = ticks / TicksPerDay;
    if (dayNumber > LastDayNumber) return std::nullopt;
    return Day(days(dayNumber - EpochDayNumber));
}

system_clock::time_point DailyMissionService::CalendarNow() const {
    const auto now = engine::Clock::Main().UtcNow();
    if (options_.UseUtcTime) return now;
    // The local calendar: the UTC instant moved by the device's offset from UTC at that instant.
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The result reads as local wall time when treated as UTC, which is what lets floor<days> find
    // local midnight: 20:00 UTC at an offset of +7 hours becomes 03:00 on the next day. It is not
    // a real instant and should not be compared with plain UTC times.
    return now + std::chrono::seconds(local.tm_gmtoff);
}

Day DailyMissionService::Today() const { return floor<days>(CalendarNow()); }

std::unique_ptr<DailyMissionSaveData> DailyMissionService::ReadSave() {
    const std::string text = storage_ ? storage_->Load(SaveKey()) : std::string();
    if (text.empty()) return nullptr;
    engine::json::Value document;
    auto status = engine::json::Parse(text, document);
    // A stored null is no record; text that is not a record, or a member that cannot be read, is a broken save.
    if (status && document.Read().IsNull()) return nullptr;
    auto record = std::make_unique<DailyMissionSaveData>();
    // Runs only on parsed text. A failure in either step ends in the branch below, and a
    // half-filled record is dropped.
    if (status) status = engine::json::Populate(*record, document.Read());
    if (!status) {
        engine::Log::Error("[DailyMission] Corrupted save, starting fresh: " + status.Message());
        return nullptr;
    }
    return record;
}

// With no record the members keep their values; at first start countDay_ is then still -1, which
// makes CheckTime begin the first week.
void DailyMissionService::Load() {
    if (auto record = ReadSave()) {
        countDay_ = record->CountDay;
        // A start day beyond the last day a calendar can hold counts as not set, like 0.
        startDay_ = FromTicks(record->StartDayTicks).value_or(Today());
        daily_.Load(record->CurrentPointDaily, record->ClaimedDaily);
        weekly_.Load(record->CurrentPointWeekly, record->ClaimedWeekly);
        // Matched by code name: a saved mission that is no longer configured is ignored and
        // disappears from the record at the next Save.
        for (const MissionSaveData& saved : record->Missions)
            if (MissionProgress* mission = GetMission(saved.CodeName))
                mission->Load(saved.TimesCurrent, saved.IsClaimed);
    }
    // Must be set before CheckTime, which returns at once while it is false, as does the Save
    // inside StartNewDay.
    loaded_ = true;
    CheckTime();
    OnStateChanged.Raise();
}

void DailyMissionService::Save() {
    if (!loaded_ || !storage_) return;
    DailyMissionSaveData record;
    record.StartDayTicks = ToTicks(startDay_);
    record.CountDay = countDay_;
    record.CurrentPointDaily = daily_.CurrentPoint();
    record.CurrentPointWeekly = weekly_.CurrentPoint();
    record.ClaimedDaily = daily_.ClaimedToList();
    record.ClaimedWeekly = weekly_.ClaimedToList();
    for (const MissionProgress* mission : missionList_)
        record.Missions.push_back(mission->ToSave());
    storage_->Save(SaveKey(), engine::json::ToText(record, engine::json::Style::Compact));
}

// Counts the start day as day 1. With a start on the 10th, the 12th gives n = 3, and one
// StartNewDay covers both days passed. The 17th gives n = 8, so a new week starts on that day,
// however many days were missed.
void DailyMissionService::CheckTime() {
    if (!loaded_) return;
    const Day today = Today();
    if (countDay_ < 0) {
        startDay_ = today;
        countDay_ = 1;
        weekly_.Reset();
        StartNewDay();
        return;
    }
    if (today <= startDay_) return;
    const int n = int((today - startDay_).count()) + 1;
    // A day already counted is not started again, even if the clock was moved back from day 5 to
    // day 3.
    if (n <= countDay_) return;
    countDay_ = n;
    if (n > DaysInWeek) {
        countDay_ = 1;
        startDay_ = today;
        weekly_.Reset();
        // Listeners run before StartNewDay, so they see the new week but still the old daily
        // points and mission counts.
        OnNewWeek.Raise();
    }
    StartNewDay();
}

void DailyMissionService::StartNewDay() {
    daily_.Reset();
    for (MissionProgress* mission : missionList_)
        mission->Reset();
    // Saved before any listener runs, so the reset is stored first.
    Save();
    OnNewDay.Raise();
    // Has to follow the resets, which would wipe the login count. Trigger saves again by itself.
    if (!options_.LoginMissionCode.empty()) Trigger(options_.LoginMissionCode, 1);
    OnStateChanged.Raise();
}

system_clock::duration DailyMissionService::GetTimeToNextDay() const {
    const auto now = CalendarNow();
    const system_clock::time_point next = floor<days>(now) + days(1);
    return std::max(system_clock::duration::zero(), next - now);
}

std::string DailyMissionService::GetTimeToNextDayString() const {
    // Whole hours, minutes and seconds, each cut down.
    const auto left = duration_cast<seconds>(GetTimeToNextDay());
    const auto hours = duration_cast<std::chrono::hours>(left);
    const auto minutes = duration_cast<std::chrono::minutes>(left - hours);
    const auto secs = left - hours - minutes;
    return engine::Format("{0:00}:{1:00}:{2:00}", hours.count(), minutes.count(), secs.count());
}

MissionProgress* DailyMissionService::GetMission(std::string_view codeName) const {
    if (codeName.empty()) return nullptr;
    // The map's std::less<> compares a string_view directly, without building a std::string.
    auto found = missionsByCode_.find(codeName);
    return found == missionsByCode_.end() ? nullptr : found->second;
}

void DailyMissionService::Trigger(std::string_view codeName, int times) {
    MissionProgress* mission = GetMission(codeName);
    // A claimed mission ignores triggers until it is reset.
    if (!mission || mission->IsClaimed()) return;
    const bool finished = mission->AddTimes(times);
    Save();
    if (finished) OnMissionCompleted.Raise(*mission);
    OnStateChanged.Raise();
}

bool DailyMissionService::ClaimMission(std::string_view codeName) {
    MissionProgress* mission = GetMission(codeName);
    if (!mission || !mission->CanClaim()) return false;
    // Marked before the points are added, because AddPoint raises events and a listener that
    // claims again must be refused. The Save afterwards stores the flag and the points together.
    mission->MarkClaimed();
    AddPoint(mission->PointReward());
    Save();
    OnMissionClaimed.Raise(*mission);
    OnStateChanged.Raise();
    return true;
}

// Neither saves nor raises OnStateChanged; ClaimMission does both afterwards. Daily milestones are
// announced before the weekly track receives its points.
void DailyMissionService::AddPoint(int point) {
    for (MissionPointTrack* track : {&daily_, &weekly_})
        for (int index : track->AddPoint(point))
            OnMilestoneReached.Raise(track->TrackType(), index);
}

bool DailyMissionService::ClaimReward(MissionTrackType type, int index) {
    MissionPointTrack& track = GetTrack(type);
    // Also checks the index range and the points, so the lookup below stays within the list.
    if (!track.MarkClaimed(index)) return false;
    const MissionRewardData* reward = track.Rewards()[size_t(index)].RewardType.get();
    // The claim is stored before the reward is given, so that a failed grant never makes it claimable twice.
    Save();
    try {
        // A std::exception from the grant is logged and the method carries on, so OnRewardClaimed
        // and a true result mean the claim was recorded, not that the grant succeeded.
        if (auto granter = DailyMission::Granter()) granter->Grant(track.TrackType(), index, reward);
    } catch (const std::exception& error) {
        // Logged as the exception it is, with its own text.
        engine::Log::Error("{}", error.what());
    }
    OnRewardClaimed.Raise(track.TrackType(), index, reward);
    OnStateChanged.Raise();
    return true;
}

bool DailyMissionService::IsAnyMissionClaimable() const {
    return std::any_of(missionList_.begin(), missionList_.end(), [](const auto* m) { return m->CanClaim(); });
}

bool DailyMissionService::IsAnythingClaimable() const {
    return IsAnyMissionClaimable() || daily_.IsAnyRewardClaimable() || weekly_.IsAnyRewardClaimable();
}

void DailyMissionService::DebugCompleteAll() {
    // Adding the full requirement reaches the cap from any count. The results are ignored, so
    // OnMissionCompleted is not raised.
    for (MissionProgress* mission : missionList_)
        mission->AddTimes(mission->TimesRequire());
    Save();
    OnStateChanged.Raise();
}

void DailyMissionService::DebugSkipToNextDay() {
    // Moves the start back instead of the clock: on day 1 CheckTime then finds n = 2, and on day 7
    // it finds 8 and starts a new week.
    startDay_ -= days(1);
    // A negative count would send CheckTime into its first-start branch instead.
    countDay_ = std::max(countDay_, 1);
    CheckTime();
}

void DailyMissionService::DebugResetProgress() {
    // A negative count means that no week has begun, so CheckTime resets both tracks and all
    // missions, without raising OnNewWeek.
    countDay_ = -1;
    CheckTime();
}

} // namespace MW::DailyMissions
