// Drives the native ads that the publisher's native-ads library loads and draws over the game: full-screen
// placements (a close button, a dimmed and paused game, optionally a sequence of ads one after another) and inline
// placements (a strip anchored to the screen, optionally collapsible, replaced on a timer or after a rotation). It
// decides what to load and when, describes each show, follows the library's callbacks, retries failed loads,
// pauses and resumes the game around full-screen ads and reports each ad's life and revenue. Placements are the
// group names of the ads document, compared exactly.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "publisher_sdk/ads/native/ks_native_json.h"
#include "publisher_sdk/core/config/ks_ads_runtime_config.h"
#include "publisher_sdk/core/ks_event.h"

namespace KestrelSDK::Ads::Native {

class KSNativeAdsRouter {
public:
    static constexpr const char* Network = "google_admob";
    static constexpr float TickSeconds = 0.5f;
    static constexpr float RotateSettleSeconds = 0.4f;
    static constexpr float PauseWatchdogSeconds = 300;
    static constexpr const char* MinAarVersion = "0.10.0-dev";

    // One placement: a configured group, or group + "#" + n for a later member of a full-screen sequence.
    struct Slot {
        std::shared_ptr<Config::KSNativeEntry> Entry;
        bool IsFullscreen = false;
        std::string Pos;
        std::string Placement;
        std::string LayoutResource;
        std::string AdUnitId;
        Slot* Head = nullptr;     // a sequence member's head
        std::vector<Slot*> Chain; // a head's sequence: itself, then its members
        bool Loading = false;
        double LoadStartedAt = 0;
        int RetryAttempt = 0;
        bool RetryScheduled = false;
        bool Showing = false;
        double ShownAt = 0;
        std::optional<KSNativeDisplaySpec> LastSpec;
        bool Replacing = false;
        double RefreshAt = 0;
        Public::Common::KSAction OnClosed;
        bool PausedGame = false;
        double PausedAt = 0;
        bool Expanded = false;
        bool ImpressionCounted = false;
        bool ImpressionSeen = false;
        bool RevenueKnown = false;
        KSNativeAdRevenue Revenue;
        std::string PlayMode;
        double Level = 0;
    };

    static KSNativeAdsRouter& Instance();

    // Takes the place of the time-scale and audio handling around full-screen ads (true: pause).
    static inline std::function<void(bool)> PauseHandler;
    static inline bool MuteAudioWhilePaused = true;

    void Initialize(std::shared_ptr<const Config::KSAdsRuntimeConfig> config);
    bool IsAvailable() const { return _initialized; }
    void Load(const std::string& group);
    bool IsReady(const std::string& group);
    // onClosed runs once: when the show ends, or at once when nothing is shown.
    void ShowFullscreen(const std::string& group, const std::string& playMode, double level,
                        const std::string& placement, Public::Common::KSAction onClosed);
    void ShowInline(const std::string& group, const std::string& playMode, double level, const std::string& placement);
    void Hide(const std::string& group);
    void HideAll();
    void SetExpanded(const std::string& group, bool expanded);
    bool IsExpanded(const std::string& group) const;
    void OpenAdInspector();
    void Shutdown();

    // ---- the rules, for tests
    static std::string Reason(const KSNativeAdError& error);
    static bool IsRetryable(const KSNativeAdError& error) { return error.IsFromAdMob(); }
    static int CompareVersion(const std::string& a, const std::string& b);
    static std::array<int, 3> SplitVersion(const std::string& text);
    static void WarnIfAarTooOld(const std::string& version);
    static KSNativeAnchor ParseAnchor(const std::optional<std::string>& text, KSNativeAnchor fallback);
    // Seconds before retry number `attempt` + 1.
    static int RetryDelaySeconds(int base, int maximum, int attempt);
    std::string BuildConfigJson(const std::string& logLevel) const;
    KSNativeDisplaySpec BuildInlineSpec(const Slot& slot) const;
    const Slot* Find(const std::string& pos) const;
    size_t SlotCount() const { return _slots.size(); }
    bool IsGamePaused() const { return !_pauseOwners.empty(); }
    // One pass of the tick routine, at the given real time.
    void TickOnce(double now);
    // Forgets everything, for tests.
    void ResetForTests();

private:
    KSNativeAdsRouter() = default;
    friend struct RouterAccess;

    Slot* FindSlot(const std::string& pos);
    void AddEntry(const std::shared_ptr<Config::KSNativeEntry>& entry, bool isFullscreen);
    void AutoLoad();
    void LoadSlot(Slot& slot);
    void Show(Slot& slot, const KSNativeDisplaySpec& spec);
    bool EndShowIfLast(Slot& slot);
    void ReleaseShow(Slot& head);
    void RequestReplace(Slot& slot, const std::string& reason);
    void ScheduleRetry(Slot& slot, const KSNativeAdError& error);
    void AcquirePause(Slot& owner);
    void ReleasePause(Slot& owner);
    void ForceResumeGame();
    void Resume();
    void Subscribe();
    void Unsubscribe();
    static double Now();
    engine::Routine Tick();
    static engine::Routine RetryAfter(std::string pos, int seconds);

    // The library's callbacks.
    void OnAdLoaded(const std::string& pos, const std::string& adUnitId, bool fromCache);
    void OnAdFailed(const std::string& pos, const std::string& adUnitId, const KSNativeAdError& error);
    void OnAdShown(const std::string& pos);
    void OnAdImpression(const std::string& pos);
    void OnAdClicked(const std::string& pos);
    void OnAdClosed(const std::string& pos);
    void OnAdRevenue(const std::string& pos, const KSNativeAdRevenue& revenue);
    void OnAdExpandedChanged(const std::string& pos, bool expanded, const std::string& source);

    // Analytics and revenue.
    KSParams BaseParams(const Slot& slot, const std::string& network) const;
    void LogAdRequest(const Slot& slot, bool success, const std::optional<std::string>& reason, double value,
                      int requestCount);
    void LogAdDisplay(const Slot& slot, bool success, const std::optional<std::string>& reason, double value);
    void LogAdCompleted(const Slot& slot, bool success, double value);
    void ReportImpression(Slot& slot);
    static std::string ResolveNetwork(const KSNativeAdRevenue& revenue);
    static void Send(const std::string& name, const KSParams& parameters);

    std::shared_ptr<const Config::KSAdsRuntimeConfig> _config;
    bool _initialized = false;
    // In the order they were added; every pass visits them so. Never emptied.
    std::vector<std::unique_ptr<Slot>> _slots;
    std::map<std::string, Slot*> _byPos;
    std::set<std::string> _pauseOwners;
    float _savedTimeScale = 1;
    bool _savedAudioPause = false;
    bool _lastLandscape = false;
    bool _haveOrientationBaseline = false;
    bool _orientationDirty = false;
    double _orientationDirtyAt = 0;
    std::vector<uint64_t> _tokens;
};

} // namespace KestrelSDK::Ads::Native
