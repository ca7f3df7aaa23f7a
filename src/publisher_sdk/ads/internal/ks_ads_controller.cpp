/*
 * Turns the consent signal into one start-up pass: load the configuration, check it, build the
 * providers, start the orchestrator, then wire the facade and the native router. Initialize drives
 * this pass, and the static builders translate the configuration into the settings each provider
 * takes. Each early exit goes through EndDisabled, so the ads step is settled there too. With an
 * orchestrator, settling is left to it; with only native ads listed, Initialize settles the step
 * itself once the router has been initialized.
 */
#include "publisher_sdk/ads/internal/ks_ads_controller.h"

#include <fmt/format.h>

#include "engine/json/record.h"
#include "engine/scene/scene.h"
#include "publisher_sdk/ads/main/ks_ads.h"
#include "publisher_sdk/ads/native/ks_native_ads_router.h"
#include "publisher_sdk/ads/providers/admob/ks_admob_ads_provider.h"
#include "publisher_sdk/ads/providers/max/ks_max_ads_provider.h"
#include "publisher_sdk/core/config/ks_config_controller.h"
#include "publisher_sdk/core/ks_init_funnel.h"
#include "publisher_sdk/core/ks_init_state_machine.h"
#include "publisher_sdk/core/ks_log_helper.h"

namespace KestrelSDK::Ads::Internal {
namespace {

using Config::KSAdFormat;
using Config::KSAdProvider;
using Config::KSAdsRuntimeConfig;
using Public::Common::KSEvent;
using Public::Common::KSInitState;
using Public::Core::KSInitFunnel;
using Public::Core::KSInitStateMachine;
using Utils::KSLogHelper;

// Shared by the MAX and AdMob builders, so both networks put the banner in the same place when the
// configuration names no position.
constexpr const char* DefaultBannerPosition = "bottom";

} // namespace

// The node has to outlive its scene because the consent event may fire after a scene change, and
// the subscription is bound to this component.
void KSAdsController::Awake() {
    GetWorld().DontDestroyOnLoad(GetNode());
    KSEvent::InitEvent::ConsentInitComplete.Add(*this, &KSAdsController::OnConsentComplete);
}

// Undoes Awake and the facade wiring. RemoveEvent is called even if start-up ended as disabled and
// the handlers were never added.
void KSAdsController::OnDestroy() {
    KSEvent::InitEvent::ConsentInitComplete.Remove(*this, &KSAdsController::OnConsentComplete);
    Main::KSAds::Instance().RemoveEvent();
}

// The consent answer is ignored here: a refusal starts the ads just like an approval does.
void KSAdsController::OnConsentComplete(bool) {
    // The providers read the consent state themselves.
    Initialize();
}

std::shared_ptr<const KSAdsRuntimeConfig> KSAdsController::LoadConfig() {
    return Config::KSAdsConfigController::Config();
}

// Both calls are needed: the first records the outcome in the funnel, the second marks the ads
// state ready in the start-up state machine.
void KSAdsController::EndDisabled() {
    KSInitFunnel::CompleteAds("disabled", "none");
    KSInitStateMachine::SetReady(KSInitState::Ads);
}

void KSAdsController::Initialize() {
    if (_initialized) return;
    // Raised before any check, so a start-up that ends as disabled is not tried again when the
    // consent event fires a second time.
    _initialized = true;
    KSInitFunnel::Started(KSInitFunnel::Step::Ads);

    const std::shared_ptr<const KSAdsRuntimeConfig> config = LoadConfig();
    // The null check comes first because the enabled check and the builders below dereference the
    // configuration.
    if (!config) {
        KSLogHelper::Error("[Ads] Không có config ads — bỏ qua init.");
        EndDisabled();
        return;
    }
    if (Config::KSAdsConfigController::HasBlockingIssue()) {
        KSLogHelper::Error("[Ads] ks_ads_config.json có lỗi chặn — ads KHÔNG init. Xem log validate ở trên.");
        EndDisabled();
        return;
    }
    if (!config->Raw().enabled) {
        KSLogHelper::Warning("[Ads] enabled = false trong config — ads tắt hoàn toàn.");
        EndDisabled();
        return;
    }

    // Native yields no entry in this list, so an empty list has two meanings: only native ads are
    // wanted, or nothing can run. nativeListed tells them apart.
    auto providers = CreateProviders(config);
    const auto& kinds = config->Providers();
    const bool nativeListed = std::find(kinds.begin(), kinds.end(), KSAdProvider::Native) != kinds.end();
    if (!providers.empty()) {
        // The orchestrator must be owned by a shared_ptr before Initialize runs, since it derives
        // from enable_shared_from_this.
        _orchestrator = std::make_shared<Core::KSAdsOrchestrator>(config, std::move(providers));
        _orchestrator->Initialize();
    } else if (nativeListed) {
        KSLogHelper::Log("[Ads] Chỉ có native trong 'providers' — không dựng waterfall inter/banner.");
    } else {
        KSLogHelper::Error("[Ads] Không dựng được provider nào — kiểm tra 'providers' và define symbol.");
        // Returning here leaves the facade without handlers on the bus and the native router
        // uninitialized.
        EndDisabled();
        return;
    }

    // The orchestrator is set before the handlers are added, so the first bus request already
    // finds it. In the native-only case the pointer is null, and the facade still has to be wired
    // because native requests pass through it.
    Main::KSAds& ads = Main::KSAds::Instance();
    ads.SetOrchestrator(_orchestrator);
    ads.AddEvent();
    Native::KSNativeAdsRouter& router = Native::KSNativeAdsRouter::Instance();
    router.Initialize(config);

    if (!_orchestrator) {
        // Only native ads: the router settles the ads step.
        const bool routerInitialized = router.IsAvailable();
        // A failed router is reported as "fail", yet the state is still set ready on the next
        // line, so start-up does not hang on native ads.
        KSInitFunnel::CompleteAds(routerInitialized ? "success" : "fail", routerInitialized ? "native" : "none");
        KSInitStateMachine::SetReady(KSInitState::Ads);
    }
}

std::vector<Core::KSAdsOrchestrator::ProviderPair>
KSAdsController::CreateProviders(const std::shared_ptr<const KSAdsRuntimeConfig>& config) {
    std::vector<Core::KSAdsOrchestrator::ProviderPair> created;
    // The order of the configured list is kept. The orchestrator receives the pairs in that order,
    // so sorting or regrouping here would change it.
    for (KSAdProvider kind : config->Providers()) {
        switch (kind) {
        case KSAdProvider::Max:
            created.emplace_back(kind, std::make_shared<Providers::Max::KSMaxAdsProvider>(BuildMaxUnits(*config)));
            break;
        case KSAdProvider::AdMob: {
            // AdMob listed after another provider is a backfill.
            const bool isBackfill = !created.empty();
            // With the list Max, AdMob, created already holds one entry and AdMob becomes a
            // backfill. With AdMob, Max it does not, nor with Native, AdMob, because Native adds
            // nothing to created.
            created.emplace_back(
                kind, std::make_shared<Providers::Admob::KSAdmobAdsProvider>(BuildAdmobOptions(config, isBackfill)));
            break;
        }
        default:
            break;
        }
    }
    return created;
}

Providers::Max::KSMaxAdUnits KSAdsController::BuildMaxUnits(const KSAdsRuntimeConfig& config) {
    Providers::Max::KSMaxAdUnits units;
    units.SdkKey = config.Raw().maxSdkKey;
    units.AdaptiveBanner = config.AdaptiveBanner();
    units.BannerPosition = config.BannerPosition().value_or(DefaultBannerPosition);
    units.Interstitial = MaxUnit(config, KSAdFormat::Interstitial);
    units.Rewarded = MaxUnit(config, KSAdFormat::Rewarded);
    units.Banner = MaxUnit(config, KSAdFormat::Banner);
    units.AppOpen = MaxUnit(config, KSAdFormat::AppOpen);
    units.MRec = MaxUnit(config, KSAdFormat::MRec);
    return units;
}

// Builds one format's unit from either a list of price floors or a single resolved unit. The
// floors win: when any exist, Resolve is not asked.
Providers::Max::KSMaxAdUnit KSAdsController::MaxUnit(const KSAdsRuntimeConfig& config, KSAdFormat format) {
    Providers::Max::KSMaxAdUnit unit;
    const auto floors = config.MaxFloorsOf(format);
    if (!floors.empty()) {
        // The first floor also serves as the unit's main id, so the order given by the
        // configuration matters.
        unit.Id = floors.front().AdUnitId;
        unit.Enabled = config.IsFormatEnabled(format);
        std::string listed;
        for (const auto& floor : floors) {
            unit.Floors.push_back({floor.Floor, floor.AdUnitId});
            // Builds the log text only. Floors high with id A and low with id B give "high=A >
            // low=B".
            listed += (listed.empty() ? "" : " > ") + floor.Floor + "=" + floor.AdUnitId;
        }
        KSLogHelper::Log(fmt::format("[Ads MAX] {} floors: {}", engine::EnumName(format), listed));
        return unit;
    }
    const Config::KSResolvedUnit resolved = config.Resolve(KSAdProvider::Max, format, "");
    unit.Id = resolved.AdUnitId;
    // A single unit must resolve to something valid as well as have its format enabled; the floors
    // branch checks the format alone.
    unit.Enabled = resolved.IsValid() && config.IsFormatEnabled(format);
    // Wraps the single id as a one-entry floor list, so Floors is filled in both branches. An
    // empty id leaves the list empty.
    if (!unit.Id.empty()) unit.Floors.push_back({"all", unit.Id});
    return unit;
}

Providers::Admob::KSAdmobProviderOptions
KSAdsController::BuildAdmobOptions(std::shared_ptr<const KSAdsRuntimeConfig> config, bool isBackfill) {
    Providers::Admob::KSAdmobProviderOptions options;
    // A configuration without a behavior section falls back to the default values of
    // KSAdsBehavior, so the retry settings are always set.
    const Config::KSAdsBehavior behavior = config->Raw().behavior ? *config->Raw().behavior : Config::KSAdsBehavior{};
    options.RetryBaseSeconds = behavior.retryBaseSeconds;
    options.RetryMaxSeconds = behavior.retryMaxSeconds;
    options.RetryMaxAttempts = behavior.retryMaxAttempts;
    options.AppId = KSAdsRuntimeConfig::Pick(config->Raw().admobAppId.get());
    options.IsBackfill = isBackfill;
    // Asked when the provider needs the answer, so they always read the document in force.
    options.AutoReloadInterstitial = [config](const std::string& unit) {
        return config->AutoReloadAfterClose(KSAdFormat::Interstitial, unit);
    };
    options.AutoReloadRewarded = [config](const std::string& unit) {
        return config->AutoReloadAfterClose(KSAdFormat::Rewarded, unit);
    };
    options.AutoReloadAppOpen = [config](const std::string& unit) {
        return config->AutoReloadAfterClose(KSAdFormat::AppOpen, unit);
    };
    options.AdaptiveBanner = config->AdaptiveBanner();
    options.BannerPosition = config->BannerPosition().value_or(DefaultBannerPosition);
    return options;
}

} // namespace KestrelSDK::Ads::Internal
