/*
 * Carries calls from the program into the library's Java main class and brings the library's
 * callbacks back as delegate events. Calls to the main class go through one cached class handle,
 * and exceptions mostly end as a log line and a false result. Callbacks arrive in Invoke, which
 * reads and parses their arguments at once and posts the raising to the main thread. Initialize
 * registers the listener before it starts the library; ClearListener takes it off again and lets a
 * later EnsureListener register a new one.
 */
#include "publisher_sdk/ads/native/ks_native_jni.h"

#include <fmt/format.h>

#include "publisher_sdk/core/ks_log_helper.h"
#include "publisher_sdk/core/ks_main_thread_dispatcher.h"

namespace KestrelSDK::Ads::Native {
namespace {

using platform::android::JavaArgs;
using platform::android::JavaClass;
using platform::android::JavaValue;
using Utils::KSLogHelper;

// Used for the failure log in Call. Booleans are handled here, so setExpanded with true is logged
// with "True"; everything else takes the platform's text form.
std::string ArgumentText(const JavaValue& value) {
    if (const bool* flag = std::get_if<bool>(&value)) return *flag ? "True" : "False";
    return platform::android::ToJavaString(value);
}

// A delegate raised on the main thread, if anyone listens by then.
template <class Delegate, class... Args>
void RaiseLater(Delegate& event, Args... args) {
    // The arguments are copied into the action because it runs after the Java call has returned.
    // The delegate is captured by reference, which holds because the delegates passed in are
    // static members of KSNativeCallbacks. It is tested when the action runs, so a listener added
    // in between is still called.
    KSNativeListenerProxy::Post([&event, args...] {
        if (event) event(args...);
    });
}

} // namespace

// ---- the listener

void KSNativeListenerProxy::Post(std::function<void()> action) {
    Public::Common::KSMainThreadDispatcher::Post(std::move(action));
}

std::string KSNativeListenerProxy::TextAt(const JavaArgs& arguments, size_t index) {
    if (index >= arguments.size()) return "";
    return platform::android::ToJavaString(arguments[index]);
}

bool KSNativeListenerProxy::BoolAt(const JavaArgs& arguments, size_t index) {
    // Null is sorted out before the conversion, so a missing or null argument gives false without
    // a log line; only a value that fails to convert is reported.
    if (index >= arguments.size() || std::holds_alternative<std::monostate>(arguments[index])) return false;
    try {
        return platform::android::BooleanValue(arguments[index]);
    } catch (const std::exception& error) {
        KSLogHelper::Error(fmt::format("[Native] không đọc được tham số boolean thứ {}: {}", index, error.what()));
        return false;
    }
}

// Runs on the thread the library calls from. A missing argument does not stop the event:
// onAdFailed with two arguments hands "" to KSNativeAdError::Parse, and AdFailed is still raised,
// with code 0.
JavaValue KSNativeListenerProxy::Invoke(const std::string& methodName, const JavaArgs& args) {
    using C = KSNativeCallbacks;
    if (methodName == "onAdLoaded") {
        RaiseLater(C::AdLoaded, TextAt(args, 0), TextAt(args, 1), BoolAt(args, 2));
    } else if (methodName == "onAdFailed") {
        RaiseLater(C::AdFailed, TextAt(args, 0), TextAt(args, 1), KSNativeAdError::Parse(TextAt(args, 2)));
    } else if (methodName == "onAdShown") {
        RaiseLater(C::AdShown, TextAt(args, 0));
    } else if (methodName == "onAdImpression") {
        RaiseLater(C::AdImpression, TextAt(args, 0));
    } else if (methodName == "onAdClicked") {
        RaiseLater(C::AdClicked, TextAt(args, 0));
    } else if (methodName == "onAdClosed") {
        RaiseLater(C::AdClosed, TextAt(args, 0));
    } else if (methodName == "onAdRevenue") {
        RaiseLater(C::AdRevenue, TextAt(args, 0), KSNativeAdRevenue::Parse(TextAt(args, 1)));
    } else if (methodName == "onPlacementState") {
        RaiseLater(C::PlacementState, TextAt(args, 0), KSNativeStateParser::Parse(TextAt(args, 1)));
    } else if (methodName == "onAdExpandedChanged") {
        RaiseLater(C::AdExpandedChanged, TextAt(args, 0), BoolAt(args, 1), TextAt(args, 2));
    } else {
        // These three come from java.lang.Object and can reach a proxy like any interface method,
        // so they are not reported as unknown. Like the unknown names, they are answered by
        // DefaultInvoke.
        if (methodName != "equals" && methodName != "hashCode" && methodName != "toString")
            KSLogHelper::Error("[Native] AAR gọi method '" + methodName +
                               "' mà SDK không biết — AAR mới hơn bridge trong SDK, cập nhật Ads/Native/.");
        return DefaultInvoke(methodName, args);
    }
    // The handled callbacks give Java null as their result.
    return std::monostate{};
}

// ---- the bridge

const JavaClass& KSNativeJni::Bridge() {
    // Created on first use. If the constructor throws, _bridge stays empty and the next call tries
    // again.
    if (!_bridge) _bridge = std::make_shared<JavaClass>(MainClass);
    return *_bridge;
}

// Bridge() is called inside the try, so a failure to get the class is reported like a failed call.
// True means only that nothing was thrown; the Java result is dropped, which is why IsReady and
// Initialize make their own calls.
bool KSNativeJni::Call(const std::string& method, const JavaArgs& arguments) {
    try {
        Bridge().CallStatic(method, arguments);
        return true;
    } catch (const std::exception& error) {
        std::string joined;
        for (size_t i = 0; i < arguments.size(); ++i)
            joined += (i ? ", " : "") + ArgumentText(arguments[i]);
        KSLogHelper::Error("[Native] " + method + "(" + joined + ") ném exception: " + error.what());
        return false;
    }
}

void KSNativeJni::EnsureListener() {
    // _proxy alone decides whether to register. An exception from the registration goes to the
    // caller, and Initialize catches it; the next Initialize then returns here at once and carries
    // on without a second attempt, until ClearListener empties _proxy.
    if (_proxy) return;
    // Remembered before it is registered, so that a failed registration is not tried again.
    _proxy = std::make_shared<KSNativeListenerProxy>();
    Bridge().CallStatic("setListener", {std::shared_ptr<platform::android::JavaProxy>(_proxy)});
}

bool KSNativeJni::Initialize(const std::string& configJson) {
    try {
        // Comes before "initialize" so that callbacks raised during initialization already have a
        // receiver.
        EnsureListener();
        const JavaClass player(platform::android::Player::ClassName);
        const JavaValue activity = player.GetStatic(platform::android::Player::CurrentActivityField);
        // Without an activity the library is not started, but the listener stays registered, so a
        // later Initialize can simply run again.
        if (std::holds_alternative<std::monostate>(activity)) {
            KSLogHelper::Error("[Native] GantryPlayer.currentActivity == null — Initialize gọi quá sớm.");
            return false;
        }
        const JavaValue accepted = Bridge().CallStatic("initialize", {activity, configJson});
        // Only a Java boolean true counts as accepted; null or a value of another type leaves the
        // pointer null and gives false.
        const bool* ok = std::get_if<bool>(&accepted);
        return ok && *ok;
    } catch (const std::exception& error) {
        KSLogHelper::Error(std::string("[Native] Initialize ném exception: ") + error.what());
        return false;
    }
}

// Like the other void wrappers below, this drops the result of Call, so a failure shows only in
// the log.
void KSNativeJni::SetLogLevel(const std::string& level) { Call("setLogLevel", {level}); }
void KSNativeJni::Load(const std::string& placementId) { Call("load", {placementId}); }
void KSNativeJni::LoadAll() { Call("loadAll", {}); }

// An exception counts as not ready, the same answer as a false or non-boolean result.
bool KSNativeJni::IsReady(const std::string& placementId) {
    try {
        const JavaValue ready = Bridge().CallStatic("isReady", {placementId});
        const bool* flag = std::get_if<bool>(&ready);
        return flag && *flag;
    } catch (const std::exception& error) {
        KSLogHelper::Error("[Native] isReady('" + placementId + "') ném exception: " + error.what());
        return false;
    }
}

// True says that the call returned without an exception, not that the ad is on screen; that is
// announced by the AdShown event.
bool KSNativeJni::Show(const std::string& placementId, const std::string& specJson) {
    return Call("show", {placementId, specJson});
}
void KSNativeJni::Hide(const std::string& placementId) { Call("hide", {placementId}); }
void KSNativeJni::SetExpanded(const std::string& placementId, bool expanded) {
    Call("setExpanded", {placementId, expanded});
}
void KSNativeJni::Destroy(const std::string& placementId) { Call("destroy", {placementId}); }
void KSNativeJni::DestroyAll() { Call("destroyAll", {}); }
void KSNativeJni::OpenAdInspector() { Call("openAdInspector", {}); }

void KSNativeJni::ClearListener() {
    try {
        Bridge().CallStatic("setListener", {std::monostate{}});
    } catch (const std::exception& error) {
        KSLogHelper::Error(std::string("[Native] clearListener ném exception: ") + error.what());
    }
    // Dropped even when the Java call failed, so HasListener turns false and EnsureListener can
    // register a fresh proxy. Events already posted are still raised, since their actions hold the
    // delegate and not the proxy.
    _proxy.reset();
}

// Makes its own class handle on each call, apart from Bridge(). A failure is returned as readable
// text in place of the version and is not logged, so the result should not be parsed as a version
// number.
std::string KSNativeJni::NativeVersion() {
    try {
        return platform::android::ToJavaString(JavaClass(VersionClass).CallStatic("get"));
    } catch (const std::exception& error) { return std::string("không đọc được (") + error.what() + ")"; }
}

} // namespace KestrelSDK::Ads::Native
