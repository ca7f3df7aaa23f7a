/*
 * Acts out an ad network offline: requests are answered from a script, after its delays, through
 * the AdNetwork events. Load picks its outcome when called and fills the unit when the answer
 * arrives. Show uses that fill up, marks an ad as showing and leads to Play, which offers the
 * playback to the installed presenter or else to a scripted viewer. Closing the playback clears
 * the mark and raises Hidden. These steps share one State, held by shared pointer so that playback
 * callbacks can tell whether the network is still there.
 */
#include "platform/vendors/ads/stand_in_ad_network.h"

#include "platform/vendors/jsonl_file.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/main_queue.h"
#include "engine/json/json.h"
#include "platform/data_folder.h"
#include "platform/network.h"

namespace platform::ads {
namespace {

constexpr const char* NetworkName = "StandIn";

StandInAdNetwork::Presenter& CurrentPresenter() {
    static StandInAdNetwork::Presenter presenter;
    return presenter;
}

std::shared_ptr<AdNetwork>& Installed() {
    static std::shared_ptr<AdNetwork> network;
    return network;
}

// Made-up prices of one impression, in US dollars, so that revenue reports carry plausible numbers.
double RevenueOf(AdKind kind) {
    switch (kind) {
    case AdKind::Interstitial:
        return 0.0085;
    case AdKind::Rewarded:
        return 0.0125;
    case AdKind::AppOpen:
        return 0.0040;
    }
    return 0;
}

// The headless viewer's early close comes this many real seconds after the ad appeared.
constexpr double EarlyCloseSeconds = 0.5;

} // namespace

std::shared_ptr<AdNetwork> AdNetwork::Main() {
    auto& network = Installed();
    if (!network) network = std::make_shared<StandInAdNetwork>(StandInAdNetwork::ScriptFromDataFolder());
    return network;
}

void AdNetwork::Install(std::shared_ptr<AdNetwork> network) { Installed() = std::move(network); }

StandInAdNetwork::StandInAdNetwork() : StandInAdNetwork(StandInScript{}) {}

StandInAdNetwork::StandInAdNetwork(StandInScript script) : state_(std::make_shared<State>()) {
    state_->Script = std::move(script);
}

StandInAdNetwork::~StandInAdNetwork() {
    // Answers still on their way are dropped with the network.
    state_->Alive = false;
    state_->Answers.Stop();
}

void StandInAdNetwork::SetPresenter(Presenter presenter) { CurrentPresenter() = std::move(presenter); }

bool StandInAdNetwork::Present(const AdPlayback& playback) {
    const Presenter& presenter = CurrentPresenter();
    // True only when a presenter is set and accepts the playback; on false the caller still has to
    // play the ad some other way.
    return presenter && presenter(playback);
}

StandInScript StandInAdNetwork::ScriptFrom(const std::string& fileName) {
    StandInScript script;
    const auto file = DataFolder::Path() / fileName;
    std::error_code missing;
    // The error_code overload reports a failed check instead of throwing, so an absent or
    // unreachable file simply means the default script.
    if (!std::filesystem::exists(file, missing)) return script;
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (auto status = engine::json::Populate(script, text, fileName); !status) status.Log();
    engine::Log::Info("[Ads StandIn] Scripted by {}: {}", fileName,
                      engine::json::ToText(script, engine::json::Style::Compact));
    return script;
}

void StandInAdNetwork::Deliver(const std::shared_ptr<State>& state, double seconds, std::function<void()> run) {
    state->Answers.Deliver(seconds, std::move(run));
}

void StandInAdNetwork::Initialize() {
    // Later calls do nothing, even when a Silent script left the first one unanswered, so
    // OnInitialized is raised at most once.
    if (state_->InitRequested) return;
    state_->InitRequested = true;
    if (state_->Script.Silent) return;
    Deliver(state_, state_->Script.StartSeconds, [this] {
        // Set before the event, so a handler that asks IsReady or IsSdkInitialized already sees a
        // started network.
        state_->Initialized = true;
        OnInitialized.Raise(SdkConfiguration{state_->Script.Country});
    });
}

AdInfo StandInAdNetwork::MakeInfo(AdKind kind, const std::string& adUnitId) {
    AdInfo info;
    info.AdUnitId = adUnitId;
    info.FormatName = FormatNameOf(kind);
    info.NetworkName = NetworkName;
    info.NetworkPlacement = "placeholder";
    // The counter gives every info its own creative id, which tells apart two fills of the same
    // unit.
    info.CreativeId = fmt::format("standin-{}", state_->NextCreative++);
    info.Revenue = RevenueOf(kind);
    info.RevenuePrecision = "estimated";
    // The scripted delay doubles as the reported latency: 0.25 seconds gives 250.
    info.LatencyMillis = static_cast<int64_t>(state_->Script.LoadSeconds * 1000);
    info.DspName = "";
    return info;
}

void StandInAdNetwork::ShowMediationDebugger() {
    std::string units;
    // Only a successful load adds a unit, so one that is listed but not loaded has had its fill
    // used up by Show.
    for (const auto& [key, unit] : state_->Units)
        units +=
            fmt::format("\n  {} {}: {}", FormatNameOf(key.first), key.second, unit.Loaded ? "filled" : "shown, empty");
    engine::Log::Info("[Ads StandIn] Mediation debugger: {}, country '{}'{}",
                      state_->Initialized ? "started" : "not started", state_->Script.Country,
                      units.empty() ? std::string("\n  no ad unit filled so far") : units);
}

void StandInAdNetwork::Load(AdKind kind, const std::string& adUnitId) {
    ++state_->LoadRequests;
    const StandInScript& script = state_->Script;
    if (script.Silent) return;
    // The first cause that applies wins, and it is settled now although it is reported LoadSeconds
    // later: a connection lost in the meantime does not fail this load, and one regained does not
    // rescue it.
    AdError error;
    if (adUnitId.empty())
        error = {error_code::InvalidAdUnitId, "Invalid ad unit id"};
    else if (script.Offline || !Network::Reachable())
        error = {error_code::NoNetwork, "No network connection"};
    else if (script.NoFill)
        error = {error_code::NoFill, "No fill"};
    else if (state_->Showing)
        error = {error_code::LoadWhileShowing, "Cannot load while an ad is showing"};
    // Made for failing loads too, so these also use up a creative number.
    AdInfo info = MakeInfo(kind, adUnitId);
    Deliver(state_, script.LoadSeconds, [this, kind, adUnitId, error, info] {
        if (error.Code != error_code::None) {
            Events(kind).LoadFailed.Raise(adUnitId, error);
            return;
        }
        // Loading the same kind and unit again overwrites its entry, so fills do not pile up. The
        // entry is complete before Loaded is raised, and a handler may show the ad straight away.
        Unit& unit = state_->Units[{kind, adUnitId}];
        unit.Loaded = true;
        unit.Info = info;
        Events(kind).Loaded.Raise(adUnitId, info);
    });
}

bool StandInAdNetwork::IsReady(AdKind kind, const std::string& adUnitId) const {
    auto it = state_->Units.find({kind, adUnitId});
    // A fill that arrives before the network has started is kept, but counts as ready only from
    // then on.
    return state_->Initialized && it != state_->Units.end() && it->second.Loaded;
}

void StandInAdNetwork::Show(AdKind kind, const std::string& adUnitId) {
    auto it = state_->Units.find({kind, adUnitId});
    // A unit that was never filled still gets an info, because DisplayFailed carries one.
    AdInfo info = it != state_->Units.end() ? it->second.Info : MakeInfo(kind, adUnitId);
    AdError error;
    if (state_->Showing)
        error = {error_code::FullscreenAdAlreadyShowing, "A full-screen ad is already showing"};
    else if (it == state_->Units.end() || !it->second.Loaded)
        error = {error_code::FullscreenAdNotReady, "The ad is not ready"};
    else if (state_->Script.FailDisplay)
        error = {error_code::DisplayFailed, "The ad could not be displayed"};
    // Cleared for a refused Show as well, so after DisplayFailed the unit needs another Load.
    if (it != state_->Units.end()) it->second.Loaded = false; // an ad is shown once
    if (error.Code != error_code::None) {
        Deliver(state_, 0,
                [this, kind, adUnitId, error, info] { Events(kind).DisplayFailed.Raise(adUnitId, error, info); });
        return;
    }
    // Set here rather than with Displayed, so that a Load or second Show made before that answer
    // arrives is already refused.
    state_->Showing = true;
    uint64_t serial = ++state_->ShowSerial;
    Deliver(state_, 0, [this, kind, adUnitId, info, serial] {
        // Stale answers are dropped: only the latest Show may go on to display and play.
        if (serial != state_->ShowSerial) return;
        Events(kind).Displayed.Raise(adUnitId, info);
        Events(kind).RevenuePaid.Raise(adUnitId, info);
        Play(kind, adUnitId, info);
    });
}

void StandInAdNetwork::Play(AdKind kind, const std::string& adUnitId, AdInfo info) {
    // What the player does is reported through the playback; each step answers on a later frame, in order.
    struct Progress {
        bool Finished = false;
        bool Closed = false;
    };
    auto progress = std::make_shared<Progress>();
    // A presenter may keep the playback longer than the network lives. The callbacks therefore
    // hold the state weakly and check it before they touch this; a strong pointer would keep the
    // state alive for as long as the playback.
    std::weak_ptr<State> weak = state_;
    AdPlayback playback;
    playback.Kind = kind;
    playback.Info = info;
    playback.CountdownSeconds = state_->Script.CountdownSeconds;
    playback.Click = [this, weak, progress, kind, adUnitId, info] {
        auto state = weak.lock();
        // Clicks may repeat, each with its own notification, until the ad is closed.
        if (!state || !state->Alive || progress->Closed) return;
        Deliver(state, 0, [this, kind, adUnitId, info] { Events(kind).Clicked.Raise(adUnitId, info); });
    };
    playback.Finished = [this, weak, progress, kind, adUnitId, info] {
        auto state = weak.lock();
        // Counts once and only before Close, so a rewarded ad pays at most one reward and an ad
        // closed early pays none.
        if (!state || !state->Alive || progress->Closed || progress->Finished) return;
        progress->Finished = true;
        if (kind == AdKind::Rewarded)
            Deliver(state, 0, [this, adUnitId, info] {
                Events(AdKind::Rewarded).ReceivedReward.Raise(adUnitId, "reward", 1, info);
            });
    };
    playback.Close = [this, weak, progress, kind, adUnitId, info] {
        auto state = weak.lock();
        if (!state || !state->Alive || progress->Closed) return;
        // Set at once, so a second Close before the answer arrives cannot raise Hidden twice.
        progress->Closed = true;
        Deliver(state, 0, [this, kind, adUnitId, info] {
            // Cleared before Hidden is raised: a handler that loads the next ad from there would
            // otherwise get LoadWhileShowing.
            state_->Showing = false;
            Events(kind).Hidden.Raise(adUnitId, info);
        });
    };
    const Presenter& presenter = CurrentPresenter();
    // A presenter that returns false has declined the ad, and the scripted viewer takes over.
    if (presenter && presenter(playback)) return;
    PlayHeadless(state_, playback);
}

void StandInAdNetwork::PlayHeadless(const std::shared_ptr<State>& state, const AdPlayback& playback) {
    switch (state->Script.Viewer) {
    case HeadlessViewer::WatchToEnd:
        Deliver(state, playback.CountdownSeconds, [playback] {
            // Finished has to come first, since it is ignored once the ad is closed and the reward
            // would be lost.
            playback.Finished();
            playback.Close();
        });
        break;
    case HeadlessViewer::CloseEarly:
        Deliver(state, EarlyCloseSeconds, [playback] { playback.Close(); });
        break;
    // Nothing closes the ad, so Showing stays true: later loads of a valid unit fail, and each
    // further Show reports DisplayFailed.
    case HeadlessViewer::Ignore:
        break;
    }
}

} // namespace platform::ads

namespace platform::ads {

void StandInAdNetwork::TrackEvent(const std::string& name,
                                  const std::vector<std::pair<std::string, std::string>>& data) {
    engine::json::Value line;
    engine::json::Writer out = line.Write();
    out.Member("event").SetString(name);
    engine::json::Writer values = out.Member("data");
    // Made an object before the loop, so an event without values still has a "data" object.
    values.SetObject();
    for (const auto& [key, value] : data)
        values.Member(key).SetString(value);
    platform::vendors::AppendJsonLine(EventsFile, line.Dump(), 256 * 1024);
    // The event is also kept in memory, where it can be looked up without reading the file back.
    platform::vendors::KeepRecent(state_->Tracked, TrackedEvent{name, data});
}

} // namespace platform::ads
