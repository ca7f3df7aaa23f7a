// The SDK's start and its ready report.
#include "publisher_sdk/core/ks_sdk.h"

#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "publisher_sdk/core/config/ks_config_controller.h"
#include "publisher_sdk/core/consent/ks_consent_manager.h"
#include "publisher_sdk/core/ks_const_value.h"
#include "publisher_sdk/core/ks_identity.h"
#include "publisher_sdk/core/ks_init_funnel.h"
#include "publisher_sdk/core/ks_init_state_machine.h"
#include "publisher_sdk/core/ks_log_helper.h"
#include "publisher_sdk/core/ks_main_thread_dispatcher.h"

namespace KestrelSDK::Public {

using Common::KSConstValue;
using Common::KSEvent;
using Common::KSIdentity;
using Common::KSMainThreadDispatcher;
using Core::KSInitFunnel;
using Core::KSInitStateMachine;
using Utils::KSLogHelper;

// The mark counter is left alone: a hold compares it only with the value it read itself, so the
// absolute number does not matter. _instance also stays as it is.
void KSSDK::ResetForTests() {
    isInit = false;
    openAppAction = OpenAppAction::NONE;
}

void KSSDK::Awake() {
    // The Ref reads as empty once its object is gone, so a later component can take over then;
    // only another living instance makes this one a copy.
    if (_instance && _instance.Get() != this) {
        // One SDK a process: a copy in a later scene starts nothing.
        GetNode().Destroy();
        return;
    }
    _instance = engine::Ref<KSSDK>(*this);
    if (&GetNode().GetScene() != &GetWorld().PersistentScene()) GetWorld().DontDestroyOnLoad(GetNode());
    // The user id exists before anything reads it.
    KSIdentity::Initialize();
    KSInitFunnel::Begin();
    // Subscribe first, then look at the state. If both modules were ready before this object
    // existed, the handler is taken off and called directly, so that a later raise cannot report a
    // second time. That early report shows 0 seconds, since InitSDK has not started the stopwatch
    // yet.
    KSEvent::InitEvent::OnSDKReady.Add(*this, &KSSDK::OnSDKReady);
    KSEvent::Ads::ResetAOAction.Add(*this, &KSSDK::ResetAOAction);
    if (KSInitStateMachine::IsReady()) {
        KSEvent::InitEvent::OnSDKReady.Remove(*this, &KSSDK::OnSDKReady);
        OnSDKReady();
    }
}

void KSSDK::Start() {
    // Only the component that Awake registered starts the SDK; a copy stops here should its Start
    // still come.
    if (_instance.Get() != this) return;
    InitSDK();
}

void KSSDK::OnDestroy() { KSEvent::Ads::ResetAOAction.Remove(*this, &KSSDK::ResetAOAction); }

void KSSDK::InitSDK() {
    // Without its main document (missing, empty or not JSON) nothing starts and the SDK never reports ready; the
    // controller has said why.
    if (!Config::KSConfigController::MainConfig()) return;
    KSLogHelper::Log("[SDK] Start");
    _stopwatch = engine::Clock::Main().RealTime();
    Init();
}

void KSSDK::Init() {
    KSLogHelper::Log("[SDK] Init — platform: Android");
    // The answer may come from another thread, and after this object is gone.
    engine::Ref<KSSDK> self(*this);
    Consent::KSConsentManager::Instance().RequestConsent([self](bool isConsent, bool isATTAuthorized) {
        if (KSSDK* sdk = self.Get()) sdk->OnConsent(isConsent, isATTAuthorized);
    });
}

void KSSDK::OnConsent(bool isConsent, bool isATTAuthorized) {
    KSLogHelper::Log(
        engine::Format("[SDK] Consent result — isConsent: {0}, isATTAuthorized: {1}", isConsent, isATTAuthorized));
    engine::Ref<KSSDK> self(*this);
    // The modules start from the dispatcher's queue, whatever thread the answer came on, and the
    // Ref is tested again because the object may go while the callback waits.
    KSMainThreadDispatcher::EnqueueCallback([self, isConsent, isATTAuthorized] {
        if (KSSDK* sdk = self.Get()) sdk->StartModules(isConsent, isATTAuthorized);
    });
}

void KSSDK::StartModules(bool isConsent, bool isATTAuthorized) {
    // The timer starts before the modules, so a module that throws or never answers still ends in
    // a ready report after 20 real seconds.
    StartRoutine(SDKReadyTimeoutCoroutine(static_cast<float>(ReadyTimeoutSeconds)));
    if (KSEvent::InitEvent::ConsentInitComplete) {
        try {
            KSEvent::InitEvent::ConsentInitComplete(isConsent);
        } catch (const std::exception& error) {
            KSLogHelper::Error(std::string("[SDK] Ads initialization failed: ") + error.what());
        }
    }
    // Tracking starts even when the ads handler threw, as each handler has its own try block. Here
    // a failure also raises OnConsentFailed, if someone set it, before the error is logged.
    if (KSEvent::Tracking::OnInitTracking) {
        try {
            KSEvent::Tracking::OnInitTracking(isConsent, isATTAuthorized);
        } catch (const std::exception& error) {
            if (KSEvent::Consent::OnConsentFailed) KSEvent::Consent::OnConsentFailed();
            KSLogHelper::Error(std::string("[SDK] Tracking initialization failed: ") + error.what());
        }
    }
}

void KSSDK::OnSDKReady() { ReadyReport(KSInitStateMachine::IsAnalysticReady(), KSInitStateMachine::IsMaxReady()); }

void KSSDK::ReadyReport(bool analyticReady, bool adsReady) {
    float seconds = 0;
    // The stopwatch is used up by the first report; without one the time stays 0.
    if (_stopwatch) {
        seconds = static_cast<float>((engine::Clock::Main().RealTime() - *_stopwatch));
        _stopwatch.reset();
    }
    const bool success = analyticReady && adsReady;
    std::string reason = "none";
    // Example: analytics missing and ads ready gives success=false with reason "analytic_fail";
    // both missing gives the two reasons joined by a comma.
    if (!analyticReady && !adsReady)
        reason = "mediation_fail,analytic_fail";
    else if (!analyticReady)
        reason = "analytic_fail";
    else if (!adsReady)
        reason = "mediation_fail";
    KSLogHelper::Log(
        engine::Format("[SDK] OnSDKReady | success={0} | reason={1} | time={2:F2}s", success, reason, seconds));
    Params params;
    params["success"] = std::string(success ? "true" : "false");
    // Seconds, whatever the key says.
    params["int_time"] = seconds;
    params["reason"] = reason;
    params["sdk_version"] = std::string(KSConstValue::SdkVersion);
    KSMainThreadDispatcher::EnqueueCallback([params] { LogEvent(KSConstValue::InitSDK, params); });
    KSInitFunnel::Complete(KSInitFunnel::Step::Done);
    // Set after a failed or forced start as well: it says that the report ran, not that the
    // modules work.
    isInit = true;
}

engine::Routine KSSDK::SDKReadyTimeoutCoroutine(float timeout) {
    // Real time: a paused game does not hold the start back.
    co_await engine::RealSeconds(timeout);
    // The normal report came in time, so there is nothing to force.
    if (IsInit()) co_return;
    // Both states are read before SetReady marks them as ready; read afterwards, the report would
    // hide which module was late.
    const bool analyticReady = KSInitStateMachine::IsAnalysticReady();
    const bool adsReady = KSInitStateMachine::IsMaxReady();
    KSLogHelper::Warning(engine::Format("[SDK] OnSDKReady not called after {0}s — forcing ready. ", timeout) +
                         "State: Analystic=" + (analyticReady ? "✅" : "❌") + " | Ads=" + (adsReady ? "✅" : "❌"));
    // The forced raise below reaches the other listeners only; the report runs once, here.
    KSEvent::InitEvent::OnSDKReady.Remove(*this, &KSSDK::OnSDKReady);
    KSInitStateMachine::SetReady(Common::KSInitState::Analystic | Common::KSInitState::Ads);
    ReadyReport(analyticReady, adsReady);
}

void KSSDK::ResetAOAction() { StartRoutine(ResetAOActionIE()); }

engine::Routine KSSDK::ResetAOActionIE() {
    KSLogHelper::Log("reset appopen ads " + engine::EnumName(openAppAction.load()));
    if (openAppAction == OpenAppAction::NONE) co_return;
    // Example: an ad closes at count 5 and another is marked two seconds later, making it 6. After
    // the hold 6 differs from 5, so the newer mark stays.
    const uint64_t marks = openAppActionMarks.load();
    co_await engine::GameSeconds(AppOpenHoldSeconds);
    // An ad shown during the hold keeps its mark until its own close starts a hold of its own.
    if (openAppActionMarks.load() != marks) co_return;
    // Written directly, not through SetOpenAppAction, so clearing does not count as a new mark.
    openAppAction = OpenAppAction::NONE;
    KSLogHelper::Log("reset appopen ads " + engine::EnumName(openAppAction.load()));
}

} // namespace KestrelSDK::Public
