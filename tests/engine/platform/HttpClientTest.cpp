/*
 * Checks an HTTP client from the URL rule through blocking requests to an asynchronous one. Except
 * for refused URLs and a port where nobody listens, requests go to a local server whose handler
 * the test supplies, so both the answer and what arrived at the server can be compared. The
 * asynchronous case also needs a running application, because its callback is delivered while
 * frames are stepped.
 */
#include "engine/platform/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/platform/MainThread.h"
#include "tests/support/LocalHttpServer.h"

namespace {

using testing_support::LocalHttpServer;

TEST(HttpClient, OpensOnlyHttpsOrPlainHttpToLoopback) {
  struct Case {
    const char* url;
    bool allowed;
  };
  // Plain HTTP passes only when the whole host is a loopback name or address; a host that merely
  // begins with one is refused, as are other schemes and text that is no URL.
  for (Case c : {Case{"https://collector.example/v1/batch", true},
                 Case{"http://127.0.0.1:8080/collect", true}, Case{"http://localhost/x", true},
                 Case{"http://[::1]:9/x", true}, Case{"http://collector.example/v1", false},
                 // The user-info trick: the host here is evil.example, not the loopback address.
                 Case{"http://127.0.0.1@evil.example/", false},
                 Case{"http://127.0.0.1.evil.example/", false}, Case{"ftp://127.0.0.1/x", false},
                 Case{"file:///etc/passwd", false}, Case{"", false}, Case{"not a url", false}}) {
    EXPECT_EQ(engine::HttpClient::IsAllowedUrl(c.url), c.allowed) << c.url;
  }
  const engine::HttpResponse refused =
      engine::HttpClient::Send({"GET", "http://collector.example/", {}, {}});
  EXPECT_FALSE(refused.ok());
  // Status 0 means that no HTTP answer was received, so the reason has to be in the error text.
  EXPECT_EQ(refused.status, 0);
  EXPECT_FALSE(refused.error.empty());
}

TEST(HttpClient, PostsBodyAndHeadersAndReadsTheAnswer) {
  LocalHttpServer server([](const LocalHttpServer::Request& r) {
    return LocalHttpServer::Response{201, "{\"got\":" + std::to_string(r.body.size()) + "}"};
  });
  engine::HttpRequest request;
  request.method = "POST";
  request.url = server.Url("/collect?v=1");
  request.headers = {{"Content-Type", "application/x-ndjson"}, {"X-Batch", "7"}};
  request.body = "{\"a\":1}\n{\"b\":2}\n";
  const engine::HttpResponse response = engine::HttpClient::Send(request);
  EXPECT_TRUE(response.ok()) << response.error;
  EXPECT_EQ(response.status, 201);
  // Each of the two lines is 7 characters plus a newline, so the server counts 2 * 8 = 16 bytes.
  EXPECT_EQ(response.body, "{\"got\":16}");

  ASSERT_EQ(server.Requests().size(), 1u);
  const LocalHttpServer::Request got = server.Requests()[0];
  EXPECT_EQ(got.method, "POST");
  EXPECT_EQ(got.path, "/collect?v=1");
  // The server keeps header names in lower case, so look them up that way whatever case was sent.
  EXPECT_EQ(got.headers.at("content-type"), "application/x-ndjson");
  EXPECT_EQ(got.headers.at("x-batch"), "7");
  EXPECT_EQ(got.body, request.body);
}

TEST(HttpClient, FailuresAreReportedNotMistakenForSuccess) {
  {
    // Nobody listening.
    const engine::HttpResponse r = engine::HttpClient::Send(
        {"GET", "http://127.0.0.1:" + std::to_string(LocalHttpServer::UnusedPort()) + "/", {}, {}});
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
  }
  {
    // An error status is an answer, but not a success.
    LocalHttpServer server([](const LocalHttpServer::Request&) {
      return LocalHttpServer::Response{503, "busy"};
    });
    const engine::HttpResponse r = engine::HttpClient::Send({"GET", server.Url(), {}, {}});
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.status, 503);
    // The error text stays empty here because the exchange itself worked; callers must use ok() or
    // the status to notice a 503.
    EXPECT_TRUE(r.error.empty());
  }
  {
    // An answer longer than allowed is cut off and dropped whole.
    LocalHttpServer server([](const LocalHttpServer::Request&) {
      return LocalHttpServer::Response{200, std::string(64 * 1024, 'x')};
    });
    engine::HttpRequest request{"GET", server.Url(), {}, {}};
    request.maxResponseBytes = 1024;
    const engine::HttpResponse r = engine::HttpClient::Send(request);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.body.empty());
    // The 64 KiB answer exceeds the 1024 byte limit, and the error has to name that limit.
    EXPECT_NE(r.error.find("1024"), std::string::npos) << r.error;
  }
}

TEST(HttpClient, AsyncAnswerArrivesOnTheMainThreadAtAFrame) {
  engine::ApplicationOptions options;
  options.headless = true;
  ASSERT_TRUE(engine::Application::Init(options));
  LocalHttpServer server([](const LocalHttpServer::Request&) {
    return LocalHttpServer::Response{200, "pong"};
  });
  std::optional<engine::HttpResponse> answer;
  bool onMain = false;
  // The callback writes to locals captured by reference, so they must still exist when it runs;
  // the loop below steps frames until it has.
  engine::HttpClient::SendAsync({"GET", server.Url("/ping"), {}, {}}, [&](engine::HttpResponse r) {
    onMain = engine::MainThread::IsMainThread();
    answer = std::move(r);
  });
  ASSERT_TRUE(server.WaitForRequests(1));
  // The answer is posted a moment after the server replied; frames pick it up.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!answer && std::chrono::steady_clock::now() < deadline) {
    engine::Application::Step();
    std::this_thread::yield();
  }
  ASSERT_TRUE(answer.has_value());
  EXPECT_TRUE(onMain);
  EXPECT_EQ(answer->body, "pong");
  engine::Application::Shutdown();
}

}  // namespace
