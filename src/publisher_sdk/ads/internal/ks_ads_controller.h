// Starts the ads once the SDK's consent step has finished: reads the ads document, makes the ad-network providers
// with their settings in the configured order, makes and starts the orchestrator and wires the ads facade to the
// SDK's ads bus. When ads cannot run (no document, a blocking problem in it, ads switched off, no provider) the ads
// half of the SDK's start-up is settled at once as "disabled", so the game's start never waits for ads. It lives on a
// persistent object of the loader scene; its start-up runs once per run of the app.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "publisher_sdk/ads/core/ks_ads_orchestrator.h"
#include "publisher_sdk/ads/providers/admob/ks_admob_provider_options.h"
#include "publisher_sdk/ads/providers/max/ks_max_ad_units.h"

namespace KestrelSDK::Ads::Internal {

class KSAdsController : public engine::Component {
public:
    void OnConsentComplete(bool isConsent);
    // The start-up; a second call does nothing.
    void Initialize();
    bool IsInitialized() const { return _initialized; }
    const std::shared_ptr<Core::KSAdsOrchestrator>& Orchestrator() const { return _orchestrator; }

    static std::shared_ptr<const Config::KSAdsRuntimeConfig> LoadConfig();
    // The providers the document lists, in its order; AdMob after another provider is a backfill.
    static std::vector<Core::KSAdsOrchestrator::ProviderPair>
    CreateProviders(const std::shared_ptr<const Config::KSAdsRuntimeConfig>& config);
    static Providers::Max::KSMaxAdUnits BuildMaxUnits(const Config::KSAdsRuntimeConfig& config);
    static Providers::Max::KSMaxAdUnit MaxUnit(const Config::KSAdsRuntimeConfig& config, Config::KSAdFormat format);
    static Providers::Admob::KSAdmobProviderOptions
    BuildAdmobOptions(std::shared_ptr<const Config::KSAdsRuntimeConfig> config, bool isBackfill);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void EndDisabled();

    std::shared_ptr<Core::KSAdsOrchestrator> _orchestrator;
    bool _initialized = false;
};

} // namespace KestrelSDK::Ads::Internal
