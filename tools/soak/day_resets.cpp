#include "soak/day_resets.h"

#include <charconv>
#include <chrono>
#include <optional>
#include <string_view>

namespace soak {
namespace {

using engine::json::Value;
using engine::json::View;
using std::chrono::days;
using std::chrono::sys_days;
using Clock = std::chrono::system_clock;

// Moments that the daily libraries store as 100-nanosecond ticks since 0001-01-01 00:00 UTC.
constexpr int64_t TicksPerDay = 864'000'000'000;
constexpr int64_t TicksAtUnixEpoch = 621'355'968'000'000'000;
// The shop's free slots number their day from 0001-01-01.
constexpr int64_t DaysBeforeUnixEpoch = 719'162;

int64_t TicksOf(Clock::time_point moment) {
    return TicksAtUnixEpoch +
           std::chrono::duration_cast<std::chrono::nanoseconds>(moment.time_since_epoch()).count() / 100;
}

sys_days DayOfTicks(int64_t ticks) { return sys_days{days{(ticks - TicksAtUnixEpoch) / TicksPerDay}}; }

std::optional<int64_t> TicksIn(View text) {
    if (!text.IsString()) return std::nullopt;
    const std::string_view digits = text.String();
    int64_t ticks = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), ticks);
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return ticks;
}

// The start: its clock (the stamp its save wrote) and its calendar day.
struct Start {
    Clock::time_point Clock;
    sys_days Day;
};

std::optional<Start> StartOf(View save) {
    Clock::time_point stamp;
    if (!engine::json::Populate(stamp, save.Find("PlayerData").Find("Obj").Find("lastLoginTime"))) return std::nullopt;
    return Start{stamp, std::chrono::floor<days>(stamp)};
}

// ---- daily missions: the week's day moves on, the day's missions and points start from nothing, and the start counts
// the day's login; past the week's seventh day a new week starts on the start's day.
constexpr std::string_view MissionState = "DailyMissionGameSaveData.Obj.Values.mw_dailymission_state";
constexpr int DaysInWeek = 7;
constexpr std::string_view LoginMission = "Login";

void ClearFlags(engine::json::Writer record, std::string_view name, View flags) {
    engine::json::Writer list = record.Member(name);
    list.SetArray();
    for (size_t i = 0; i < flags.Size(); ++i)
        list.Append().SetBool(false);
}

bool MissionDayBegun(View before, View after, const Start& start) {
    Value was, is;
    if (!before.IsString() || !after.IsString() || !engine::json::Parse(before.String(), was) ||
        !engine::json::Parse(after.String(), is) || !was.Read().IsObject())
        return false;
    const View old = was.Read();
    const auto startTicks = old.Find("StartDayTicks").Int();
    const auto countDay = old.Find("CountDay").Int();
    if (!startTicks || !countDay || *startTicks <= 0 || *countDay < 1) return false;
    const sys_days weekBegan = DayOfTicks(*startTicks);
    const int64_t dayOfWeek = (start.Day - weekBegan).count() + 1;
    if (dayOfWeek <= *countDay) return false;

    Value expected(old);
    engine::json::Writer record = expected.Write();
    if (dayOfWeek > DaysInWeek) {
        record.Member("StartDayTicks").SetInt(TicksOf(start.Day));
        record.Member("CountDay").SetInt(1);
        record.Member("CurrentPointWeekly").SetInt(0);
        ClearFlags(record, "ClaimedWeekly", old.Find("ClaimedWeekly"));
    } else {
        record.Member("CountDay").SetInt(dayOfWeek);
    }
    record.Member("CurrentPointDaily").SetInt(0);
    ClearFlags(record, "ClaimedDaily", old.Find("ClaimedDaily"));
    const View missions = old.Find("Missions");
    engine::json::Writer list = record.Member("Missions");
    list.SetArray();
    for (size_t i = 0; i < missions.Size(); ++i) {
        engine::json::Writer mission = list.Append();
        mission.Copy(missions.At(i));
        const bool login = missions.At(i).Find("CodeName").String() == LoginMission;
        mission.Member("TimesCurrent").SetInt(login ? 1 : 0);
        mission.Member("IsClaimed").SetBool(false);
    }
    return expected == is;
}

// ---- the daily reward: once its next day has come, the next boundary is the coming midnight and the first unclaimed
// day of the cycle is offered (an unclaimed day stays offered); once its week is over, the cycle starts again at day 1.
// A cycle claimed to its end restarts only with the week: the shipped cycle is as long as the week.
constexpr std::string_view RewardState = "DailyRewardSaveData.Obj";
constexpr std::string_view RewardNextDay = "mw_dailyreward_next_day_utc";
constexpr std::string_view RewardNextWeek = "mw_dailyreward_next_week_utc";
constexpr std::string_view RewardClaimed = "mw_dailyreward_count_claimed";
constexpr std::string_view RewardOffered = "mw_dailyreward_id_can_claim";

bool RewardDayBegun(View before, View after, const Start& start) {
    if (!before.IsObject()) return false;
    const View strings = before.Find("StringValues");
    const View ints = before.Find("IntValues");
    const auto nextDay = TicksIn(strings.Find(RewardNextDay));
    const auto nextWeek = TicksIn(strings.Find(RewardNextWeek));
    const int64_t now = TicksOf(start.Clock);
    const bool weekOver = nextWeek && *nextWeek <= now;
    const bool dayOver = !nextDay || *nextDay <= now;
    if (!dayOver && !weekOver) return false;

    int64_t claimed = ints.Find(RewardClaimed).Int().value_or(0);
    int64_t offered = ints.Find(RewardOffered).Int().value_or(0);
    Value expected(before);
    engine::json::Writer record = expected.Write();
    if (weekOver) {
        record.Member("StringValues").Member(RewardNextWeek).SetString(std::to_string(TicksOf(start.Day + days{7})));
        claimed = 0;
        offered = 1;
    }
    if (dayOver) {
        record.Member("StringValues").Member(RewardNextDay).SetString(std::to_string(TicksOf(start.Day + days{1})));
        offered = claimed + 1;
    }
    record.Member("IntValues").Member(RewardClaimed).SetInt(claimed);
    record.Member("IntValues").Member(RewardOffered).SetInt(offered);
    return expected == Value(after);
}

// ---- a side mode's tickets: the day's refill tops the tickets up (never below what was held) and clears the day's ad
// refills.
constexpr std::string_view Tickets = "SideModeTicketSaveData.Obj.Tickets.";

bool TicketDayBegun(View before, View after, const Start& start) {
    Clock::time_point refilled;
    if (!before.IsObject() || !after.IsObject() || !engine::json::Populate(refilled, before.Find("LastDailyUtcDate")) ||
        std::chrono::floor<days>(refilled) >= start.Day)
        return false;
    const double held = before.Find("Amount").Number();
    const View amount = after.Find("Amount");
    if (!amount.IsInteger() || amount.Number() < held) return false;
    Value expected(before);
    engine::json::Writer record = expected.Write();
    record.Member("Amount").Copy(amount);
    record.Member("LastDailyUtcDate").SetTime(start.Day);
    record.Member("AdsRefillCount").SetInt(0);
    return expected == Value(after);
}

// ---- the shop's free slots: a new day number, and both slots' claims unused.
constexpr std::string_view ShopFreeDaily = "PlayerData.Obj.ShopFreeDaily";

bool ShopFreeDayBegun(View before, View after, const Start& start) {
    const int64_t today = start.Day.time_since_epoch().count() + DaysBeforeUnixEpoch;
    const auto day = before.Find("Day").Int();
    if (!before.IsObject() || !day || *day >= today) return false;
    Value expected(before);
    engine::json::Writer record = expected.Write();
    record.Member("Day").SetInt(today);
    for (std::string_view slot : {"Gem", "Gold"}) {
        engine::json::Writer state = record.Member(slot);
        state.Member("FreeClaimed").SetBool(false);
        state.Member("AdsWatched").SetInt(0);
    }
    return expected == Value(after);
}

} // namespace

bool DayResetAtStart(const std::string& path, View before, View after, View saveBefore, View saveAfter) {
    const bool ticket = path.starts_with(Tickets) && path.find('.', Tickets.size()) == std::string::npos;
    if (path != MissionState && path != RewardState && path != ShopFreeDaily && !ticket) return false;
    // A start on a day before its save's (the clock set back) begins no day.
    const auto start = StartOf(saveAfter);
    const auto saved = StartOf(saveBefore);
    if (!start || !saved || start->Day < saved->Day) return false;
    if (path == MissionState) return MissionDayBegun(before, after, *start);
    if (path == RewardState) return RewardDayBegun(before, after, *start);
    if (path == ShopFreeDaily) return ShopFreeDayBegun(before, after, *start);
    return TicketDayBegun(before, after, *start);
}

} // namespace soak
