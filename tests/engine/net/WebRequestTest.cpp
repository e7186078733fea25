/*
 * Runs web requests against a real HTTP server on the loopback address and checks how each one
 * ends. Send only starts a request; its completion runs inside a later frame, so the tests keep
 * running frames, with short real pauses, until the result shows up. A failure arrives through the
 * same completion as a success, with an error code in the response. Besides plain requests, the
 * tests cover size limits, timeouts, refused addresses, redirects, certificates, loss of the
 * network, cancellation and teardown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/net/Reachability.h"
#include "engine/net/WebClient.h"
#include "engine/net/WebRequest.h"
#include "support/engine/LoopbackServer.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;
using ::testing::HasSubstr;

namespace {

// Frames with real pauses between them until `done`, for at most `seconds` of real time.
template <class F>
void RunFramesUntil(Testing::TestRuntime& rig, F done, double seconds = 10) {
    // A steady clock isn't moved by changes to the system time. When the time is up the loop ends
    // without any report, so callers check the condition themselves afterwards.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < end) {
        rig.Frame();
        // Gives the network and server threads time to work, since a frame by itself may take
        // almost no real time.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class WebRequestTest : public ::testing::Test {
protected:
    // All routes are registered before Start, so the server never answers with only some of them
    // in place.
    WebRequestTest() {
        auto& routes = server.Routes();
        routes.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Greeting", "hello there");
            res.set_content("hi", "text/plain");
        });
        routes.Get("/teapot", [](const httplib::Request&, httplib::Response& res) {
            res.status = 418;
            res.set_content("short and stout", "text/plain");
        });
        // Echoes two headers with a bar between them. An absent header reads as empty, so "t|"
        // means that X-Token arrived and Authorization didn't.
        routes.Get("/echo-header", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(
                req.get_header_value("X-Token") + "|" + req.get_header_value("Authorization"),
                "text/plain");
        });
        routes.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        routes.Get("/method", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method, "text/plain");
        });
        // Holds back its answer so that the timeout, offline, cancellation and teardown tests find
        // a request still under way.
        routes.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            server.Linger(5);
            res.set_content("late", "text/plain");
        });
        // 1 << 20 is 1048576 bytes. set_content knows the size, so the response announces it in
        // Content-Length.
        routes.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(1 << 20, 'x'), "application/octet-stream");
        });
        // Sends the same amount without announcing a length, so the client can only find out by
        // counting. The provider is called again with a growing offset: 256 blocks of 4096 bytes
        // bring it to 1048576, and the next call ends the body.
        routes.Get("/huge-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [](std::size_t offset, httplib::DataSink& sink) {
                                                 if (offset >= (1 << 20)) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 const std::string block(4096, 'y');
                                                 return sink.write(block.data(), block.size());
                                             });
        });
        // Counts down by redirects: /hop/3 goes to 2, 1 and 0, which is three redirects before the
        // text is served.
        routes.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const int left = std::stoi(req.matches[1]);
            if (left == 0) return res.set_content("landed", "text/plain");
            res.set_redirect("/hop/" + std::to_string(left - 1), 302);
        });
        // Redirects to whatever the query names, which lets a test pick a relative path, another
        // host or another scheme.
        routes.Get("/to", [](const httplib::Request& req, httplib::Response& res) {
            res.set_redirect(req.get_param_value("url"), 302);
        });
        routes.Post("/see-other", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/method", 303);
        });
        server.Start();
    }

    // Sends, then runs frames until the completion has run.
    std::optional<WebResponse> Fetch(const WebRequest& request, CancellationToken token = {},
                                     double seconds = 10) {
        // An empty result means that no completion came in time, so callers assert on it before
        // reading the response.
        std::optional<WebResponse> result;
        request.Send([&](WebResponse response) { result = std::move(response); }, token);
        EXPECT_FALSE(result) << "a completion never runs inside Send";
        RunUntil([&] { return result.has_value(); }, seconds);
        return result;
    }

    template <class F>
    void RunUntil(F done, double seconds = 10) {
        RunFramesUntil(*rig, done, seconds);
    }

    // Declared before the runtime and so destroyed after it: the server is still there while the
    // runtime shuts down.
    Testing::LoopbackServer server;
    // Held by pointer so that the teardown test can destroy the runtime halfway and start another.
    std::unique_ptr<Testing::TestRuntime> rig = std::make_unique<Testing::TestRuntime>();
};

TEST_F(WebRequestTest, GetReturnsStatusHeadersAndBody) {
    auto ok = Fetch(WebRequest::Get(server.Url("/hello")));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->error, WebError::None) << ok->errorMessage;
    EXPECT_TRUE(ok->IsSuccess());
    EXPECT_EQ(ok->status, 200);
    EXPECT_EQ(ok->Text(), "hi");
    ASSERT_NE(ok->Header("x-greeting"), nullptr) << "header names match in any case";
    EXPECT_EQ(*ok->Header("X-GREETING"), "hello there");
    // Header gives a pointer, null when the header is absent, so a missing header can be told from
    // an empty one.
    EXPECT_EQ(ok->Header("X-Missing"), nullptr);

    // A server's error status is an answer, not a failure.
    auto teapot = Fetch(WebRequest::Get(server.Url("/teapot")));
    ASSERT_TRUE(teapot);
    EXPECT_EQ(teapot->error, WebError::None);
    EXPECT_EQ(teapot->status, 418);
    EXPECT_FALSE(teapot->IsSuccess());
    EXPECT_EQ(teapot->Text(), "short and stout");
}

TEST_F(WebRequestTest, PostSendsBodyAndHeaders) {
    // Quotes, a semicolon and a backslash check that the body arrives byte for byte.
    const std::string body = R"({"score":12,"name":"a;b\"c"})";
    auto post = Fetch(WebRequest::Post(server.Url("/echo"), body, "application/json"));
    ASSERT_TRUE(post);
    EXPECT_EQ(post->Text(), "application/json|" + body);

    auto echoed = Fetch(WebRequest::Get(server.Url("/echo-header")).SetHeader("X-Token", "t-42"));
    ASSERT_TRUE(echoed);
    // Nothing follows the bar: no Authorization header is sent unless the caller sets one.
    EXPECT_EQ(echoed->Text(), "t-42|");
}

TEST_F(WebRequestTest, DownloadBytesReturnsTheRawBody) {
    std::optional<WebResponse> result;
    DownloadBytes(server.Url("/huge"), [&](WebResponse r) { result = std::move(r); });
    RunUntil([&] { return result.has_value(); });
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->IsSuccess()) << result->errorMessage;
    EXPECT_EQ(result->body.size(), std::size_t{1} << 20);
    EXPECT_EQ(result->body.front(), 'x');
}

TEST_F(WebRequestTest, BodiesPastTheLimitFail) {
    // One announces its length, the other streams chunks without one.
    for (const char* path : {"/huge", "/huge-chunked"}) {
        WebRequest request = WebRequest::Get(server.Url(path));
        // 65536 bytes, a sixteenth of what both routes send.
        request.maxBodyBytes = 64 * 1024;
        auto result = Fetch(request);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->error, WebError::TooLarge) << path << ": " << result->errorMessage;
        // A body that is too large leaves no partial response behind: the status is reset and the
        // bytes are dropped.
        EXPECT_EQ(result->status, 0) << path;
        EXPECT_TRUE(result->body.empty()) << path;
    }
    WebRequest exact = WebRequest::Get(server.Url("/huge"));
    exact.maxBodyBytes = std::size_t{1} << 20;
    auto atLimit = Fetch(exact);
    ASSERT_TRUE(atLimit);
    EXPECT_TRUE(atLimit->IsSuccess()) << "a body of exactly the limit is accepted";
}

TEST_F(WebRequestTest, SlowServerHitsTheTimeoutWhileFramesGoOn) {
    WebRequest request = WebRequest::Get(server.Url("/slow"));
    request.timeoutSeconds = 0.3;
    const auto start = std::chrono::steady_clock::now();
    // Noted before the request so that the frames run during the wait can be counted.
    const auto framesBefore = rig->runtime().GetTime().frameCount;
    auto result = Fetch(request);
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->error, WebError::Timeout) << result->errorMessage;
    // The bound is loose to allow for a slow machine, yet well under the 10 seconds after which
    // Fetch itself gives up.
    EXPECT_LT(took, 3.0) << "the timeout, not the server, ended it";
    // With a pause of about a millisecond per frame, 0.3 seconds leave room for far more than 10
    // frames, unless waiting for the network blocks them.
    EXPECT_GT(rig->runtime().GetTime().frameCount - framesBefore, 10)
        << "frames kept running while the request waited";
}

TEST_F(WebRequestTest, RefusedAddressesFailOnTheNextFrameWithoutTraffic) {
    // Three kinds of refusal: a scheme other than HTTP, text that isn't a URL, and a host under
    // the reserved name "example". The mixed case and the final dot in the second reserved host
    // must not get it past the check.
    const struct {
        std::string url;
        WebError error;
    } cases[] = {
        {"file:///etc/hostname", WebError::RefusedScheme},
        {"ftp://127.0.0.1/file", WebError::RefusedScheme},
        {"gopher://127.0.0.1/", WebError::RefusedScheme},
        {"not an address", WebError::BadUrl},
        {"http://api.example/config", WebError::ReservedHost},
        {"https://Cdn.Settings.EXAMPLE./a.png", WebError::ReservedHost},
        {"http://example/", WebError::ReservedHost},
    };
    for (const auto& c : cases) {
        std::optional<WebResponse> result;
        WebRequest::Get(c.url).Send([&](WebResponse r) { result = std::move(r); });
        // The refusal is decided within Send, so nothing is counted as on the network, yet the
        // completion still waits for the next frame like any other.
        EXPECT_EQ(WebClient::Current().OnNetworkCount(), 0u) << c.url;
        EXPECT_FALSE(result) << c.url;
        rig->Frame();
        ASSERT_TRUE(result) << c.url;
        EXPECT_EQ(result->error, c.error) << c.url << ": " << result->errorMessage;
        EXPECT_FALSE(result->errorMessage.empty());
    }
    EXPECT_EQ(server.Hits(), 0);

    // Hosts that merely contain the word go to the network. No frame runs, so none is looked up.
    std::size_t expected = 0;
    // The reserved word counts only as the last label of the host. Here it is part of a longer
    // label, stands before .com or .org, or appears only in the query.
    for (const char* url :
         {"http://myexample/", "https://example.com/", "http://example.example.org/",
          "http://127.0.0.1:1/?host=api.example"}) {
        WebRequest::Get(url).Send([](WebResponse) {});
        // The count rises within Send itself, so it goes 1, 2, 3, 4 without a frame.
        EXPECT_EQ(WebClient::Current().OnNetworkCount(), ++expected) << url;
    }
}

TEST_F(WebRequestTest, RedirectsAreFollowedWithinLimitsAndChecked) {
    auto landed = Fetch(WebRequest::Get(server.Url("/hop/3")));
    ASSERT_TRUE(landed);
    EXPECT_TRUE(landed->IsSuccess()) << landed->errorMessage;
    EXPECT_EQ(landed->Text(), "landed");
    // The response carries the address that finally answered, not the one requested.
    EXPECT_EQ(landed->url, server.Url("/hop/0"));

    WebRequest tooMany = WebRequest::Get(server.Url("/hop/3"));
    // Two redirects reach /hop/1; the third, to /hop/0, is over the limit.
    tooMany.maxRedirects = 2;
    auto looped = Fetch(tooMany);
    ASSERT_TRUE(looped);
    EXPECT_EQ(looped->error, WebError::TooManyRedirects);

    // The first address is harmless in each case and the redirect leads to a refused one, so the
    // scheme and host checks have to be repeated at every hop.
    const struct {
        std::string target;
        WebError error;
    } refused[] = {
        {"file:///etc/passwd", WebError::RefusedScheme},
        {"ftp://127.0.0.1/x", WebError::RefusedScheme},
        {"http://cdn.example/x", WebError::ReservedHost},
    };
    for (const auto& c : refused) {
        // The target is encoded to pass as a single query value; the route reads it back decoded.
        auto result = Fetch(WebRequest::Get(
            server.Url("/to?url=" + httplib::detail::encode_query_param(c.target))));
        ASSERT_TRUE(result) << c.target;
        EXPECT_EQ(result->error, c.error) << c.target << ": " << result->errorMessage;
    }

    // /method is registered for GET only and answers with the method it saw, so the text proves
    // that the second request was no longer a POST.
    auto seeOther = Fetch(WebRequest::Post(server.Url("/see-other"), "x=1", "text/plain"));
    ASSERT_TRUE(seeOther);
    EXPECT_EQ(seeOther->Text(), "GET") << "303 turns a POST into a GET";
}

TEST_F(WebRequestTest, CredentialsAreNotForwardedToAnotherHost) {
    // localhost and 127.0.0.1 are the same server under two host names.
    const std::string other = "http://localhost:" + std::to_string(server.Port()) + "/echo-header";
    // A relative target stays on the same host, so both headers go along.
    WebRequest sameHost = WebRequest::Get(server.Url("/to?url=/echo-header"));
    sameHost.SetHeader("Authorization", "Bearer s3cret").SetHeader("X-Token", "t");
    auto kept = Fetch(sameHost);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Text(), "t|Bearer s3cret");

    WebRequest crossHost =
        WebRequest::Get(server.Url("/to?url=" + httplib::detail::encode_query_param(other)));
    crossHost.SetHeader("Authorization", "Bearer s3cret").SetHeader("X-Token", "t");
    auto dropped = Fetch(crossHost);
    ASSERT_TRUE(dropped);
    // Only Authorization is withheld from the other host; X-Token, an ordinary header, is still
    // sent.
    EXPECT_EQ(dropped->Text(), "t|");
}

// Stands outside the fixture because it needs a TLS server with a self-signed certificate in place
// of the plain one.
TEST(WebRequestTlsTest, AnUntrustedCertificateIsRefused) {
    Testing::LoopbackServer secure(Testing::LoopbackServer::Tls::SelfSigned);
    int served = 0;
    secure.Routes().Get("/secret", [&](const httplib::Request&, httplib::Response& res) {
        ++served;
        res.set_content("should not be read", "text/plain");
    });
    secure.Start();
    Testing::TestRuntime rig;
    std::optional<WebResponse> result;
    WebRequest::Get(secure.Url("/secret")).Send([&](WebResponse r) { result = std::move(r); });
    RunFramesUntil(rig, [&] { return result.has_value(); });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->error, WebError::Network);
    EXPECT_THAT(result->errorMessage, HasSubstr("certificate"));
    // The route never ran, so the connection was given up before the request was handled, not
    // merely after the answer was read.
    EXPECT_EQ(served, 0);
    EXPECT_TRUE(result->body.empty());
}

TEST_F(WebRequestTest, OfflineFailsNewAndRunningRequests) {
    auto& reachability = Reachability::Current();
    std::vector<bool> changes;
    reachability.Changed().Subscribe([&](bool online) { changes.push_back(online); });

    std::optional<WebResponse> running;
    WebRequest::Get(server.Url("/slow")).Send([&](WebResponse r) { running = std::move(r); });
    // Waits until the server has seen the request; otherwise going offline could catch it before
    // it was really running.
    RunUntil([&] { return server.Hits() == 1; });
    ASSERT_EQ(server.Hits(), 1);

    // One frame is enough to fail the running request, without waiting for the slow answer.
    reachability.SetOnline(false);
    rig->Frame();
    ASSERT_TRUE(running);
    EXPECT_EQ(running->error, WebError::Offline);

    std::optional<WebResponse> fresh;
    WebRequest::Get(server.Url("/hello")).Send([&](WebResponse r) { fresh = std::move(r); });
    EXPECT_EQ(WebClient::Current().OnNetworkCount(), 0u);
    rig->Frame();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->error, WebError::Offline);
    // Still the one hit from the slow request: the new one failed without reaching the server.
    EXPECT_EQ(server.Hits(), 1);

    // Already offline, so this is no change and notifies nobody. The list therefore holds one
    // false and one true, not two false.
    reachability.SetOnline(false);
    reachability.SetOnline(true);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    auto back = Fetch(WebRequest::Get(server.Url("/hello")));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->IsSuccess());
}

TEST_F(WebRequestTest, CancellationEndsTheRequestOnce) {
    CancellationTokenSource before;
    // Canceled before Send, so the request never goes to the network but still reports on the next
    // frame.
    before.Cancel();
    std::optional<WebResponse> early;
    WebRequest::Get(server.Url("/hello"))
        .Send([&](WebResponse r) { early = std::move(r); }, before.Token());
    EXPECT_EQ(WebClient::Current().OnNetworkCount(), 0u);
    rig->Frame();
    ASSERT_TRUE(early);
    EXPECT_EQ(early->error, WebError::Canceled);

    CancellationTokenSource during;
    int calls = 0;
    WebError error = WebError::None;
    WebRequest::Get(server.Url("/slow"))
        .Send(
            [&](WebResponse r) {
                ++calls;
                error = r.error;
            },
            during.Token());
    RunUntil([&] { return server.Hits() == 1; });
    during.Cancel();
    // Frames beyond the first would show a second completion if the network side also reported the
    // end of the request.
    rig->Frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(error, WebError::Canceled);
    EXPECT_EQ(WebClient::Current().PendingCount(), 0u);
}

TEST_F(WebRequestTest, CompletionsMaySendMoreAndFailuresInThemAreLogged) {
    std::optional<WebResponse> second;
    WebRequest::Get(server.Url("/hello")).Send([&](WebResponse) {
        // Sent from inside a completion that then throws. The new request has to survive the
        // exception, and the exception must be logged once rather than escape from the frame.
        WebRequest::Get(server.Url("/teapot")).Send([&](WebResponse r) { second = std::move(r); });
        throw InvalidOperationException("completion failed");
    });
    RunUntil([&] { return second.has_value(); });
    ASSERT_TRUE(second);
    EXPECT_EQ(second->status, 418);
    ASSERT_EQ(rig->Errors().size(), 1u);
    EXPECT_THAT(rig->Errors()[0], HasSubstr("completion failed"));
}

TEST_F(WebRequestTest, TeardownWithRequestsInFlightDropsThemQuietly) {
    int calls = 0;
    for (int i = 0; i < 3; ++i)
        WebRequest::Get(server.Url("/slow")).Send([&](WebResponse) { ++calls; });
    // All three must have reached the server, so that the teardown meets requests that are truly
    // in flight.
    RunUntil([&] { return server.Hits() == 3; });
    ASSERT_EQ(server.Hits(), 3);
    // Decided already, but not yet reported.
    WebRequest::Get("http://api.example/").Send([&](WebResponse) { ++calls; });
    // No frame has run since the refused request, so four completions are outstanding here, and
    // none of them may be called.
    rig.reset();
    EXPECT_EQ(calls, 0);

    // A new run starts with a fresh client that works.
    rig = std::make_unique<Testing::TestRuntime>();
    EXPECT_EQ(WebClient::Current().PendingCount(), 0u);
    auto result = Fetch(WebRequest::Get(server.Url("/hello")));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->IsSuccess());
}

}  // namespace
