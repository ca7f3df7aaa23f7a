// The side-mode tickets: per ticket resource code, the mode it pays for, the daily refill and the ad refills; and the
// saved counts. A ticket lives outside the player's ordinary resources.
#pragma once

#include <tsl/ordered_map.h>

#include <string>
#include <string_view>

#include "engine/core/clock.h"
#include "engine/json/record.h"
#include "foundation/save/saveable.h"

namespace marlow {

struct SideModeTicketConfig {
    std::string SideModeCode;
    // Cap of the daily refill; at least 1 after load.
    int32_t MaxCap = 1;
    // Tickets added by each daily refill; at least 0 after load.
    int32_t DailyAmount = 0;
    // Tickets added by one ad refill; at least 1 after load.
    int32_t RefillAdsAmount = 1;
    // Ad refills allowed per UTC day; 0 means no limit.
    int32_t RefillAdsPerDay = 3;

    void NormalizeAfterLoad();
    RECORD(SideModeCode, MaxCap, DailyAmount, RefillAdsAmount, RefillAdsPerDay)
};

enum class SideModeRefillResult : int32_t {
    Success = 0,
    NotFound = 1,
    NoChanceLeft = 2,
    AdsNotReady = 3,
    AdsFailed = 4
};
ENUM_NAMES(SideModeRefillResult, Success, NotFound, NoChanceLeft, AdsNotReady, AdsFailed)

struct SideModeTicketData {
    // May exceed the cap (ad refills and grants are not capped).
    int32_t Amount = 0;
    // The UTC date, at midnight, of the last daily refill; the epoch for a record never refilled.
    engine::Clock::UtcTime LastDailyUtcDate{};
    // Ad refills used since the last daily refill.
    int32_t AdsRefillCount = 0;
    RECORD(Amount, LastDailyUtcDate, AdsRefillCount)
};

class SideModeTicketSaveData : public ISaveable {
public:
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> LegacyResourceRenames{
        {{"SideModeTicket_Meet", "SideModeTicket_VedidazuvUvuvi"}, {"SideModeTicket_Mit", "SideModeTicket_DivuRavi"}}};

    // The ticket system forgets a profile that goes.
    ~SideModeTicketSaveData() override;

    tsl::ordered_map<std::string, SideModeTicketData> Tickets;
    RECORD(Tickets)

    std::string_view SaveName() const override { return "SideModeTicketSaveData"; }
    std::string_view CapturedTypeName() const override { return "marlow::SideModeTicketSaveData"; }
    engine::json::Value CaptureState() override;
    engine::json::Status PopulateState(engine::json::View stored, std::string_view source) override;
    void RestoreState() override;
};

// The pure ticket rules.
struct SideModeTicketCalculator {
    // Whether the calendar date of the first lies before that of the second (UTC).
    static bool IsNewDay(engine::Clock::UtcTime lastDailyUtcDate, engine::Clock::UtcTime nowUtc);
    // The refill caps the sum, so an amount above the cap falls to it.
    static int ApplyDaily(int currentAmount, int dailyAmount, int maxCap);
    // -1 without a limit.
    static int GetRemainingRefills(int usedToday, int perDay);
    static engine::Clock::UtcTime DateOf(engine::Clock::UtcTime time);
};

} // namespace marlow
