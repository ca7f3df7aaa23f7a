/*
 * Works out a card's state from its entry and the moment passed in, without reading the clock, so
 * a caller that keeps one moment gets answers that agree. Expiry is tested to the exact instant,
 * while claims and day counts compare whole UTC dates. A take moves the expiry and records the
 * spans that the day index counts from.
 */
#include "progression/premium/premium_card_timeline.h"

#include <algorithm>

namespace marlow {

namespace {

using std::chrono::days;

int WholeDays(PremiumUtcTime from, PremiumUtcTime to) {
    return static_cast<int>(std::chrono::floor<days>(to - from).count());
}

} // namespace

// The names are spelled out, so renaming an enum value leaves these keys as they are.
std::string PremiumCardTimeline::SaveKey(PremiumCardType type) {
    switch (type) {
    case PremiumCardType::Weekly:
        return "Weekly";
    case PremiumCardType::Monthly:
        return "Monthly";
    }
    return engine::EnumName(type);
}

bool PremiumCardTimeline::IsActive(const PremiumCardSaveEntry* entry, PremiumUtcTime nowUtc) {
    // A default time means no expiry was set. The expiry itself is outside the card, so one ending
    // at 00:00 is inactive at 00:00.
    return entry && entry->ExpireUtc != PremiumUtcTime{} && nowUtc < entry->ExpireUtc;
}

int PremiumCardTimeline::GetDaysRemaining(const PremiumCardSaveEntry* entry, PremiumUtcTime nowUtc) {
    if (!IsActive(entry, nowUtc)) return 0;
    return std::max(0, WholeDays(DateOf(nowUtc), DateOf(entry->ExpireUtc)));
}

bool PremiumCardTimeline::HasClaimedToday(const PremiumCardSaveEntry* entry, PremiumUtcTime nowUtc) {
    // Not a plain equality: if the clock goes back, a claim stored for a later date still blocks
    // another.
    return entry && DateOf(entry->LastDailyClaimUtcDate) >= DateOf(nowUtc);
}

bool PremiumCardTimeline::CanClaimDaily(const PremiumCardSaveEntry* entry, PremiumUtcTime nowUtc) {
    return IsActive(entry, nowUtc) && !HasClaimedToday(entry, nowUtc);
}

PremiumCardTimeline::Duration PremiumCardTimeline::GetTimeUntilNextDay(PremiumUtcTime nowUtc) {
    return DateOf(nowUtc) + days(1) - nowUtc;
}

void PremiumCardTimeline::ApplyPurchase(PremiumCardSaveEntry* entry, int durationDays, PremiumUtcTime nowUtc) {
    if (!entry) return;
    const int added = std::max(1, durationDays);
    const bool wasActive = IsActive(entry, nowUtc);
    // A new card counts from the date, not the hour: 7 days taken on the 1st at 15:00 end on the
    // 8th at 00:00, which leaves seven claim dates. A renewal adds to the old expiry, so no days
    // are lost.
    entry->ExpireUtc = (wasActive ? entry->ExpireUtc : DateOf(nowUtc)) + days(added);
    entry->PurchaseCount += 1;
    if (wasActive && !entry->Periods.empty() && entry->Periods.back().EndUtc >= nowUtc)
        entry->Periods.back().EndUtc = entry->ExpireUtc;
    else
        entry->Periods.push_back({.StartUtc = nowUtc, .EndUtc = entry->ExpireUtc});
    // New spans go to the back, so the oldest leave from the front: with 9 stored, one is dropped.
    if (entry->Periods.size() > MaxStoredPeriods)
        entry->Periods.erase(entry->Periods.begin(),
                             entry->Periods.begin() +
                                 static_cast<std::ptrdiff_t>(entry->Periods.size() - MaxStoredPeriods));
}

void PremiumCardTimeline::MarkClaimedToday(PremiumCardSaveEntry* entry, PremiumUtcTime nowUtc) {
    if (entry) entry->LastDailyClaimUtcDate = DateOf(nowUtc);
}

int PremiumCardTimeline::GetPeriodDayIndex(const PremiumCardSaveEntry* entry, PremiumUtcTime nowUtc) {
    if (!entry || entry->Periods.empty()) return 1;
    // A span begun on the 3rd gives 1 that day and 3 on the 5th. The lower bound covers a clock
    // set back before the start.
    return std::max(1, WholeDays(DateOf(entry->Periods.back().StartUtc), DateOf(nowUtc)) + 1);
}

} // namespace marlow
