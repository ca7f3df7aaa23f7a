/*
 * Keeps the player's side-mode tickets in a record that the profile owns, reached through a raw
 * pointer that is set by Initialize and dropped by Reset. Until Initialize has run, counts read as
 * 0. Reads and changes of a count go through GetCurrentData, which applies the day's refill first,
 * so a count is up to date whoever asks first. Each change of an amount raises OnTicketChanged. An
 * ad refill saves the game itself, while spending and adding leave the save to the caller.
 */
#include "sidemodes/tickets/side_mode_ticket_system.h"
#include "progression/premium/premium_card_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "foundation/config/config_manager.h"
#include "foundation/game/game_manager.h"
#include "items/config/item_config_manager.h"
#include "items/rewards/module_reward_resolver.h"
#include "sidemodes/run/side_mode_analytics.h"
#include "telemetry/ads/max_manager.h"

namespace marlow {
namespace {

constexpr std::string_view LogTag = "[SideModeTicket]";

engine::Clock::UtcTime NowUtc() { return engine::Clock::Main().UtcNow(); }

} // namespace

void SideModeTicketSystem::Initialize() {
    GameManager* manager = GameManager::Instance();
    PlayerModel* model = manager ? manager->PlayerModel() : nullptr;
    // Once per profile: a new main scene brings a new profile, and the old record is gone with the old one.
    if (model && data_ == &model->SideModeTicketSaveData) return;
    // Without a profile, a record already held stays in use and nothing is logged; the warning is
    // for a system that has none yet.
    if (!model) {
        if (IsInitialized()) return;
        engine::Log::Warning("{} Initialize skipped: PlayerModel is not loaded", LogTag);
        return;
    }
    // Takes the old new-day handler off first; otherwise a second profile would leave two
    // handlers, and newDayToken_ could remove only the later one.
    Reset();
    data_ = &model->SideModeTicketSaveData;
    // The keys have to be right before RefreshAllDaily, whose lookups create a record for each
    // current code that has none.
    data_->RestoreState();
    if (const auto& timeReset = manager->TimeResetSystem()) {
        timeReset_ = timeReset;
        newDayToken_ = timeReset->OnNewDay.Add([] { RefreshAllDaily(); });
    }
    // Refills at once for a day that began before this profile was taken, without waiting for the
    // next new-day event.
    RefreshAllDaily();
}

void SideModeTicketSystem::OnSaveDataGone(const SideModeTicketSaveData* data) {
    // An old profile may be destroyed after a new one was taken; the comparison keeps that from
    // wiping the new state.
    if (data && data == data_) Reset();
}

void SideModeTicketSystem::Reset() {
    // The time system may be gone before this one, hence the weak pointer; then there is no
    // handler left to remove.
    if (auto timeReset = timeReset_.lock()) timeReset->OnNewDay.Remove(newDayToken_);
    timeReset_.reset();
    newDayToken_ = {};
    data_ = nullptr;
}

const ConfigDict<SideModeTicketConfig>& SideModeTicketSystem::Configs() {
    // Static because a reference is returned: callers can loop over it or search it before the
    // configs are loaded and simply find nothing.
    static const ConfigDict<SideModeTicketConfig> none;
    const auto& configs = ConfigManager::SideModeTicketConfigs();
    return configs ? *configs : none;
}

bool SideModeTicketSystem::TryGetConfig(std::string_view resourceCode, const SideModeTicketConfig*& config) {
    config = nullptr;
    if (resourceCode.empty()) return false;
    const auto& configs = Configs();
    auto found = configs.find(std::string(resourceCode));
    // A code whose entry holds no config counts as unknown, so a true result comes with a usable
    // pointer.
    if (found == configs.end() || !found->second) return false;
    config = found->second.get();
    return true;
}

bool SideModeTicketSystem::IsSideModeTicket(std::string_view resourceCode) {
    const SideModeTicketConfig* config = nullptr;
    return TryGetConfig(resourceCode, config);
}

bool SideModeTicketSystem::TryGetResourceCode(std::string_view sideModeCode, std::string& resourceCode) {
    resourceCode.clear();
    if (sideModeCode.empty()) return false;
    for (const auto& [code, config] : Configs())
        if (config && config->SideModeCode == sideModeCode) {
            resourceCode = code;
            return true;
        }
    return false;
}

std::vector<std::string> SideModeTicketSystem::GetAllResourceCodes() {
    std::vector<std::string> codes;
    for (const auto& [code, config] : Configs())
        codes.push_back(code);
    return codes;
}

// The same bonus is added to the daily amount and to the cap. With 2 a day, a cap of 3 and a bonus
// of 1, the player gets 3 a day up to 4.
int SideModeTicketSystem::GetPremiumBonus(std::string_view resourceCode) {
    return PremiumCardSystem::GetBenefitSum(PremiumBenefitType::SideModeTicketDaily, resourceCode);
}

int SideModeTicketSystem::GetMaxCap(std::string_view resourceCode) {
    const SideModeTicketConfig* config = nullptr;
    return TryGetConfig(resourceCode, config) ? config->MaxCap + GetPremiumBonus(resourceCode) : 0;
}

int SideModeTicketSystem::GetDailyAmount(std::string_view resourceCode) {
    const SideModeTicketConfig* config = nullptr;
    return TryGetConfig(resourceCode, config) ? config->DailyAmount + GetPremiumBonus(resourceCode) : 0;
}

SideModeTicketData* SideModeTicketSystem::GetCurrentData(std::string_view resourceCode) {
    const SideModeTicketConfig* config = nullptr;
    if (!IsInitialized() || !TryGetConfig(resourceCode, config)) return nullptr;
    // Creates the record of a ticket seen for the first time. Its date is the epoch, so the refill
    // below runs at once and the player starts with a day's tickets.
    SideModeTicketData& data = data_->Tickets[std::string(resourceCode)];
    const engine::Clock::UtcTime now = NowUtc();
    // Only a later date counts. If the clock is set back, nothing is refilled until it passes the
    // stored date again.
    if (!SideModeTicketCalculator::IsNewDay(data.LastDailyUtcDate, now)) return &data;
    const int bonus = GetPremiumBonus(resourceCode);
    // One refill however many days were missed: with 1 held, 2 daily, a cap of 3 and a bonus of 1,
    // this is min(1 + 3, 4) = 4 after one day or ten.
    data.Amount =
        SideModeTicketCalculator::ApplyDaily(data.Amount, config->DailyAmount + bonus, config->MaxCap + bonus);
    // Must be set before the notification: a listener that reads the ticket comes back here, and
    // with the old date it would refill and notify again without end.
    data.LastDailyUtcDate = SideModeTicketCalculator::DateOf(now);
    data.AdsRefillCount = 0;
    NotifyTicketChanged(resourceCode, data);
    return &data;
}

int SideModeTicketSystem::GetTicket(std::string_view resourceCode) {
    const SideModeTicketData* data = GetCurrentData(resourceCode);
    return data ? data->Amount : 0;
}

bool SideModeTicketSystem::HasTicket(std::string_view resourceCode, int amount) {
    // A cost of 0 or less passes without a lookup, even for an unknown code or before Initialize.
    if (amount <= 0) return true;
    return GetTicket(resourceCode) >= amount;
}

bool SideModeTicketSystem::TryUseTicket(std::string_view resourceCode, int amount) {
    if (amount <= 0) return true;
    SideModeTicketData* data = GetCurrentData(resourceCode);
    // Checked before the subtraction, so a spend is made in full or not at all and cannot push the
    // count below 0.
    if (!data || data->Amount < amount) return false;
    data->Amount -= amount;
    NotifyTicketChanged(resourceCode, *data);
    return true;
}

int SideModeTicketSystem::AddTicket(std::string_view resourceCode, int amount) {
    if (amount <= 0) return 0;
    SideModeTicketData* data = GetCurrentData(resourceCode);
    if (!data) {
        engine::Log::Warning("{} AddTicket '{}': not a SideMode ticket or system not initialized", LogTag,
                             resourceCode);
        return 0;
    }
    data->Amount += amount;
    NotifyTicketChanged(resourceCode, *data);
    return amount;
}

int SideModeTicketSystem::GetRemainingAdsRefills(std::string_view resourceCode) {
    const SideModeTicketConfig* config = nullptr;
    if (!TryGetConfig(resourceCode, config)) return 0;
    const SideModeTicketData* data = GetCurrentData(resourceCode);
    // Here 0 also stands for an unknown ticket or a missing profile, so a caller must test for -1
    // apart from it.
    if (!data) return 0;
    return SideModeTicketCalculator::GetRemainingRefills(data->AdsRefillCount, config->RefillAdsPerDay);
}

int SideModeTicketSystem::GetRefillAdsAmount(std::string_view resourceCode) {
    const SideModeTicketConfig* config = nullptr;
    return TryGetConfig(resourceCode, config) ? config->RefillAdsAmount : 0;
}

void SideModeTicketSystem::RefillByAds(std::string_view resourceCodeView,
                                       std::function<void(SideModeRefillResult)> onCompleted) {
    // The ad callbacks may run after this call has returned, when the text behind the view may be
    // gone, so they capture this copy.
    const std::string resourceCode(resourceCodeView);
    const SideModeTicketData* data = GetCurrentData(resourceCode);
    const SideModeTicketConfig* config = nullptr;
    // Holds the reason for a refusal and is narrowed step by step; the paths that start a refill
    // return before it is reported.
    SideModeRefillResult result = SideModeRefillResult::NotFound;
    if (data && TryGetConfig(resourceCode, config)) {
        result = SideModeRefillResult::NoChanceLeft;
        // A refill worth no ticket is not offered: its ad or skip-ads ticket would pay for nothing.
        const bool allowed =
            config->RefillAdsAmount >= 1 &&
            (config->RefillAdsPerDay < 1 || config->RefillAdsPerDay - std::max(data->AdsRefillCount, 0) > 0);
        // With a limit of 3, two used leave 1 and pass, three used leave 0 and are refused. A
        // limit below 1 skips the count.
        if (allowed) {
            GameManager* manager = GameManager::Instance();
            PlayerModel* model = manager ? manager->PlayerModel() : nullptr;
            // A skip-ads ticket is used before any ad is shown. It is taken first, so the save in
            // GrantAdsRefill comes after both changes.
            if (model && model->CurSkipAdsTicket() > 0) {
                model->ChangeResource(GameResourceType::SkipAdsTicket, -1);
                GrantAdsRefill(resourceCode, onCompleted);
                return;
            }
            if (MAXManager* ads = MAXManager::Instance()) {
                auto done = [onCompleted](SideModeRefillResult outcome) {
                    if (onCompleted) onCompleted(outcome);
                };
                ads->ShowRewardedVideo([resourceCode, onCompleted] { GrantAdsRefill(resourceCode, onCompleted); },
                                       [done] { done(SideModeRefillResult::AdsFailed); },
                                       [done] { done(SideModeRefillResult::AdsNotReady); },
                                       SideModeAnalytics::GetRefillPlacement(resourceCode), nullptr);
                return;
            }
            // Without an ad manager the player sees the same result as when no ad is ready.
            result = SideModeRefillResult::AdsNotReady;
        }
    }
    if (onCompleted) onCompleted(result);
}

void SideModeTicketSystem::GrantAdsRefill(const std::string& resourceCode,
                                          const std::function<void(SideModeRefillResult)>& onCompleted) {
    // Looked up again, because the profile or the day may have changed while the ad ran. An ad
    // that ends after midnight UTC counts against the new day.
    SideModeTicketData* data = GetCurrentData(resourceCode);
    if (!data) {
        if (onCompleted) onCompleted(SideModeRefillResult::NotFound);
        return;
    }
    // Raised before AddTicket notifies, so a listener that asks for the remaining refills gets the
    // new number.
    ++data->AdsRefillCount;
    const int amount = GetRefillAdsAmount(resourceCode);
    AddTicket(resourceCode, amount);
    if (GameManager* manager = GameManager::Instance()) manager->SaveGameNow();
    engine::Log::Info("{} Refill '{}' by ads: +{} ticket", LogTag, resourceCode, amount);
    if (onCompleted) onCompleted(SideModeRefillResult::Success);
}

// Reading each record is enough, since GetCurrentData does the refill; the results are not needed.
void SideModeTicketSystem::RefreshAllDaily() {
    for (const auto& [code, config] : Configs())
        GetCurrentData(code);
}

void SideModeTicketSystem::NotifyTicketChanged(std::string_view resourceCode, const SideModeTicketData& data) {
    OnTicketChanged.Raise(std::string(resourceCode), data.Amount, GetMaxCap(resourceCode));
}

std::string SideModeTicketSystem::GetTicketSpriteName(std::string_view resourceCode) {
    if (resourceCode.empty()) return {};
    if (const ItemConfig* item = ItemConfigManager::GetConfig(resourceCode); item && !item->IconId.empty())
        return item->IconId;
    return std::string(resourceCode);
}

std::string SideModeTicketSystem::GetTicketIcon(std::string_view resourceCode) {
    if (resourceCode.empty()) return {};
    return ModuleRewardResolver::GetIcon(GetTicketSpriteName(resourceCode));
}

void SideModeTicketSystem::ValidateConfig() {
    tsl::ordered_map<std::string, int> modeUses;
    for (const auto& [code, config] : Configs()) {
        if (!config) continue;
        if (!ItemConfigManager::GetConfig(code))
            engine::Log::Warning("{} Config '{}': missing in ItemConfig/ResourceItems.json (no name / icon)", LogTag,
                                 code);
        if (config->SideModeCode.empty()) {
            engine::Log::Warning("{} Config '{}': empty SideModeCode", LogTag, code);
            continue;
        }
        // The second and later tickets of a mode are reported, not the first. TryGetResourceCode
        // stops at the first, so the others are not found through the mode.
        if (++modeUses[config->SideModeCode] > 1)
            engine::Log::Warning("{} Config '{}': SideModeCode '{}' is used by more than one ticket", LogTag, code,
                                 config->SideModeCode);
    }
}

} // namespace marlow
