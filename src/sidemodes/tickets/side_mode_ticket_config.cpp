/*
 * Puts loaded ticket settings into range, hands the ticket record to the save code, and works out
 * daily refills from plain numbers, without reading the clock or the profile.
 */
#include "sidemodes/tickets/side_mode_ticket_config.h"

#include <algorithm>
#include <chrono>

#include "engine/json/json.h"
#include "sidemodes/system/side_mode_save_data.h"
#include "sidemodes/tickets/side_mode_ticket_system.h"

namespace marlow {

void SideModeTicketConfig::NormalizeAfterLoad() {
    MaxCap = std::max(MaxCap, 1);
    DailyAmount = std::max(DailyAmount, 0);
    RefillAdsAmount = std::max(RefillAdsAmount, 1);
    RefillAdsPerDay = std::max(RefillAdsPerDay, 0);
}

SideModeTicketSaveData::~SideModeTicketSaveData() { SideModeTicketSystem::OnSaveDataGone(this); }

engine::json::Value SideModeTicketSaveData::CaptureState() { return engine::json::ToValue(*this); }

engine::json::Status SideModeTicketSaveData::PopulateState(engine::json::View stored, std::string_view source) {
    return engine::json::Populate(*this, stored, source);
}

// Must run before a lookup by a current code, which would create a fresh record beside the old
// one.
void SideModeTicketSaveData::RestoreState() { SideModeSaveData::RenameLegacyKeys(Tickets, LegacyResourceRenames); }

engine::Clock::UtcTime SideModeTicketCalculator::DateOf(engine::Clock::UtcTime time) {
    return std::chrono::floor<std::chrono::days>(time);
}

bool SideModeTicketCalculator::IsNewDay(engine::Clock::UtcTime lastDailyUtcDate, engine::Clock::UtcTime nowUtc) {
    return DateOf(lastDailyUtcDate) < DateOf(nowUtc);
}

int SideModeTicketCalculator::ApplyDaily(int currentAmount, int dailyAmount, int maxCap) {
    // With 4 held, 3 daily and a cap of 5 this gives 5; a negative count starts from 0.
    return std::min(std::max(currentAmount, 0) + std::max(dailyAmount, 0), std::max(maxCap, 0));
}

int SideModeTicketCalculator::GetRemainingRefills(int usedToday, int perDay) {
    if (perDay < 1) return -1;
    // With 5 used of 3 this gives 0, as -1 already means no limit.
    return std::max(perDay - std::max(usedToday, 0), 0);
}

} // namespace marlow
