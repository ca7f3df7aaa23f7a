/*
 * Holds events and user properties until the providers are ready, then fans them out. Initialize
 * subscribes to readiness reports, starts a timeout and initializes the providers; the last report
 * or the timeout, whichever comes first, switches the state to ready. That switch flushes the
 * queue through the same LogEvent and SetUserProperties calls that filled it, then tells the rest
 * of the SDK. Routing goes by provider class name, while the registered types serve to name the
 * late ones in the timeout warning.
 */
#include "publisher_sdk/core/tracking/ks_tracking_orchestrator.h"

#include <algorithm>

#include "engine/core/format.h"
#include "publisher_sdk/core/ks_init_state_machine.h"
#include "publisher_sdk/core/ks_log_helper.h"
#include "publisher_sdk/core/ks_main_thread_dispatcher.h"
#include "publisher_sdk/core/tracking/ks_applovin_event_service.h"
#include "publisher_sdk/core/tracking/ks_appsflyer_tracking_service.h"
#include "publisher_sdk/core/tracking/ks_firebase_tracking_service.h"

namespace KestrelSDK::Analytics::Tracking::Core {
namespace {

using Public::Common::KSEvent;
using Utils::KSLogHelper;

std::string TypeName(ProviderType type) { return std::string(engine::EnumName(type)); }

// The process-wide attribution component, reached while it lives; it outlives any orchestrator.
class HeldAppsFlyer : public IKSTrackingService {
public:
    explicit HeldAppsFlyer(Providers::AppsFlyer::KSAppsFlyerTrackingService* service) : service_(service) {}
    void Initialize(bool isConsent, bool isATTAuthorized) override {
        // The reference is looked up on each call, and the call does nothing once the component is
        // gone. In that case no readiness report comes from here, and the orchestrator relies on
        // its timeout.
        if (auto* s = service_.Get()) s->Initialize(isConsent, isATTAuthorized);
    }
    void LogEvent(const KSTrackingEvent& e) override {
        if (auto* s = service_.Get()) s->LogEvent(e);
    }
    void SetConsent(bool consent, bool att) override {
        if (auto* s = service_.Get()) s->SetConsent(consent, att);
    }
    void SetUserProperties(const KSParams& p) override {
        if (auto* s = service_.Get()) s->SetUserProperties(p);
    }
    void SaveUserId(const std::string& id) override {
        if (auto* s = service_.Get()) s->SaveUserId(id);
    }
    // Has to contain "AppsFlyer", since the router derives the provider type from this text.
    std::string ClassName() const override { return "KSAppsFlyerTrackingService"; }

private:
    engine::Ref<Providers::AppsFlyer::KSAppsFlyerTrackingService> service_;
};

} // namespace

// Matches by substring, first hit wins: "KSFirebaseTrackingService" gives Firebase. A name with
// none of the three words gives no type, and RouteEvent then sends that provider every event.
std::optional<ProviderType> KSEventRouter::TypeOf(const std::string& className) {
    if (className.find("Firebase") != std::string::npos) return ProviderType::Firebase;
    if (className.find("AppsFlyer") != std::string::npos) return ProviderType::AppsFlyer;
    if (className.find("Facebook") != std::string::npos) return ProviderType::Facebook;
    return std::nullopt;
}

void KSEventRouter::RouteEvent(const KSTrackingEvent& trackingEvent,
                               const std::vector<std::shared_ptr<IKSTrackingService>>& providers) const {
    for (const auto& provider : providers) {
        // Null entries are tolerated in this loop.
        if (!provider) continue;
        const std::optional<ProviderType> type = TypeOf(provider->ClassName());
        // An event without a provider list has no targets among the typed providers.
        const bool enabled = !type || (trackingEvent.Providers && std::ranges::find(*trackingEvent.Providers, *type) !=
                                                                      trackingEvent.Providers->end());
        if (enabled) provider->LogEvent(trackingEvent);
    }
}

void KSTrackingQueue::Enqueue(const KSTrackingEvent& trackingEvent) {
    _queue.emplace_back(trackingEvent);
    CheckGrowth();
}

void KSTrackingQueue::Enqueue(const KSSetUserPropertiesEvent& propertiesEvent) {
    _queue.emplace_back(propertiesEvent);
    CheckGrowth();
}

// Warns once when the queue reaches the threshold and then stays silent until a flush resets the
// flag. Nothing is dropped, however long the queue grows.
void KSTrackingQueue::CheckGrowth() {
    if (_hasWarned || _queue.size() < WarnThreshold) return;
    _hasWarned = true;
    KSLogHelper::Warning(engine::Format("[Tracking] Queue đã dồn {0} event mà tracking chưa ready — ", _queue.size()) +
                         "nhiều khả năng có provider treo. Không event nào bị bỏ, nhưng nên kiểm tra log init.");
}

// The orchestrator must already be in the Ready state: in any other state its LogEvent would put
// each item back in the queue and this loop would never end.
void KSTrackingQueue::Flush(KSTrackingOrchestrator* orchestrator) {
    if (!orchestrator) return;
    _hasWarned = false;
    while (!_queue.empty()) {
        // The item is moved out and removed before it is delivered, so a delivery that touches the
        // queue cannot invalidate it.
        auto item = std::move(_queue.front());
        _queue.pop_front();
        if (auto* e = std::get_if<KSTrackingEvent>(&item))
            orchestrator->LogEvent(*e);
        else
            orchestrator->SetUserProperties(std::get<KSSetUserPropertiesEvent>(item).UserProperties);
    }
}

KSTrackingOrchestrator::KSTrackingOrchestrator() { CreateProviders(); }

KSTrackingOrchestrator::KSTrackingOrchestrator(
    std::vector<std::pair<std::shared_ptr<IKSTrackingService>, ProviderType>> providers) {
    for (auto& [service, type] : providers)
        Register(std::move(service), type);
}

KSTrackingOrchestrator::~KSTrackingOrchestrator() {
    if (_subscribed) KSEvent::Tracking::OnProviderReady.Remove(*this, &KSTrackingOrchestrator::OnProviderReady);
}

void KSTrackingOrchestrator::CreateProviders() {
    Register(std::make_shared<Providers::Firebase::KSFirebaseTrackingService>(), ProviderType::Firebase);
    Register(std::make_shared<HeldAppsFlyer>(Providers::AppsFlyer::KSAppsFlyerTrackingService::Instance()),
             ProviderType::AppsFlyer);
}

// The two lists grow together, one type per service, so both have the same length.
void KSTrackingOrchestrator::Register(std::shared_ptr<IKSTrackingService> service, ProviderType type) {
    _providers.push_back(std::move(service));
    _providerTypes.push_back(type);
}

void KSTrackingOrchestrator::Initialize(bool isConsent, bool isATTAuthorized) {
    if (_state != KSTrackingState::NotInitialized) return;
    // Subscribed before the providers are initialized, because a provider can report from inside
    // its Initialize call, as Firebase does when its check has already finished.
    KSEvent::Tracking::OnProviderReady.Add(*this, &KSTrackingOrchestrator::OnProviderReady);
    _subscribed = true;
    _state = KSTrackingState::Initializing;
    Providers::AppLovin::KSAppLovinEventService::Start();
    // With no provider there would be no report to wait for, so the switch to ready happens right
    // here.
    if (_providers.empty()) {
        KSLogHelper::Warning("[Tracking] Không có provider nào được biên dịch — ready ngay.");
        OnAllProvidersReady();
        return;
    }
    // weak_from_this needs this object to be owned by a shared_ptr; without one the pointer is
    // empty and the timeout does nothing.
    Public::Common::KSMainThreadDispatcher::EnqueueCoroutine(TimeoutRoutine(weak_from_this()));
    // Copied: a provider's report may run the flush, which may reach this list.
    const auto providers = _providers;
    for (const auto& provider : providers)
        provider->Initialize(isConsent, isATTAuthorized);
}

// Holds only a weak pointer during the wait, so a pending timeout does not keep the orchestrator
// alive. It ends quietly if the orchestrator is gone or already ready.
engine::Routine KSTrackingOrchestrator::TimeoutRoutine(std::weak_ptr<KSTrackingOrchestrator> weak) {
    co_await engine::RealSeconds(static_cast<float>(ProviderTimeoutSeconds));
    auto self = weak.lock();
    if (!self || self->_state == KSTrackingState::Ready) co_return;
    // Collects the registered types that have not reported: with Firebase and AppsFlyer registered
    // and only Firebase ready, the list names AppsFlyer.
    std::string missing;
    for (ProviderType type : self->_providerTypes) {
        if (self->_readyProviders.contains(type)) continue;
        if (!missing.empty()) missing += ", ";
        missing += TypeName(type);
    }
    // Reached when each registered type has reported but the count still falls short, as when two
    // providers share one type.
    if (missing.empty()) missing = "(không rõ)";
    KSLogHelper::Warning(engine::Format("[Tracking] Hết {0}s mà chưa đủ provider — ép ready. ", "10") +
                         "Chưa về: " + missing);
    self->OnAllProvidersReady();
}

// Counts distinct types against the number of providers. With two providers, Firebase's report
// gives 1 of 2 and waits, and AppsFlyer's gives 2 of 2 and completes. A report after a forced
// ready is still recorded, but changes nothing further.
void KSTrackingOrchestrator::OnProviderReady(ProviderType type) {
    if (!_readyProviders.insert(type).second) {
        KSLogHelper::Warning(engine::Format("[Tracking] {0} báo ready lần 2 — bỏ qua.", TypeName(type)));
        return;
    }
    KSLogHelper::Log(
        engine::Format("[Tracking] {0} ready ({1}/{2}).", TypeName(type), _readyProviders.size(), _providers.size()));
    if (_readyProviders.size() >= _providers.size()) OnAllProvidersReady();
}

void KSTrackingOrchestrator::OnAllProvidersReady() {
    // Both the last report and the timeout can lead here; only the first arrival does the work.
    if (_state == KSTrackingState::Ready) return;
    // The state changes before the flush, so flushed items go to the providers instead of back
    // into the queue. Queued items are delivered before the init state and the listeners learn of
    // readiness.
    _state = KSTrackingState::Ready;
    _queue.Flush(this);
    Public::Core::KSInitStateMachine::SetReady(Public::Common::KSInitState::Analystic);
    if (KSEvent::Tracking::OnAllProvidersReady) KSEvent::Tracking::OnAllProvidersReady();
}

void KSTrackingOrchestrator::LogEvent(const KSTrackingEvent& trackingEvent) {
    if (_state != KSTrackingState::Ready) {
        _queue.Enqueue(trackingEvent);
        return;
    }
    _eventRouter.RouteEvent(trackingEvent, _providers);
    // Called for each delivered event regardless of its provider list; queued events get here when
    // they are flushed.
    Providers::AppLovin::KSAppLovinEventService::Mirror(trackingEvent);
}

// Queued in the same queue as events, so properties set before an early event are still applied
// before it.
void KSTrackingOrchestrator::SetUserProperties(const KSParams& userpropertiesParam) {
    if (_state != KSTrackingState::Ready) {
        _queue.Enqueue(KSSetUserPropertiesEvent(userpropertiesParam));
        return;
    }
    for (const auto& provider : _providers)
        provider->SetUserProperties(userpropertiesParam);
}

// Passed on in any state, neither queued nor held back until ready.
void KSTrackingOrchestrator::SetConsent(bool consent, bool isATTAuthorized) {
    for (const auto& provider : _providers)
        provider->SetConsent(consent, isATTAuthorized);
}

void KSTrackingOrchestrator::SaveUserId(const std::string& userId) {
    // An id given before the Ready state is not kept for later.
    if (_state != KSTrackingState::Ready) return;
    for (const auto& provider : _providers)
        provider->SaveUserId(userId);
}

} // namespace KestrelSDK::Analytics::Tracking::Core
