// An HTTP client: each request is sent on a worker thread and its response handed back on the main thread,
// through the engine's main-thread queue, at the next frame.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct HttpRequest {
    std::string Method = "GET"; // GET, POST, PUT, DELETE, ...
    std::string Url;            // http or https only
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;
    float TimeoutSeconds = 30.0f;
};

struct HttpResponse {
    long Status = 0;   // 0 when no answer came
    std::string Error; // empty unless the exchange failed (no connection, a timeout, an HTTP error status)
    std::string Body;

    bool Ok() const { return Error.empty(); }
};

class Http {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    // Safe from any thread; the callback runs on the main thread when the frame loop drains the queue.
    static void Send(HttpRequest request, Callback done);
    // Requests sent whose callbacks have not been queued yet.
    static std::size_t InFlight();
    // Abandons waiting requests, aborts the running one and stops the worker; their callbacks never run.
    static void Shutdown();

    // Percent-encodes everything but the unreserved characters (letters, digits, "-", ".", "_", "~").
    static std::string Escape(std::string_view text);
};

} // namespace platform
