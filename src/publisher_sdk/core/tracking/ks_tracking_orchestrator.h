// The analytics core: the providers and their readiness, the hold queue and the 10 s forced ready, and the router
// that picks which provider receives which event. Everything here runs on the main thread.
#pragma once

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/routine.h"
#include "publisher_sdk/core/tracking/ks_tracking_event.h"

namespace KestrelSDK::Analytics::Tracking::Core {

using Models::KSSetUserPropertiesEvent;
using Models::KSTrackingEvent;
using Models::ProviderType;
using Providers::Base::IKSTrackingService;

enum class KSTrackingState : int32_t { NotInitialized = 0, Initializing = 1, Ready = 2, Disabled = 3, Failed = 4 };

class KSTrackingOrchestrator;

class KSEventRouter {
public:
    // Hands the event to every provider enabled for it, in list order. A provider's failure ends the routing.
    void RouteEvent(const KSTrackingEvent& trackingEvent,
                    const std::vector<std::shared_ptr<IKSTrackingService>>& providers) const;
    // The provider type read from a class name; none for a provider that takes every event.
    static std::optional<ProviderType> TypeOf(const std::string& className);
};

// Holds events and user-property updates, in order, until tracking is ready. Never drops anything.
class KSTrackingQueue {
public:
    static constexpr size_t WarnThreshold = 200;

    void Enqueue(const KSTrackingEvent& trackingEvent);
    void Enqueue(const KSSetUserPropertiesEvent& propertiesEvent);
    void Flush(KSTrackingOrchestrator* orchestrator);
    void Clear() { _queue.clear(); }
    size_t Count() const { return _queue.size(); }

private:
    void CheckGrowth();

    std::deque<std::variant<KSTrackingEvent, KSSetUserPropertiesEvent>> _queue;
    bool _hasWarned = false;
};

class KSTrackingOrchestrator : public IKSTrackingService, public std::enable_shared_from_this<KSTrackingOrchestrator> {
public:
    static constexpr double ProviderTimeoutSeconds = 10.0;

    // Registers the Firebase service and the process-wide attribution service.
    KSTrackingOrchestrator();
    // With the given providers instead (tests).
    explicit KSTrackingOrchestrator(
        std::vector<std::pair<std::shared_ptr<IKSTrackingService>, ProviderType>> providers);
    ~KSTrackingOrchestrator() override;

    void Initialize(bool isConsent, bool isATTAuthorized) override;
    void LogEvent(const KSTrackingEvent& trackingEvent) override;
    void SetConsent(bool consent, bool isATTAuthorized) override;
    void SetUserProperties(const KSParams& userpropertiesParam) override;
    void SaveUserId(const std::string& userId) override;
    std::string ClassName() const override { return "KSTrackingOrchestrator"; }

    KSTrackingState State() const { return _state; }
    size_t QueuedCount() const { return _queue.Count(); }

private:
    void CreateProviders();
    void Register(std::shared_ptr<IKSTrackingService> service, ProviderType type);
    void OnProviderReady(ProviderType type);
    void OnAllProvidersReady();
    static engine::Routine TimeoutRoutine(std::weak_ptr<KSTrackingOrchestrator> self);

    std::vector<std::shared_ptr<IKSTrackingService>> _providers;
    std::vector<ProviderType> _providerTypes;
    std::set<ProviderType> _readyProviders;
    KSEventRouter _eventRouter;
    KSTrackingQueue _queue;
    KSTrackingState _state = KSTrackingState::NotInitialized;
    bool _subscribed = false;
};

} // namespace KestrelSDK::Analytics::Tracking::Core
