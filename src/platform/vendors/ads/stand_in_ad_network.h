// The offline ad network the game ships with: it starts, fills and shows placeholder ads without leaving the
// machine. It answers on a later frame, never inside a call, and a rewarded ad grants its reward before it closes.
// A screen of the game draws the placeholder (SetPresenter); without one the ad plays by itself as the headless
// viewer says. Tests script it: silence, no fill, failure to display, offline, the country it reports.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/record.h"
#include "platform/vendors/ads/ad_network.h"
#include "platform/vendors/ads/stand_in_delivery.h"

namespace platform::ads {

// What a headless run does with a placeholder ad that nobody draws.
enum class HeadlessViewer : uint8_t {
    WatchToEnd, // waits out the countdown, then closes it
    CloseEarly, // closes it before the countdown ends
    Ignore,     // leaves it open
};

ENUM_NAMES(HeadlessViewer, WatchToEnd, CloseEarly, Ignore)

// How the stand-in behaves. The game's own network reads it from "ads_stand_in.json" in the data folder when that
// file exists, so a playtest can script it too. Loads also fail for want of a network while the device is offline.
struct StandInScript {
    bool Silent = false;      // never answers: no start, no load result
    bool NoFill = false;      // loads fail with no fill
    bool FailDisplay = false; // shows fail to display
    bool Offline = false;     // loads fail for want of a network
    std::string Country = "us";
    double StartSeconds = 0.3;  // real seconds from Initialize to the start report
    double LoadSeconds = 0.6;   // real seconds from a load to its result
    float CountdownSeconds = 5; // how long the placeholder runs before it can be closed with its reward
    HeadlessViewer Viewer = HeadlessViewer::WatchToEnd;
    double RefreshSeconds = 30; // real seconds between the fills of a banner or medium rectangle
    RECORD((Silent, "silent"), (NoFill, "noFill"), (FailDisplay, "failDisplay"), (Offline, "offline"),
           (Country, "country"), (StartSeconds, "startSeconds"), (LoadSeconds, "loadSeconds"),
           (CountdownSeconds, "countdownSeconds"), (Viewer, "viewer"), (RefreshSeconds, "refreshSeconds"))
};

// One placeholder on screen, as the screen that draws it sees it. The calls report what the player did; each
// counts once, and none counts after the ad closed.
struct AdPlayback {
    AdKind Kind = AdKind::Interstitial;
    AdInfo Info;
    float CountdownSeconds = 5;
    std::function<void()> Click;    // the player tapped the ad
    std::function<void()> Finished; // the countdown ran out: a rewarded ad earns its reward now
    std::function<void()> Close;    // the player closed the ad
};

class StandInAdNetwork : public AdNetwork {
public:
    // Draws a placeholder; returns false when it cannot, and the ad then plays headless.
    using Presenter = std::function<bool(const AdPlayback&)>;

    static constexpr const char* ScriptFile = "ads_stand_in.json";

    StandInAdNetwork();
    explicit StandInAdNetwork(StandInScript script);
    ~StandInAdNetwork() override;

    StandInScript& Script() { return state_->Script; }
    // The screen that draws the placeholders of every stand-in network.
    static void SetPresenter(Presenter presenter);
    // Hands a placeholder to the screen that draws them; false when there is none or it cannot.
    static bool Present(const AdPlayback& playback);
    // The script of the game's own network: "ads_stand_in.json" in the data folder, else the defaults.
    static StandInScript ScriptFromDataFolder() { return ScriptFrom(ScriptFile); }
    // A stand-in's script from a file of that name in the data folder, else the defaults.
    static StandInScript ScriptFrom(const std::string& fileName);

    void SetHasUserConsent(bool consent) override { state_->HasUserConsent = consent; }
    void SetDoNotSell(bool doNotSell) override { state_->DoNotSell = doNotSell; }
    void SetUserId(const std::string& userId) override { state_->UserId = userId; }
    bool HasUserConsent() const { return state_->HasUserConsent; }
    bool DoNotSell() const { return state_->DoNotSell; }
    const std::string& UserId() const { return state_->UserId; }

    void Initialize() override;
    bool Initialized() const { return state_->Initialized; }
    bool IsSdkInitialized() const override { return state_->Initialized; }

    // Standard events go to "ad_network_events.jsonl" in the data folder, and the last few stay in memory for tests.
    static constexpr const char* EventsFile = "ad_network_events.jsonl";
    struct TrackedEvent {
        std::string Name;
        std::vector<std::pair<std::string, std::string>> Data;
    };
    void TrackEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& data) override;
    const std::vector<TrackedEvent>& TrackedEvents() const { return state_->Tracked; }

    // Writes the network's state and each unit it has filled to the log: this desktop has no screen for it.
    void ShowMediationDebugger() override;

    void Load(AdKind kind, const std::string& adUnitId) override;
    bool IsReady(AdKind kind, const std::string& adUnitId) const override;
    void Show(AdKind kind, const std::string& adUnitId) override;

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void CreateMRec(const std::string& adUnitId) override;
    void MoveMRec(const std::string& adUnitId, glm::vec2 topLeftDp) override;
    void MoveMRecPreset(const std::string& adUnitId, int preset) override;
    void ShowMRec(const std::string& adUnitId) override;
    void HideMRec(const std::string& adUnitId) override;
    void DestroyMRec(const std::string& adUnitId) override;
    // The view of a unit as it would be drawn; none when the unit has no view.
    std::optional<AdViewFrame> View(ViewKind kind, const std::string& adUnitId) const;
    // The extra parameters set on banners ("unit key" to value).
    const std::map<std::string, std::string>& BannerExtras() const { return state_->BannerExtras; }

    // Whether a placeholder is on screen now.
    bool Showing() const { return state_->Showing; }
    // Counts of the requests seen, for tests.
    int LoadRequests() const { return state_->LoadRequests; }

private:
    struct Unit {
        bool Loaded = false;
        AdInfo Info;
    };
    struct State {
        StandInScript Script;
        bool HasUserConsent = false;
        bool DoNotSell = false;
        std::string UserId;
        bool Alive = true; // false once the network is gone: its answers are dropped
        bool InitRequested = false;
        bool Initialized = false;
        bool Showing = false;
        uint64_t ShowSerial = 0;
        int LoadRequests = 0;
        std::vector<TrackedEvent> Tracked;
        uint64_t NextCreative = 1;
        std::map<std::pair<AdKind, std::string>, Unit> Units;
        StandInDelivery Answers;
        struct View {
            AdViewFrame Frame;
            uint64_t Generation = 0; // a view created again stops the fills of the one it replaced
        };
        std::map<std::pair<ViewKind, std::string>, View> Views;
        std::map<std::string, std::string> BannerExtras;
    };

    // Runs `run` on a later frame, at least `seconds` of real time from now, in the order queued.
    static void Deliver(const std::shared_ptr<State>& state, double seconds, std::function<void()> run);
    void Play(AdKind kind, const std::string& adUnitId, AdInfo info);
    static void PlayHeadless(const std::shared_ptr<State>& state, const AdPlayback& playback);
    AdInfo MakeInfo(AdKind kind, const std::string& adUnitId);
    AdInfo MakeViewInfo(ViewKind kind, const std::string& adUnitId);
    void CreateView(ViewKind kind, const std::string& adUnitId, bool atTop);
    void FillView(ViewKind kind, const std::string& adUnitId, uint64_t generation, double seconds);
    void SetViewVisible(ViewKind kind, const std::string& adUnitId, bool visible);
    State::View* FindView(ViewKind kind, const std::string& adUnitId);

    std::shared_ptr<State> state_;
};

} // namespace platform::ads
