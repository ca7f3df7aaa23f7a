// Pure rules over one card's saved entry at a given UTC moment: whether it is active, how many days are left,
// whether today's claim is due, and what a take does to it. A missing entry is a card never taken; writers do
// nothing with one.
#pragma once

#include <chrono>
#include <string>

#include "progression/premium/premium_card_save_data.h"

namespace marlow {

class PremiumCardTimeline {
public:
    using Duration = std::chrono::system_clock::duration;

    static constexpr size_t MaxStoredPeriods = 8;

    // "Weekly" or "Monthly"; another value uses its name.
    static std::string SaveKey(PremiumCardType type);
    static bool IsActive(const PremiumCardSaveEntry* entry, PremiumUtcTime nowUtc);
    // Whole days from today's date to the expiry's date; 0 when not active.
    static int GetDaysRemaining(const PremiumCardSaveEntry* entry, PremiumUtcTime nowUtc);
    static bool HasClaimedToday(const PremiumCardSaveEntry* entry, PremiumUtcTime nowUtc);
    static bool CanClaimDaily(const PremiumCardSaveEntry* entry, PremiumUtcTime nowUtc);
    // Up to the next UTC midnight.
    static Duration GetTimeUntilNextDay(PremiumUtcTime nowUtc);
    // Extends an active card from its expiry, or starts one from today's 00:00; the active span is stretched or a
    // new one recorded, and only the newest spans are kept.
    static void ApplyPurchase(PremiumCardSaveEntry* entry, int durationDays, PremiumUtcTime nowUtc);
    static void MarkClaimedToday(PremiumCardSaveEntry* entry, PremiumUtcTime nowUtc);
    // The 1-based day of the current span.
    static int GetPeriodDayIndex(const PremiumCardSaveEntry* entry, PremiumUtcTime nowUtc);

    static PremiumUtcTime DateOf(PremiumUtcTime time) { return std::chrono::floor<std::chrono::days>(time); }
};

} // namespace marlow
