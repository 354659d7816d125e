#pragma once
// HTTP(S) requests on one worker thread (libcurl); each answer is handed back to the game
// thread and runs in the frame loop, in the order the requests finish. Only http and https
// URLs are fetched, redirects included.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine::net {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    int timeoutMs = 10000;
};

struct HttpResponse {
    int status = 0;     // HTTP status; 0 when no answer arrived
    std::string body;
    std::string error;  // transport failure (unreachable, timed out, refused URL); empty otherwise
    bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

class HttpClient {
public:
    // Any thread. `done` runs on the game thread once the answer (or the failure) is in.
    static void Send(HttpRequest request, std::function<void(HttpResponse)> done);
    // Stops the worker: the request in flight is abandoned, queued ones are dropped unanswered.
    static void Shutdown();
};

}  // namespace engine::net
