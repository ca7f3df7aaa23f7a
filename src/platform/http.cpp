/*
 * Runs HTTP requests one at a time with curl on a single background thread. Send checks the scheme
 * and queues a job; the thread performs it and posts the callback to the engine's main queue. The
 * mutex guards the job queue, while the stop flag and the in-flight count are atomics, read
 * without it during transfers. Shutdown joins the thread, and a later Send starts a new one.
 */
#include "platform/http.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/main_queue.h"

namespace platform {
namespace {

constexpr long MaxRedirects = 5;

// Owns copies of the request and callback, so nothing of the caller's is needed once Send returns.
struct Job {
    HttpRequest Request;
    Http::Callback Done;
};

class Worker {
public:
    Worker() {
        engine::MainQueue::Pending(); // the queue is made first, so it outlives this worker at exit
        curl_global_init(CURL_GLOBAL_DEFAULT);
    }
    // The thread must be joined before curl's global state is torn down, since a transfer may
    // still be using it.
    ~Worker() {
        Stop();
        curl_global_cleanup();
    }

    void Push(Job job) {
        std::lock_guard lock(mutex_);
        // Starts the thread on the first job, and again after Stop, which leaves thread_ not
        // joinable. The new thread blocks on the mutex held here until the job is in the queue.
        if (!thread_.joinable()) {
            stopping_ = false;
            thread_ = std::thread([this] { Run(); });
        }
        jobs_.push_back(std::move(job));
        ++inFlight_;
        wake_.notify_one();
    }

    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            // Discards the waiting jobs' share of the count; a job already running is subtracted
            // by Run.
            inFlight_ -= jobs_.size();
            jobs_.clear();
            wake_.notify_one();
        }
        // Joined outside the lock, because Run needs the mutex to wake and see stopping_; holding
        // it here would deadlock.
        if (thread_.joinable()) thread_.join();
        thread_ = std::thread();
    }

    std::size_t InFlight() const { return inFlight_.load(); }

private:
    void Run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (stopping_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Runs without the lock, so Push does not wait for a transfer to finish.
            HttpResponse response = Perform(job.Request);
            if (!stopping_)
                engine::MainQueue::Post([done = std::move(job.Done), response = std::move(response)] {
                    if (done) done(response);
                });
            // Counted down after the post, so a finished request leaves the count once its
            // callback is in the main queue.
            --inFlight_;
            if (stopping_) return;
        }
    }

    // Curl may call this many times for one body. Returning a number other than the bytes offered
    // would make it abort the transfer.
    static std::size_t Collect(char* data, std::size_t size, std::size_t count, void* body) {
        static_cast<std::string*>(body)->append(data, size * count);
        return size * count;
    }

    // Lets Stop interrupt a running transfer, so the join need not last until the request's
    // timeout.
    static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<Worker*>(self)->stopping_ ? 1 : 0; // non-zero aborts the transfer
    }

    HttpResponse Perform(const HttpRequest& request) {
        HttpResponse response;
        CURL* curl = curl_easy_init();
        if (!curl) {
            response.Error = "could not start a request";
            return response;
        }
        // Curl keeps a pointer to this list, so it is freed after the transfer, not before.
        curl_slist* headers = nullptr;
        for (const auto& [name, value] : request.Headers)
            headers = curl_slist_append(headers, fmt::format("{}: {}", name, value).c_str());
        char error[CURL_ERROR_SIZE] = {};

        curl_easy_setopt(curl, CURLOPT_URL, request.Url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // Keeps a redirect from leading to another scheme, such as file:, which the check in Send
        // would not see.
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, MaxRedirects);
        // Keeps curl from using signals for timeouts, which is unsuitable off the main thread.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // 30 seconds become 30000 milliseconds; 0 means no time limit to curl.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.TimeoutSeconds * 1000));
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Worker::Collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.Body);
        // Curl calls the progress function only when this is 0.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Worker::Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        if (request.Method == "GET") {
            curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        } else {
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.Method.c_str());
            // A DELETE without a body sends none, while a POST or PUT with an empty one still
            // sends a body of length 0.
            if (!request.Body.empty() || request.Method != "DELETE") {
                // Curl does not copy the body; request must stay alive until the transfer ends.
                curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.Body.data());
                curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
            }
        }

        const CURLcode result = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.Status);
        // Prefers curl's detailed message and falls back to the general text for the code. A
        // status such as 404 gives "HTTP/1.1 404" as the error, and the received body is kept.
        if (result != CURLE_OK)
            response.Error = error[0] ? error : curl_easy_strerror(result);
        else if (response.Status >= 400)
            response.Error = fmt::format("HTTP/1.1 {}", response.Status);
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        return response;
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> inFlight_{0};
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}

} // namespace

void Http::Send(HttpRequest request, Callback done) {
    if (!request.Url.starts_with("http://") && !request.Url.starts_with("https://")) {
        engine::Log::Warning("[Http] Refused '{}': only http and https addresses", request.Url.substr(0, 200));
        // A refusal is also reported through the queue, so the callback never runs inside Send.
        engine::MainQueue::Post([done = std::move(done)] {
            if (done) done(HttpResponse{.Error = "only http and https addresses"});
        });
        return;
    }
    TheWorker().Push({std::move(request), std::move(done)});
}

std::size_t Http::InFlight() { return TheWorker().InFlight(); }

void Http::Shutdown() { TheWorker().Stop(); }

std::string Http::Escape(std::string_view text) {
    std::string escaped;
    // Works byte by byte: a space becomes %20, and a UTF-8 "é" becomes %C3%A9.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
            escaped += static_cast<char>(c);
        else
            escaped += fmt::format("%{:02X}", c);
    }
    return escaped;
}

} // namespace platform
