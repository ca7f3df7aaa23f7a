/*
 * Records when each start-up step begins and ends, and sends one event per step in step order,
 * whatever order the steps finish in. Started and Complete take the time on the caller's thread
 * and queue the change for the main thread, where the step table, the cursor _next and the sink
 * are used without a lock. Flush runs after each accepted completion and when a sink attaches, and
 * sends from the cursor up to the first unfinished step. Begin has to come first for times to mean
 * anything, as the stopwatch reads 0 until then. It tries to log the start event directly, without
 * waiting for a sink.
 */
#include "publisher_sdk/core/ks_init_funnel.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "platform/network.h"
#include "platform/preferences.h"
#include "platform/vendors/analytics/analytics_service.h"
#include "publisher_sdk/core/ks_const_value.h"
#include "publisher_sdk/core/ks_log_helper.h"
#include "publisher_sdk/core/ks_main_thread_dispatcher.h"

namespace KestrelSDK::Public::Core {

using Common::KSConstValue;
using Common::KSMainThreadDispatcher;
using Utils::KSLogHelper;

std::array<KSInitFunnel::StepState, KSInitFunnel::StepCount> KSInitFunnel::Steps{};

// Indexed by the value of Step, like IssueNames and Steps, so a change to the enum's order must be
// made in both tables too.
const std::array<const char*, KSInitFunnel::StepCount> KSInitFunnel::EventNames = {
    "sdk_init_start", "sdk_init_firebase",      "sdk_init_consent",   "sdk_init_att",
    "sdk_init_ads",   "sdk_init_remote_config", "sdk_init_appsflyer", "sdk_init_done"};
// A null entry keeps the step out of "issues" even when its result is a failure.
const std::array<const char*, KSInitFunnel::StepCount> KSInitFunnel::IssueNames = {
    nullptr, nullptr, "consent", nullptr, "ads", "remote_config", "appsflyer", nullptr};

namespace {
size_t Index(KSInitFunnel::Step step) { return static_cast<size_t>(step); }
} // namespace

void KSInitFunnel::ResetState() {
    Steps = {};
    ExtraIssues.clear();
    _clockStart = 0;
    _begun = false;
    _clock = nullptr;
    _launchIndex = 0;
    _next = 0;
    _lastReachedMs = 0;
    _startLoggedNatively = false;
    _sink = nullptr;
}

void KSInitFunnel::UseClock(SteadyClock clock) { _clock = std::move(clock); }

std::chrono::steady_clock::time_point KSInitFunnel::SteadyNow() {
    return _clock ? _clock() : std::chrono::steady_clock::now();
}

// Milliseconds on the stopwatch, read at the call; 0 while it has not started.
int64_t KSInitFunnel::NowMs() {
    if (!_begun) return 0;
    // The start is held as a bare tick count so that it can be atomic, and becomes a duration
    // again for the subtraction.
    const std::chrono::steady_clock::duration since =
        SteadyNow().time_since_epoch() - std::chrono::steady_clock::duration(_clockStart.load());
    // Partial milliseconds are dropped, and a replaced clock that steps back gives 0, not a
    // negative time.
    return std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

std::string KSInitFunnel::CurrentNetType() {
    switch (platform::Network::Current()) {
    case platform::Reachability::Carrier:
        return "cellular";
    case platform::Reachability::LocalArea:
        return "wifi";
    case platform::Reachability::None:
        break;
    }
    // Reached for None and for any value without a case above.
    return "none";
}

void KSInitFunnel::Begin() {
    if (_begun) return;
    // Stored before _begun is set, so a thread that sees _begun true also finds a valid start.
    _clockStart = SteadyNow().time_since_epoch().count();
    _begun = true;
    // An absent key reads as 0, making the first launch 1. Widening before the addition keeps it
    // from overflowing 32 bits.
    _launchIndex = static_cast<int64_t>(platform::Preferences::GetInt(LaunchIndexKey, 0)) + 1;
    platform::Preferences::SetInt(LaunchIndexKey, static_cast<int32_t>(_launchIndex));
    platform::Preferences::Save();

    StepState& start = Steps[Index(Step::Start)];
    start.Completed = true;
    start.CompletedMs = 0;
    start.NetType = CurrentNetType();
    start.Extra = KSParams{{"sdk_version", std::string(KSConstValue::SdkVersion)}};
    // On success Flush skips the start event; on failure the event stays queued and goes to the
    // sink like the others.
    _startLoggedNatively = TryLogNative(EventNames[Index(Step::Start)], BuildParams(Step::Start, start, 0));
}

// The time is taken on the calling thread, before the hand-over, so a report from a callback thread keeps its own.
void KSInitFunnel::Started(Step step) {
    const int64_t ms = NowMs();
    KSMainThreadDispatcher::EnqueueCallback([step, ms] { StartedOnMain(step, ms); });
}

void KSInitFunnel::StartedOnMain(Step step, int64_t ms) {
    StepState& state = Steps[Index(step)];
    // A start arriving after the completion is ignored as well, so that step reports a step_ms of
    // 0.
    if (state.Started || state.Completed) return;
    state.Started = true;
    state.StartedMs = ms;
}

void KSInitFunnel::StartTimeout(Step step) {
    KSMainThreadDispatcher::EnqueueCoroutine(TimeoutAfter(step, StepTimeoutSeconds));
}

engine::Routine KSInitFunnel::TimeoutAfter(Step step, double seconds) {
    co_await engine::RealSeconds(seconds);
    // The ads step goes through CompleteAds so that its event carries "ad_network" here too. The
    // wait is not cancelled when a result arrives; CompleteOnMain simply drops the late timeout.
    if (step == Step::Ads)
        CompleteAds(Timeout, "none");
    else
        Complete(step, std::string(Timeout));
}

void KSInitFunnel::Complete(Step step, std::optional<std::string> result, std::optional<KSParams> extra) {
    const int64_t ms = NowMs();
    KSMainThreadDispatcher::EnqueueCallback(
        [step, result = std::move(result), extra = std::move(extra), ms] { CompleteOnMain(step, result, extra, ms); });
}

void KSInitFunnel::CompleteAds(std::string result, std::string adNetwork) {
    Complete(Step::Ads, std::move(result), KSParams{{"ad_network", std::move(adNetwork)}});
}

void KSInitFunnel::CompleteOnMain(Step step, std::optional<std::string> result, std::optional<KSParams> extra,
                                  int64_t ms) {
    // A step can be reported before Begin has run. Its time was then read as 0, and it keeps that
    // value although the stopwatch starts here.
    if (!_begun) Begin();
    StepState& state = Steps[Index(step)];
    // The first result wins: after a timeout at 10000 ms, a success at 12000 ms changes nothing.
    if (state.Completed) return;
    state.CompletedMs = ms;
    state.Completed = true;
    state.Result = std::move(result);
    state.Extra = std::move(extra);
    state.NetType = CurrentNetType();
    // Done may complete while earlier steps are open, and its event then waits behind them. This
    // routine bounds the wait for ads, remote configuration and AppsFlyer.
    if (step == Step::Done) KSMainThreadDispatcher::EnqueueCoroutine(DoneExpiry(DoneTimeoutSeconds));
    Flush();
}

engine::Routine KSInitFunnel::DoneExpiry(double seconds) {
    co_await engine::RealSeconds(seconds);
    // Whatever never answered is closed, so the funnel can be sent to its end.
    CompleteAds(Timeout, "none");
    Complete(Step::RemoteConfig, std::string(Timeout));
    Complete(Step::AppsFlyer, std::string(Timeout));
}

void KSInitFunnel::AddIssue(const std::string& sdk, const std::string& result) {
    // The text is built on the caller's thread and the list is touched on the main thread.
    // Duplicates are judged by the whole text, so "x:fail" and "x:timeout" are both kept.
    KSMainThreadDispatcher::EnqueueCallback([issue = sdk + ":" + result] {
        if (std::find(ExtraIssues.begin(), ExtraIssues.end(), issue) == ExtraIssues.end()) ExtraIssues.push_back(issue);
    });
}

void KSInitFunnel::AttachSink(Sink sink) {
    KSMainThreadDispatcher::EnqueueCallback([sink = std::move(sink)] {
        _sink = sink;
        Flush();
    });
}

void KSInitFunnel::Flush() {
    // With _next at 3, completing Ads (4) sends nothing; completing Att (3) then sends both.
    while (_next < StepCount && Steps[_next].Completed) {
        const Step step = static_cast<Step>(_next);
        const StepState& state = Steps[_next];
        // Reach times never go back along the funnel.
        const int64_t reached = std::max(state.CompletedMs, _lastReachedMs);
        // Tested before the sink, so the cursor can pass a start already logged while no sink is
        // attached.
        if (step == Step::Start && _startLoggedNatively) {
            _lastReachedMs = reached;
            ++_next;
            continue;
        }
        // The cursor stays where it is, so this step is the first one sent when a sink attaches.
        if (!_sink) return;
        // A step completed at 900 ms behind one at 1200 ms is reported as reached at 1200.
        _lastReachedMs = reached;
        // Moved on before the call, so a sink that throws loses this one event and does not hold
        // up or repeat the funnel.
        ++_next;
        const std::string name = EventNames[Index(step)];
        try {
            _sink(name, BuildParams(step, state, reached));
        } catch (const std::exception& error) { KSLogHelper::Error("[InitFunnel] " + name + ": " + error.what()); }
    }
}

KSParams KSInitFunnel::BuildParams(Step step, const StepState& state, int64_t reachedMs) {
    KSParams params;
    params["launch_index"] = _launchIndex;
    params["net_type"] = state.NetType ? *state.NetType : CurrentNetType();
    if (step != Step::Start) {
        params["elapsed_ms"] = reachedMs;
        // Uses the step's own times, not the adjusted reach time: started at 300 and completed at
        // 1500 gives 1200, even if elapsed_ms says 1800. The clamp covers a completion timed on
        // another thread before the start.
        if (step != Step::Done)
            params["step_ms"] = state.Started ? std::max<int64_t>(0, state.CompletedMs - state.StartedMs) : int64_t{0};
    }
    if (state.Result && !state.Result->empty()) params["result"] = *state.Result;
    // Extras replace entries of the same name set above, whereas "issues" is written afterwards
    // and wins over an extra of that name.
    if (state.Extra)
        for (const auto& [key, value] : *state.Extra)
            params[key] = value;
    // Collected when the event is sent, not when Done completed, so timeouts recorded in between
    // are included.
    if (step == Step::Done) params["issues"] = Issues();
    return params;
}

std::string KSInitFunnel::Issues() {
    std::vector<std::string> issues;
    for (int i = 0; i < StepCount; ++i) {
        const StepState& state = Steps[i];
        // Steps without an issue name or a result are passed over. Of the rest only fail, timeout
        // and error count, so "skip" and "disabled" are not issues.
        if (!IssueNames[i] || !state.Result) continue;
        const std::string& result = *state.Result;
        if (result == Fail || result == Timeout || result == Error)
            issues.push_back(std::string(IssueNames[i]) + ":" + result);
    }
    // Added issues follow those of the steps: an ads timeout plus an added "x:fail" gives
    // "ads:timeout,x:fail".
    issues.insert(issues.end(), ExtraIssues.begin(), ExtraIssues.end());
    if (issues.empty()) return "none";
    std::string joined;
    for (const std::string& issue : issues) {
        if (!joined.empty()) joined += ',';
        joined += issue;
    }
    // Cuts by bytes, so the last issue may end in the middle.
    if (joined.size() > MaxValueLength) joined.resize(MaxValueLength);
    return joined;
}

bool KSInitFunnel::TryLogNative(const std::string& name, const KSParams& parameters) {
    // Straight to the analytics service, before its dependency check and outside the sink: whole numbers as
    // 64-bit numbers, everything else as its text.
    try {
        std::vector<platform::vendors::AnalyticsParameter> bundle;
        for (const auto& [key, value] : parameters) {
            // Both integer widths are sent as 64-bit, so a parameter keeps one type whichever
            // width the caller used.
            if (const auto* wide = std::get_if<int64_t>(&value))
                bundle.push_back({key, *wide});
            else if (const auto* narrow = std::get_if<int32_t>(&value))
                bundle.push_back({key, static_cast<int64_t>(*narrow)});
            else
                bundle.push_back({key, KSValueText(value)});
        }
        platform::vendors::AnalyticsService::Current().LogEvent(name, bundle);
    } catch (const std::exception& error) {
        KSLogHelper::Warning("[InitFunnel] " + name + " native: " + error.what());
        // False leaves the start event to the sink, which is why a failure here is only a warning.
        return false;
    }
    KSLogHelper::TrackingLog("[InitFunnel] " + name + " (native)");
    return true;
}

} // namespace KestrelSDK::Public::Core
