// The SDK's start-up as a funnel of eight steps, one analytics event a step, sent strictly in step order so that
// the publisher sees where start-ups stall. The modules mark their step started and completed; the events go to a
// sink (the Firebase service's funnel logger) once it attaches, and wait in memory until then.
//
// Every entry but Begin may be called from any thread: the work is done on the main thread, timed on the caller's
// thread before the hand-over by a steady stopwatch that Begin starts.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "publisher_sdk/core/ks_params.h"

namespace KestrelSDK::Public::Core {

class KSInitFunnel {
public:
    enum class Step : int32_t {
        Start = 0,
        Firebase = 1,
        Consent = 2,
        Att = 3,
        Ads = 4,
        RemoteConfig = 5,
        AppsFlyer = 6,
        Done = 7
    };
    static constexpr int StepCount = 8;

    struct StepState {
        bool Started = false;
        int64_t StartedMs = 0; // on the funnel clock
        bool Completed = false;
        int64_t CompletedMs = 0;
        std::optional<std::string> Result;
        std::optional<std::string> NetType;
        std::optional<KSParams> Extra;
    };

    using Sink = std::function<void(const std::string& eventName, const KSParams& parameters)>;

    static constexpr const char* Success = "success";
    static constexpr const char* Fail = "fail";
    static constexpr const char* Timeout = "timeout";
    static constexpr const char* Skip = "skip";
    static constexpr const char* Disabled = "disabled";
    static constexpr const char* Error = "error";

    static constexpr const char* LaunchIndexKey = "ks_launch_index";
    static constexpr double StepTimeoutSeconds = 10.0;
    static constexpr double DoneTimeoutSeconds = 15.0;
    static constexpr size_t MaxValueLength = 100;

    static const std::array<const char*, StepCount> EventNames;
    static const std::array<const char*, StepCount> IssueNames; // null: the step has none

    // Counts this launch and completes the start step. Main thread; runs once.
    static void Begin();
    // Marks the step started now, unless it is already started or completed.
    static void Started(Step step);
    // Completes the step as "timeout" after 10 s of real time unless a result came first.
    static void StartTimeout(Step step);
    // Only the first completion of a step counts.
    static void Complete(Step step, std::optional<std::string> result = std::nullopt,
                         std::optional<KSParams> extra = std::nullopt);
    // Completes the ads step with the extra "ad_network".
    static void CompleteAds(std::string result, std::string adNetwork);
    // An issue of another SDK for the done step's "issues", once each.
    static void AddIssue(const std::string& sdk, const std::string& result);
    // Sets where events go and sends every completed step that was waiting.
    static void AttachSink(Sink sink);

    // The load-time hook: the initial state (nothing begun, no sink).
    static void ResetState();
    // The steady clock the stopwatch reads; none puts the system's own back. For tests, set before Begin.
    using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;
    static void UseClock(SteadyClock clock);

    // What the funnel knows, for tests and the curious.
    static const StepState& State(Step step) { return Steps[static_cast<size_t>(step)]; }
    static int64_t LaunchIndex() { return _launchIndex; }
    static bool Begun() { return _begun; }
    // The current network type: "cellular", "wifi" or "none".
    static std::string CurrentNetType();
    // The issues of failed steps and the added ones, joined by ","; "none" when there are none; at most 100 characters.
    static std::string Issues();

private:
    static int64_t NowMs();
    static void StartedOnMain(Step step, int64_t ms);
    static void CompleteOnMain(Step step, std::optional<std::string> result, std::optional<KSParams> extra, int64_t ms);
    static void Flush();
    static KSParams BuildParams(Step step, const StepState& state, int64_t reachedMs);
    static bool TryLogNative(const std::string& name, const KSParams& parameters);
    static engine::Routine TimeoutAfter(Step step, double seconds);
    static engine::Routine DoneExpiry(double seconds);

    static std::array<StepState, StepCount> Steps;
    inline static std::vector<std::string> ExtraIssues;
    static std::chrono::steady_clock::time_point SteadyNow();
    inline static SteadyClock _clock;
    // The stopwatch's start, in ticks of the steady clock; read on any thread.
    inline static std::atomic<std::chrono::steady_clock::rep> _clockStart{0};
    inline static std::atomic<bool> _begun{false};
    inline static int64_t _launchIndex = 0;
    inline static int32_t _next = 0;
    inline static int64_t _lastReachedMs = 0;
    inline static bool _startLoggedNatively = false;
    inline static Sink _sink;
};

} // namespace KestrelSDK::Public::Core
