// The ad network as the game's ad provider needs it: privacy flags, a start that reports the player's country,
// full-screen units to load, ask about and show, and a banner and a medium rectangle view, each with its
// notifications. The game ships with an offline
// stand-in (stand_in_ad_network.h); tests install a network of their own.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "platform/vendors/ads/ad_views.h"

namespace platform::ads {

enum class AdKind : uint8_t { Interstitial, Rewarded, AppOpen };

// The format name an ad of the kind reports (AdInfo::FormatName).
inline const char* FormatNameOf(AdKind kind) {
    switch (kind) {
    case AdKind::Interstitial:
        return "INTER";
    case AdKind::Rewarded:
        return "REWARDED";
    case AdKind::AppOpen:
        return "APPOPEN";
    }
    return "INTER";
}

// What the network tells about one ad.
struct AdInfo {
    std::string AdUnitId;
    std::string FormatName; // "INTER", "REWARDED", "APPOPEN"
    std::string NetworkName;
    std::string NetworkPlacement;
    std::string CreativeId;
    double Revenue = 0; // US dollars for this impression
    std::string RevenuePrecision;
    int64_t LatencyMillis = 0;
    std::string DspName;
};

// The network's error codes; the provider classifies failures by them.
namespace error_code {
constexpr int None = 0;
constexpr int NoFill = 204;
constexpr int NetworkError = -1000;
constexpr int NetworkTimeout = -1001;
constexpr int NoNetwork = -1009;
constexpr int InvalidAdUnitId = -5603;
constexpr int DontKeepActivitiesEnabled = -5602;
constexpr int DisplayFailed = -4205;
constexpr int LoadWhileShowing = -27;
constexpr int FullscreenAdNotReady = -24;
constexpr int FullscreenAdAlreadyShowing = -23;
} // namespace error_code

struct AdError {
    int Code = error_code::None;
    std::string Message;
};

// What the network reports when it has started.
struct SdkConfiguration {
    std::string CountryCode; // lower case, "" when unknown
};

// The notifications of one full-screen kind. Each carries the ad unit id first.
struct FullscreenEvents {
    engine::Event<std::string, AdInfo> Loaded;
    engine::Event<std::string, AdError> LoadFailed;
    engine::Event<std::string, AdInfo> Displayed;
    engine::Event<std::string, AdInfo> Clicked;
    engine::Event<std::string, AdInfo> Hidden;
    engine::Event<std::string, AdError, AdInfo> DisplayFailed;
    engine::Event<std::string, AdInfo> RevenuePaid;
    // Rewarded only: the reward's label and amount. Always before the ad's Hidden.
    engine::Event<std::string, std::string, int, AdInfo> ReceivedReward;
};

// The notifications of a banner or medium-rectangle view; a view reports each fill, the first and every refresh.
struct ViewEvents {
    engine::Event<std::string, AdInfo> Loaded;
    engine::Event<std::string, AdError> LoadFailed;
    engine::Event<std::string, AdInfo> Clicked;
    engine::Event<std::string, AdInfo> RevenuePaid;
};

// Where a banner sits.
enum class BannerPosition : uint8_t { TopCenter, BottomCenter };

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // The network the game talks to: the stand-in unless a test installed another.
    static std::shared_ptr<AdNetwork> Main();
    // Replaces the network (null: back to a fresh stand-in).
    static void Install(std::shared_ptr<AdNetwork> network);

    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    virtual void SetUserId(const std::string& userId) = 0;

    // Starts the network; OnInitialized follows once, later.
    virtual void Initialize() = 0;
    engine::Event<SdkConfiguration> OnInitialized;

    virtual void Load(AdKind kind, const std::string& adUnitId) = 0;
    virtual bool IsReady(AdKind kind, const std::string& adUnitId) const = 0;
    virtual void Show(AdKind kind, const std::string& adUnitId) = 0;

    // A banner view for the unit: creating it (again) is the load request; it stays hidden until shown.
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) {
        (void)adUnitId;
        (void)position;
    }
    virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) {
        (void)adUnitId;
        (void)key;
        (void)value;
    }
    virtual void ShowBanner(const std::string& adUnitId) { (void)adUnitId; }
    virtual void HideBanner(const std::string& adUnitId) { (void)adUnitId; }
    // A medium rectangle (300 by 250), created centred. Presets: 0 top left, 1 top centre, 2 top right, 3 centred,
    // 4 centre left, 5 centre right, 6 bottom left, 7 bottom centre, 8 bottom right.
    virtual void CreateMRec(const std::string& adUnitId) { (void)adUnitId; }
    // The top-left corner in density-independent units.
    virtual void MoveMRec(const std::string& adUnitId, glm::vec2 topLeftDp) {
        (void)adUnitId;
        (void)topLeftDp;
    }
    virtual void MoveMRecPreset(const std::string& adUnitId, int preset) {
        (void)adUnitId;
        (void)preset;
    }
    virtual void ShowMRec(const std::string& adUnitId) { (void)adUnitId; }
    virtual void HideMRec(const std::string& adUnitId) { (void)adUnitId; }
    virtual void DestroyMRec(const std::string& adUnitId) { (void)adUnitId; }

    // Whether the network has finished starting; its standard events are taken only then.
    virtual bool IsSdkInitialized() const { return false; }
    // One of the network's standard events (level progress, resource flows, ad views ...), with text values.
    virtual void TrackEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& data) {
        (void)name;
        (void)data;
    }

    // The network's own screen for checking its set-up (which units it knows and whether they are filled).
    virtual void ShowMediationDebugger() {}

    FullscreenEvents& Events(AdKind kind) { return events_[static_cast<size_t>(kind)]; }
    ViewEvents& Events(ViewKind kind) { return viewEvents_[static_cast<size_t>(kind)]; }

private:
    FullscreenEvents events_[3];
    ViewEvents viewEvents_[2];
};

} // namespace platform::ads
