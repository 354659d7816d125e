/*
 * Runs HTTP transfers one at a time on a background thread that starts with the first Send and
 * lasts until Stop. A job goes from the caller into a queue guarded by _mutex, through a blocking
 * libcurl transfer on the worker, and its response returns through PostToMainThread. Stopping is
 * final: later sends are dropped, and the progress callback breaks off the transfer under way so
 * that the join does not wait for its timeout.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/MainThreadQueue.h"

namespace engine::net {
namespace {
struct Job {
    HttpRequest request;
    std::function<void(HttpResponse)> done;
};

// libcurl hands over the body in pieces and takes a return other than the byte count as a write
// error, which ends the transfer.
size_t AppendBody(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// A nonzero return makes libcurl give up the transfer. It is called only while NOPROGRESS is 0,
// even when no data arrives.
int AbortWhenStopping(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

HttpResponse Perform(const HttpRequest& request, std::atomic<bool>& stopping) {
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "cannot start an HTTP transfer";
        return response;
    }
    char message[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // Outside text picks the URL: nothing but http(s), also after a redirect.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(request.timeoutMs));
    // Timeouts must not use signals in a process with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, AbortWhenStopping);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.method != "GET") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        // libcurl keeps this pointer without copying, so request must outlive the transfer; the
        // explicit size lets the body hold zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(request.body.size()));
    }
    CURLcode code = curl_easy_perform(curl);
    // An HTTP error such as 404 is still CURLE_OK: error stays empty, status is 404 and ok() is
    // false.
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.status = int(status);
    } else {
        response.error = message[0] ? message : curl_easy_strerror(code);
        // Drops what arrived before the failure, so that half a body is not taken for an answer.
        response.body.clear();
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

class Worker {
public:
    ~Worker() { Stop(); }

    void Send(Job job) {
        std::lock_guard lock(_mutex);
        if (_stopped) return;
        if (!_thread.joinable()) {
            curl_global_init(CURL_GLOBAL_DEFAULT);
            _thread = std::thread([this] { Run(); });
        }
        _jobs.push_back(std::move(job));
        _wake.notify_one();
    }

    void Stop() {
        {
            std::lock_guard lock(_mutex);
            _stopped = true;
            // _stopped is read under the mutex; _stopping is its atomic twin for the callback,
            // which runs without the lock.
            _stopping = true;
            _jobs.clear();
            _wake.notify_one();
        }
        // Joined outside the lock, since Run needs the mutex to see _stopped and return.
        if (_thread.joinable()) _thread.join();
    }

private:
    void Run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [this] { return _stopped || !_jobs.empty(); });
                if (_stopped) return;
                job = std::move(_jobs.front());
                _jobs.pop_front();
            }
            HttpResponse response = Perform(job.request, _stopping);
            if (_stopping) return;
            PostToMainThread([done = std::move(job.done), response = std::move(response)]() mutable {
                if (done) done(std::move(response));
            });
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    bool _stopped = false;
    std::atomic<bool> _stopping{false};
    std::thread _thread;
};

Worker& W() {
    static Worker worker;
    return worker;
}
}  // namespace

void HttpClient::Send(HttpRequest request, std::function<void(HttpResponse)> done) {
    W().Send(Job{std::move(request), std::move(done)});
}

void HttpClient::Shutdown() { W().Stop(); }

}  // namespace engine::net
