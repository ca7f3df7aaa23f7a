// Ad revenue totals: every paid impression is added on the main thread, and each two-minute window of wall-clock
// time ends with one "ComboAdsRevenue" event carrying the window's total.
#include <chrono>

#include "engine/core/clock.h"
#include "foundation/core/date_extension.h"
#include "platform/preferences.h"
#include "publisher_sdk/core/ks_main_thread_dispatcher.h"
#include "telemetry/analytics/event_sending.h"
#include "telemetry/analytics/firebase_manager.h"

namespace marlow {
namespace {

using namespace event_sending;

constexpr const char* TotalAdRevenueKey = "TotalAdRevenue";
constexpr const char* LastDateTotalAdsRevKey = "LastDateTotalAdsRev";
constexpr std::chrono::minutes RevenueWindow{2};

std::string WindowEndFromNow() {
    return DateExtension::ConvertDateTimeToString(engine::Clock::Main().UtcNow() + RevenueWindow);
}

} // namespace

void FirebaseManager::AddDataAdRevenue(double value) {
    KestrelSDK::Public::Common::KSMainThreadDispatcher::Post([value] { SetTotalAdRevenue(TotalAdRevenue() + value); });
}

double FirebaseManager::TotalAdRevenue() { return platform::Preferences::GetFloat(TotalAdRevenueKey, 0.0f); }

void FirebaseManager::SetTotalAdRevenue(double value) {
    // The store keeps 32 bits: the sum is narrowed at every store.
    platform::Preferences::SetFloat(TotalAdRevenueKey, static_cast<float>(value));
    platform::Preferences::Save();
}

std::string FirebaseManager::LastDateTotalAdsRev() { return platform::Preferences::GetString(LastDateTotalAdsRevKey); }

void FirebaseManager::SetLastDateTotalAdsRev(std::string_view value) {
    platform::Preferences::SetString(LastDateTotalAdsRevKey, value);
    platform::Preferences::Save();
}

void FirebaseManager::TrySendEventAdRevenue() {
    const std::string stored = LastDateTotalAdsRev();
    if (stored.empty()) {
        SetLastDateTotalAdsRev(WindowEndFromNow());
        return;
    }
    // Unreadable text counts as now, so the window ends at this check.
    const auto windowEnd = DateExtension::ConverStringToDateTime(stored);
    if (windowEnd - engine::Clock::Main().UtcNow() > std::chrono::seconds(0)) return;
    SetLastDateTotalAdsRev(WindowEndFromNow());
    EventComboAdRevenue();
    SetTotalAdRevenue(0);
}

void FirebaseManager::EventComboAdRevenue() {
    Guarded("EventComboAdRevenue", [] {
        const double total = TotalAdRevenue();
        DataParameterTracking bag;
        bag.AddParam("value", total);
        bag.AddParam("currency", "USD");
        SendSdkCopy("ComboAdsRevenue", bag);
        SendMirror("ComboAdsRevenue", MirrorTexts{{"value", TrackingValueText(total)}, {"currency", "USD"}});
    });
}

} // namespace marlow
