/*
 * Sends requests to a small server on the loopback address and checks what comes back, both for
 * answers and for failures. A finished request does not call back by itself: its callback waits in
 * engine::MainQueue until the queue is drained, and runs on the thread that drains it. The tests
 * have no frame loop, so they drain the queue themselves until the expected number of responses
 * has arrived.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/core/main_queue.h"
#include "platform/http.h"
#include "support/expect_log.h"
#include "support/loopback_server.h"

namespace {

using testsupport::LoopbackServer;

std::string Reply(int status, const std::string& body) { return LoopbackServer::Reply(status, body); }

// Drains the main-thread queue, as the frame loop does, until the condition holds (at most ten seconds).
template <class F>
bool DrainUntil(F done) {
    // 2000 rounds of 5 ms make the ten seconds. The condition is tested again right after Drain,
    // so no sleep follows the response that fulfils it.
    for (int i = 0; i < 2000 && !done(); ++i) {
        engine::MainQueue::Drain();
        if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

} // namespace

TEST(Http, ResponsesComeBackOnTheMainThread) {
    // The callbacks hold these by reference, so they are declared outside the server's block and
    // outlive the requests.
    std::vector<platform::HttpResponse> responses;
    std::vector<std::thread::id> threads;
    {
        // The replies are given out in order: the login gets the 200 and the status request the
        // 500.
        LoopbackServer server({Reply(200, R"({"success":true})"), Reply(500, "down")});
        platform::Http::Send({.Method = "POST",
                              .Url = server.Url("/auth/login"),
                              .Headers = {{"Content-Type", "application/json"}, {"x-app-key", "key"}},
                              .Body = R"({"device_id":"abc"})"},
                             [&](const platform::HttpResponse& response) {
                                 responses.push_back(response);
                                 threads.push_back(std::this_thread::get_id());
                             });
        // Without a Method the request goes out as GET.
        platform::Http::Send({.Url = server.Url("/status?a=1")}, [&](const platform::HttpResponse& response) {
            responses.push_back(response);
            threads.push_back(std::this_thread::get_id());
        });
        EXPECT_TRUE(responses.empty()); // never inside Send
        ASSERT_TRUE(DrainUntil([&] { return responses.size() == 2; }));
        ASSERT_EQ(server.Requests().size(), 2u);
        const std::string login = server.Requests()[0];
        EXPECT_TRUE(login.starts_with("POST /auth/login HTTP/1.1\r\n"));
        EXPECT_NE(login.find("x-app-key: key\r\n"), std::string::npos);
        EXPECT_TRUE(login.ends_with(R"({"device_id":"abc"})"));
        EXPECT_TRUE(server.Requests()[1].starts_with("GET /status?a=1 HTTP/1.1\r\n"));
    }
    EXPECT_TRUE(responses[0].Ok());
    EXPECT_EQ(responses[0].Status, 200);
    EXPECT_EQ(responses[0].Body, R"({"success":true})");
    // A 500 is not Ok, yet its status and body still reach the caller.
    EXPECT_FALSE(responses[1].Ok());
    EXPECT_EQ(responses[1].Status, 500);
    EXPECT_EQ(responses[1].Body, "down");
    for (auto id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(platform::Http::InFlight(), 0u);
}

TEST(Http, FailuresAreReportedNotThrown) {
    // A loopback port that nobody listens on: bound, then closed again.
    int port = 0;
    {
        // The address is zeroed, so its port is 0 and bind lets the system pick a free one;
        // getsockname then tells which it was.
        const int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        close(probe);
    }
    std::vector<platform::HttpResponse> responses;
    const auto keep = [&](const platform::HttpResponse& response) { responses.push_back(response); };
    platform::Http::Send({.Url = "http://127.0.0.1:" + std::to_string(port) + "/"}, keep);
    // A refused scheme is reported through the callback too, so a caller handles it just like a
    // failed connection.
    platform::Http::Send({.Url = "file:///etc/passwd"}, keep);
    ASSERT_TRUE(DrainUntil([&] { return responses.size() == 2; }));
    for (const auto& response : responses) {
        EXPECT_FALSE(response.Ok());
        // Status 0 means that no HTTP answer came at all, which sets these failures apart from an
        // error status such as 500.
        EXPECT_EQ(response.Status, 0);
    }
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "only http and https"));
    // Escaping works on UTF-8 bytes: "ä" is the two bytes C3 A4. A space becomes %20 and not a
    // plus, the slash is escaped, and the tilde stays as it is.
    EXPECT_EQ(platform::Http::Escape("x y/ä~"), "x%20y%2F%C3%A4~");
}
