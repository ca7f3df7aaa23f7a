/*
 * Signs in by device id and uploads the data checklist with the token obtained. Both managers own
 * a separate HTTP client, so UpConfigs first awaits the shared sign-in, then copies its token into
 * its own client, and only then posts. The _isAuthing flag makes concurrent callers of
 * EnsureAuthenticated wait for one sign-in instead of starting a second. Results travel through
 * callbacks, and the token lives only in memory.
 */
#include "publisher_sdk/core/tracking/ks_auth_manager.h"

#include <memory>
#include <utility>

#include "engine/core/format.h"
#include "platform/device.h"
#include "publisher_sdk/core/ks_log_helper.h"

namespace KestrelSDK::Public::Auth {
namespace {

using Utils::KSLogHelper;
using Method = KSAuthServiceManager::KSAuthHttpMethod;
using Response = std::optional<platform::HttpResponse>;

constexpr const char* TokenMissingInAnswer = "access_token not found in response";

// A token goes into a request header as it is: one that is not a non-empty line of text is no token.
bool UsableToken(engine::json::View token) {
    // An empty text is refused because an empty token means "not signed in" throughout these
    // managers.
    if (!token.IsString() || token.String().empty()) return false;
    // Control characters, line breaks above all, would break up the header line. The loop variable
    // is unsigned so that bytes from 0x80 up are not taken for negative numbers and refused.
    for (unsigned char c : token.String())
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// Keeps the JSON type of each value: an int64_t 5 is written as 5, not "5", and an unset value as
// null. The last branch takes every remaining alternative as text, so a new non-text alternative
// in KSValue needs a branch of its own.
void WriteValue(engine::json::Writer out, const KSValue& value) {
    std::visit(
        [&out](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>)
                out.SetNull();
            else if constexpr (std::is_same_v<V, bool>)
                out.SetBool(v);
            else if constexpr (std::is_same_v<V, int32_t> || std::is_same_v<V, int64_t>)
                out.SetInt(v);
            else if constexpr (std::is_same_v<V, float>)
                out.SetFloat(v);
            else if constexpr (std::is_same_v<V, double>)
                out.SetDouble(v);
            else
                out.SetString(v);
        },
        value);
}

std::string OrUnknown(std::string text) { return text.empty() ? "Unknown" : text; }

} // namespace

void KSBaseAuthServiceManager::SetAccessToken(std::string token) {
    // The client gets its copy first, because the next line moves the token away. An empty token
    // makes later calls go out without an Authorization header.
    ServiceManager.SetBearerToken(token);
    _AccessToken = std::move(token);
}

engine::Routine KSAuthManager::DoAuthen(Success successEvent, Failure failureEvent) {
    _isAuthing = true;
    KSLogHelper::Log("[KSAuth] DoAuthen → POST /auth/login");
    engine::json::Value body;
    body.Write().Member("device_id").SetString(platform::Device::UniqueId());

    // The flag is cleared before the caller is told, so the caller's callback may start a new
    // sign-in. These callbacks hold this, so the manager must outlive the routine.
    auto onFailure = [this, failureEvent](const Response& response, int64_t code, const std::string& message) {
        KSLogHelper::Error(engine::Format("[KSAuth] DoAuthen failed [{0}]: {1}", code, message));
        _isAuthing = false;
        if (failureEvent) failureEvent(response, code, message);
    };
    auto onSuccess = [this, successEvent, onFailure](const Response& response, const KSVerifyResponseObjects& data) {
        const engine::json::View token = data.Data.Read().Find("access_token");
        if (!UsableToken(token)) {
            KSLogHelper::Warning("[KSAuth] DoAuthen — access_token not found in response");
            // The answer arrived but holds no usable token, so it takes the failure path with code
            // 0 and the response attached; onFailure also clears the flag.
            onFailure(response, 0, TokenMissingInAnswer);
            return;
        }
        SetAccessToken(std::string(token.String()));
        KSLogHelper::Log("[KSAuth] DoAuthen success — AccessToken set");
        _isAuthing = false;
        if (successEvent) successEvent(response, data);
    };
    co_await ServiceManager.CallAPI(LoginPath, Method::Post, std::move(body), onSuccess, onFailure, MaxRetries,
                                    RetryDelaySeconds);
}

engine::Routine KSAuthManager::EnsureAuthenticated(Failure failureEvent) {
    if (!AccessToken().empty()) co_return;
    if (!_isAuthing) {
        KSLogHelper::Log("[KSAuth] EnsureAuthenticated — no token, calling DoAuthen...");
        // No success callback is needed, since DoAuthen stores the token itself and the caller
        // reads it afterwards.
        co_await DoAuthen(nullptr, failureEvent);
        co_return;
    }
    KSLogHelper::Log("[KSAuth] EnsureAuthenticated — waiting for ongoing auth...");
    // The flag is checked once per step, so a sign-in that ends after 2.3 s is noticed at 3 s. The
    // loop also ends early when that sign-in fails; the token check below then decides.
    for (int steps = 0; _isAuthing && steps < WaitSteps; ++steps)
        co_await engine::GameSeconds(1.0);
    if (!AccessToken().empty()) co_return;
    KSLogHelper::Error("[KSAuth] EnsureAuthenticated — timeout after 5s");
    // The 401 is set here and does not come from a server, which is why no response is passed.
    if (failureEvent) failureEvent(std::nullopt, 401, "Authentication timeout");
}

engine::Routine KSInternalServiceManager::UpConfigs(KSParams data, Success successEvent, Failure failureEvent) {
    KSAuthManager& auth = KSAuthManager::SharedInstance();
    // Shared, because the callback is copied on its way through the sign-in and must still set the
    // flag that this routine reads.
    auto reported = std::make_shared<bool>(false);
    co_await auth.EnsureAuthenticated(
        [failureEvent, reported](const Response& response, int64_t code, const std::string& message) {
            KSLogHelper::Error(engine::Format("[KSInternal] Auth failed [{0}]: {1}", code, message));
            *reported = true;
            if (failureEvent) failureEvent(response, code, message);
        });
    // Must come before CallAPI, which reads the bearer token while it builds the headers.
    SetAccessToken(auth.AccessToken());
    if (AccessToken().empty()) {
        if (*reported) co_return; // the caller has heard of this failure already
        KSLogHelper::Error("[KSInternal] Access token is missing");
        if (failureEvent) failureEvent(std::nullopt, 0, "Access token is missing");
        co_return;
    }

    engine::json::Value body;
    engine::json::Writer root = body.Write();
    root.Member("bundle_number").SetString(OrUnknown(platform::Device::PackageId()));
    root.Member("app_version").SetString(OrUnknown(platform::Device::AppVersion()));
    engine::json::Writer verify = root.Member("data_verify");
    // Makes data_verify an empty object, {}, even when data has no entries.
    verify.SetObject();
    for (const auto& [key, value] : data)
        WriteValue(verify.Member(key), value);

    co_await ServiceManager.CallAPI(
        ChecklistPath, Method::Post, std::move(body),
        [successEvent](const Response& response, const KSVerifyResponseObjects& envelope) {
            KSLogHelper::Log("[KSInternal] UpConfigs success");
            if (successEvent) successEvent(response, envelope);
        },
        [failureEvent](const Response& response, int64_t code, const std::string& message) {
            KSLogHelper::Error(engine::Format("[KSInternal] UpConfigs failed [{0}]: {1}", code, message));
            if (failureEvent) failureEvent(response, code, message);
        },
        KSAuthManager::MaxRetries, KSAuthManager::RetryDelaySeconds);
}

} // namespace KestrelSDK::Public::Auth
