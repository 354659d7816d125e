/*
 * Checks that every request sent here ends in one answer on the game thread, whether it succeeds,
 * gets an HTTP error, times out, is refused or names another scheme. SetUp starts a loopback
 * server on its own thread, and the tests build requests with Url and hand them to Fetch. Fetch
 * sends a request and steps the engine until the callback has stored the response. TearDown stops
 * the server first and then joins its thread.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "engine/Engine.h"
#include "engine/core/MainThread.h"
#include "engine/net/HttpClient.h"

using engine::net::HttpClient;
using engine::net::HttpRequest;
using engine::net::HttpResponse;

namespace {
// A local server on 127.0.0.1 and an engine whose frames hand the answers back.
class HttpClientThreads : public ::testing::Test {
protected:
    void SetUp() override {
        server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content(R"({"a": 1})", "application/json"); });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Six times the 100 ms timeout of the request that calls this route, so the timeout
            // comes first.
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            res.set_content("late", "text/plain");
        });
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Test") + ":" + req.body, "text/plain");
        });
        // Binding is done here and not on the listener thread, so the port is known before a test
        // builds its first URL.
        port = server.bind_to_any_port("127.0.0.1");
        listener = std::thread([this] { server.listen_after_bind(); });
    }
    void TearDown() override {
        // stop makes listen_after_bind return, without which join would wait forever. The join is
        // required as well, since destroying a joinable std::thread ends the program.
        server.stop();
        listener.join();
    }
    std::string Url(const char* path) { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // Sends and steps frames until the answer is in; the answer must come on the game thread.
    HttpResponse Fetch(HttpRequest request) {
        std::optional<HttpResponse> answer;
        bool onGameThread = false;
        HttpClient::Send(std::move(request), [&](HttpResponse r) {
            onGameThread = engine::IsMainThread();
            answer = std::move(r);
        });
        // The bound of 2000 passes with 2 ms of sleep each allows at least 4 seconds, then the
        // test fails instead of hanging. The sleep gives the request time to progress between
        // frames.
        for (int i = 0; i < 2000 && !answer; ++i) {
            engine.Step(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(answer.has_value());
        EXPECT_TRUE(onGameThread);
        // The checks above are not fatal, so a missing answer becomes a default response and the
        // caller can go on.
        return answer.value_or(HttpResponse{});
    }

    engine::Engine engine;
    httplib::Server server;
    std::thread listener;
    int port = 0;
};
}  // namespace

TEST_F(HttpClientThreads, AnswersComeBackInTheFrameLoop) {
    HttpRequest get;
    get.url = Url("/ok");
    HttpResponse ok = Fetch(get);
    EXPECT_TRUE(ok.ok());
    EXPECT_EQ(ok.body, R"({"a": 1})");

    HttpRequest post;
    post.method = "POST";
    post.url = Url("/echo");
    post.headers = {{"X-Test", "h"}};
    post.body = "b";
    // The route joins the X-Test header and the body with a colon, so one string proves that both
    // arrived.
    EXPECT_EQ(Fetch(post).body, "h:b");
}

TEST_F(HttpClientThreads, FailuresAreAnswersToo) {
    HttpRequest missing;
    missing.url = Url("/missing");
    HttpResponse notFound = Fetch(missing);
    // The server did answer, so the status is kept and ok() alone tells of the failure. Without an
    // HTTP answer, as in the timeout below, the status is 0 and error holds text.
    EXPECT_EQ(notFound.status, 404);
    EXPECT_FALSE(notFound.ok());

    HttpRequest slow;
    slow.url = Url("/slow");
    slow.timeoutMs = 100;
    HttpResponse timedOut = Fetch(slow);
    EXPECT_FALSE(timedOut.error.empty());
    EXPECT_EQ(timedOut.status, 0);

    HttpRequest refused;
    // Port 1 normally has no listener, so the connection itself fails.
    refused.url = "http://127.0.0.1:1/nothing";
    EXPECT_FALSE(Fetch(refused).error.empty());

    HttpRequest file;  // outside text choosing the URL cannot reach local files
    file.url = "file:///etc/hostname";
    HttpResponse notHttp = Fetch(file);
    EXPECT_FALSE(notHttp.error.empty());
    EXPECT_TRUE(notHttp.body.empty());
}
