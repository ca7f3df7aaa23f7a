// The offline second network the game ships with. It keeps the manners of the first stand-in (it answers on a
// later frame, never inside a call; a rewarded ad earns its reward before it closes; its placeholders are drawn by
// the same screen, else played headless) and follows the same kind of script, read from its own file so that a test
// can starve one network and not the other.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/vendors/ads/mobile_ads.h"
#include "platform/vendors/ads/stand_in_ad_network.h"
#include "platform/vendors/ads/stand_in_delivery.h"

namespace platform::ads::mobile {

class StandInMobileAds : public MobileAds, public std::enable_shared_from_this<StandInMobileAds> {
public:
    static constexpr const char* ScriptFile = "mobile_ads_stand_in.json";
    static constexpr const char* NetworkName = "StandIn Mobile Ads";

    explicit StandInMobileAds(StandInScript script = {});
    ~StandInMobileAds() override;

    StandInScript& Script() { return shared_->Script; }
    bool Initialized() const { return shared_->Initialized; }
    int LoadRequests() const { return shared_->LoadRequests; }
    int InitializeCalls() const { return shared_->InitializeCalls; }
    // Whether one of its placeholders is on screen now.
    bool Showing() const { return shared_->Showing; }

    void Initialize(std::function<void()> onComplete) override;
    void Load(AdKind kind, const std::string& adUnitId, LoadCallback done) override;
    std::shared_ptr<AdView> CreateView(const std::string& adUnitId, ViewSize size, int positionCode) override;

    // What its ads and views share.
    struct Shared {
        StandInScript Script;
        StandInDelivery Delivery;
        bool Initialized = false;
        bool Showing = false;
        int LoadRequests = 0;
        int InitializeCalls = 0;
        uint64_t NextCreative = 1;
        // The error a load meets now, if any.
        std::optional<AdError> LoadError(const std::string& adUnitId) const;
    };

private:
    std::shared_ptr<Shared> shared_;
};

} // namespace platform::ads::mobile
