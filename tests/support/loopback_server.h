// An HTTP server on the loopback address for tests: it answers the requests that come, one after the other, with
// the replies the test gives, and keeps each request's raw text. Nothing leaves the machine.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// Each reply serves one connection, so a test gives as many replies as it expects requests. The
// serving thread uses the object's members, which is why the object cannot be copied and must
// outlive the thread.
class LoopbackServer {
public:
    explicit LoopbackServer(std::vector<std::string> replies) : replies_(std::move(replies)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, so the system picks a free one and getsockname reads it back.
        // Listening starts before the thread does, so a client may connect as soon as the
        // constructor returns.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 4);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        // The order matters: the flag ends the wait for a client, the join ends the thread's use
        // of the listener, and only then is the socket closed.
        stopping_ = true;
        thread_.join();
        close(listener_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string Url(const std::string& path) const { return Address() + path; }
    // The requests answered so far, each as its raw text (request line, headers, body).
    std::vector<std::string> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    // A reply with that status and body.
    static std::string Reply(int status, const std::string& body) {
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    void Serve() {
        // One deadline for all replies together, not ten seconds for each.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10); // bounded: the test failed
        for (const auto& reply : replies_) {
            int ready = 0;
            // Waits in slices of 20 ms so that the stop flag is noticed soon.
            while (!stopping_ && ready == 0 && std::chrono::steady_clock::now() < giveUp) {
                pollfd waiting{listener_, POLLIN, 0};
                ready = poll(&waiting, 1, 20);
            }
            if (ready <= 0) return;
            const int client = accept(listener_, nullptr, nullptr);
            std::string request;
            char buffer[4096];
            for (;;) {
                const auto header = request.find("\r\n\r\n");
                if (header != std::string::npos) {
                    // The 16 skips "Content-Length: " itself. With the blank line found at 60 and
                    // a length of 5, the request is complete at 60 + 4 + 5 = 69 bytes; without the
                    // header it ends at the blank line.
                    const auto lengthAt = request.find("Content-Length: ");
                    const std::size_t body =
                        lengthAt == std::string::npos ? 0 : std::stoul(request.substr(lengthAt + 16));
                    if (request.size() >= header + 4 + body) break;
                }
                const ssize_t n = recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            {
                std::lock_guard lock(mutex_);
                // Stored before the reply is sent, so a client that has its answer finds its
                // request in Requests().
                requests_.push_back(request);
            }
            // MSG_NOSIGNAL keeps a client that has already hung up from ending the test process
            // with SIGPIPE.
            send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(client);
        }
    }

    std::vector<std::string> replies_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::atomic<bool> stopping_{false};
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

} // namespace testsupport
