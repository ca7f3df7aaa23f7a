// The offline stand-in of the publisher's native-ads library, put on the device's Java side under the library's own
// class names. It answers the library's calls and calls its listener back as the library does, on a later frame:
// loads fill after a while (or fail as the ad network would), shows are drawn by a screen of the game (else played
// headless), and every shown ad reports its impression and what it paid. It keeps the manners of the other ad
// stand-ins and reads the same kind of script from its own file.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/vendors/ads/stand_in_ad_network.h"
#include "platform/vendors/ads/stand_in_delivery.h"
#include "platform/vendors/android/android_bridge.h"

namespace platform::native_ads {

// One native ad on screen, as the screen that draws it sees it. The calls report what the player did.
struct NativeAdPlayback {
    uint64_t Id = 0;
    std::string Placement;
    std::string AdUnitId;
    std::string Layout;
    bool Fullscreen = false;  // drawn over the whole screen, with a close button
    std::string Anchor;       // "top", "center", "bottom" for an inline ad
    float HeightFraction = 0; // of the screen height, when the ad says so
    float CloseCountdownSeconds = 0;
    bool DimLockedClose = false;
    bool Collapsible = false;
    bool Expanded = false;
    int SequenceIndex = 0; // the place of this ad in a sequence shown one after another
    int SequenceCount = 1;
    std::function<void()> Click;
    std::function<void()> Close;
    std::function<void()> ToggleExpanded;
};

class StandInNativeAds : public std::enable_shared_from_this<StandInNativeAds> {
public:
    static constexpr const char* MainClass = "com.kestrel.ksnative.KSNativeAds";
    static constexpr const char* VersionClass = "com.kestrel.ksnative.KSNativeVersion";
    static constexpr const char* Version = "0.10.0";
    static constexpr const char* ScriptFile = "native_ads_stand_in.json";
    // The layouts it can draw.
    static const std::vector<std::string>& Layouts();

    // Draws a native ad; returns false when it cannot, and the ad then plays headless. Told again with Id and
    // nothing else set when the ad leaves the screen.
    using Presenter = std::function<bool(const NativeAdPlayback&)>;
    static void SetPresenter(Presenter presenter);
    static void Dismiss(uint64_t id);

    explicit StandInNativeAds(ads::StandInScript script = {});
    ~StandInNativeAds();

    // Puts this library on the device under its class names (and the engine's player class beside it).
    void Register();
    // The library the game finds: registered on first use with the script from the data folder.
    static std::shared_ptr<StandInNativeAds> EnsureInstalled();
    // Takes the library off the device (a relaunched app gets a fresh one).
    static void Uninstall();

    ads::StandInScript& Script() { return script_; }
    bool Initialized() const { return initialized_; }
    int LoadRequests() const { return loadRequests_; }
    // The specs of the last MaxShownSpecs shows, oldest first: a long session shows ads without end.
    static constexpr size_t MaxShownSpecs = 512;
    const std::vector<std::string>& ShownSpecs() const { return shownSpecs_; }
    // The placement on screen now, or "" when none is.
    std::string Showing() const;

    android::JavaValue Call(const std::string& method, const android::JavaArgs& arguments);

private:
    struct Placement {
        std::string AdUnitId;
        bool Ready = false;
        bool Loading = false;
        bool Showing = false;
        bool Collapsible = false;
        bool Expanded = false;
        uint64_t ShowId = 0;
    };
    struct Spec;

    void Notify(const std::string& method, android::JavaArgs arguments, double seconds = 0);
    void Fail(const std::string& placement, const std::string& adUnitId, int code, const std::string& message,
              const std::string& phase, const std::string& source);
    bool Initialize(const std::string& configJson);
    void Load(const std::string& placement);
    void Show(const std::string& placement, const std::string& specJson);
    void Present(const std::string& placement, const Spec& spec, const std::vector<std::string>& sequence,
                 size_t index);
    void CloseShown(const std::string& placement, const Spec& spec, std::vector<std::string> sequence, size_t index);
    void Hide(const std::string& placement);
    void SetExpanded(const std::string& placement, bool expanded, const char* source);
    std::string RevenueJson(const std::string& adUnitId) const;

    ads::StandInScript script_;
    ads::StandInDelivery delivery_;
    std::shared_ptr<android::JavaProxy> listener_;
    bool initialized_ = false;
    std::string logLevel_ = "release";
    std::map<std::string, Placement> placements_;
    std::vector<std::string> shownSpecs_;
    int loadRequests_ = 0;
    uint64_t nextShow_ = 0;
};

} // namespace platform::native_ads
