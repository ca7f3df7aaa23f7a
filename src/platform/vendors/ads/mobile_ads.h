// The second ad network as the game's second provider needs it: a start with a completion callback, full-screen ads
// loaded one object at a time (each with its own notifications), and banner and medium-rectangle views. Its
// callbacks may come on any thread. The game ships with an offline stand-in (stand_in_mobile_ads.h); tests install
// a network of their own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "platform/vendors/ads/ad_network.h"

namespace platform::ads::mobile {

// The network's load error codes: 0 internal error, 1 invalid request, 2 network error, 3 no fill.
namespace error_code {
constexpr int Internal = 0;
constexpr int InvalidRequest = 1;
constexpr int NetworkError = 2;
constexpr int NoFill = 3;
} // namespace error_code

struct AdError {
    int Code = error_code::Internal;
    std::string Message;
};

// A paid impression: the amount in millionths of the currency unit.
struct AdValue {
    int64_t ValueMicros = 0;
    std::string CurrencyCode;
};

struct Reward {
    double Amount = 0;
    std::string Type;
};

// One loaded interstitial, rewarded or app-open ad. It can be shown once.
class FullscreenAd {
public:
    virtual ~FullscreenAd() = default;
    virtual bool CanShowAd() const = 0;
    // A rewarded ad calls onReward when the reward is earned; the other kinds ignore it.
    virtual void Show(std::function<void(Reward)> onReward) = 0;
    virtual void Destroy() = 0;

    engine::Event<AdValue> OnAdPaid;
    engine::Event<> OnAdImpressionRecorded;
    engine::Event<> OnAdClicked;
    engine::Event<> OnAdFullScreenContentClosed;
    engine::Event<std::optional<AdError>> OnAdFullScreenContentFailed;
};

enum class ViewSize : uint8_t { AnchoredAdaptiveFullWidth, Banner320x50, MediumRectangle };

// A banner or medium-rectangle view. Position codes: 0 top, 1 bottom, 2 top left, 3 top right, 4 bottom left,
// 5 bottom right, 6 centre.
class AdView {
public:
    virtual ~AdView() = default;
    virtual void LoadAd() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual void SetPosition(int positionCode) = 0;
    // Density-independent units from the screen's top-left corner.
    virtual void SetPosition(int x, int y) = 0;

    engine::Event<> OnAdLoaded;
    engine::Event<std::optional<AdError>> OnAdLoadFailed;
    engine::Event<> OnAdClicked;
    engine::Event<AdValue> OnAdPaid;
};

class MobileAds {
public:
    using LoadCallback = std::function<void(std::shared_ptr<FullscreenAd> ad, std::optional<AdError> error)>;

    virtual ~MobileAds() = default;

    // The network the game talks to: the stand-in unless a test installed another.
    static std::shared_ptr<MobileAds> Main();
    // Replaces the network (null: back to a fresh stand-in).
    static void Install(std::shared_ptr<MobileAds> network);

    virtual void Initialize(std::function<void()> onComplete) = 0;
    // Exactly one answer: an ad, or an error (or neither, when the network has nothing to say).
    virtual void Load(AdKind kind, const std::string& adUnitId, LoadCallback done) = 0;
    virtual std::shared_ptr<AdView> CreateView(const std::string& adUnitId, ViewSize size, int positionCode) = 0;
};

} // namespace platform::ads::mobile
