/*
 * Builds one JSON request to the backend and runs its attempts as a routine. CallAPI assembles
 * address, headers and body at once and hands copies to Attempts, which sends, waits for the
 * client's callback, and retries failed exchanges. A good exchange is read into the answer
 * envelope and given to the success callback; an unreadable one goes to the failure callback
 * without another attempt. Response bodies pass through MaskAccessTokens before they are logged.
 */
#include "publisher_sdk/core/tracking/ks_auth_service_manager.h"

#include <memory>
#include <utility>

#include "engine/core/format.h"
#include "publisher_sdk/core/config/ks_config_controller.h"
#include "publisher_sdk/core/ks_log_helper.h"

namespace KestrelSDK::Public::Auth {
namespace {

using Utils::KSLogHelper;
using Success = KSAuthServiceManager::KSAuthResponseSuccessEvent;
using Failure = KSAuthServiceManager::KSAuthResponseFailureEvent;

// The quotes belong to the pattern, so a longer name such as "my_access_token" does not match.
constexpr std::string_view TokenMember = "\"access_token\"";
constexpr std::string_view HiddenToken = "***";

// One request's answer, filled on the main thread by the HTTP client's callback.
struct Exchange {
    bool Finished = false;
    platform::HttpResponse Response;
};

// The text form of a body value inside a query: texts as they are, "" for null, anything else as compact JSON.
std::string QueryText(engine::json::View value) {
    if (value.IsNull()) return "";
    if (value.IsBool()) return value.Bool() ? "True" : "False";
    return value.Text();
}

// Joins the members in their order: {"a": true, "b": null} becomes "a=True&b=".
std::string Query(engine::json::View body) {
    std::string query;
    for (size_t i = 0; i < body.Size(); ++i) {
        if (!query.empty()) query += '&';
        query += std::string(body.Key(i)) + "=" + platform::Http::Escape(QueryText(body.At(i)));
    }
    return query;
}

// Reads the envelope; the reason when the text is not a JSON object of its shape.
std::optional<std::string> ReadEnvelope(const std::string& text, KSVerifyResponseObjects& envelope) {
    // No value returned means success; otherwise the returned text is the reason that Attempts
    // logs and passes to the failure callback.
    engine::json::Value parsed;
    // The parser's own message quotes what it last read, which may be a piece of a token: it is not passed on.
    if (auto status = engine::json::Parse(text, parsed, "response"); !status)
        return std::string("response: not valid JSON");
    if (!parsed.Read().IsObject()) return std::string("response: expected an object");
    if (auto status = engine::json::Populate(envelope, parsed.Read(), "response"); !status) return status.Message();
    return std::nullopt;
}

// The attempts of one call. Everything it needs is copied in, so the manager that started it may go meanwhile.
engine::Routine Attempts(platform::HttpRequest request, Success successEvent, Failure failureEvent, int maxRetries,
                         float retryDelay) {
    int attempt = 0;
    // maxRetries counts all attempts, the first included, and must be at least 1: with 0 nothing
    // is sent and no callback runs. With 3 attempts that all fail there are two waits, and
    // failureEvent gets the last response.
    while (attempt < maxRetries) {
        // A fresh exchange per attempt keeps an old Finished flag from ending the next wait. It is
        // shared with the callback, so the callback can still write to it if the routine is gone
        // by then.
        auto exchange = std::make_shared<Exchange>();
        platform::Http::Send(request, [exchange](const platform::HttpResponse& response) {
            exchange->Response = response;
            exchange->Finished = true;
        });
        co_await engine::Until([exchange] { return exchange->Finished; });
        const platform::HttpResponse response = std::move(exchange->Response);

        if (!response.Ok()) {
            ++attempt;
            KSLogHelper::Log(
                engine::Format("[KSAuth] attempt {0}/{1} failed: {2}", attempt, maxRetries, response.Error));
            if (attempt < maxRetries) {
                co_await engine::GameSeconds(retryDelay);
                continue;
            }
            if (failureEvent) failureEvent(response, response.Status, response.Error);
            co_return;
        }

        KSLogHelper::Log("[KSAuth] response: " + KSAuthServiceManager::MaskAccessTokens(response.Body));
        // Without a success callback the body is not parsed, so an unreadable envelope is not
        // reported either.
        if (!successEvent) co_return;
        KSVerifyResponseObjects envelope;
        if (auto reason = ReadEnvelope(response.Body, envelope)) {
            KSLogHelper::Error("[KSAuth] parse error: " + *reason);
            // Code 0 tells an unreadable answer apart from a failed exchange, which carries the
            // response's status.
            if (failureEvent) failureEvent(response, 0, *reason);
            co_return;
        }
        successEvent(response, envelope);
        co_return;
    }
}

} // namespace

// Keeps Data an object when the answer has none, so a lookup by member name finds nothing instead
// of meeting a null.
engine::json::Value KSVerifyResponseObjects::EmptyObject() {
    engine::json::Value value;
    value.Write().SetObject();
    return value;
}

KSAuthServiceManager::KSAuthServiceManager() {
    // The configuration is read once, here, so it has to be loaded before the manager is
    // constructed; later changes are not picked up.
    const auto config = Config::KSConfigController::MainConfig();
    if (!config || !config->app) return;
    _baseUrlString = config->app->baseApiDomain;
    // Paths begin with "/", so "host//" is cut to "host" and joins "/auth/login" with a single
    // slash.
    while (_baseUrlString.ends_with('/'))
        _baseUrlString.pop_back();
    _appKey = config->app->appKey;
}

// Gives the name for the log line; CallAPI picks the verb that is sent by itself. The final return
// covers values outside the enum.
std::string_view KSAuthServiceManager::MethodName(KSAuthHttpMethod method) {
    switch (method) {
    case KSAuthHttpMethod::Get:
        return "Get";
    case KSAuthHttpMethod::Post:
        return "Post";
    case KSAuthHttpMethod::Put:
        return "Put";
    case KSAuthHttpMethod::Delete:
        return "Delete";
    }
    return "Get";
}

engine::Routine KSAuthServiceManager::CallAPI(std::string path, KSAuthHttpMethod method, engine::json::Value bodyParams,
                                              KSAuthResponseSuccessEvent successEvent,
                                              KSAuthResponseFailureEvent failureEvent, int maxRetries,
                                              float retryDelay) {
    // Anything that is not an object, such as null, is replaced by an empty one, so a Post without
    // parameters sends {}.
    if (!bodyParams.Read().IsObject()) bodyParams.Write().SetObject();
    platform::HttpRequest request;
    request.Url = _baseUrlString + path;
    request.Headers = {{"Content-Type", "application/json"}, {"x-app-key", _appKey}, {"os", "android"}};
    if (!_bearerToken.empty()) request.Headers.emplace_back("Authorization", "Bearer " + _bearerToken);
    // Get carries its parameters in the address and leaves the request's method and body at their
    // defaults; the others send them as a JSON body.
    if (method == KSAuthHttpMethod::Get) {
        if (bodyParams.Read().Size() > 0) request.Url += "?" + Query(bodyParams.Read());
    } else {
        request.Method = method == KSAuthHttpMethod::Post ? "POST" : method == KSAuthHttpMethod::Put ? "PUT" : "DELETE";
        request.Body = bodyParams.Dump();
    }
    KSLogHelper::Log(engine::Format("[KSAuth] {0} {1}", MethodName(method), request.Url));
    // This method is no coroutine itself: the request is complete when it returns, so a token set
    // later does not affect this call's retries.
    return Attempts(std::move(request), std::move(successEvent), std::move(failureEvent), maxRetries, retryDelay);
}

// Scans the raw text instead of parsing it, so a body that is not valid JSON is masked as well. In
// {"access_token":"abc","x":1} the name starts at 1, the value at 16, and end becomes 21; the
// result is {"access_token":"***","x":1}.
std::string KSAuthServiceManager::MaskAccessTokens(std::string_view text) {
    std::string masked;
    size_t copied = 0;
    for (size_t at = text.find(TokenMember); at != std::string_view::npos; at = text.find(TokenMember, at)) {
        size_t value = at + TokenMember.size();
        while (value < text.size() && (text[value] == ' ' || text[value] == '\t' || text[value] == '\n' ||
                                       text[value] == '\r' || text[value] == ':'))
            ++value;
        // The value runs to the closing quote of a text, or to the next separator of anything else.
        size_t end = value;
        if (end < text.size() && text[end] == '"') {
            // A backslash skips the character after it, so an escaped quote does not end the value
            // early.
            for (++end; end < text.size() && text[end] != '"'; ++end)
                if (text[end] == '\\') ++end;
            // Steps past the closing quote but never past the text: an unterminated value is
            // hidden to its end, and the substr calls below stay in range.
            end = std::min(end + 1, text.size());
        } else {
            while (end < text.size() && text[end] != ',' && text[end] != '}' && text[end] != ']')
                ++end;
        }
        masked.append(text.substr(copied, value - copied));
        if (end > value) masked.append("\"").append(HiddenToken).append("\"");
        // Both positions move behind the hidden value, so its content is neither copied nor
        // searched.
        copied = end;
        at = std::max(end, at + TokenMember.size());
    }
    masked.append(text.substr(copied));
    return masked;
}

} // namespace KestrelSDK::Public::Auth
