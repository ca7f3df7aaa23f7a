// The program's side of the boundary to the native-ads library: static calls into its main class (each failure
// caught and logged, never let through), its version, and the one listener object that receives its callbacks on
// the library's threads and raises them as events on the main thread, with the values read at call time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vendors/android/android_bridge.h"
#include "publisher_sdk/ads/native/ks_native_json.h"
#include "publisher_sdk/core/ks_delegate.h"

namespace KestrelSDK::Ads::Native {

// The library's callbacks, raised on the main thread.
struct KSNativeCallbacks {
    static inline KSDelegate<void(const std::string& placement, const std::string& adUnitId, bool fromCache)> AdLoaded;
    static inline KSDelegate<void(const std::string& placement, const std::string& adUnitId,
                                  const KSNativeAdError& error)>
        AdFailed;
    static inline KSDelegate<void(const std::string& placement)> AdShown;
    static inline KSDelegate<void(const std::string& placement)> AdImpression;
    static inline KSDelegate<void(const std::string& placement)> AdClicked;
    static inline KSDelegate<void(const std::string& placement)> AdClosed;
    static inline KSDelegate<void(const std::string& placement, const KSNativeAdRevenue& revenue)> AdRevenue;
    static inline KSDelegate<void(const std::string& placement, KSNativeAdState state)> PlacementState;
    static inline KSDelegate<void(const std::string& placement, bool expanded, const std::string& source)>
        AdExpandedChanged;
};

// The library's listener interface, implemented by the program.
class KSNativeListenerProxy : public platform::android::JavaProxy {
public:
    static constexpr const char* InterfaceName = "com.kestrel.ksnative.KSNativeAdListener";
    KSNativeListenerProxy() : JavaProxy(InterfaceName) {}
    platform::android::JavaValue Invoke(const std::string& methodName,
                                        const platform::android::JavaArgs& arguments) override;
    static void Post(std::function<void()> action);

    // The argument as text ("" when missing or null) and as a truth value (false when missing, null or unreadable).
    static std::string TextAt(const platform::android::JavaArgs& arguments, size_t index);
    static bool BoolAt(const platform::android::JavaArgs& arguments, size_t index);
};

class KSNativeJni {
public:
    static constexpr const char* MainClass = "com.kestrel.ksnative.KSNativeAds";
    static constexpr const char* VersionClass = "com.kestrel.ksnative.KSNativeVersion";
    static constexpr bool IsSupported = true;

    static bool Initialize(const std::string& configJson);
    static void SetLogLevel(const std::string& level);
    static void Load(const std::string& placementId);
    static void LoadAll();
    static bool IsReady(const std::string& placementId);
    // False when the library's show call failed: then nothing was shown and no callback will come.
    static bool Show(const std::string& placementId, const std::string& specJson);
    static void Hide(const std::string& placementId);
    static void SetExpanded(const std::string& placementId, bool expanded);
    static void Destroy(const std::string& placementId);
    static void DestroyAll();
    static void OpenAdInspector();
    static void EnsureListener();
    static void ClearListener();
    static std::string NativeVersion();
    static bool HasListener() { return _proxy != nullptr; }
    // Forgets the class handle and the listener, so that a test's own library is found.
    static void ResetForTests() {
        _bridge.reset();
        _proxy.reset();
    }

private:
    static const platform::android::JavaClass& Bridge();
    // Calls a void method of the main class; a failure is logged and reported as false.
    static bool Call(const std::string& method, const platform::android::JavaArgs& arguments);

    inline static std::shared_ptr<platform::android::JavaClass> _bridge;
    inline static std::shared_ptr<KSNativeListenerProxy> _proxy;
};

} // namespace KestrelSDK::Ads::Native
