/*
 * Acts out app-open, interstitial and rewarded ads, banners and medium rectangles as a
 * StandInScript says, with answers going through one shared StandInDelivery. Load hands the caller
 * an ad object good for one Show, which leads on a later frame to Play and from there to a screen
 * or to PlayWithoutScreen. A view fills after LoadAd and then refills itself. Ads and views own
 * the Shared state jointly with StandInMobileAds and can outlive it; its destructor stops the
 * delivery, so they get no answers afterwards.
 */
#include "platform/vendors/ads/stand_in_mobile_ads.h"

#include <fmt/format.h>

#include "platform/network.h"

namespace platform::ads::mobile {
namespace {

// Returns a reference to the one slot, so that Main can fill it and Install can replace it. It is
// built on first use, whatever the order in which other statics start.
std::shared_ptr<MobileAds>& Installed() {
    static std::shared_ptr<MobileAds> network;
    return network;
}

// Made-up prices of one impression, in millionths of a US dollar.
int64_t MicrosOf(AdKind kind) {
    switch (kind) {
    case AdKind::Interstitial:
        return 7200;
    case AdKind::Rewarded:
        return 11000;
    case AdKind::AppOpen:
        return 3500;
    }
    // Reached only by a value outside the enum, which then earns nothing.
    return 0;
}
constexpr int64_t BannerMicros = 500;
constexpr int64_t MRecMicros = 1300;

class StandInFullscreenAd : public FullscreenAd, public std::enable_shared_from_this<StandInFullscreenAd> {
public:
    StandInFullscreenAd(std::shared_ptr<StandInMobileAds::Shared> shared, AdKind kind, std::string unit)
        : shared_(std::move(shared)), kind_(kind), unit_(std::move(unit)) {}

    // Turns false for good at the first Show, even one that fails, so the caller has to load a new
    // ad for another try.
    bool CanShowAd() const override { return !shown_ && !destroyed_; }
    void Destroy() override { destroyed_ = true; }

    void Show(std::function<void(Reward)> onReward) override {
        // Must be read before shown_ is set, or the first Show would refuse itself.
        const bool canShow = CanShowAd();
        shown_ = true;
        std::weak_ptr<StandInFullscreenAd> weak = weak_from_this();
        auto& delivery = shared_->Delivery;
        if (!canShow || shared_->Showing || shared_->Script.FailDisplay) {
            AdError error{error_code::Internal, !canShow           ? "The ad has already been shown"
                                                : shared_->Showing ? "Another ad is showing"
                                                                   : "The ad could not be displayed"};
            // The ad is held weakly here and in the other answers, so a caller that wants the
            // events must keep its ad object.
            delivery.Deliver(0, [weak, error] {
                if (auto self = weak.lock()) self->OnAdFullScreenContentFailed.Raise(error);
            });
            return;
        }
        // Set now and not in Play, so that a second ad shown in the same frame is already refused.
        shared_->Showing = true;
        delivery.Deliver(0, [weak, onReward] {
            if (auto self = weak.lock()) self->Play(onReward);
        });
    }

private:
    // Runs inside a delivery, so it can raise its events directly and still not answer within the
    // caller's Show. The impression and the payment come before the placeholder is handed over,
    // and count even if the player closes it at once.
    void Play(std::function<void(Reward)> onReward) {
        OnAdImpressionRecorded.Raise();
        OnAdPaid.Raise(AdValue{MicrosOf(kind_), "USD"});
        struct Progress {
            bool Finished = false;
            bool Closed = false;
        };
        // Shared by the three callbacks and every copy of the playback, so a close reported
        // through one copy is known to the others.
        auto progress = std::make_shared<Progress>();
        std::weak_ptr<StandInFullscreenAd> weak = weak_from_this();
        std::weak_ptr<StandInMobileAds::Shared> weakShared = shared_;
        AdPlayback playback;
        playback.Kind = kind_;
        playback.Info.AdUnitId = unit_;
        playback.Info.FormatName = FormatNameOf(kind_);
        playback.Info.NetworkName = StandInMobileAds::NetworkName;
        playback.Info.CreativeId = fmt::format("mobile-{}", shared_->NextCreative++);
        playback.CountdownSeconds = shared_->Script.CountdownSeconds;
        playback.Click = [weak, weakShared, progress] {
            auto shared = weakShared.lock();
            if (!shared || progress->Closed) return;
            shared->Delivery.Deliver(0, [weak] {
                if (auto self = weak.lock()) self->OnAdClicked.Raise();
            });
        };
        const AdKind kind = kind_;
        // The reward is queued without the ad object, so it reaches the player even if the caller
        // has let go of the ad. Queued ahead of the answer to Close, it also runs first. Other
        // kinds mark the finish but grant nothing.
        playback.Finished = [weakShared, progress, kind, onReward] {
            auto shared = weakShared.lock();
            if (!shared || progress->Closed || progress->Finished) return;
            progress->Finished = true;
            if (kind == AdKind::Rewarded && onReward)
                shared->Delivery.Deliver(0, [onReward] { onReward(Reward{1, "reward"}); });
        };
        playback.Close = [weak, weakShared, progress] {
            auto shared = weakShared.lock();
            if (!shared || progress->Closed) return;
            progress->Closed = true;
            shared->Delivery.Deliver(0, [weak, weakShared] {
                // Cleared before the event is raised, so a handler of the close can show the next
                // ad right away. It doesn't depend on the ad object still being there.
                if (auto s = weakShared.lock()) s->Showing = false;
                if (auto self = weak.lock()) self->OnAdFullScreenContentClosed.Raise();
            });
        };
        // A screen that accepts the placeholder takes over calling Click, Finished and Close; the
        // headless viewer must not play it as well.
        if (StandInAdNetwork::Present(playback)) return;
        PlayWithoutScreen(shared_->Script.Viewer, playback, shared_->Delivery);
    }

    std::shared_ptr<StandInMobileAds::Shared> shared_;
    AdKind kind_;
    std::string unit_;
    bool shown_ = false;
    bool destroyed_ = false;
};

class StandInView : public AdView, public std::enable_shared_from_this<StandInView> {
public:
    StandInView(std::shared_ptr<StandInMobileAds::Shared> shared, std::string unit, ViewSize size, int position)
        : shared_(std::move(shared)), unit_(std::move(unit)) {
        frame_.Id = AdViews::NextId();
        frame_.Kind = size == ViewSize::MediumRectangle ? ViewKind::MRec : ViewKind::Banner;
        frame_.Network = StandInMobileAds::NetworkName;
        Place(position);
    }
    // Dropping the last reference takes the view off the screen, unless Destroy has already done
    // so.
    ~StandInView() override {
        if (!frame_.Destroyed) {
            frame_.Destroyed = true;
            frame_.Visible = false;
            AdViews::Present(frame_);
        }
    }

    void LoadAd() override {
        if (frame_.Destroyed) return;
        ++shared_->LoadRequests;
        // Made here and not in the constructor, where weak_from_this would still be empty. A
        // second LoadAd keeps the callback it has.
        if (!frame_.Click) {
            std::weak_ptr<StandInView> weak = weak_from_this();
            frame_.Click = [weak] {
                auto self = weak.lock();
                if (!self || self->frame_.Destroyed) return;
                self->shared_->Delivery.Deliver(0, [weak] {
                    if (auto view = weak.lock()) view->OnAdClicked.Raise();
                });
            };
        }
        // The new generation ends the fills of an earlier LoadAd: after a second call the view is
        // at 2, and an answer queued for 1 is ignored. Without it two chains would refill the view
        // side by side.
        Fill(++generation_, shared_->Script.LoadSeconds);
    }
    void Show() override { SetVisible(true); }
    void Hide() override { SetVisible(false); }
    // Final: nothing clears Destroyed, so later calls to LoadAd, Show or Hide do nothing and a new
    // position is no longer presented.
    void Destroy() override {
        if (frame_.Destroyed) return;
        ++generation_;
        frame_.Destroyed = true;
        frame_.Visible = false;
        AdViews::Present(frame_);
    }
    void SetPosition(int positionCode) override {
        Place(positionCode);
        Present();
    }
    void SetPosition(int x, int y) override {
        frame_.TopLeftDp = glm::vec2(float(x), float(y));
        Present();
    }

private:
    void Place(int code) {
        static const glm::ivec2 cells[] = {{1, 0}, {1, 2}, {0, 0}, {2, 0}, {0, 2}, {2, 2}, {1, 1}};
        frame_.TopLeftDp.reset();
        // Code 3 gives {2, 0}, the top right, and so AtTop; code 9 is out of range and falls back
        // to the bottom centre, {1, 2}. The range check also guards the array access.
        frame_.Cell = code >= 0 && code <= 6 ? cells[code] : glm::ivec2{1, 2};
        frame_.AtTop = frame_.Cell.y == 0;
    }
    void Present() {
        if (!frame_.Destroyed) AdViews::Present(frame_);
    }
    int64_t Micros() const { return frame_.Kind == ViewKind::MRec ? MRecMicros : BannerMicros; }
    void SetVisible(bool visible) {
        if (frame_.Destroyed || frame_.Visible == visible) return;
        frame_.Visible = visible;
        Present();
        // A view not yet filled is paid by its next successful fill instead, if it is still
        // visible then.
        if (!visible || !frame_.Filled) return;
        std::weak_ptr<StandInView> weak = weak_from_this();
        const int64_t micros = Micros();
        shared_->Delivery.Deliver(0, [weak, micros] {
            if (auto self = weak.lock()) self->OnAdPaid.Raise(AdValue{micros, "USD"});
        });
    }
    void Fill(uint64_t generation, double seconds) {
        if (shared_->Script.Silent) return;
        std::weak_ptr<StandInView> weak = weak_from_this();
        shared_->Delivery.Deliver(seconds, [weak, generation] {
            // Locking keeps the view alive to the end of this answer, even if a handler drops the
            // caller's last reference. The handler may also destroy or reload it, so both are
            // checked again before the next fill is queued.
            auto self = weak.lock();
            if (!self || self->frame_.Destroyed || self->generation_ != generation) return;
            if (auto error = self->shared_->LoadError(self->unit_)) {
                self->frame_.Filled = false;
                self->Present();
                self->OnAdLoadFailed.Raise(error);
            } else {
                self->frame_.Filled = true;
                ++self->frame_.Refreshes;
                self->Present();
                self->OnAdLoaded.Raise();
                if (self->frame_.Visible) self->OnAdPaid.Raise(AdValue{self->Micros(), "USD"});
            }
            // The view refills by itself while it exists, whatever this fill gave.
            if (!self->frame_.Destroyed && self->generation_ == generation)
                self->Fill(generation, self->shared_->Script.RefreshSeconds);
        });
    }

    std::shared_ptr<StandInMobileAds::Shared> shared_;
    std::string unit_;
    AdViewFrame frame_;
    uint64_t generation_ = 0;
};

} // namespace

std::shared_ptr<MobileAds> MobileAds::Main() {
    auto& network = Installed();
    if (!network)
        network = std::make_shared<StandInMobileAds>(StandInAdNetwork::ScriptFrom(StandInMobileAds::ScriptFile));
    return network;
}

void MobileAds::Install(std::shared_ptr<MobileAds> network) { Installed() = std::move(network); }

// No value means the load succeeds. An empty unit id is reported ahead of a lost network, and that
// ahead of NoFill.
std::optional<AdError> StandInMobileAds::Shared::LoadError(const std::string& adUnitId) const {
    if (adUnitId.empty()) return AdError{error_code::InvalidRequest, "Invalid ad unit id"};
    if (Script.Offline || !Network::Reachable()) return AdError{error_code::NetworkError, "No network connection"};
    if (Script.NoFill) return AdError{error_code::NoFill, "No fill"};
    return std::nullopt;
}

StandInMobileAds::StandInMobileAds(StandInScript script) : shared_(std::make_shared<Shared>()) {
    shared_->Script = std::move(script);
}

StandInMobileAds::~StandInMobileAds() { shared_->Delivery.Stop(); }

void StandInMobileAds::Initialize(std::function<void()> onComplete) {
    ++shared_->InitializeCalls;
    if (shared_->Script.Silent) return;
    // Shared owns the delivery that stores this callback, so a strong pointer here would make the
    // state keep itself alive while the answer waits.
    std::weak_ptr<Shared> weak = shared_;
    shared_->Delivery.Deliver(shared_->Script.StartSeconds, [weak, onComplete] {
        auto shared = weak.lock();
        if (!shared) return;
        shared->Initialized = true;
        if (onComplete) onComplete();
    });
}

void StandInMobileAds::Load(AdKind kind, const std::string& adUnitId, LoadCallback done) {
    ++shared_->LoadRequests;
    if (shared_->Script.Silent) return;
    std::weak_ptr<Shared> weak = shared_;
    shared_->Delivery.Deliver(shared_->Script.LoadSeconds, [weak, kind, adUnitId, done] {
        auto shared = weak.lock();
        if (!shared || !done) return;
        if (auto error = shared->LoadError(adUnitId)) {
            done(nullptr, error);
            return;
        }
        done(std::make_shared<StandInFullscreenAd>(shared, kind, adUnitId), std::nullopt);
    });
}

std::shared_ptr<AdView> StandInMobileAds::CreateView(const std::string& adUnitId, ViewSize size, int positionCode) {
    // Nothing is loaded or presented yet; the caller starts that with LoadAd and has to keep the
    // returned pointer, as the view's own callbacks hold it weakly.
    return std::make_shared<StandInView>(shared_, adUnitId, size, positionCode);
}

} // namespace platform::ads::mobile
