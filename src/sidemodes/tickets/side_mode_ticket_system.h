// The side-mode tickets of the player: refilled once per UTC day up to a cap (on the first access of the day),
// spent by stage starts and quick raids, added by rewards and by a limited number of rewarded ads a day.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "foundation/config/config_helpers.h"
#include "sidemodes/tickets/side_mode_ticket_config.h"

namespace marlow {

class TimeResetSystem;

class SideModeTicketSystem {
public:
    // Takes the profile's ticket record once, subscribes the daily refill to the new-day event and runs it.
    static void Initialize();
    static bool IsInitialized() { return data_ != nullptr; }
    // Forgets the profile and the subscription (a new main scene, or a test).
    static void Reset();
    // The profile's record is going: Reset, when it is the one the system holds.
    static void OnSaveDataGone(const SideModeTicketSaveData* data);

    static const ConfigDict<SideModeTicketConfig>& Configs();
    static bool TryGetConfig(std::string_view resourceCode, const SideModeTicketConfig*& config);
    static bool IsSideModeTicket(std::string_view resourceCode);
    // The first ticket, in document order, that names the mode.
    static bool TryGetResourceCode(std::string_view sideModeCode, std::string& resourceCode);
    static std::vector<std::string> GetAllResourceCodes();
    static int GetPremiumBonus(std::string_view resourceCode);
    static int GetMaxCap(std::string_view resourceCode);
    static int GetDailyAmount(std::string_view resourceCode);
    // The record after the daily refill; null before initialisation or for a code that is not a ticket.
    static SideModeTicketData* GetCurrentData(std::string_view resourceCode);
    static int GetTicket(std::string_view resourceCode);
    static bool HasTicket(std::string_view resourceCode, int amount);
    // The caller saves.
    static bool TryUseTicket(std::string_view resourceCode, int amount);
    // Uncapped; gives the number added. The caller saves.
    static int AddTicket(std::string_view resourceCode, int amount);
    // -1 without a daily limit.
    static int GetRemainingAdsRefills(std::string_view resourceCode);
    static int GetRefillAdsAmount(std::string_view resourceCode);
    // Spends a skip-ads ticket or shows a rewarded ad, then adds the refill; the result may come later.
    static void RefillByAds(std::string_view resourceCode, std::function<void(SideModeRefillResult)> onCompleted);
    static void RefreshAllDaily();
    static void NotifyTicketChanged(std::string_view resourceCode, const SideModeTicketData& data);
    // The icon id of the ticket's item, else the code itself; empty for an empty code.
    static std::string GetTicketSpriteName(std::string_view resourceCode);
    static std::string GetTicketIcon(std::string_view resourceCode);
    // A check of the ticket document for its authors; nothing in the game runs it.
    static void ValidateConfig();

    // (resource code, amount, cap)
    inline static engine::Event<std::string, int, int> OnTicketChanged;

private:
    static void GrantAdsRefill(const std::string& resourceCode,
                               const std::function<void(SideModeRefillResult)>& onCompleted);

    inline static SideModeTicketSaveData* data_ = nullptr;
    inline static std::weak_ptr<TimeResetSystem> timeReset_;
    inline static engine::ListenerToken newDayToken_{};
};

} // namespace marlow
