// The SDK's client for the publisher's own backend: one JSON call with the default headers and retries. The base
// address and the app key come from the main configuration document; the bearer token is set by whoever signed in.
// The call is a routine that a main-thread routine runner steps to its end; its result comes back through callbacks.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/routine.h"
#include "engine/json/json.h"
#include "platform/http.h"

namespace KestrelSDK::Public::Auth {

// The backend's answer envelope. Members are matched by name ignoring letter case; absent ones keep these defaults.
struct KSVerifyResponseObjects {
    bool Success = true;
    int32_t Code = 0;
    std::string Message;
    engine::json::Value Data = EmptyObject();
    RECORD(Success, Code, Message, Data)

    // Data written as JSON text.
    std::string DataToString() const { return Data.Dump(); }

private:
    static engine::json::Value EmptyObject();
};

class KSAuthServiceManager {
public:
    enum class KSAuthHttpMethod { Get = 0, Post = 1, Put = 2, Delete = 3 };

    // `response` is the finished exchange, or none for a failure found without one.
    using KSAuthResponseSuccessEvent =
        std::function<void(const std::optional<platform::HttpResponse>& response, const KSVerifyResponseObjects& data)>;
    using KSAuthResponseFailureEvent = std::function<void(const std::optional<platform::HttpResponse>& response,
                                                          int64_t errorCode, const std::string& errorMessage)>;

    // Reads the base address (every trailing "/" removed) and the app key from the main configuration document;
    // both stay empty when it or its app section lacks them.
    KSAuthServiceManager();

    const std::string& BaseUrlString() const { return _baseUrlString; }
    const std::string& AppKey() const { return _appKey; }
    const std::string& BearerToken() const { return _bearerToken; }
    void SetBearerToken(std::string token) { _bearerToken = std::move(token); }

    // Sends `bodyParams` (an object; null for none) to the path, at most `maxRetries` attempts `retryDelay` seconds
    // of game time apart. A transport or HTTP error is a failed attempt; a finished exchange goes to successEvent
    // with its envelope, whatever the envelope's Success says. Either callback may be empty. The headers, and so
    // the bearer token, are taken when the call starts.
    engine::Routine CallAPI(std::string path, KSAuthHttpMethod method, engine::json::Value bodyParams,
                            KSAuthResponseSuccessEvent successEvent, KSAuthResponseFailureEvent failureEvent,
                            int maxRetries, float retryDelay);

    // The response text with the value of every "access_token" member hidden, for the log.
    static std::string MaskAccessTokens(std::string_view text);
    static std::string_view MethodName(KSAuthHttpMethod method);

private:
    std::string _baseUrlString;
    std::string _appKey;
    std::string _bearerToken;
};

} // namespace KestrelSDK::Public::Auth
